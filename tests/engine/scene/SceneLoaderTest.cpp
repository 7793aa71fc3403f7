// Scene files built into a running world: hierarchy, transforms, every field kind,
// references, templates, instantiation and event bindings.

#include "SceneLoaderTestSupport.h"

#include "engine/scene/TemplateData.h"

namespace engine::loadertest {
namespace {

using ::testing::ElementsAre;

// Compares component by component within 1e-4, because values that went through a quaternion or a
// parent's matrix come back with rounding. Fields copied straight from JSON are compared with
// EXPECT_EQ instead.
void expectVec(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Keeps the order of children(), so a test can check sibling order as well as presence.
std::vector<std::string> childNames(const GameObject& o) {
    std::vector<std::string> out;
    for (const auto& c : o.children())
        out.push_back(c->name());
    return out;
}

class SceneLoaderTest : public SceneLoaderFixture {};

// The leading comment and the one inside the empty object are part of the test: the parser has to
// skip both. Near is offset by one unit along its parent's +Z so that the parent's position,
// rotation and scale all show in its world position.
TEST_F(SceneLoaderTest, BuildsTheHierarchyWithTransformsAndRects) {
    loadOk(R"(// comments are allowed
    { "name": "MainMenu",
      "objects": [
        { "name": "World", "tag": "Ground", "layer": 8,
          "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "children": [ { "name": "Near", "position": [0, 0, 1] },
                        { "name": "Off", "active": false, "children": [ { "name": "Deep" } ] } ] },
        { "name": "Canvas", "rect": { "sizeDelta": [800, 600] }, "children": [
          { "name": "Panel", "rect": { "anchoredPosition": [10, -20], "sizeDelta": [200, 50] } },
          { "name": "Badge", "rect": { "anchoredPosition": [1, 2, 3] } } ] },
        { } /* an object without a name */ ] })");
    EXPECT_EQ(world().activeScene()->name(), "MainMenu");
    // Fatal on mismatch, since the next line indexes the third root.
    ASSERT_EQ(world().activeScene()->roots().size(), 3u);
    // An object with no name gets the default name "GameObject", and its index shows that roots
    // keep the file's order.
    EXPECT_EQ(world().activeScene()->roots()[2]->name(), "GameObject");

    GameObject& w = object("/World");
    EXPECT_EQ(w.tag(), "Ground");
    EXPECT_EQ(w.layer(), 8);
    EXPECT_THAT(childNames(w), ElementsAre("Near", "Off"));
    expectVec(w.transform().localPosition(), {1, 2, 3});
    expectVec(w.transform().localScale(), {2, 2, 2});
    // Rotated 90 degrees about Y and scaled 2: local +Z of the child lands on world +X.
    expectVec(object("/World/Near").transform().position(), {3, 2, 3});
    // Off carries the inactive flag itself. Deep keeps its own flag set and is inactive through
    // its parent, so the two queries have to disagree for Deep.
    EXPECT_FALSE(object("/World/Off").activeSelf());
    EXPECT_FALSE(object("/World/Off/Deep").activeInHierarchy());
    EXPECT_TRUE(object("/World/Off/Deep").activeSelf());
    EXPECT_TRUE(object("/World/Near").activeInHierarchy());

    const Transform& panel = object("/Canvas/Panel").transform();
    // The "rect" key is what makes a transform a rect; World has none and must stay a plain
    // transform.
    EXPECT_TRUE(panel.isRect());
    EXPECT_EQ(panel.anchoredPosition(), Vec2(10, -20));
    EXPECT_EQ(panel.sizeDelta(), Vec2(200, 50));
    // "anchoredPosition" takes two or three numbers; with three, the last becomes the z of
    // anchoredPosition3D.
    EXPECT_EQ(object("/Canvas/Badge").transform().anchoredPosition3D(), Vec3(1, 2, 3));
    EXPECT_EQ(object("/Canvas").transform().sizeDelta(), Vec2(800, 600));
    EXPECT_FALSE(w.transform().isRect());
}

TEST_F(SceneLoaderTest, SceneNameDefaultsToTheFileStem) {
    write("scenes/7_bonus.json", R"({ "objects": [] })");
    // loadFileNow returns an optional error, so false means the load succeeded.
    ASSERT_FALSE(world().loadFileNow("scenes/7_bonus.json"));
    EXPECT_EQ(world().activeScene()->name(), "7_bonus");
}

// Two Probes sit on one object. The first gives every field its usual form, and the second gives
// the alternative forms: a color as numbers, an enum as an index, an int written as 3.0, and null
// for a plain string.
TEST_F(SceneLoaderTest, SetsEveryFieldKind) {
    // Written before the load, because the "spawn" field below names this template and is resolved
    // while the scene is built.
    write("templates/Bullet.json", R"({ "components": [ { "type": "Counter" } ] })");
    loadOk(R"({ "objects": [
        { "name": "Target", "components": [ { "type": "Counter" } ] },
        { "name": "P", "components": [
          { "type": "Probe", "enabled": false, "fields": {
            "flag": true, "number": -7, "ratio": 0.25, "text": "hello", "status": null,
            "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
            "tint": "#FF000080", "mode": "Bike",
            "target": "/Target", "counter": "/Target:Counter",
            "numbers": [3, 1, 2], "fixed": [0.5, 1.5, 2.5], "targets": ["/Target", null, "/P"],
            "stats": { "LevelTime": 90, "reward": 5, "mode": 2, "spawn": "/Target" },
            "levels": [ { "LevelTime": 10 }, { "LevelTime": 20.5, "mode": "Foot" } ],
            "onClick": [ { "target": "/Target:Counter", "op": "Bump" } ],
            "spawn": "Bullet", "level": 4 } },
          { "type": "Probe", "fields": { "tint": [0, 1, 0], "number": 3.0, "mode": 1,
                                         "status": "set", "text": null } } ] } ] })");
    const auto probes = object("/P").getComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    const Probe& p = *probes[0];
    Counter* target = &component<Counter>("/Target");
    // "enabled" stands beside "fields" in the JSON, as it belongs to the component and not to its
    // described fields.
    EXPECT_FALSE(p.enabled());
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.number, -7);
    EXPECT_FLOAT_EQ(p.ratio, 0.25f);
    EXPECT_EQ(p.text, "hello");
    // The member starts as "unset", so an empty optional proves that null was written and not
    // skipped.
    EXPECT_EQ(p.status, std::nullopt);
    EXPECT_EQ(p.v2, Vec2(1, 2));
    EXPECT_EQ(p.v3, Vec3(1, 2, 3));
    EXPECT_EQ(p.v4, Vec4(1, 2, 3, 4));
    // The file gives rotations as Euler degrees while the field holds a quaternion, so the value
    // is turned back to degrees for the comparison.
    expectVec(math::toEuler(p.turn), {0, 90, 0});
    EXPECT_FLOAT_EQ(p.tint.r, 1.f);
    EXPECT_FLOAT_EQ(p.tint.g, 0.f);
    // The last pair of "#FF000080" is alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p.tint.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(p.mode, Mode::Bike);
    EXPECT_EQ(p.target.get(), &object("/Target"));
    EXPECT_EQ(p.counter.get(), target);
    EXPECT_THAT(p.numbers, ElementsAre(3, 1, 2));
    EXPECT_THAT(p.fixed, ElementsAre(0.5f, 1.5f, 2.5f));
    // null inside a list keeps its slot as an empty reference, so the size stays 3 and "/P" stays
    // at index 2.
    ASSERT_EQ(p.targets.size(), 3u);
    EXPECT_EQ(p.targets[0].get(), &object("/Target"));
    EXPECT_FALSE(p.targets[1]);
    EXPECT_EQ(p.targets[2].get(), &object("/P"));
    EXPECT_FLOAT_EQ(p.stats.LevelTime, 90.f);
    EXPECT_EQ(p.stats.reward, 5);
    // An enum can be given by number: Car is 0, Bike 1 and Foot 2, so 2 reads as Foot. The same
    // value is given by name in levels[1].
    EXPECT_EQ(p.stats.mode, Mode::Foot);
    // A reference nested in a record has to be resolved too, not just those directly on the
    // component.
    EXPECT_EQ(p.stats.spawn.get(), &object("/Target"));
    ASSERT_EQ(p.levels.size(), 2u);
    EXPECT_FLOAT_EQ(p.levels[1].LevelTime, 20.5f);
    EXPECT_EQ(p.levels[1].mode, Mode::Foot);
    ASSERT_EQ(p.onClick.bindings.size(), 1u);
    // The description is put together as path, component type and operation, which makes it a
    // cheap check on what the binding resolved to.
    EXPECT_EQ(p.onClick.bindings[0].description, "/Target:Counter.Bump");
    ASSERT_TRUE(p.spawn);
    EXPECT_EQ(p.spawn.name, "Bullet");
    // "level" is registered as a property, so the value arrives through setLevel and not by
    // writing a member.
    EXPECT_EQ(p.level(), 4);

    const Probe& q = *probes[1];
    // Three numbers leave alpha at 1.
    EXPECT_EQ(q.tint, (Color{0, 1, 0, 1}));
    // A number with a fraction part of zero is accepted for an int field.
    EXPECT_EQ(q.number, 3);
    EXPECT_EQ(q.mode, Mode::Bike);
    EXPECT_EQ(q.status, std::optional<std::string>("set"));
    // For a plain string null means empty, whereas for the optional "status" of the first Probe it
    // means no value.
    EXPECT_EQ(q.text, "");
}

