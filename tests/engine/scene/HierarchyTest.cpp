// The object tree: paths, lookup by name, order, and what re-parenting changes.
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

// Builds small trees with spawn and setParent, then checks what a change of parent does to paths,
// active state and scene. An object's effective active state depends on its ancestors as well as
// its own flag, and its scene follows the parent it is moved under. One test also reads the
// recorder for the callbacks such a move causes.
class HierarchyTest : public EngineFixture {};

TEST_F(HierarchyTest, ObjectsAreFoundByNameOrPathAndKnowTheirPlace) {
    GameObject& root = spawn("Canvas");
    GameObject& panel = spawn("Panel", &root);
    GameObject& first = spawn("Button", &panel);
    GameObject& second = spawn("Label", &panel);
    EXPECT_EQ(second.path(), "/Canvas/Panel/Label");
    EXPECT_EQ(root.find("Panel"), &panel);
    EXPECT_EQ(root.find("Panel/Label"), &second);
    EXPECT_EQ(root.find("Label"), nullptr) << "find looks at direct children only, or a path";
    EXPECT_EQ(root.find("Panel/Nope"), nullptr);
    EXPECT_EQ(first.siblingIndex(), 0u);
    EXPECT_EQ(second.siblingIndex(), 1u);
    EXPECT_EQ(panel.childCount(), 2u);
    EXPECT_EQ(panel.child(1), &second);
    EXPECT_EQ(panel.child(2), nullptr);
    EXPECT_TRUE(second.isChildOf(root));
    EXPECT_FALSE(root.isChildOf(second));
}

TEST_F(HierarchyTest, ReparentingThatWouldMakeACycleIsRefused) {
    GameObject& a = spawn("A");
    GameObject& b = spawn("B", &a);
    GameObject& c = spawn("C", &b);
    // A is first put under its own grandchild, then under itself. Both calls leave the tree as it
    // was, so walking up from C still ends at A.
    a.setParent(&c);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.path(), "/A/B/C");
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivatesAndBackReactivates) {
    GameObject& off = spawn("Off");
    off.setActive(false);
    GameObject& o = spawn("O");
    attach<QuietProbe>(o);
    frames(1);
    // Entries recorded while attaching and during the first frame are dropped, so the final
    // comparison sees just the two moves.
    rec().clear();
    o.setParent(&off);
    EXPECT_FALSE(o.activeInHierarchy());
    // The object's own flag is untouched by the move, which is why detaching is enough to make it
    // active again.
    EXPECT_TRUE(o.activeSelf());
    o.detach();
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_EQ(rec().entries(), (Entries{{"O", "disable"}, {"O", "enable"}}));
}

TEST_F(HierarchyTest, AnObjectMovedUnderASurvivorBelongsToTheSurvivors) {
    GameObject& keeper = spawn("Keeper");
    world().dontDestroyOnLoad(keeper);
    GameObject& o = spawn("O");
    EXPECT_EQ(o.scene(), world().activeScene());
    o.setParent(&keeper);
    EXPECT_EQ(o.scene(), &world().survivors());
    o.detach();
    EXPECT_EQ(o.scene(), &world().survivors()) << "detaching keeps the scene it is in";
}

} // namespace
} // namespace engine::test
