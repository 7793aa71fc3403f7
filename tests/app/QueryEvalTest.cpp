/*
 * Reads, writes and calls members of live components through textual queries, and compares the
 * resulting values or error messages as text. A query string is parsed first, then QueryEvaluator
 * follows it through the engine's world, using the types in the registry. Binder takes the same
 * parsed queries but has only the registry and the command table, so it reports what can be known
 * without a running world. The fixture registers the probe types and then builds a small world of
 * three objects, which tests change freely because each gets a fresh fixture.
 */
#include "app/scenario/QueryEval.h"
#include "app/scenario/Binder.h"
#include "app/scenario/Commands.h"
#include "app/scenario/Compare.h"
#include "app/scenario/ScriptTerms.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Queries over types of this test's own: records in lists, references to components of a
// derived type, enums, vectors and read-only properties, which the game's types do not have
// yet.
namespace probe {

// Walk is 0 and Drive is 1. Tests use these numbers as well as the names, so the order matters.
enum class Mode { Walk, Drive };

// A plain record, not a component: queries can reach it only through a field such as
// Garage.Levels, never as a root.
struct Stage {
    float LevelTime = 60.f;
    Mode mode = Mode::Walk;
    engine::Vec3 spawn{0.f};
    static void describe(engine::meta::TypeBuilder<Stage>& t) {
        t.field("LevelTime", &Stage::LevelTime)
            .field("mode", &Stage::mode)
            .field("spawn", &Stage::spawn);
    }
};

class Garage : public engine::Component {
  public:
    // Two default stages: an int does not convert to Stage, so the braces choose the size
    // constructor. Valid indexes are therefore 0 and 1, and "last" is 1.
    std::vector<Stage> Levels{2};
    // Declared as a Garage but pointed at a BigGarage by the fixture, so the static and the
    // dynamic type differ.
    engine::Ref<Garage> partner;
    int hits = 0;
    // Changes hits and returns the new sum, so repeated calls within a test build on each other.
    int Add(int n) { return hits += n; }
    std::string Describe(Mode m, std::string who) const {
        return who + (m == Mode::Drive ? " drives" : " walks");
    }
    // Registered with a getter alone, which is what makes it read-only to queries.
    int total() const { return hits * 2; }
    static void describe(engine::meta::TypeBuilder<Garage>& t) {
        t.field("Levels", &Garage::Levels)
            .field("partner", &Garage::partner)
            .field("hits", &Garage::hits)
            .op("Add", &Garage::Add)
            .op("Describe", &Garage::Describe)
            .property("total", &Garage::total);
    }
};

class BigGarage : public Garage {
  public:
    int floors = 3;
    static void describe(engine::meta::TypeBuilder<BigGarage>& t) {
        // Since floors is described only here, finding it through a Garage reference shows that
        // the object's real type was used.
        t.base<Garage>().field("floors", &BigGarage::floors);
    }
};

} // namespace probe

namespace {

using app::scenario::Found;
using app::scenario::Query;
using app::scenario::QueryEvaluator;
using probe::Garage;

// The world holds Hidden (inactive, with a Garage), Shop (with a Garage) and Shop's child Annex
// (with a BigGarage). The registry, prefs, clock and log are declared before the engine that is
// built from them, so they are destroyed after it.
class QueryEvalTest : public ::testing::Test {
  protected:
    QueryEvalTest() {
        engine::meta::registerEngineTypes(registry);
        registry.addEnum<probe::Mode>("Mode",
                                      {{"Walk", probe::Mode::Walk}, {"Drive", probe::Mode::Drive}});
        registry.add<probe::Stage>("Stage");
        registry.add<Garage>("Garage");
        registry.add<probe::BigGarage>("BigGarage");
        engine = std::make_unique<engine::Engine>(registry, engine::Device{prefs, clock, log});
        engine::World& world = engine->world();
        // The first Garage is on an inactive object: a type root prefers the active one.
        engine::GameObject& hidden = world.createObject("Hidden");
        // Created before Shop's Garage, so a lookup that ignored the active state and took the
        // first one would end up here.
        hidden.addComponent<Garage>();
        hidden.setActive(false);
        engine::GameObject& shop = world.createObject("Shop");
        garage = shop.addComponent<Garage>();
        engine::GameObject& annex = world.createObject("Annex", &shop);
        big = annex.addComponent<probe::BigGarage>();
        garage->partner = big;
    }