// Early stands before Late in the file, so its references can't be resolved while objects are
// created in file order; they have to wait until the whole hierarchy exists.
TEST_F(SceneLoaderTest, ReferencesPointForwardAndRelativeToTheHolder) {
    loadOk(R"({ "objects": [
        { "name": "Early", "components": [ { "type": "Probe", "fields": {
            "target": "/Late/Child", "counter": "/Late", "targets": [".", "./Own", "../Late"] } } ],
          "children": [ { "name": "Own", "components": [ { "type": "Probe", "fields": {
            "target": "..", "targets": ["../../Late/Child/./..", "../Own"],
            "counter": "/Late/Child:Special" } } ] } ] },
        { "name": "Late", "components": [ { "type": "Special" } ],
          "children": [ { "name": "Child", "components": [ { "type": "Counter" }, { "type": "Special" } ] } ] } ] })");
    const Probe& early = component<Probe>("/Early");
    EXPECT_EQ(early.target.get(), &object("/Late/Child"));
    // A path alone names the first component of the field's type, here a derived one.
    EXPECT_EQ(early.counter.get(), &component<Special>("/Late"));
    // Recorded inside awake(), so it shows that even a forward reference was filled in before the
    // hook ran.
    EXPECT_TRUE(early.targetAtAwake);
    ASSERT_EQ(early.targets.size(), 3u);
    // "." is the object holding the component, "./Own" its child, and "../Late" from a root steps
    // up to the scene level and down into another root.
    EXPECT_EQ(early.targets[0].get(), &object("/Early"));
    EXPECT_EQ(early.targets[1].get(), &object("/Early/Own"));
    EXPECT_EQ(early.targets[2].get(), &object("/Late"));

    const Probe& own = component<Probe>("/Early/Own");
    EXPECT_EQ(own.target.get(), &object("/Early"));
    // From /Early/Own the path goes up to /Early, up to the scene level, down to Late and Child,
    // stays at ".", and steps back up to Late.
    EXPECT_EQ(own.targets[0].get(), &object("/Late"));
    EXPECT_EQ(own.targets[1].get(), &object("/Early/Own"));
    // "path:Type" takes the named type even when another Counter comes first.
    EXPECT_EQ(own.counter.get(), &component<Special>("/Late/Child"));
}

