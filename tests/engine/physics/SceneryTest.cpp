// The scenery (colliders with no body) is looked at through shapes and a grid kept from step to
// step: whatever a level does to a piece of it mid-level (moves it or its parent, changes its
// box and says so, switches it off or on, adds or destroys it, re-parents it) bodies, triggers
// and rays see at once, and a collider that gains or loses a body stops or starts being scenery.
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace engine::test {
namespace {

class PhysicsSceneryTest : public PhysicsFixture {
  public:
    // Lots of buildings and parked bodies far away, so a step sorts out which solids lie near
    // each mover instead of looking at every one.
    void crowd() {
        for (int i = 0; i < 400; ++i)
            wall("Far",
                 {static_cast<float>(i % 20) * 6.f, 0, 1000.f + static_cast<float>(i / 20) * 6.f},
                 Vec3(2.f));
        for (int i = 0; i < 12; ++i) {
            GameObject& o = spawn("Parked");
            place(o, {static_cast<float>(i) * 3.f, 0, -1000.f});
            attach<Rigidbody>(o).useGravity = false;
            box(o);
        }
    }
};

// A block of scenery: the parent "Block" at the origin, its child "Piece" at x = 10.05 with a
// collider, 0.1 thick across x, 10 high and 10 wide.
struct Scenery {
    GameObject* block;
    GameObject* piece;
    BoxCollider* collider;
    bool trigger;
};

struct SceneryCase {
    const char* name;
    std::function<void(PhysicsSceneryTest&, Scenery&)> before; // before the first steps
    std::function<void(PhysicsSceneryTest&, Scenery&)> after;  // mid-level
    std::optional<float> x;                                    // the piece's x after; none: gone
};

void destroyPiece(PhysicsSceneryTest& t, Scenery& s) {
    s.piece->destroy();
    t.world().flushDestroys();
}

void addPiece(PhysicsSceneryTest& t, Scenery& s) {
    s.piece = &t.spawn("Piece", s.block);
    s.piece->transform().setLocalPosition({10.05f, 0, 0});
    s.collider = &t.box(*s.piece, {0.1f, 10.f, 10.f}, s.trigger);
    if (s.trigger)
        t.attach<TriggerProbe>(*s.piece);
}

const SceneryCase kCases[] = {
    {"left alone", nullptr, nullptr, 10.05f},
    {"moved by a script", nullptr,
     [](PhysicsSceneryTest&, Scenery& s) {
         s.piece->transform().translate({-5.f, 0, 0});
     },
     5.05f},
    {"its parent moved", nullptr,
     [](PhysicsSceneryTest&, Scenery& s) {
         s.block->transform().translate({-5.f, 0, 0});
     },
     5.05f},
    {"its parent's parent moved",
     [](PhysicsSceneryTest& t, Scenery& s) {
         GameObject& top = t.spawn("Top");
         s.block->setParent(&top);
     },
     [](PhysicsSceneryTest&, Scenery& s) {
         s.block->parent()->transform().setLocalPosition({-5.f, 0, 0});
     },
     5.05f},
    {"its parent turned about a point behind", nullptr,
     [](PhysicsSceneryTest&, Scenery& s) {
         // The block at x = 15 turned half round: the piece 10.05 in front of it, at 4.95.
         s.block->transform().translate({15.f, 0, 0});
         s.block->transform().setEulerAngles({0, 180, 0});
     },
     4.95f},
    {"its center moved", nullptr,
     [](PhysicsSceneryTest&, Scenery& s) {
         s.collider->center = {-5.f, 0, 0};
         s.collider->shapeChanged();
     },
     5.05f},

    {"switched off", nullptr,
     [](PhysicsSceneryTest&, Scenery& s) { s.collider->setEnabled(false); }, std::nullopt},
    {"switched on again", [](PhysicsSceneryTest&, Scenery& s) { s.collider->setEnabled(false); },
     [](PhysicsSceneryTest&, Scenery& s) { s.collider->setEnabled(true); }, 10.05f},
    {"its parent deactivated", nullptr,
     [](PhysicsSceneryTest&, Scenery& s) { s.block->setActive(false); }, std::nullopt},
    {"its parent activated again",
     [](PhysicsSceneryTest&, Scenery& s) { s.block->setActive(false); },
     [](PhysicsSceneryTest&, Scenery& s) { s.block->setActive(true); }, 10.05f},
    {"destroyed", nullptr, destroyPiece, std::nullopt},
    {"added", destroyPiece, [](PhysicsSceneryTest& t, Scenery& s) { addPiece(t, s); }, 10.05f},
    {"re-parented under a block further back", nullptr,
     [](PhysicsSceneryTest& t, Scenery& s) {
         GameObject& other = t.spawn("Other");
         other.transform().setPosition(s.block->transform().position() + Vec3(-5.f, 0, 0));
         s.piece->setParent(&other, false);
     },
     5.05f},
};

Scenery makeScenery(PhysicsSceneryTest& t, float lane, bool trigger) {
    Scenery s{&t.spawn("Block"), nullptr, nullptr, trigger};
    s.block->transform().setPosition({0, 0, lane});
    addPiece(t, s);
    return s;
}

// Every case, first in a quiet scene and then in a crowded one, each in a lane of its own: the
// piece made, `before` applied, then `check` runs the level on.
void forEachCase(PhysicsSceneryTest& t, bool trigger,
                 const std::function<void(const SceneryCase&, Scenery&, float)>& check) {
    for (bool crowded : {false, true}) {
        if (crowded)
            t.crowd();
        float lane = crowded ? 500.f : 0.f;
        for (const SceneryCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (crowded ? ", crowded" : ""));
            lane += 20.f;
            Scenery s = makeScenery(t, lane, trigger);
            if (c.before)
                c.before(t, s);
            check(c, s, lane);
        }
    }
}

TEST_F(PhysicsSceneryTest, ABodyStopsAtTheSceneryWhereItStandsAfterAChangeMidLevel) {
    forEachCase(*this, false, [this](const SceneryCase& c, Scenery& s, float lane) {
        GameObject& o = spawn("Mover");
        place(o, {0, 0, lane});
        Rigidbody& body = attach<Rigidbody>(o);
        body.useGravity = false;
        body.velocity = {5, 0, 0};
        box(o);
        step(10); // a metre on: the shapes and the grid are made by now
        if (c.after)
            c.after(*this, s);
        // A ray above the mover meets the piece's near face where it now stands.
        const auto hit = physics().raycast({0, 3, lane}, {1, 0, 0});
        step(200);
        const float x = o.transform().position().x;
        if (c.x) {
            EXPECT_NEAR(x, *c.x - 0.55f, 1e-3f) << "stopped at the near face";
            ASSERT_TRUE(hit.has_value());
            EXPECT_NEAR(hit->distance, *c.x - 0.05f, 1e-3f);
        } else {
            EXPECT_NEAR(x, 21.f, 1e-3f) << "went on at 5 m/s";
            EXPECT_FALSE(hit.has_value());
        }
        o.setActive(false); // out of the way of the next lane's checks
    });
}

TEST_F(PhysicsSceneryTest, ATriggerInTheSceneryReportsABodyWhereItStandsAfterAChangeMidLevel) {
    forEachCase(*this, true, [this](const SceneryCase& c, Scenery& s, float lane) {
        step(2);
        if (c.after)
            c.after(*this, s);
        // One car where the piece first stood, one where it stands now.
        GameObject& atFirst = car("AtFirst", {10.05f, 0, lane});
        GameObject& atNow = car("AtNow", {c.x.value_or(-50.f), 0, lane});
        rec().clear();
        step();
        const bool moved = c.x && *c.x != 10.05f;
        EXPECT_EQ(rec().count("enter AtFirst", "Piece"), c.x && !moved ? 1 : 0);
        EXPECT_EQ(rec().count("enter AtNow", "Piece"), c.x ? 1 : 0);
        EXPECT_EQ(rec().count("enter Piece", "AtNow"), c.x ? 1 : 0) << "both sides hear it";
        atFirst.setActive(false);
        atNow.setActive(false);
    });
}

TEST_F(PhysicsSceneryTest, AColliderThatGainsOrLosesABodyStartsOrStopsMeetingTheScenery) {
    // Scenery never meets scenery: a trigger on a rock hears nothing until one of them has a body.
    GameObject& zone = this->zone("Zone", {0, 0, 0});
    wall("Rock", {0, 0, 0});
    step();
    EXPECT_EQ(rec().count("enter Rock", "Zone"), 0);

    Rigidbody& body = attach<Rigidbody>(zone);
    body.isKinematic = true;
    step();
    EXPECT_EQ(rec().count("enter Rock", "Zone"), 1) << "a body added to its object";

    world().destroy(body);
    world().flushDestroys();
    step();
    EXPECT_EQ(rec().count("exit Rock", "Zone"), 1) << "its body destroyed";

    GameObject& carrier = spawn("Carrier");
    attach<Rigidbody>(carrier).isKinematic = true;
    step();
    zone.setParent(&carrier);
    step();
    EXPECT_EQ(rec().count("enter Rock", "Zone"), 2) << "re-parented under a body";

    zone.setParent(nullptr);
    step();
    EXPECT_EQ(rec().count("exit Rock", "Zone"), 2) << "taken from under it";
}

// A town of buildings; one of them is changed mid-level, between two steps. The scenery's grid
// lists it in the cells it now covers only, rewriting no more than those it left and entered,
// and a ray (in the same frame, no step between) meets it where it now stands.
struct TownChange {
    const char* name;
    std::function<void(BoxCollider&)> change;
    bool there; // still standing, 30 m on
};

const TownChange kTownChanges[] = {
    {"moved",
     [](BoxCollider& c) {
         c.transform().translate({30.f, 0, 0});
     },
     true},
    {"its parent moved",
     [](BoxCollider& c) {
         c.gameObject().parent()->transform().translate({30.f, 0, 0});
     },
     true},
    {"its center moved and said so",
     [](BoxCollider& c) {
         c.center = {30.f, 0, 0};
         c.shapeChanged();
     },
     true},
    {"switched off", [](BoxCollider& c) { c.setEnabled(false); }, false},
    {"its object deactivated", [](BoxCollider& c) { c.gameObject().setActive(false); }, false},
    {"destroyed",
     [](BoxCollider& c) {
         c.gameObject().world().destroy(c);
         c.gameObject().world().flushDestroys();
     },
     false},
};

TEST_F(PhysicsSceneryTest, AChangedBuildingLeavesItsOldCellsAndIsMetInItsNewOnesAtOnce) {
    float lane = 0.f; // each case in a town of its own
    for (const TownChange& change : kTownChanges) {
        SCOPED_TRACE(change.name);
        lane += 300.f;
        for (int x = 0; x < 20; ++x)
            for (int z = 0; z < 20; ++z)
                wall("Block", {x * 10.f, 0, lane + z * 10.f}, {2.f, 4.f, 2.f});
        GameObject& holder = spawn("Holder");
        holder.transform().setPosition({55.f, 0, lane + 55.f});
        GameObject& building = spawn("Building", &holder);
        BoxCollider& collider = box(building, {2.f, 4.f, 2.f});
        step();
        const auto item = physics().sceneryItemOf(collider);
        ASSERT_TRUE(item.has_value());
        const Vec3 from(55.f, 0, lane + 55.f), to(85.f, 0, lane + 55.f);
        auto listedAt = [&](Vec3 p) {
            const std::vector<std::uint32_t> in = physics().scenerySolids().itemsInCellAt(p);
            return std::count(in.begin(), in.end(), *item) == 1;
        };
        ASSERT_TRUE(listedAt(from));
        const float cell = physics().scenerySolids().cellSize();
        const std::uint64_t writes = physics().scenerySolids().cellWrites();

        change.change(collider);
        EXPECT_FALSE(listedAt(from)) << "out of its old cells";
        EXPECT_EQ(listedAt(to), change.there);
        EXPECT_EQ(physics().scenerySolids().cellSize(), cell) << "the cells were not chosen anew";
        // A 2 m block in 4 m cells covers at most four of them, before and after.
        EXPECT_LE(physics().scenerySolids().cellWrites() - writes, 8u) << "no rebuild";

        const auto old = physics().raycast({55.f, 1, lane + 52.f}, {0, 0, 1}, 6.f);
        EXPECT_FALSE(old.has_value()) << "nothing left where it stood";
        const auto now = physics().raycast({85.f, 1, lane + 52.f}, {0, 0, 1}, 6.f);
        EXPECT_EQ(now.has_value(), change.there);
        if (now) {
            EXPECT_NEAR(now->distance, 2.f, 1e-4f);
        }
    }
}

TEST_F(PhysicsSceneryTest, AFieldWrittenWithoutSayingSoIsReportedOnceInADevBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the scenery is checked whole in dev builds only";
#else
    GameObject& o = wall("Shed", {0, 0, 0}, Vec3(2.f));
    step();
    o.getComponent<BoxCollider>()->center = {20.f, 0, 0};
    testing::internal::CaptureStderr();
    step(3);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("a collider on Shed changed its center"), std::string::npos) << said;
    EXPECT_EQ(said.find("Shed", said.find("Shed") + 1), std::string::npos) << "once";

    o.getComponent<BoxCollider>()->shapeChanged();
    testing::internal::CaptureStderr();
    step();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "told: nothing to say";
    EXPECT_TRUE(physics().raycast({20.f, 0, -5.f}, {0, 0, 1}).has_value());
#endif
}

TEST_F(PhysicsSceneryTest,
       PiecesBuiltAfterOneWasChangedSwitchedOffAndDestroyedInOneFrameAreAllMet) {
    GameObject& old = wall("Old", {0, 0, 0}, Vec3(2.f));
    step();
    old.getComponent<BoxCollider>()->shapeChanged();
    old.getComponent<BoxCollider>()->setEnabled(false);
    old.destroy();
    world().flushDestroys();
    step(); // what it held is freed once, however often it was heard of
    for (float x : {10.f, 20.f, 30.f})
        wall("New", {x, 0, 0}, Vec3(2.f));
    step();
    for (float x : {10.f, 20.f, 30.f}) {
        SCOPED_TRACE(x);
        const auto hit = physics().raycast({x, 0, -5.f}, {0, 0, 1});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, 4.f, 1e-4f);
    }
}

} // namespace
} // namespace engine::test