    // A parse failure is recorded with its text and reason, and an empty Query is returned so that
    // the test goes on without reading an empty optional.
    Query query(const std::string& text) {
        std::string error;
        std::optional<Query> q = app::scenario::readQuery(text, error);
        EXPECT_TRUE(q) << text << ": " << error;
        return q ? *q : Query{};
    }
    app::scenario::Operand operand(const std::string& text) {
        std::string error;
        std::optional<app::scenario::Operand> o = app::scenario::readOperand(text, error);
        EXPECT_TRUE(o) << text << ": " << error;
        return o ? *o : app::scenario::Operand{};
    }
    // Failures come back as text with an "error: " prefix, so one string comparison covers both
    // outcomes.
    std::string value(const std::string& text) {
        app::scenario::Result<Found> f = eval.evaluate(query(text));
        return f ? app::scenario::show(*f) : "error: " + f.error();
    }
    // An assignment yields an error or nothing; here the message has no prefix, unlike in value().
    std::string set(const std::string& target, const std::string& v) {
        std::optional<std::string> error = eval.assign(query(target), operand(v));
        return error ? *error : "ok";
    }
    std::vector<std::string> bind(const std::string& line) {
        const app::scenario::CommandTable table = app::scenario::standardCommands();
        app::scenario::Command c{"expect", "t.scn", 1, line,
                                 app::scenario::Expect{query(line), {}, operand("1")}};
        return app::scenario::Binder(registry, table).bind(c);
    }

