/*
 * Fills the type registry for interface tests and reaches components through it by name: bindings
 * look up operations, and write and read go through registered members. The constructor registers
 * the types, so they are known before a derived fixture or a test body uses them.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/meta/TypeBuilder.h"

namespace engine::test {

// These names, not the C++ ones, are what bind and the scene files use to find an operation.
void ClickTarget::describe(meta::TypeBuilder<ClickTarget>& t) {
    t.op("Bump", &ClickTarget::bump).op("Take", &ClickTarget::take).op("Say", &ClickTarget::say);
}

UiFixture::UiFixture() {
    // The engine's own list may already include the widgets; registering twice would
    // duplicate their members.
    if (!registry.find("Button"))
        ui::registerTypes(registry);
    registry.add<ClickTarget>("ClickTarget");
}

EventBinding UiFixture::bind(ClickTarget& target, std::string_view op) {
    EventBinding b;
    b.target = Ref<Component>(&target);
    b.op = typeNamed("ClickTarget").op(op);
    b.description = "ClickTarget." + std::string(op);
    EXPECT_NE(b.op, nullptr) << op;
    return b;
}

const meta::TypeInfo& UiFixture::typeNamed(std::string_view name) const {
    const meta::TypeInfo* t = registry.find(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
}

// A failed ASSERT returns from this helper only; the calling test carries on with the failure
// recorded.
void UiFixture::write(Component& c, std::string_view member, const meta::Value& v) {
    const meta::TypeInfo& type = *c.type();
    const meta::FieldInfo* f = type.field(member);
    ASSERT_NE(f, nullptr) << type.name() << "." << member;
    std::string error;
    ASSERT_TRUE(meta::writeMember(type, &c, *f, v, error)) << error;
}

// ASSERT needs a void function, so this uses EXPECT and guards the read itself. An unknown member
// records a failure and yields a default Value.
meta::Value UiFixture::read(Component& c, std::string_view member) const {
    const meta::TypeInfo& type = *c.type();
    const meta::FieldInfo* f = type.field(member);
    EXPECT_NE(f, nullptr) << type.name() << "." << member;
    meta::Value out;
    std::string error;
    if (f) {
        EXPECT_TRUE(meta::readMember(type, &c, *f, out, error)) << error;
    }
    return out;
}

} // namespace engine::test
