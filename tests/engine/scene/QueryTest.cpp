// Queries over every loaded scene: by tag, by type, by path, and through the tree.
#include "engine/scene/ObjectPath.h"
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

class QueryTest : public EngineFixture {};

// Hierarchy order goes depth first: Deep, a child of Root, comes before the later root object
// Later.
TEST_F(QueryTest, FindWithTagReturnsTheFirstActiveObjectInHierarchyOrder) {
    GameObject& hidden = spawn("Hidden");
    hidden.setTag("Player");
    // Hidden comes first in the order and has the tag, so it would be the answer if inactive
    // objects counted.
    hidden.setActive(false);
    GameObject& root = spawn("Root");
    GameObject& deep = spawn("Deep", &root);
    deep.setTag("Player");
    GameObject& later = spawn("Later");
    later.setTag("Player");
    GameObject& survivor = spawn("Survivor");
    survivor.setTag("Player");
    // Moves the object out of the ordinary scene; the queries below must still reach it, after the
    // scene's own objects.
    world().dontDestroyOnLoad(survivor);

    EXPECT_EQ(world().findWithTag("Player"), &deep);
    EXPECT_EQ(world().findAllWithTag("Player"),
              (std::vector<GameObject*>{&deep, &later, &survivor}));
    EXPECT_EQ(world().findWithTag("Enemy"), nullptr);
    EXPECT_TRUE(later.compareTag("Player"));
    EXPECT_EQ(spawn("Plain").tag(), "Untagged");
}

TEST_F(QueryTest, FindFirstPrefersAComponentOnAnActiveObject) {
    GameObject& asleep = spawn("Asleep");
    QuietProbe& inactive = attach<QuietProbe>(asleep);
    asleep.setActive(false);
    EXPECT_EQ(world().findFirst<QuietProbe>(), nullptr) << "active only by default";
    // Passing false admits inactive objects, but as a fallback: once Awake exists, the same call
    // returns its probe although Asleep comes first in the order.
    EXPECT_EQ(world().findFirst<QuietProbe>(false), &inactive);

    QuietProbe& active = attach<QuietProbe>(spawn("Awake"));
    EXPECT_EQ(world().findFirst<QuietProbe>(false), &active);
    EXPECT_EQ(world().findFirst<QuietProbe>(), &active);

    // The lookup is dereferenced unchecked, so QuietProbe has to be registered under this name by
    // the fixture.
    const meta::TypeInfo& type = *registry.find("QuietProbe");
    EXPECT_EQ(world().findFirst(type), &active);
    active.gameObject().setActive(false);
    // The overload taking a type includes inactive objects by default, the reverse of the template
    // version above. With both probes inactive, the earlier one wins.
    EXPECT_EQ(world().findFirst(type), &inactive);
    EXPECT_EQ(world().findFirst(type, true), nullptr);
    // Mind the flag: true here means "include inactive", whereas for `findFirst` true means
    // "active only".
    EXPECT_EQ(world().findAll<QuietProbe>(true).size(), 2u);
    EXPECT_TRUE(world().findAll<QuietProbe>().empty());
}

TEST_F(QueryTest, FindByPathSearchesEveryLoadedSceneWithOrWithoutALeadingSlash) {
    GameObject& canvas = spawn("Canvas");
    GameObject& button = spawn("Button", &spawn("Panel", &canvas));
    GameObject& keeper = spawn("Keeper");
    world().dontDestroyOnLoad(keeper);
    // Spawned under Keeper after the move, so the path has to be followed outside the ordinary
    // scene.
    GameObject& kid = spawn("Kid", &keeper);
    struct Case {
        const char* path;
        GameObject* found;
    };
    // A path names each level in turn: "/Canvas/Button" skips Panel and finds nothing, and an
    // empty path names no object.
    const Case cases[] = {
        {"/Canvas/Panel/Button", &button},
        {"Canvas/Panel/Button", &button},
        {"/Canvas", &canvas},
        {"/Keeper/Kid", &kid},
        {"/Canvas/Button", nullptr},
        {"/Nope", nullptr},
        {"", nullptr},
        {"/Canvas/Panel/Button/More", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world().findByPath(c.path), c.found) << c.path;

    // Two roots of one name: the path goes on through whichever has the rest of it, and names
    // neither when both have it.
    GameObject& twin = spawn("Canvas");
    GameObject& only = spawn("OnlyHere", &twin);
    // The first Canvas has no such child, so the search must go on to the second instead of
    // stopping at the first match.
    EXPECT_EQ(world().findByPath("/Canvas/OnlyHere"), &only);
    spawn("Panel", &twin);
    EXPECT_EQ(world().findByPath("/Canvas/Panel"), nullptr);
    // `findByPath` gives null both for a missing and for an ambiguous path; `resolvePath` tells
    // the two apart through its error text.
    EXPECT_EQ(resolvePath(world(), "/Canvas/Panel").error,
              "is ambiguous: 2 objects named \"Panel\" under \"/Canvas\"");
    EXPECT_EQ(resolvePath(world(), "/Canvas").error,
              "is ambiguous: 2 objects named \"Canvas\" under \"/\"");
    EXPECT_EQ(resolvePath(world(), "/Nope").error, "names no object");
    // A destroyed twin no longer counts.
    world().destroy(twin);
    // No frame runs between the destroy and this lookup, so a twin waiting for its destroy is
    // already left out.
    EXPECT_EQ(world().findByPath("/Canvas/Panel/Button"), &button);
}

// Off is spawned before On, so its probe comes first whenever inactive objects are included.
TEST_F(QueryTest, ComponentsAreFoundThroughChildrenAndParents) {
    GameObject& root = spawn("Root");
    GameObject& off = spawn("Off", &root);
    QuietProbe& offProbe = attach<QuietProbe>(off);
    off.setActive(false);
    GameObject& on = spawn("On", &root);
    GameObject& leaf = spawn("Leaf", &on);
    QuietProbe& leafProbe = attach<QuietProbe>(leaf);
    Probe& rootProbe = attach<Probe>(root);

    EXPECT_EQ(root.getComponentInChildren<QuietProbe>(), &leafProbe) << "skips the inactive child";
    EXPECT_EQ(root.getComponentInChildren<QuietProbe>(true), &offProbe);
    EXPECT_EQ(root.getComponentsInChildren<QuietProbe>(), std::vector<QuietProbe*>{&leafProbe});
    EXPECT_EQ(root.getComponentsInChildren<QuietProbe>(true),
              (std::vector<QuietProbe*>{&offProbe, &leafProbe}));
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &rootProbe) << "the object itself comes first";
    // The filter applies to the starting object too: Off has a probe of its own but is inactive.
    EXPECT_EQ(off.getComponentInChildren<QuietProbe>(), nullptr);

    EXPECT_EQ(leaf.getComponentInParent<Probe>(), &rootProbe);
    // The upward search begins at the object itself, before its parents.
    EXPECT_EQ(leaf.getComponentInParent<QuietProbe>(), &leafProbe);
    // The search goes up and not down, so the probe on Leaf is not seen from On.
    EXPECT_EQ(on.getComponentInParent<QuietProbe>(), nullptr);
    // Asking for the base class matches components of derived types.
    EXPECT_EQ(leaf.getComponents<Component>().size(), 1u);
}

} // namespace
} // namespace engine::test
