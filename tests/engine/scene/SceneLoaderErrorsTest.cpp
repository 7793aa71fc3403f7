// Bad scene files: each is refused with a message that names the file and the place.

#include "SceneLoaderTestSupport.h"

#include <map>

namespace engine::loadertest {
namespace {

// One row of the table below: the files to write and what check() must return for them. An empty
// error list means the scene has to be accepted, as with the largest and smallest floats.
struct BadScene {
    const char* what;
    std::string scene;                        // written as scenes/bad.json
    // Keyed by path relative to the content root, for example "templates/Broken.json", which is
    // how a case supplies a global template.
    std::map<std::string, std::string> files; // more files under the content root
    std::vector<std::string> errors;          // exactly these, in order
};

// A small scene to put bad parts into: /Canvas/Panel/Button, /Canvas/Other, /Player.
std::string withObjects(const std::string& componentsOfPlayer, const std::string& more = "") {
    // The raw text is joined without any checks, so the pieces must fit as JSON. Canvas is object
    // 0 and Player object 1; `more` follows Player's closing brace, so it has to begin with a
    // comma, and the object it adds is reported as /objects/2. An empty first argument leaves
    // Player with an empty component list.
    return R"({ "objects": [
        { "name": "Canvas", "children": [
            { "name": "Panel", "children": [ { "name": "Button" } ] },
            { "name": "Other", "components": [ { "type": "Counter" } ] } ] },
        { "name": "Player", "components": [ )" +
           componentsOfPlayer + " ] }" + more + " ] }";
}
// Takes the members without their surrounding braces. The Probe is Player's first component, so
// faults in its fields are reported under kAt.
std::string probeFields(const std::string& fields) {
    return withObjects(R"({ "type": "Probe", "fields": { )" + fields + " } }");
}
// The outer object is a level too, so `depth` brackets make depth + 1 levels. With 300, the text
// before the first bracket takes 13 columns, so bracket 256 stands at column 269. It opens level
// 257, the first one past the limit of 256, and that is the column the table expects.
std::string deeplyNested(int depth) {
    return R"({ "objects": )" + std::string(depth, '[') + std::string(depth, ']') + " }";
}

// The place of the component that withObjects() puts first on Player. It must stay defined above
// kBadScenes: globals of one source file are initialised in order, and the table joins this string
// into its messages.
const std::string kAt = "scenes/bad.json /objects/1/components/0";

// Text that cannot be parsed is reported as file:line:column; a fault in parsed content is
// reported as the file and a path of keys and indexes, where a "/" inside a key is written "~1",
// as in Body~1Wheel:Counter. Errors do not come in the order of the text: "layer" is written last
// in its case but reported first. The NUL case passes its length of 60, because a string built
// from the bare literal would end at the NUL, after 18 characters.
const std::vector<BadScene> kBadScenes = {
    {"a misspelt field",
     probeFields(R"("numbr": 3)"),
     {},
     {kAt + ": unknown field \"numbr\" on Probe"}},
    {"a misspelt type",
     withObjects(R"({ "type": "Countr" })"),
     {},
     {kAt + ": unknown type \"Countr\""}},
    {"a record type as a component",
     withObjects(R"({ "type": "Stats" })"),
     {},
     {kAt + ": \"Stats\" is not a component type"}},
    {"a component without a type",
     withObjects(R"({ "fields": {} })"),
     {},
     {kAt + ": a component needs a \"type\""}},
    {"a value of the wrong kind inside a list of records",
     probeFields(R"("levels": [ { "LevelTime": "ten" } ])"),
     {},
     {kAt + "/fields/levels/0/LevelTime: expected a number, got \"ten\""}},
    {"an unknown field inside a record",
     probeFields(R"("stats": { "LevelTme": 3 })"),
     {},
     {kAt + "/fields/stats: unknown field \"LevelTme\" on Stats"}},
    {"a fraction for a whole number",
     probeFields(R"("number": 2.5)"),
     {},
     {kAt + "/fields/number: expected a whole number, got 2.5"}},
    {"text for a flag",
     probeFields(R"("flag": "yes")"),
     {},
     {kAt + "/fields/flag: expected true or false, got \"yes\""}},
    {"a vector of the wrong length",
     probeFields(R"("v3": [1, 2])"),
     {},
     {kAt + "/fields/v3: expected 3 numbers [x, y, z], got [1,2]"}},
    {"a colour that is not one",
     probeFields(R"("tint": "#12")"),
     {},
     {kAt +
      "/fields/tint: expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\", got \"#12\""}},
    {"an enumerator that does not exist",
     probeFields(R"("mode": "Plane")"),
     {},
     {kAt + "/fields/mode: \"Plane\" is not a value of Mode (Car, Bike, Foot)"}},
    {"an enumerator number out of range",
     probeFields(R"("mode": 7)"),
     {},
     {kAt + "/fields/mode: 7 is not a value of Mode (Car, Bike, Foot)"}},
    {"a fixed-size list of the wrong length",
     probeFields(R"("fixed": [1, 2])"),
     {},
     {kAt + "/fields/fixed: expected 3 items, got 2"}},
    {"a read-only property",
     probeFields(R"("doubled": 4)"),
     {},
     {kAt + "/fields/doubled: field \"doubled\" of Probe is read-only"}},
    {"a reference to a missing object",
     probeFields(R"("target": "/Canvas/Missing")"),
     {},
     {kAt + "/fields/target: reference \"/Canvas/Missing\" names no object"}},
    {"a relative reference above the scene",
     probeFields(R"("target": "../../Canvas")"),
     {},
     {kAt + "/fields/target: reference \"../../Canvas\" leads above the scene"}},
    {"a reference without a starting point",
     probeFields(R"("target": "Canvas")"),
     {},
     {kAt + "/fields/target: reference \"Canvas\" must start with \"/\", \"./\" or \"../\""}},
    {"a reference to the scene itself",
     probeFields(R"("target": "/")"),
     {},
     {kAt + "/fields/target: reference \"/\" names no object"}},
    {"a component reference to an object without one",
     probeFields(R"("counter": "/Canvas")"),
     {},
     {kAt + "/fields/counter: reference \"/Canvas\": no Counter on \"/Canvas\""}},
    {"a component reference of another type",
     probeFields(R"("counter": "/Player:Probe")"),
     {},
     {kAt + "/fields/counter: reference \"/Player:Probe\": Probe is not a Counter"}},
    {"a component reference naming an unknown type",
     probeFields(R"("counter": "/Canvas/Other:Countr")"),
     {},
     {kAt + "/fields/counter: reference \"/Canvas/Other:Countr\": unknown type \"Countr\""}},
    {"a binding to a missing operation",
     probeFields(R"("onClick": [ { "target": "/Canvas/Other:Counter", "op": "Bumpp" } ])"),
     {},
     {kAt + "/fields/onClick/0/op: \"Bumpp\" is not an operation of Counter"}},
    {"a binding without its argument",
     probeFields(R"("onClick": [ { "target": "/Canvas/Other:Counter", "op": "Add" } ])"),
     {},
     {kAt + "/fields/onClick/0/op: Add of Counter takes 1 argument, the binding gives none"}},
    {"a binding with an argument the operation does not take",
     probeFields(R"("onClick": [ { "target": "/Canvas/Other:Counter", "op": "Bump", "arg": 1 } ])"),
     {},
     {kAt + "/fields/onClick/0/arg: Bump of Counter takes no argument, the binding gives one"}},
    {"a binding to an operation of two arguments",
     probeFields(R"("onClick": [ { "target": "/Canvas/Other:Counter", "op": "Both", "arg": 1 } ])"),
     {},
     {kAt + "/fields/onClick/0/arg: Both of Counter takes 2 arguments, the binding gives one"}},
    {"a binding argument of the wrong kind",
     probeFields(
         R"("onClick": [ { "target": "/Canvas/Other:Counter", "op": "Add", "arg": "x" } ])"),
     {},
     {kAt + "/fields/onClick/0/arg: expected a whole number, got \"x\""}},
    {"a binding to a missing object",
     probeFields(R"("onClick": [ { "target": "/Nobody:Counter", "op": "Bump" } ])"),
     {},
     {kAt + "/fields/onClick/0/target: reference \"/Nobody:Counter\" names no object"}},
    {"a binding without a type to an object lacking the operation",
     probeFields(R"("onClick": [ { "target": "/Canvas/Other", "op": "Jump" } ])"),
     {},
     {kAt + "/fields/onClick/0/op: no component on \"/Canvas/Other\" has an operation \"Jump\""}},
    {"a binding with a stray key",
     probeFields(
         R"("onClick": [ { "target": "/Canvas/Other:Counter", "op": "Bump", "args": 1 } ])"),
     {},
     {kAt + "/fields/onClick/0: unknown key \"args\" in a binding"}},
    {"a template field naming no template",
     probeFields(R"("spawn": "Ghost")"),
     {},
     {kAt + "/fields/spawn: unknown template \"Ghost\""}},
    {"an instance of no template",
     withObjects("", R"(, { "template": "Coinn" })"),
     {},
     {"scenes/bad.json /objects/2: unknown template \"Coinn\""}},
    {"a misspelt key of an object",
     R"({ "objects": [ { "name": "A", "positon": [0, 0, 0] } ] })",
     {},
     {"scenes/bad.json /objects/0: unknown key \"positon\""}},
    {"a transform of the wrong shape",
     R"({ "objects": [ { "name": "A", "position": [1, 2], "scale": "big", "layer": 40 } ] })",
     {},
     {"scenes/bad.json /objects/0/layer: expected a layer from 0 to 31, got 40",
      "scenes/bad.json /objects/0/position: expected 3 numbers [x, y, z], got [1,2]",
      "scenes/bad.json /objects/0/scale: expected 3 numbers [x, y, z], got \"big\""}},
    {"a rect's portrait place of the wrong shape",
     R"({ "objects": [ { "name": "A", "rect": { "portrait": {
          "anchoredPosition": [1], "pivot": [0, 0], "sizeDelta": [-5, 10] } } },
        { "name": "B", "rect": { "sizeDelta": [10, 10], "portrait": 3 } } ] })",
     {},
     {"scenes/bad.json /objects/0/rect/portrait/anchoredPosition: expected 2 numbers [x, y], got "
      "[1]",
      "scenes/bad.json /objects/0/rect/portrait: unknown key \"pivot\" in a portrait rect",
      "scenes/bad.json /objects/0/rect/portrait/sizeDelta: expected 2 numbers [width, height], "
      "neither below 0, got [-5,10]",
      "scenes/bad.json /objects/1/rect/portrait: expected an object with \"anchoredPosition\" "
      "and/or \"sizeDelta\", got 3"}},
    {"a misspelt key of the file",
     R"({ "objets": [] })",
     {},
     {"scenes/bad.json: unknown key \"objets\""}},
    {"a file that is not an object",
     "[1, 2]",
     {},
     {"scenes/bad.json: expected an object with \"objects\", got [1,2]"}},
    {"a syntax error",
     "{ \"objects\": [\n  { \"name\": \"A\" }\n  { \"name\": \"B\" } ] }",
     {},
     {"scenes/bad.json:3:3: syntax error while parsing array - unexpected '{'; expected ']'"}},
    {"a number too large for any field",
     R"({ "objects": [ { "layer": 1e999 } ] })",
     {},
     {"scenes/bad.json:1:27: number overflow parsing '1e999'"}},
    {"a number too large for a double has its line and column",
     "{ \"objects\": [\n  { \"layer\": 1e400 } ] }",
     {},
     {"scenes/bad.json:2:14: number overflow parsing '1e400'"}},
    // Every number ends up in a float or an int: a double beyond a float's range has no float.
    {"a number beyond a float's range",
     "{ \"objects\": [ { \"name\": \"A\",\n  \"position\": [0, -1e39, 0] } ] }",
     {},
     {"scenes/bad.json:2:19: number outside a float's range: -1e39"}},
    {"a number beyond a float's range in a component field",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Probe", "fields": { "ratio": 3.5e38 } } ] } ] })",
     {},
     {"scenes/bad.json:1:87: number outside a float's range: 3.5e38"}},
    {"the largest and smallest floats are kept",
     R"({ "objects": [ { "position": [3.4e38, -3.4e38, 1e-50] } ] })",
     {},
     {}},
    {"a NUL character, which would hide the rest of the file",
     std::string("{ \"objects\": [] }\n\0{ \"objects\": [ { \"template\": \"Nope\" } ] }", 60),
     {},
     {"scenes/bad.json:2:1: a NUL character, which a scene file cannot hold"}},
    {"nesting too deep to parse safely",
     deeplyNested(300),
     {},
     {"scenes/bad.json:1:269: nesting deeper than 256 levels"}},
    {"a key written twice in one object",
     "{ \"objects\": [\n  { \"name\": \"A\", \"active\": true, \"name\": \"B\" } ] }",
     {},
     {"scenes/bad.json:2:34: the key \"name\" is written twice in one object"}},
    {"brackets inside strings and comments do not count as nesting",
     "// [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\n"
     "{ \"name\": \"" +
         std::string(70, '[') + "\", \"objects\": [] }",
     {},
     {}},
    {"a template that contains itself",
     R"({ "templates": { "A": { "children": [ { "template": "B" } ] },
                         "B": { "children": [ { "template": "A" } ] } },
         "objects": [ { "template": "A" } ] })",
     {},
     {"scenes/bad.json /templates/B/children/0: template \"A\" contains itself: A -> B -> A"}},
    {"a fault in a global template is reported once, at its own place",
     R"({ "objects": [ { "template": "Broken" }, { "template": "Broken", "name": "Second" } ] })",
     {{"templates/Broken.json", R"({ "components": [ { "type": "Nope" } ] })"}},
     {"templates/Broken.json /components/0: unknown type \"Nope\""}},
    {"a global template that does not parse",
     R"({ "objects": [ { "template": "Torn" } ] })",
     {{"templates/Torn.json", "{ \"name\": }"}},
     {"templates/Torn.json:1:11: syntax error while parsing value - unexpected '}'; expected '[', "
      "'{', or a literal",
      "scenes/bad.json /objects/0: template \"Torn\" cannot be read"}},
    {"overrides of an object the template lacks",
     R"({ "templates": { "Car": { "children": [ { "name": "Body", "components": [ { "type": "Counter" } ] } ] } },
         "objects": [ { "template": "Car", "overrides": { "fields": {
             "Body/Wheel:Counter": { "count": 1 }, "Body:Probe": { "number": 1 },
             "Body:Counter": { "cont": 1 }, "Body": { "count": 1 } } } } ] })",
     {},
     {"scenes/bad.json /objects/0/overrides/fields/Body: expected \"childPath:Type\", got \"Body\"",
      "scenes/bad.json /objects/0/overrides/fields/Body~1Wheel:Counter: \"Body/Wheel\" names no "
      "object",
      "scenes/bad.json /objects/0/overrides/fields/Body:Probe: no Probe on \"/Car/Body\"",
      "scenes/bad.json /objects/0/overrides/fields/Body:Counter: unknown field \"cont\" on "
      "Counter"}},
    {"a local template nobody uses is still checked",
     R"({ "templates": { "Unused": { "components": [ { "type": "Nope" } ] } }, "objects": [] })",
     {},
     {"scenes/bad.json /templates/Unused/components/0: unknown type \"Nope\""}},
    {"a template only a field names is still checked",
     probeFields(R"("spawn": "Bullet")"),
     {{"templates/Bullet.json",
       R"({ "components": [ { "type": "Probe", "fields": { "ratio": "fast" } } ] })"}},
     {"templates/Bullet.json /components/0/fields/ratio: expected a number, got \"fast\""}},
    {"every fault of a file, not just the first",
     R"({ "objects": [ { "name": "A", "tag": 3, "components": [ { "type": "Nope" },
           { "type": "Probe", "fields": { "number": "one", "target": "/B" } } ] } ] })",
     {},
     {"scenes/bad.json /objects/0/components/0: unknown type \"Nope\"",
      "scenes/bad.json /objects/0/tag: expected text, got 3",
      "scenes/bad.json /objects/0/components/1/fields/number: expected a whole number, got \"one\"",
      "scenes/bad.json /objects/0/components/1/fields/target: reference \"/B\" names no object"}},
};