// The six bindings share one Special, and their order matters: Reset comes after the first Bump
// and Add, so the final count tells whether they ran in the listed order.
TEST_F(SceneLoaderTest, EventBindingsInvokeRegisteredOperations) {
    loadOk(R"({ "objects": [
        { "name": "Button", "components": [ { "type": "Probe", "fields": { "onClick": [
            { "target": "/Logic:Counter", "op": "Bump" },
            { "target": "/Logic:Counter", "op": "Add", "arg": 10 },
            { "target": "/Logic:Counter", "op": "Choose", "arg": "Foot" },
            { "target": "/Logic", "op": "Say", "arg": "hi" },
            { "target": "/Logic:Special", "op": "Reset" },
            { "target": "/Logic:Counter", "op": "Add", "arg": 2 } ] } } ] },
        { "name": "Logic", "components": [ { "type": "Special" } ] } ] })");
    const Probe& button = component<Probe>("/Button");
    ASSERT_EQ(button.onClick.bindings.size(), 6u);
    // The binding named just "/Logic". The loader picked the component that has the operation, and
    // the description shows the type it found, although Say is declared on the base type Counter.
    EXPECT_EQ(button.onClick.bindings[3].description, "/Logic:Special.Say");
    Special& logic = component<Special>("/Logic");
    EXPECT_TRUE(button.onClick.invoke());
    // The count goes 0, 1, 11, back to 0, then 2. Running Reset last would leave 0, and skipping
    // it would leave 13.
    EXPECT_EQ(logic.count, 2); // bumped, added 10, reset, added 2
    // The string "Foot" is converted to the enum that Choose takes, by the names given to addEnum.
    EXPECT_EQ(logic.lastMode, Mode::Foot);
    EXPECT_EQ(logic.lastText, "hi");
}