    engine::meta::Registry registry;
    engine::Prefs prefs = engine::Prefs::inMemory();
    engine::WallClock clock;
    engine::Log log;
    std::unique_ptr<engine::Engine> engine;
    Garage* garage = nullptr;
    probe::BigGarage* big = nullptr;
    // This initializer runs before the constructor body creates the engine, so the evaluator gets
    // a function that looks the engine up when called. A reference taken here would come from a
    // null pointer.
    QueryEvaluator eval{[this]() -> engine::Engine& { return *engine; }, registry};
};

TEST_F(QueryEvalTest, SetWritesInPlaceThroughListsRecordsAndVectors) {
    EXPECT_EQ(set("Garage.Levels.0.LevelTime", "20"), "ok");
    EXPECT_EQ(set("Garage.Levels.1.mode", "Drive"), "ok");
    EXPECT_EQ(set("Garage.Levels.1.spawn", "(1, 2, 3)"), "ok");
    // Writes a single part of the vector: (0, 0, 0) becomes (0, 4, 0).
    EXPECT_EQ(set("Garage.Levels.0.spawn.y", "4"), "ok");
    EXPECT_EQ(set("Garage.Levels.last.LevelTime", "5.5"), "ok");
    EXPECT_FLOAT_EQ(garage->Levels[0].LevelTime, 20.f);
    EXPECT_EQ(garage->Levels[1].mode, probe::Mode::Drive);
    EXPECT_EQ(garage->Levels[1].spawn, engine::Vec3(1, 2, 3));
    EXPECT_EQ(garage->Levels[0].spawn, engine::Vec3(0, 4, 0));
    EXPECT_FLOAT_EQ(garage->Levels[1].LevelTime, 5.5f);
    EXPECT_EQ(value("Garage.Levels.count"), "2");
    EXPECT_EQ(value("Garage.Levels.1.mode"), "Drive");
    EXPECT_EQ(app::scenario::describe(query("Garage.Levels.0")), "Garage.Levels.0");
    EXPECT_EQ(*eval.describeValue(query("Garage.Levels.0")),
              "{LevelTime: 20, mode: Walk, spawn: (0, 4, 0)}");
}

TEST_F(QueryEvalTest, PropertiesOfTheObjectAreWrittenThroughTheirSetters) {
    EXPECT_EQ(set("Garage.position", "(1, 2, 3)"), "ok");
    // Position is reached through a setter for the whole vector, yet writing x must keep the other
    // parts: (1, 2, 3) becomes (7, 2, 3).
    EXPECT_EQ(set("Garage.position.x", "7"), "ok");
    EXPECT_EQ(garage->transform().position(), engine::Vec3(7, 2, 3));
    EXPECT_EQ(value("/Shop/Annex:Garage.position"), "(7, 2, 3)"); // a child follows its parent
    EXPECT_EQ(set("Garage.total", "5"), "Garage.total is read-only");
    EXPECT_EQ(set("Garage.Levels.count", "5"), "Garage.Levels.count is read-only");
    EXPECT_EQ(set("Garage.Levels.0.mode", "Fly"),
              "Garage.Levels.0.mode: \"Fly\" is not a value of Mode");
    EXPECT_EQ(set("Garage.hits", "\"many\""),
              "Garage.hits: expected a whole number, got text \"many\"");
}

TEST_F(QueryEvalTest, ReferencesAreFollowedToTheirDynamicType) {
    EXPECT_EQ(value("Garage.partner"), "/Shop/Annex:BigGarage");
    EXPECT_EQ(value("Garage.partner.floors"), "3");
    EXPECT_EQ(value("Garage.partner.name"), "\"Annex\"");
    EXPECT_EQ(value("Garage.partner.parent.name"), "\"Shop\"");
    EXPECT_EQ(set("Garage.partner.floors", "9"), "ok");
    EXPECT_EQ(big->floors, 9);
    // The binder cannot know the referenced component's type; the run does.
    EXPECT_TRUE(bind("Garage.partner.floors").empty());
    // The message names BigGarage, the type found by the run, not the declared Garage.
    EXPECT_EQ(value("Garage.partner.rooms"), "error: BigGarage has no member \"rooms\"");
    garage->partner = nullptr;
    EXPECT_EQ(value("Garage.partner.floors"), "error: Garage.partner is null");
    EXPECT_EQ(value("Garage.partner"), "null");
}

TEST_F(QueryEvalTest, ATypeRootIsItsFirstActiveComponent) {
    EXPECT_EQ(value("Garage"), "/Shop:Garage");
    EXPECT_EQ(value("BigGarage.floors"), "3");
    EXPECT_EQ(value("/Hidden:Garage.active"), "false");
    // Annex goes inactive with its parent, and so does its BigGarage, which also counts as a
    // Garage. Otherwise that one would be chosen before Hidden's.
    engine->world().findByPath("/Shop")->setActive(false);
    // None active: the first inactive one.
    EXPECT_EQ(value("Garage"), "/Hidden:Garage");
}

TEST_F(QueryEvalTest, CallsConvertTheirArgumentsByParameter) {
    EXPECT_EQ(value("Garage.Add(3)"), "3");
    // An argument can itself be a query, evaluated before the call: hits is 3, so Add(3) makes it
    // 6.
    EXPECT_EQ(value("Garage.Add(Garage.hits)"), "6");
    EXPECT_EQ(garage->hits, 6);
    EXPECT_EQ(value("Garage.Describe(Drive, \"Ann\")"), "\"Ann drives\"");
    EXPECT_EQ(value("Garage.Describe(0, \"Bo\")"), "\"Bo walks\"");
    // The refused call leaves hits at 6, which is why total is 12 below.
    EXPECT_EQ(value("Garage.Add(1.5)"),
              "error: Garage.Add(1.5) failed: Add: expected a whole number, got float 1.5");
    EXPECT_EQ(value("Garage.total"), "12");
}

TEST_F(QueryEvalTest, ListsYieldCountLastAndItemsWithinRange) {
    EXPECT_EQ(value("\"/Shop\".children.count"), "1");
    EXPECT_EQ(value("\"/Shop\".children.last.name"), "\"Annex\"");
    EXPECT_EQ(value("Garage.Levels.2"), "error: Garage.Levels has 2 item(s), no item 2");
    garage->Levels.clear();
    EXPECT_EQ(value("Garage.Levels.last"), "error: Garage.Levels is empty: it has no last item");
    EXPECT_EQ(value("Garage.Levels"), "[]");
}

TEST_F(QueryEvalTest, EnumsCompareWithTheirNameOrNumber) {
    garage->Levels[1].mode = probe::Mode::Drive;
    // The type of the left side is handed to eval.operand below, so that a bare word such as
    // Drive, or the number 1, can be read as a Mode.
    const Found mode = *eval.evaluate(query("Garage.Levels.1.mode"));
    for (const char* same : {"Drive", "1"})
        EXPECT_TRUE(app::scenario::compare(mode, app::scenario::Comparison::Equal,
                                           *eval.operand(operand(same), mode.type))
                        .holds)
            << same;
    for (const char* other : {"Walk", "0"})
        EXPECT_FALSE(app::scenario::compare(mode, app::scenario::Comparison::Equal,
                                            *eval.operand(operand(other), mode.type))
                         .holds)
            << other;
}

TEST_F(QueryEvalTest, StaticTypesAreCheckedThroughRecordsAndLists) {
    // The binder knows that an item of Levels is a Stage without reading the list, so a misspelled
    // field is caught before any run.
    EXPECT_EQ(bind("Garage.Levels.0.LevelTme"),
              (std::vector<std::string>{
                  "t.scn:1: Stage has no member \"LevelTme\", did you mean \"LevelTime\"?"}));
    EXPECT_EQ(bind("Garage.Levels.0.spawn.w"),
              (std::vector<std::string>{
                  "t.scn:1: Garage.Levels.0.spawn is a 3D vector: it has x, y, z, not \"w\""}));
    EXPECT_EQ(bind("Garage.Describe(Fly, \"x\")"),
              (std::vector<std::string>{"t.scn:1: \"Fly\" is not a value of Mode"}));
    EXPECT_EQ(
        bind("Garage.Describe(Drive, 3)"),
        (std::vector<std::string>{"t.scn:1: argument 2 of Garage.Describe wants a text, got 3"}));
    // Stage and Mode are both registered, but neither can be the root of a query, and each gets
    // its own explanation.
    EXPECT_EQ(
        bind("Stage.LevelTime"),
        (std::vector<std::string>{
            "t.scn:1: Stage is a record: reach it through a field of a component or a type"}));
    EXPECT_EQ(bind("Mode"),
              (std::vector<std::string>{
                  "t.scn:1: Mode is an enum, not a component or a type with static members"}));
    EXPECT_TRUE(bind("Garage.Levels.last.spawn.z").empty());
    EXPECT_TRUE(bind("Garage.Levels.count").empty());
}

} // namespace