// Gives these tests their own suite name, which the fixture also uses in the name of the temporary
// directory.
class SceneLoaderErrors : public SceneLoaderFixture {};

// One loader serves every row, and each row writes its scene under the same name. A check that
// reused what it had read before from scenes/bad.json would therefore return the previous row's
// errors.
TEST_F(SceneLoaderErrors, EachBadSceneIsRefusedWithItsExactMessages) {
    for (const BadScene& bad : kBadScenes) {
        SCOPED_TRACE(bad.what);
        std::filesystem::remove_all(root_);
        write("scenes/bad.json", bad.scene);
        for (const auto& [name, text] : bad.files)
            write(name, text);
        // Compares whole lists, so an extra message, a missing one or a changed order fails as
        // well. EXPECT lets the remaining rows run, and the trace names the row at fault.
        EXPECT_EQ(loader_->check("scenes/bad.json"), bad.errors);
    }
}

// The same scene is checked with three references, rewritten under one file name each time. Only
// the "target" of Player's Probe changes, so any difference in the result comes from the
// reference.
TEST_F(SceneLoaderErrors, DuplicateSiblingNamesAreAnErrorOnlyWhereAReferencePassesThem) {
    const std::string twoPanels = R"({ "objects": [
        { "name": "Canvas", "children": [ { "name": "Panel" }, { "name": "Panel" },
                                          { "name": "Other" } ] },
        { "name": "Player", "components": [ { "type": "Probe", "fields": { "target": "%s" } } ] } ] })";
    // Copies the text and puts the target in place of the two characters "%s". Only the first
    // occurrence is replaced, and the text must contain one: otherwise find() returns npos and
    // replace() throws.
    auto scene = [&](const std::string& target) {
        std::string s = twoPanels;
        s.replace(s.find("%s"), 2, target);
        return s;
    };
    write("scenes/dup.json", scene("/Canvas/Other"));
    // The two Panels are siblings of Other, but the reference does not go through them, so their
    // shared name is no fault here.
    EXPECT_EQ(loader_->check("scenes/dup.json"), std::vector<std::string>{});
    write("scenes/dup.json", scene("/Canvas/Panel"));
    // The last step now matches both Panels. The message gives the number of matches and the
    // parent they were found under, and it is placed at the field that holds the reference, not at
    // the twins.
    EXPECT_EQ(loader_->check("scenes/dup.json"),
              std::vector<std::string>{"scenes/dup.json /objects/1/components/0/fields/target: "
                                       "reference \"/Canvas/Panel\" is ambiguous: 2 objects "
                                       "named \"Panel\" under \"/Canvas\""});
    // The same rule from the holder, and through the scene's roots.
    write("scenes/dup.json", scene("../Canvas/Panel"));
    // Player is a root, so one "../" leads to the level of the roots, where Canvas is found. The
    // message quotes the reference as written but names the parent by its full path. A second
    // "../" would lead above the scene, which the table covers.
    EXPECT_EQ(loader_->check("scenes/dup.json"),
              std::vector<std::string>{"scenes/dup.json /objects/1/components/0/fields/target: "
                                       "reference \"../Canvas/Panel\" is ambiguous: 2 objects "
                                       "named \"Panel\" under \"/Canvas\""});
}