// Three layers can set a value: the template, the overrides where a nested template is placed, and
// the overrides of the outer instance. Override keys are paths from the instance's root, followed
// by a colon and the component type.
TEST_F(SceneLoaderTest, TemplatesExpandWithOverridesAndNesting) {
    write("templates/Wheel.json", R"({ "name": "Wheel", "components": [
        { "type": "Counter", "fields": { "count": 1 } },
        { "type": "Probe", "fields": { "target": "..", "text": "global wheel" } } ] })");
    // Its count of 99 must never show up, because the scene defines a Coin of its own with 7.
    write("templates/Coin.json",
          R"({ "components": [ { "type": "Counter", "fields": { "count": 99 } } ] })");
    loadOk(R"({
      "templates": {
        "Car": { "tag": "Vehicle", "children": [
          { "name": "Body", "components": [ { "type": "Counter", "fields": { "count": 5 } } ],
            "children": [ { "template": "Wheel", "name": "Front",
                            "overrides": { "fields": { ":Counter": { "count": 2 } } } },
                          { "template": "Wheel", "name": "Back", "position": [0, 0, -2] } ] } ] },
        "Coin": { "components": [ { "type": "Counter", "fields": { "count": 7 } } ] }
      },
      "objects": [
        { "template": "Car", "name": "Red", "position": [10, 0, 0], "tag": "Enemy",
          "overrides": { "fields": {
            "Body:Counter": { "count": 6 },
            "Body/Back:Counter": { "count": 3 },
            "Body/Front:Probe": { "text": "front" } } } },
        { "template": "Car", "overrides": { "active": false } },
        { "template": "Coin", "name": "Coin 1" } ] })");
    GameObject& red = object("/Red");
    // A key written directly on the instance replaces the template's: "Enemy" instead of
    // "Vehicle".
    EXPECT_EQ(red.tag(), "Enemy");
    expectVec(red.transform().localPosition(), {10, 0, 0});
    EXPECT_EQ(component<Counter>("/Red/Body").count, 6);
    EXPECT_THAT(childNames(object("/Red/Body")), ElementsAre("Front", "Back"));
    EXPECT_EQ(component<Counter>("/Red/Body/Front").count, 2); // the inner instance's override
    EXPECT_EQ(component<Counter>("/Red/Body/Back").count, 3);  // the outer one's
    expectVec(object("/Red/Body/Back").transform().localPosition(), {0, 0, -2});
    // Front is changed from two levels, its Counter by the Body's nested instance and its Probe by
    // the Red instance, and both changes have to stand.
    EXPECT_EQ(component<Probe>("/Red/Body/Front").text, "front");
    EXPECT_EQ(component<Probe>("/Red/Body/Back").text, "global wheel");
    // Relative references resolve per instance.
    EXPECT_EQ(component<Probe>("/Red/Body/Back").target.get(), &object("/Red/Body"));

    GameObject& plain = object("/Car"); // an unnamed instance takes the template's name
    EXPECT_EQ(plain.tag(), "Vehicle");
    EXPECT_FALSE(plain.activeSelf());
    // Red's overrides must not leak into the shared template: this second Car still has 5 from the
    // template, and its Back wheel still has 1 from the Wheel file.
    EXPECT_EQ(component<Counter>("/Car/Body").count, 5);
    EXPECT_EQ(component<Counter>("/Car/Body/Back").count, 1);
    EXPECT_EQ(component<Probe>("/Car/Body/Back").target.get(), &object("/Car/Body"));
    // The scene's own template wins over the global one of the same name.
    EXPECT_EQ(component<Counter>("/Coin 1").count, 7);
}

