// What a scene file may ask the loader to build: deep hierarchies up to the limit counted in
// objects, a bounded number of objects however templates multiply them, a byte-order mark
// at the start; and ending a scene of many roots.
#include "SceneLoaderTestSupport.h"

#include <string>

namespace engine::loadertest {
namespace {

class SceneLimitsTest : public SceneLoaderFixture {};

// An object with `depth - 1` generations of children below it, the deepest holding a Probe.
std::string chain(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{ \"name\": \"L" + std::to_string(i) + "\"" +
                (i + 1 < depth ? ", \"children\": [ " : "");
    text += ", \"components\": [ { \"type\": \"Probe\", \"fields\": { \"number\": 7 } } ]";
    for (int i = 0; i + 1 < depth; ++i)
        text += " } ]";
    return text + " }";
}

std::string pathOf(int depth) {
    std::string path;
    for (int i = 0; i < depth; ++i)
        path += "/L" + std::to_string(i);
    return path;
}

TEST_F(SceneLimitsTest, HierarchiesNestAsDeepAsTheLimitInObjectsAndNoDeeper) {
    for (const int depth : {60, kMaxSceneNesting}) {
        SCOPED_TRACE(depth);
        loadOk("{ \"objects\": [ " + chain(depth) + " ] }");
        EXPECT_EQ(component<Probe>(pathOf(depth)).number, 7);
    }
    const std::optional<std::string> error =
        loadText("{ \"objects\": [ " + chain(kMaxSceneNesting + 1) + " ] }");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("scenes/test.json /objects/0"), std::string::npos) << *error;
    EXPECT_NE(error->find(": objects nested deeper than 64 levels"), std::string::npos) << *error;
    EXPECT_EQ(error->find('\n'), std::string::npos) << "one message: " << *error;
}

// Templates nest too: each instance's objects count where they are used.
TEST_F(SceneLimitsTest, TemplatesInsideTemplatesCountTowardsTheNesting) {
    std::string templates;
    for (int i = 0; i < 70; ++i)
        templates += (i ? ", " : "") + std::string("\"T") + std::to_string(i) +
                     "\": { \"children\": [ { \"template\": \"T" + std::to_string(i + 1) +
                     "\" } ] }";
    templates += ", \"T70\": { }";
    const std::optional<std::string> error = loadText(
        "{ \"templates\": { " + templates + " }, \"objects\": [ { \"template\": \"T0\" } ] }");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("objects nested deeper than 64 levels"), std::string::npos) << *error;
}

// Eight small templates, each ten copies of the next: 10^8 objects asked for.
TEST_F(SceneLimitsTest, TemplatesThatMultiplyStopAtTheObjectLimitWithOneMessage) {
    std::string templates;
    for (int i = 0; i < 8; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k)
            children += (k ? ", " : "") + std::string("{ \"template\": \"T") +
                        std::to_string(i + 1) + "\" }";
        templates += "\"T" + std::to_string(i) + "\": { \"children\": [ " + children + " ] }, ";
    }
    templates += "\"T8\": { }";
    const std::optional<std::string> error = loadText(
        "{ \"templates\": { " + templates + " }, \"objects\": [ { \"template\": \"T0\" } ] }");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("more than 100000 objects, counting those of every template instance"),
              std::string::npos)
        << error->substr(0, 300);
    EXPECT_EQ(error->find('\n'), std::string::npos) << error->substr(0, 300);
    std::size_t objects = 0;
    world().forEachObject([&](GameObject&) { return ++objects, true; });
    EXPECT_EQ(objects, kMaxSceneObjects);
}

TEST_F(SceneLimitsTest, AByteOrderMarkAtTheStartIsSkippedAndPlacesCountFromAfterIt) {
    loadOk("\xEF\xBB\xBF{ \"objects\": [ { \"name\": \"A\" } ] }");
    object("/A");
    const std::optional<std::string> error =
        loadText("\xEF\xBB\xBF{ \"objects\": [ { \"name\": \"A\", \"name\": \"B\" } ] }");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "scenes/test.json:1:31: the key \"name\" is written twice in one object");
}

// Every root of a large scene gets its disable and destroy hooks, and the scene after it
// starts clean.
TEST_F(SceneLimitsTest, EndingASceneOfManyRootsRunsEveryHookAndFreesThemAll) {
    constexpr int kRoots = 20'000;
    std::string objects;
    for (int i = 0; i < kRoots; ++i)
        objects += (i ? ", " : "") + std::string("{ \"name\": \"R") + std::to_string(i) +
                   "\", \"components\": [ { \"type\": \"Probe\" } ] }";
    loadOk("{ \"objects\": [ " + objects + " ] }");
    std::vector<Ref<Probe>> probes;
    for (const int i : {0, kRoots / 2, kRoots - 1})
        probes.emplace_back(&component<Probe>("/R" + std::to_string(i)));
    loadOk(
        "{ \"objects\": [ { \"name\": \"Next\", \"components\": [ { \"type\": \"Probe\" } ] } ] }");
    for (const Ref<Probe>& p : probes)
        EXPECT_FALSE(p) << "freed with its scene";
    ASSERT_EQ(world().activeScene()->roots().size(), 1u);
    engine_->frame();
    EXPECT_EQ(component<Probe>("/Next").awakes, 1);
}

} // namespace
} // namespace engine::loadertest