// Matches are counted for the whole path, not step by step: a shared name on the way is harmless
// as long as a single object fits in the end.
TEST_F(SceneLoaderErrors, APathIsAmbiguousWhenItNamesTwoObjectsNotWhenItPassesTwins) {
    // Two roots named Canvas; only the second has a Bar, both have a Panel.
    write("scenes/twins.json", R"({ "objects": [
        { "name": "Canvas", "children": [ { "name": "Panel" } ] },
        { "name": "Canvas", "children": [ { "name": "Panel" }, { "name": "Bar" } ] },
        { "name": "Player", "components": [ { "type": "Probe", "fields": { "target": "/Canvas/Bar" } } ] },
        { "name": "Other", "components": [ { "type": "Probe", "fields": { "target": "/Canvas/Panel" } } ] } ] })");
    // Only object 3 is reported. "/Canvas" fits two roots, but "/Canvas/Bar" fits one object, so
    // object 2 is accepted. "/Canvas/Panel" finds a Panel under each root, which makes the 2 in
    // the message.
    EXPECT_EQ(loader_->check("scenes/twins.json"),
              std::vector<std::string>{"scenes/twins.json /objects/3/components/0/fields/target: "
                                       "reference \"/Canvas/Panel\" is ambiguous: 2 objects "
                                       "named \"Panel\" under \"/Canvas\""});
}