// The override path and the template's "./Enemies" both point at objects that exist just in the
// instance's "children", so these have to be added before overrides and references are applied.
TEST_F(SceneLoaderTest, AnInstanceAddsChildrenAfterTheTemplatesOwn) {
    loadOk(R"({
      "templates": { "Level": { "components": [ { "type": "Probe", "fields": { "target": "./Enemies" } } ],
                                "children": [ { "name": "SpawnPoint" } ] } },
      "objects": [
        { "template": "Level", "name": "Sniper",
          "overrides": { "fields": { "Enemies/Boss:Counter": { "count": 4 } } },
          "children": [ { "name": "Enemies", "children": [
            { "name": "Boss", "components": [ { "type": "Counter" } ] } ] } ] } ] })");
    EXPECT_THAT(childNames(object("/Sniper")), ElementsAre("SpawnPoint", "Enemies"));
    EXPECT_EQ(component<Counter>("/Sniper/Enemies/Boss").count, 4);
    // The template's reference finds the instance's own child.
    EXPECT_EQ(component<Probe>("/Sniper").target.get(), &object("/Sniper/Enemies"));
}

// The spawner is moved and turned, so a pose taken as local to the parent would give different
// numbers from the world pose that is asked for. The template's own position of [5, 5, 5] must
// give way to the argument.
TEST_F(SceneLoaderTest, InstantiatePlacesALiveCopyAtOnce) {
    write("templates/Enemy.json", R"({ "name": "Enemy", "position": [5, 5, 5], "components": [
        { "type": "Probe", "fields": { "target": "./Gun", "counter": "/Boss" } } ],
        "children": [ { "name": "Gun", "position": [0, 0, 1], "components": [ { "type": "Counter" } ] } ] })");
    loadOk(R"({ "objects": [
        { "name": "Boss", "components": [ { "type": "Counter" } ] },
        { "name": "Spawner", "position": [100, 0, 0], "rotation": [0, 90, 0],
          "components": [ { "type": "Probe", "fields": { "spawn": "Enemy" } } ] } ] })");
    GameObject& spawner = object("/Spawner");
    const Prefab& prefab = component<Probe>("/Spawner").spawn;
    ASSERT_TRUE(prefab);
    // The prefab's data remembers its loader, which lets the free function instantiate work
    // without being handed one.
    EXPECT_EQ(prefab.data->loader, loader_.get());

    // Through the loader that read the template, as a component holding the Prefab does.
    GameObject* enemy =
        instantiate(world(), prefab, Vec3(100, 0, 10), math::fromEuler({0, 180, 0}), &spawner);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->parent(), &spawner);
    expectVec(enemy->transform().position(), {100, 0, 10});
    expectVec(enemy->transform().eulerAngles(), {0, 180, 0});
    // Its child keeps its local offset: forward of the enemy is world -Z.
    expectVec(enemy->find("Gun")->transform().position(), {100, 0, 9});
    Probe& probe = *enemy->getComponent<Probe>();
    // Both hooks have run by the time instantiate returns; no frame is needed in between.
    EXPECT_EQ(probe.awakes, 1);
    EXPECT_EQ(probe.enables, 1);
    // The pose is set before awake() runs, so a hook that reads its position sees the requested
    // one and not the template's.
    expectVec(probe.positionAtAwake, {100, 0, 10});
    EXPECT_EQ(probe.target.get(), enemy->find("Gun"));
    // An absolute path in a template is looked up in the running world, so the copy finds the Boss
    // already there.
    EXPECT_EQ(probe.counter.get(), &component<Counter>("/Boss"));

    // Without a parent, a root of the active scene; overrides as an instance's.
    std::string parseError;
    // Overrides are passed as parsed JSON. The parsed file is held in a local so that the document
    // outlives the pointer given to instantiate.
    const auto overrides = parseSceneFile(
        "overrides", R"({ "fields": { "Gun:Counter": { "count": 4 } } })", parseError);
    ASSERT_TRUE(overrides) << parseError;
    GameObject* second = loader_->instantiate(world(), prefab, Vec3(0, 1, 0), math::identity(),
                                              nullptr, &overrides->doc);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(second->scene(), world().activeScene());
    EXPECT_EQ(second->find("Gun")->getComponent<Counter>()->count, 4);
    // The first copy keeps the default 0, which shows that overrides act on one copy and not on
    // the template.
    EXPECT_EQ(enemy->find("Gun")->getComponent<Counter>()->count, 0);

    // Under an inactive parent it waits, as any object there does.
    spawner.setActive(false);
    GameObject* third = instantiate(world(), prefab, Vec3(0.f), math::identity(), &spawner);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getComponent<Probe>()->awakes, 0);
    // Activating the parent runs the waiting awake() within this call, and the count of 1 shows
    // that it runs a single time.
    spawner.setActive(true);
    EXPECT_EQ(third->getComponent<Probe>()->awakes, 1);
}

