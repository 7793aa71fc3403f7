/*
 * Builds, inspects, prints and compares values whose type is known only at run time, all held in
 * one variant. The constructors pick the alternative, and readers such as number() and object()
 * ask the variant what it holds, falling back to 0 or null instead of failing. kindName() and
 * toString() dispatch through std::visit, while valuesEqual() tests kinds pair by pair in a fixed
 * order. It leans on isNull() and isNumber(), so changing what counts as null or as a number
 * changes equality as well.
 */
#include "engine/meta/Value.h"

#include "engine/meta/TypeInfo.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <cstdio>

namespace engine::meta {

Value::Value() = default;
Value::Value(bool b) : data(b) {}
Value::Value(int i) : data(i) {}
// The variant has no float alternative: floats are widened, so a reader must ask for double, and
// as<float>() would not compile.
Value::Value(float f) : data(static_cast<double>(f)) {}
Value::Value(double d) : data(d) {}
Value::Value(std::string s) : data(std::move(s)) {}
// Without this overload a string literal would turn into a bool, since pointer to bool is a
// built-in conversion and wins over building a std::string. The pointer must not be null.
Value::Value(const char* s) : data(std::string(s)) {}
Value::Value(Vec2 v) : data(v) {}
Value::Value(Vec3 v) : data(v) {}
Value::Value(Vec4 v) : data(v) {}
Value::Value(Color c) : data(c) {}
// Placed by type: choosing among the alternatives would need the classes complete.
Value::Value(Ref<GameObject> o) : data(std::in_place_type<Ref<GameObject>>, o) {}
Value::Value(Ref<Component> c) : data(std::in_place_type<Ref<Component>>, c) {}
Value::Value(EnumValue e) : data(e) {}
Value::Value(List l) : data(std::move(l)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

// A reference is asked for its target on each call, so a value can become null after it was
// stored. Empty text and an empty list are not null.
bool Value::isNull() const {
    if (is<std::monostate>())
        return true;
    if (auto* o = as<Ref<GameObject>>())
        return !o->get();
    if (auto* c = as<Ref<Component>>())
        return !c->get();
    return false;
}

bool Value::isNumber() const {
    return is<int>() || is<double>() || is<EnumValue>();
}

double Value::number() const {
    if (auto* i = as<int>())
        return *i;
    if (auto* d = as<double>())
        return *d;
    if (auto* e = as<EnumValue>())
        return e->value;
    // A bool converts to 1 or 0 here although isNumber() says false for it, so callers that must
    // keep the two apart have to test isNumber() first.
    if (auto* b = as<bool>())
        return *b ? 1.0 : 0.0;
    return 0.0;
}

GameObject* Value::object() const {
    if (auto* o = as<Ref<GameObject>>())
        return o->get();
    // The target is checked before it is followed, so a component reference to nothing gives null.
    if (auto* c = as<Ref<Component>>())
        return c->get() ? &(*c)->gameObject() : nullptr;
    return nullptr;
}

// An object reference gives null here: no component is looked up on the object.
Component* Value::component() const {
    if (auto* c = as<Ref<Component>>())
        return c->get();
    return nullptr;
}

// The visitor needs a call that fits each alternative of Value::Data, so adding one without an
// overload here and in toString() stops the build. An enum answers with its own type's name when
// it has one.
std::string Value::kindName() const {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(int) const { return "int"; }
        std::string operator()(double) const { return "float"; }
        std::string operator()(const std::string&) const { return "text"; }
        std::string operator()(Vec2) const { return "2D vector"; }
        std::string operator()(Vec3) const { return "3D vector"; }
        std::string operator()(Vec4) const { return "4D vector"; }
        std::string operator()(Color) const { return "colour"; }
        std::string operator()(const Ref<GameObject>&) const { return "object reference"; }
        std::string operator()(const Ref<Component>&) const { return "component reference"; }
        std::string operator()(const EnumValue& e) const {
            return e.type ? e.type->name() : "enum";
        }
        std::string operator()(const List&) const { return "list"; }
    };
    return std::visit(V{}, data);
}

namespace {
std::string number(double d) {
    // Whole numbers print without a decimal point, so 3.0 gives 3. The finite and 1e15 tests come
    // before the cast because converting infinity, NaN or a value beyond long long is undefined.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    char buf[64];
    // Six significant digits hide the noise of floats widened to double: 0.1f prints as 0.1, and
    // 1234.5678 as 1234.57.
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}
std::string vec(std::initializer_list<float> parts) {
    std::string out = "(";
    bool first = true;
    for (float f : parts) {
        if (!first)
            out += ", ";
        out += number(f);
        first = false;
    }
    return out + ")";
}
} // namespace

std::string toString(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const { return number(d); }
        // Quotes inside the text are not escaped, so the result is for reading and cannot always
        // be parsed back.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec2 p) const { return vec({p.x, p.y}); }
        std::string operator()(Vec3 p) const { return vec({p.x, p.y, p.z}); }
        std::string operator()(Vec4 p) const { return vec({p.x, p.y, p.z, p.w}); }
        std::string operator()(Color c) const { return "RGBA" + vec({c.r, c.g, c.b, c.a}); }
        std::string operator()(const Ref<GameObject>& o) const { return o ? o->path() : "null"; }
        std::string operator()(const Ref<Component>& c) const {
            if (!c)
                return "null";
            // A component prints as its object's path, a colon and its type name, with the word
            // Component standing in when it has no type.
            return c->gameObject().path() + ":" + (c->type() ? c->type()->name() : "Component");
        }
        std::string operator()(const EnumValue& e) const {
            if (e.type)
                if (const std::string* n = e.type->enumName(e.value))
                    return *n;
            // Reached when the enum has no type or its type has no name for the value.
            return std::to_string(e.value);
        }
        std::string operator()(const Value::List& l) const {
            std::string out = "[";
            for (std::size_t i = 0; i < l.size(); ++i)
                out += (i ? ", " : "") + toString(l[i]);
            return out + "]";
        }
    };
    return std::visit(V{}, v.data);
}