TEST_F(SceneLoaderErrors, AMissingFileIsNamed) {
    // check() returns a list and a load returns one optional text, but both must word a missing
    // file the same way. No position follows the name, since there is no text to point into.
    EXPECT_EQ(loader_->check("scenes/none.json"),
              std::vector<std::string>{"scenes/none.json: no such file"});
    EXPECT_EQ(world().loadFileNow("scenes/none.json"),
              std::optional<std::string>("scenes/none.json: no such file"));
}

// A load that fails still leaves the objects it had built in the world, where they can be looked
// up. What protects them is that they stay inactive, so their components' hooks do not run.
TEST_F(SceneLoaderErrors, AFailedBuildReturnsEveryErrorAndLeavesItsObjectsInert) {
    // Holds two faults at different depths, a wrong field value on the parent and an unknown type
    // on the child, to show that the first does not end the search.
    const std::optional<std::string> error = loadText(R"({ "objects": [
        { "name": "A", "components": [ { "type": "Probe", "fields": { "number": "x" } } ],
          "children": [ { "name": "B", "components": [ { "type": "Nope" } ] } ] } ] })");
    // Must come before *error is read, because reading an empty optional is undefined.
    ASSERT_TRUE(error.has_value());
    // A load joins its errors with line breaks into one text. The child's unknown type comes
    // before the parent's bad number although the parent is written first: here the fault in the
    // component type precedes the fault in a field value.
    EXPECT_EQ(*error, "scenes/test.json /objects/0/children/0/components/0: unknown type \"Nope\"\n"
                      "scenes/test.json /objects/0/components/0/fields/number: expected a whole "
                      "number, got \"x\"");
    // Inactive, so no hook ran on a half-set object.
    EXPECT_FALSE(object("/A").activeInHierarchy());
    // Probe counts its own awake() calls, so 0 shows that the hook was not run and then undone by
    // switching the object off. The lookup also shows that the component with the bad field
    // exists.
    EXPECT_EQ(component<Probe>("/A").awakes, 0);
}

