// The names the scene files, the game and the scenarios use for the physics types.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/RaycastHit.h"

namespace engine::test {
namespace {

// The type registry is asked for types and members by name, the way data files and scripts reach
// them, so a renamed or dropped registration fails here. The tests check that the listed members
// exist, which types can be created by name, and that writing a member through the registry has
// the same effect as calling the setter on the object.
class PhysicsTypesTest : public PhysicsFixture {};

TEST_F(PhysicsTypesTest, EveryMemberTheGameNamesIsRegistered) {
    const std::pair<const char*, const char*> members[] = {
        {"Rigidbody", "isKinematic"}, {"Rigidbody", "mass"},
        {"Rigidbody", "useGravity"},  {"Rigidbody", "velocity"},
        {"Collider", "isTrigger"},    {"Collider", "center"},
        {"Collider", "enabled"},      {"Collider", "attachedRigidbody"},
        {"BoxCollider", "size"},      {"BoxCollider", "isTrigger"},
        {"SphereCollider", "radius"}, {"SphereCollider", "center"},
        {"PhysicsGround", "height"},  {"RaycastHit", "collider"},
        {"RaycastHit", "point"},      {"RaycastHit", "normal"},
        {"RaycastHit", "distance"},   {"RaycastHit", "gameObject"},
        {"Physics", "gravity"},
    };
    for (const auto& [type, member] : members) {
        SCOPED_TRACE(std::string(type) + "." + member);
        const meta::TypeInfo* info = registry.find(type);
        ASSERT_NE(info, nullptr);
        const auto fields = info->allFields();
        // The search covers inherited fields too, so a member such as isTrigger can be asked for
        // on BoxCollider as well as on Collider.
        EXPECT_TRUE(
            std::any_of(fields.begin(), fields.end(),
                        [wanted = member](const meta::FieldInfo* f) { return f->name == wanted; }));
    }
    EXPECT_TRUE(registry.undefinedTypes().empty());
}

TEST_F(PhysicsTypesTest, SceneFilesCanMakeTheConcreteShapesButNotTheBase) {
    // The base is registered so that members and type checks can refer to it, but it has no shape
    // of its own to create.
    EXPECT_FALSE(registry.find("Collider")->canCreate());
    for (const char* name : {"BoxCollider", "SphereCollider", "Rigidbody", "PhysicsGround"})
        EXPECT_TRUE(registry.find(name)->canCreate()) << name;
    EXPECT_TRUE(registry.find("BoxCollider")->isA(*registry.find("Collider")));
}

TEST_F(PhysicsTypesTest, SettingTheEnabledPropertySwitchesTheColliderOff) {
    GameObject& z = zone("Zone", {0, 0, 0});
    car("Car", {0, 0, 0});
    step();
    // The step above made the car enter the zone. Clearing the record leaves only what the write
    // below causes.
    rec().clear();
    BoxCollider& c = *z.getComponent<BoxCollider>();
    const meta::TypeInfo& type = *registry.find("BoxCollider");
    const meta::FieldInfo* enabled = nullptr;
    for (const meta::FieldInfo* f : type.allFields())
        if (f->name == "enabled")
            enabled = f;
    ASSERT_NE(enabled, nullptr);
    std::string error;
    ASSERT_TRUE(
        meta::writeMember(type, static_cast<Component*>(&c), *enabled, meta::Value(false), error))
        << error;
    EXPECT_FALSE(c.enabled());
    // No step runs after the write, so the exit has to be reported at once, while the property is
    // being set.
    EXPECT_EQ(rec().count("exit Car", "Zone"), 1);
}

} // namespace
} // namespace engine::test