bool valuesEqual(const Value& a, const Value& b) {
    // Nulls are settled first: an empty value equals a reference to nothing, and null never equals
    // a non-null value. Every reference that gets past this point has a target.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (auto* ea = a.as<EnumValue>(); ea && b.is<std::string>()) {
        // An enum without a type, or with a value that has no name, equals no text.
        const std::string* n = ea->type ? ea->type->enumName(ea->value) : nullptr;
        return n && *n == *b.as<std::string>();
    }
    if (b.is<EnumValue>() && a.is<std::string>())
        return valuesEqual(b, a);
    // Enums count as numbers here and their types are not compared, so value 2 of one enum equals
    // value 2 of another, as well as 2 and 2.0. A bool is no number, so true does not equal 1.
    if (a.isNumber() && b.isNumber())
        return a.number() == b.number();
    if (a.is<bool>() && b.is<bool>())
        return *a.as<bool>() == *b.as<bool>();
    if (a.is<std::string>() && b.is<std::string>())
        return *a.as<std::string>() == *b.as<std::string>();
    // With an object reference on either side, a component stands for its object. Two component
    // references skip this and are compared below by component, so two components on one object
    // stay different.
    if (GameObject* oa = a.object(); oa && (a.is<Ref<GameObject>>() || b.is<Ref<GameObject>>()))
        return oa == b.object();
    if (a.component() || b.component())
        return a.component() == b.component();
    if (a.is<Vec2>() && b.is<Vec2>())
        return *a.as<Vec2>() == *b.as<Vec2>();
    if (a.is<Vec3>() && b.is<Vec3>())
        return *a.as<Vec3>() == *b.as<Vec3>();
    if (a.is<Vec4>() && b.is<Vec4>())
        return *a.as<Vec4>() == *b.as<Vec4>();
    if (a.is<Color>() && b.is<Color>())
        return *a.as<Color>() == *b.as<Color>();
    if (auto* la = a.as<Value::List>(); la && b.is<Value::List>()) {
        const auto& lb = *b.as<Value::List>();
        if (la->size() != lb.size())
            return false;
        // Elements follow these same rules, so [1, 2] equals [1.0, 2.0]. Order matters, and two
        // empty lists are equal.
        for (std::size_t i = 0; i < la->size(); ++i)
            if (!valuesEqual((*la)[i], lb[i]))
                return false;
        return true;
    }
    // Kinds that no branch above pairs up are unequal, such as a 2D and a 3D vector.
    return false;
}

} // namespace engine::meta