// A check has to build enough of a scene to find its faults, so this looks for traces of that work
// in the world that is already running: in its handles, its objects and its hooks.
TEST_F(SceneLoaderErrors, CheckLeavesTheRunningWorldAlone) {
    loadOk(R"({ "objects": [ { "name": "Live", "components": [ { "type": "Probe" } ] } ] })");
    // Taken before the check on purpose. A handle made afterwards would not show whether the check
    // had disturbed the ones already held.
    Ref<GameObject> live(object("/Live"));
    write("scenes/other.json", R"({ "objects": [ { "name": "Scratch",
        "components": [ { "type": "Probe" } ] } ] })");
    // The checked scene has to be a valid one. Scratch and its Probe are then accepted, and their
    // absence from the running world below is not due to an early refusal.
    EXPECT_TRUE(loader_->check("scenes/other.json").empty());
    EXPECT_TRUE(live); // handles still resolve through the running world's table
    EXPECT_EQ(world().findByPath("/Scratch"), nullptr);
    // Still the one call from loadOk(); a second would mean the check had woken the live component
    // again.
    EXPECT_EQ(component<Probe>("/Live").awakes, 1);
}

// The bad value is found only when the overrides are applied to an instance. The call must then
// return null, keep the reason in lastError(), log it, and leave no object in the world.
TEST_F(SceneLoaderErrors, InstantiateWithBadOverridesReturnsNullAndLeavesNothingBehind) {
    // The template has no "name"; the lookup for "/Coin" at the end relies on an instance being
    // named after its template.
    write("templates/Coin.json", R"({ "components": [ { "type": "Counter" } ] })");
    loadOk(R"({ "objects": [ { "name": "Root" } ] })");
    std::string error;
    // The template itself is good and must be found, so that the failure below can only come from
    // the overrides.
    const Prefab coin = loader_->prefab("Coin", &error);
    ASSERT_TRUE(coin) << error;
    // The key has the form "childPath:Type". Nothing stands before the colon in ":Counter", so it
    // means the Counter on the instance's own root object. The text is valid JSON and parses; only
    // the type of "count" is wrong.
    const auto overrides =
        parseSceneFile("overrides", R"({ "fields": { ":Counter": { "count": "many" } } })", error);
    ASSERT_TRUE(overrides) << error;
    // The document is passed by address, so `overrides` has to outlive the call. The null before
    // it is a separate argument and has nothing to do with the null result expected.
    EXPECT_EQ(
        loader_->instantiate(world(), coin, Vec3(0.f), math::identity(), nullptr, &overrides->doc),
        nullptr);
    // No scene file is involved, so the message starts with the call and the template's name in
    // place of a file. The path after it counts from the top of the overrides document.
    EXPECT_EQ(
        loader_->lastError(),
        "instantiate(\"Coin\") /fields/:Counter/count: expected a whole number, got \"many\"");
    EXPECT_TRUE(log_.containsSinceMark("expected a whole number"));
    // Runs a frame before looking, so that an instance which only appeared or woke during a frame
    // would be noticed too.
    engine_->frame();
    EXPECT_EQ(world().findByPath("/Coin"), nullptr);

    // A failed lookup gives an empty Prefab and sets the error text, replacing whatever an earlier
    // call left in the shared `error` string.
    EXPECT_FALSE(loader_->prefab("Coinn", &error));
    EXPECT_EQ(error, "unknown template \"Coinn\"");
    // loadOk() above wrote scenes/test.json, so from the templates directory this name would lead
    // to a file that exists. It must still be unknown: a template name may not step out of its
    // directory.
    EXPECT_FALSE(loader_->prefab("../scenes/test", &error));
    EXPECT_EQ(error, "unknown template \"../scenes/test\"");
}

} // namespace
} // namespace engine::loadertest