TEST_F(SceneLoaderTest, SpawningReadsNoFilesAndASceneLoadPicksUpEditedTemplates) {
    // Turret holds Barrel as a nested template, so reading Turret has to bring in Barrel as well.
    // The count is pasted into the JSON text to tell the two versions apart.
    auto writeTemplates = [&](int barrelCount) {
        write("templates/Turret.json", R"({ "children": [ { "template": "Barrel" } ] })");
        write("templates/Barrel.json",
              R"({ "components": [ { "type": "Counter", "fields": { "count": )" +
                  std::to_string(barrelCount) + " } } ] }");
    };
    const std::string scene = R"({ "objects": [ { "name": "Spawner",
        "components": [ { "type": "Probe", "fields": { "spawn": "Turret" } } ] } ] })";
    writeTemplates(1);
    loadOk(scene);
    // With the directory gone, a spawn can succeed just from what the scene load already read,
    // including the nested Barrel.
    std::filesystem::remove_all(root_ / "templates");
    GameObject* turret =
        instantiate(world(), component<Probe>("/Spawner").spawn, Vec3(0.f), math::identity());
    ASSERT_NE(turret, nullptr) << loader_->lastError();
    EXPECT_EQ(turret->find("Barrel")->getComponent<Counter>()->count, 1);
    // Asking for Barrel directly also works from memory, although no field of the scene names it.
    EXPECT_TRUE(loader_->prefab("Barrel", nullptr));

    writeTemplates(2);
    // The scene text is unchanged and just the templates differ, so the 2 below shows that a scene
    // load reads templates again.
    loadOk(scene);
    turret = instantiate(world(), component<Probe>("/Spawner").spawn, Vec3(0.f), math::identity());
    ASSERT_NE(turret, nullptr) << loader_->lastError();
    EXPECT_EQ(turret->find("Barrel")->getComponent<Counter>()->count, 2);
}

