/*
 * Looks up members in type descriptions and moves data between raw memory and Value. readMember()
 * and writeMember() choose between a field's address and its accessor functions; readAt() and
 * writeAt() then act by Kind, calling themselves for list elements and the type's own read_ and
 * write_ for single values. Lookups walk from a type through its base_ chain. Failed writes return
 * false with a message, to which outer levels may add context.
 */
#include "engine/meta/TypeInfo.h"

#include "engine/meta/Convert.h"
#include "engine/scene/Component.h"

namespace engine::meta {

namespace {
// Names of one type mostly differ in length or first letter, which settles most lookups at
// once; names are short, so the rest is compared in line rather than by a library call.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace

// Requires create_ to be set, which Registry::add() does for components that are concrete and
// default-constructible.
std::unique_ptr<Component> TypeInfo::create() const {
    return create_();
}

// These words are put into error messages such as "a record cannot be set from a value". The
// switch has no default case, so a compiler that checks switches can point out a Kind added
// without a word.
std::string_view kindName(Kind k) {
    switch (k) {
    case Kind::Void:
        return "nothing";
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::String:
        return "text";
    case Kind::Vec2:
        return "2D vector";
    case Kind::Vec3:
        return "3D vector";
    case Kind::Vec4:
        return "4D vector";
    case Kind::Quat:
        return "rotation";
    case Kind::Color:
        return "colour";
    case Kind::Enum:
        return "enum";
    case Kind::ObjectRef:
        return "object reference";
    case Kind::ComponentRef:
        return "component reference";
    case Kind::List:
        return "list";
    case Kind::Record:
        return "record";
    case Kind::Component:
        return "component";
    case Kind::Plain:
        return "type";
    case Kind::Routine:
        return "routine";
    case Kind::Event:
        return "event";
    case Kind::Prefab:
        return "template";
    }
    return "?";
}

Value TypeInfo::read(const void* address) const {
    // A type without a reader yields a default Value rather than an error.
    return read_ ? read_(address) : Value();
}

bool TypeInfo::write(void* address, const Value& v, std::string& error) const {
    if (!write_) {
        error = "a " + std::string(kindName(kind_)) + " cannot be written as a value";
        return false;
    }
    return write_(address, v, error);
}

const std::string* TypeInfo::enumName(int value) const {
    for (const auto& [n, v] : enumerators_)
        if (v == value)
            return &n;
    return nullptr;
}

// The pointer leads into enumerators_, so it is good only until that vector next changes.
const int* TypeInfo::enumValue(std::string_view name) const {
    for (const auto& [n, v] : enumerators_)
        if (sameName(n, name))
            return &v;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Comparing addresses is enough because the registry keeps one TypeInfo per type. A type
    // counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other)
            return true;
    return false;
}

UpdatePhase TypeInfo::updatePhase() const {
    // A negative updatePhase_ means none was chosen, so the nearest type in the chain that set one
    // decides.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->updatePhase_ >= 0)
            return static_cast<UpdatePhase>(t->updatePhase_);
    return UpdatePhase::Default;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    // The type's own fields are searched before its base's, so a derived field hides an inherited
    // one of the same name.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (sameName(f.name, name))
                return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const OpInfo& o : t->ops_)
            if (sameName(o.name, name))
                return &o;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    // Inherited fields come first, starting from the root of the chain. Hidden ones are not
    // removed: a name registered in both base and derived type appears twice here, though field()
    // finds only the derived one.
    if (base_)
        out = base_->allFields();
    for (const FieldInfo& f : fields_)
        out.push_back(&f);
    return out;
}

Value readAt(const TypeInfo& type, const void* address) {
    switch (type.kind()) {
    case Kind::Enum:
        // The number is paired with its type so that whoever receives the value can still find the
        // enumerator's name.
        return Value(EnumValue{&type, static_cast<int>(type.read(address).number())});
    case Kind::List: {
        Value::List items;
        // at() works on a mutable address, so const is cast away; the elements are only read here.
        void* list = const_cast<void*>(address);
        const std::size_t n = type.size(list);
        items.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            items.push_back(readAt(*type.element(), type.at(list, i)));
        return Value(std::move(items));
    }
    case Kind::Record:
    case Kind::Component:
    case Kind::Plain:
    case Kind::Void:
    case Kind::Event:
    case Kind::Prefab:
    case Kind::Routine:
        return Value();
    default:
        return type.read(address);
    }
}

bool writeAt(const TypeInfo& type, void* address, const Value& v, std::string& error) {
    switch (type.kind()) {
    case Kind::Enum: {
        int n = 0;
        // convertEnum() settles the incoming value to an int first, so the type's writer receives
        // only a number.
        if (!convertEnum(type, v, n, error))
            return false;
        return type.write(address, Value(n), error);
    }
    case Kind::ComponentRef:
        if (type.write(address, v, error))
            return true;
        // The writer's message is kept and the wanted type added, for example " (wants a Door)"
        // for a target registered as Door.
        error +=
            " (wants a " + (type.target() ? type.target()->name() : std::string("component")) + ")";
        return false;
    case Kind::List: {
        const auto* items = v.as<Value::List>();
        if (!items) {
            error = "expected a list, got " + v.kindName();
            return false;
        }
        // A resizable list takes the incoming length; otherwise the lengths must agree, so three
        // values for a two-element array give "expected 2 items, got 3" and leave the array
        // untouched.
        if (type.resizable())
            type.resize(address, items->size());
        else if (type.size(address) != items->size()) {
            error = "expected " + std::to_string(type.size(address)) + " items, got " +
                    std::to_string(items->size());
            return false;
        }
        for (std::size_t i = 0; i < items->size(); ++i)
            if (!writeAt(*type.element(), type.at(address, i), (*items)[i], error)) {
                // Each level adds its index in front, so a bad value in a nested list reads "item
                // 1: item 0: ...". Elements before the failing one have already been written.
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        return true;
    }
    case Kind::Record:
    case Kind::Component:
    case Kind::Plain:
    case Kind::Void:
    case Kind::Event:
    case Kind::Prefab:
    case Kind::Routine:
        error = "a " + std::string(kindName(type.kind())) + " cannot be set from a value";
        return false;
    default:
        return type.write(address, v, error);
    }
}

bool readMember(const TypeInfo&, void* self, const FieldInfo& f, Value& out, std::string& error) {
    // An address takes precedence over a getter, and writeMember() keeps the same order.
    if (f.address) {
        out = readAt(*f.type, f.address(self));
        return true;
    }
    if (f.get) {
        out = f.get(self);
        return true;
    }
    error = f.name + " cannot be read";
    return false;
}

bool writeMember(const TypeInfo& type, void* self, const FieldInfo& f, const Value& v,
                 std::string& error) {
    if (f.address)
        return writeAt(*f.type, f.address(self), v, error);
    // Reached only by fields without an address, so readOnly has no effect on those added with
    // field().
    if (f.readOnly || !f.set) {
        error = type.name() + "." + f.name + " is read-only";
        return false;
    }
    return f.set(self, v, error);
}

} // namespace engine::meta