TEST_F(QueryEvalTest, APathThatNamesTwoObjectsIsAnErrorNotTheFirstOfThem) {
    engine::World& world = engine->world();
    // The two Annex objects hold different hits, 0 and 7, so silently picking one would show up as
    // a value in place of the error.
    world.createObject("Annex", world.findByPath("/Shop")).addComponent<Garage>()->hits = 7;
    EXPECT_EQ(value("/Shop/Annex:Garage.hits"),
              "error: /Shop/Annex is ambiguous: 2 objects named \"Annex\" under \"/Shop\"");
    // Two roots of one name: the path is ambiguous, unless only one of them has the rest.
    engine::GameObject& twin = world.createObject("Hidden");
    // Only the twin has a child Deep, so the longer path fits one object and gives 5. The twin has
    // no Garage of its own, yet "/Hidden:Garage" is still ambiguous: objects are matched by path
    // before the component is considered.
    world.createObject("Deep", &twin).addComponent<Garage>()->hits = 5;
    EXPECT_EQ(value("/Hidden:Garage.hits"),
              "error: /Hidden is ambiguous: 2 objects named \"Hidden\" under \"/\"");
    EXPECT_EQ(value("/Hidden/Deep:Garage.hits"), "5");
    EXPECT_EQ(value("/Nowhere:Garage.hits"), "error: no object /Nowhere in the loaded scenes");
}