TEST_F(SceneLoaderTest, LoadingTheSameSceneTwiceBuildsFreshObjects) {
    const std::string scene =
        R"({ "templates": { "T": { "components": [ { "type": "Counter" } ] } },
        "objects": [ { "name": "A", "components": [ { "type": "Probe", "fields": { "number": 1, "target": "/B" } } ] },
                     { "template": "T", "name": "B" } ] })";
    loadOk(scene);
    // A Ref empties itself when its target is destroyed, so it can be tested after the reload
    // where a plain pointer would dangle.
    Ref<Probe> first(&component<Probe>("/A"));
    // A change made while running must not reach what the next load builds from; the reloaded
    // Probe starts at 1 again.
    first->number = 50;
    loadOk(scene);
    EXPECT_FALSE(first);
    EXPECT_EQ(component<Probe>("/A").number, 1);
    EXPECT_EQ(component<Probe>("/A").target.get(), &object("/B"));
    EXPECT_EQ(component<Probe>("/A").awakes, 1);
    // Two roots, not four: the objects of the first load were replaced and not added to.
    ASSERT_EQ(world().activeScene()->roots().size(), 2u);

    // An edited file is read again, not served from the cache.
    loadOk(
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "fields": { "number": 2 } } ] } ] })");
    EXPECT_EQ(component<Probe>("/A").number, 2);
}

// Uses a second loader over the checked-in test data in place of the temporary directory. The
// expected names and counts mirror those scene files, so the two have to change together.
TEST_F(SceneLoaderTest, SceneLoadsByBuildIndexThroughTheBuildTable) {
    SceneLoader fixtures(registry_, PURSUIT_TEST_DATA "/scenes");
    std::string error;
    const std::vector<std::string> table = fixtures.loadBuildTable("build.json", &error);
    EXPECT_EQ(error, "");
    ASSERT_THAT(table, ElementsAre("scenes/menu.json", "scenes/level.json"));
    // Replaces the builder that the fixture installed, which would look for the scenes under the
    // temporary root.
    world().setSceneBuilder(fixtures.builder());
    world().setBuildTable(table);
    for (const std::string& file : table)
        EXPECT_EQ(fixtures.check(file), std::vector<std::string>{}) << file;

    // The index points into the build table, so 1 is scenes/level.json. A frame is run before the
    // new scene is examined.
    world().loadScene(1);
    engine_->frame();
    EXPECT_EQ(world().activeScene()->name(), "Level");
    EXPECT_EQ(world().activeScene()->buildIndex(), 1);
    EXPECT_EQ(component<Counter>("/Coins/Coin 2").count, 2);
    Probe& exit = component<Probe>("/Exit");
    exit.onClick.invoke();
    EXPECT_EQ(component<Counter>("/Coins/Coin 1").count, 11);
}

TEST_F(SceneLoaderTest, BuildTableFaultsAreNamed) {
    write("build.json", R"({ "scenes": [ "scenes/a.json", 3, "scenes/missing.json" ] })");
    write("scenes/a.json", R"({ "objects": [] })");
    std::string error;
    // A faulty entry stays in the table as an empty string, and a missing file keeps its name.
    // Dropping either would shift the entries after it and change their build indices.
    EXPECT_THAT(loader_->loadBuildTable("build.json", &error),
                ElementsAre("scenes/a.json", "", "scenes/missing.json"));
    // Faults are collected, not stopped at the first one. They are joined by newlines, each with
    // the file and the place of the entry, where /scenes/1 is the second entry.
    EXPECT_EQ(error, "build.json /scenes/1: expected a file name, got 3\n"
                     "build.json /scenes/2: \"scenes/missing.json\" does not exist");
    write("build.json", R"({ "levels": [] })");
    // Without a "scenes" list there is nothing to index, so the table is empty. The error string
    // is reused and must hold just the new message, not the old ones as well.
    EXPECT_TRUE(loader_->loadBuildTable("build.json", &error).empty());
    EXPECT_EQ(error, "build.json: expected {\"scenes\": [file, ..]}, got {\"levels\":[]}");
}

} // namespace
} // namespace engine::loadertest
