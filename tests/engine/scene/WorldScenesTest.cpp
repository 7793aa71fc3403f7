// Scene loads through the world: the order of hooks across a load, survivors, failures.
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

class WorldScenesTest : public EngineFixture {
  protected:
    WorldScenesTest() {
        // A position in this list is the build index: loadScene(0) builds menu, loadScene(1)
        // builds level, and 7 lies outside the table.
        world().setBuildTable({"menu", "level"});
        // Builds objects the way the scene loader does: unbuilt first, hooks once all exist.
        world().setSceneBuilder(
            [](World& w, Scene& scene, const std::string& file) -> std::optional<std::string> {
                if (file == "menu") {
                    GameObject& a = w.createUnbuilt("NewA", nullptr, &scene);
                    a.addComponent<Probe>();
                    GameObject& child = w.createUnbuilt("NewChild", &a, &scene);
                    child.addComponent<QuietProbe>();
                    GameObject& off = w.createUnbuilt("NewOff", nullptr, &scene);
                    // Switched off before its component is added, so no hook of NewOff may show up
                    // in the expected entries.
                    off.setActive(false);
                    off.addComponent<QuietProbe>();
                    w.createUnbuilt("NewB", nullptr, &scene).addComponent<Probe>();
                    return std::nullopt;
                }
                // Made before the error is returned, which leaves a half-built scene for the
                // failure test to look at.
                w.createUnbuilt("Half", nullptr, &scene).addComponent<QuietProbe>();
                return std::string("level: broken on line 3");
            });
    }
};

TEST_F(WorldScenesTest, ALoadEndsTheOldSceneThenWakesTheNewOneInHierarchyOrder) {
    GameObject& oldA = spawn("OldA");
    attach<QuietProbe>(oldA);
    attach<QuietProbe>(spawn("OldKid", &oldA));
    attach<QuietProbe>(spawn("OldB"));
    frames(1);
    rec().clear();

    SceneLoadOperation op = world().loadScene(0);
    EXPECT_FALSE(op->done);
    EXPECT_TRUE(world().hasPendingLoad());
    EXPECT_TRUE(rec().entries().empty()) << "the load waits for the next frame";
    frames(1);

    // The old scene is disabled parent first, then destroyed child first within each root. Each
    // new object gets awake and enable as a pair, and the starts follow only after the last pair.
    // NewChild carries a QuietProbe and is expected to show a start but no update.
    const Entries expected = {
        {"OldA", "disable"},   {"OldKid", "disable"},  {"OldB", "disable"}, {"OldKid", "destroy"},
        {"OldA", "destroy"},   {"OldB", "destroy"},    {"NewA", "awake"},   {"NewA", "enable"},
        {"NewChild", "awake"}, {"NewChild", "enable"}, {"NewB", "awake"},   {"NewB", "enable"},
        {"NewA", "start"},     {"NewChild", "start"},  {"NewB", "start"},   {"NewA", "update"},
        {"NewB", "update"},
    };
    // The per-frame hooks that this order does not cover are filtered out before comparing.
    EXPECT_EQ(rec().without({"lateUpdate", "ik"}), expected);
    EXPECT_TRUE(op->done);
    EXPECT_FALSE(op->failed);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(world().activeScene()->name(), "menu");
    EXPECT_EQ(world().activeScene()->buildIndex(), 0);
    EXPECT_EQ(world().findByPath("/OldA"), nullptr);
    EXPECT_NE(world().findByPath("/NewA/NewChild"), nullptr);
    EXPECT_FALSE(world().findByPath("/NewOff")->activeInHierarchy());
}

TEST_F(WorldScenesTest, SurvivorsKeepLivingAcrossLoadsWithTheirChildren) {
    GameObject& keeper = spawn("Keeper");
    attach<QuietProbe>(keeper);
    GameObject& kid = spawn("Kid", &keeper);
    attach<QuietProbe>(kid);
    world().dontDestroyOnLoad(kid); // a child: its root survives, with the whole tree
    // A Ref can tell whether its object is still alive, which a plain reference cannot.
    const Ref<GameObject> keeperRef(keeper), kidRef(kid);
    frames(1);
    rec().clear();

    world().loadScene(0);
    frames(1);
    // The second load shows that survival is not used up by the first one.
    world().loadScene(0);
    frames(1);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(kidRef);
    EXPECT_EQ(rec().count("disable", "Keeper") + rec().count("disable", "Kid"), 0);
    EXPECT_EQ(keeper.scene(), &world().survivors());
    EXPECT_EQ(world().findByPath("/Keeper/Kid"), &kid);
    // Asserted because the next lines index both entries. Two loads leave one active scene, and
    // the survivors' scene comes after it.
    ASSERT_EQ(world().loadedScenes().size(), 2u);
    EXPECT_EQ(world().loadedScenes()[0], world().activeScene());
    EXPECT_EQ(world().loadedScenes()[1], &world().survivors());
}

TEST_F(WorldScenesTest, AFailedLoadIsReportedWithItsReason) {
    attach<QuietProbe>(spawn("Before"));
    SceneLoadOperation outOfTable = world().loadScene(7);
    frames(1);
    EXPECT_TRUE(outOfTable->done);
    EXPECT_TRUE(outOfTable->failed);
    EXPECT_EQ(outOfTable->error, "scene 7 is not in the build table (2 scenes)");
    EXPECT_NE(world().findByPath("/Before"), nullptr) << "a load that cannot start keeps the scene";

    // Index 1 is in the table, so this time the builder runs; its text becomes the error
    // unchanged, and the log puts "scene load: " in front.
    SceneLoadOperation broken = world().loadScene(1);
    frames(1);
    EXPECT_TRUE(broken->failed);
    EXPECT_EQ(broken->error, "level: broken on line 3");
    EXPECT_TRUE(logged("scene load: level: broken on line 3"));
    EXPECT_NE(world().findByPath("/Half"), nullptr) << "what the builder made still comes alive";
    EXPECT_EQ(rec().count("awake", "Half"), 1);

    // Index 0 is valid, so with the builder removed only the missing loader can make the next load
    // fail.
    world().setSceneBuilder(nullptr);
    SceneLoadOperation none = world().loadScene(0);
    frames(1);
    EXPECT_EQ(none->error, "no scene loader is installed");
}

TEST_F(WorldScenesTest, OnlyTheLastRequestOfAFrameIsLoadedAndTheReplacedOneEndsAsFailed) {
    SceneLoadOperation first = world().loadScene(1);
    SceneLoadOperation second = world().loadScene(0);
    EXPECT_TRUE(first->done) << "a routine waiting on it must not wait forever";
    EXPECT_TRUE(first->failed);
    // Scene 1 would fail in its builder as well, so the text is what proves that the request was
    // replaced and not tried.
    EXPECT_EQ(first->error, "replaced by a later load of scene 0");
    frames(1);
    EXPECT_EQ(world().activeScene()->name(), "menu");
    EXPECT_TRUE(second->done);
    EXPECT_FALSE(second->failed);
}

} // namespace
} // namespace engine::test
