/*
 * Turns a loosely typed Value into one C++ type per function, or explains why it can't. Each
 * function tries the kinds it accepts in turn and returns true at the first match; otherwise it
 * words an error and returns false. The output is assigned only on success, so a rejected value
 * leaves the caller's data as it was.
 */
#include "engine/meta/Convert.h"

#include "engine/meta/TypeInfo.h"

#include <cmath>
#include <limits>

namespace engine::meta {

namespace {
// Always returns false, so a converter can report and leave in one statement.
bool fail(std::string& error, const char* expected, const Value& v) {
    error = std::string("expected ") + expected + ", got " + v.kindName() + " " + toString(v);
    return false;
}
} // namespace

bool convertBool(const Value& v, bool& out, std::string& error) {
    if (auto* b = v.as<bool>())
        return out = *b, true;
    return fail(error, "true or false", v);
}

bool convertInt(const Value& v, int& out, std::string& error) {
    if (auto* i = v.as<int>())
        return out = *i, true;
    if (auto* d = v.as<double>()) {
        // Whole doubles within int range pass: 3.0 gives 3, while 3.5 fails. NaN fails the
        // equality and infinity the range test, so the cast below is always defined.
        if (*d == std::floor(*d) && std::fabs(*d) <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(*d);
            return true;
        }
        return fail(error, "a whole number", v);
    }
    if (auto* e = v.as<EnumValue>())
        return out = e->value, true;
    return fail(error, "a whole number", v);
}

bool convertFloat(const Value& v, double& out, std::string& error) {
    if (auto* i = v.as<int>())
        return out = *i, true;
    if (auto* d = v.as<double>())
        return out = *d, true;
    return fail(error, "a number", v);
}

bool convertString(const Value& v, std::string& out, std::string& error) {
    if (auto* s = v.as<std::string>())
        return out = *s, true;
    if (v.is<std::monostate>())
        return out.clear(), true; // an empty reference reads as no text
    return fail(error, "text", v);
}

bool convertVec2(const Value& v, Vec2& out, std::string& error) {
    if (auto* p = v.as<Vec2>())
        return out = *p, true;
    // A 3D value loses its z: (1, 2, 3) becomes (1, 2).
    if (auto* p = v.as<Vec3>())
        return out = {p->x, p->y}, true;
    return fail(error, "a 2D vector", v);
}

bool convertVec3(const Value& v, Vec3& out, std::string& error) {
    if (auto* p = v.as<Vec3>())
        return out = *p, true;
    if (auto* p = v.as<Vec2>())
        return out = {p->x, p->y, 0.f}, true;
    return fail(error, "a 3D vector", v);
}

bool convertVec4(const Value& v, Vec4& out, std::string& error) {
    if (auto* p = v.as<Vec4>())
        return out = *p, true;
    return fail(error, "a 4D vector", v);
}

bool convertQuat(const Value& v, Quat& out, std::string& error) {
    if (auto* p = v.as<Vec3>())
        return out = math::fromEuler(*p), true;
    // The Vec4 holds x, y, z, w, but the Quat constructor wants w first, hence the reordering;
    // normalize() scales the result to unit length.
    if (auto* p = v.as<Vec4>())
        return out = glm::normalize(Quat(p->w, p->x, p->y, p->z)), true;
    return fail(error, "Euler angles (x, y, z)", v);
}

bool convertColor(const Value& v, Color& out, std::string& error) {
    if (auto* c = v.as<Color>())
        return out = *c, true;
    if (auto* p = v.as<Vec4>())
        return out = {p->x, p->y, p->z, p->w}, true;
    // Three components mean an opaque colour: alpha is set to 1.
    if (auto* p = v.as<Vec3>())
        return out = {p->x, p->y, p->z, 1.f}, true;
    return fail(error, "a colour (r, g, b, a)", v);
}

bool convertEnum(const TypeInfo& type, const Value& v, int& out, std::string& error) {
    // A value tagged with another enum matches none of the branches and is refused at the end,
    // even if its number would fit; an untagged one is taken by its number.
    if (auto* e = v.as<EnumValue>(); e && (e->type == &type || !e->type))
        return out = e->value, true;
    if (auto* s = v.as<std::string>()) {
        if (const int* n = type.enumValue(*s))
            return out = *n, true;
        error = "\"" + *s + "\" is not a value of " + type.name();
        return false;
    }
    // The number goes through a local first, because it can be whole and still have no enumerator,
    // and out must not change in that case. 2.0 is read as 2 and then looked up by enumName().
    if (v.is<int>() || v.is<double>()) {
        int n = 0;
        if (!convertInt(v, n, error))
            return false;
        if (!type.enumName(n)) {
            error = std::to_string(n) + " is not a value of " + type.name();
            return false;
        }
        out = n;
        return true;
    }
    return fail(error, ("a value of " + type.name()).c_str(), v);
}

bool convertObject(const Value& v, Ref<GameObject>& out, std::string& error) {
    if (v.is<std::monostate>())
        return out = {}, true;
    if (auto* o = v.as<Ref<GameObject>>())
        return out = *o, true;
    if (v.is<Ref<Component>>())
        return out = Ref<GameObject>(v.object()), true;
    return fail(error, "an object reference", v);
}

bool convertComponent(const Value& v, Component*& out, bool (*accept)(const Component&),
                      std::string& error) {
    if (v.is<std::monostate>())
        return out = nullptr, true;
    if (Component* c = v.component()) {
        if (accept(*c))
            return out = c, true;
        return fail(error, "a component of the referenced type", v);
    }
    if (auto* o = v.as<Ref<GameObject>>()) {
        // A reference to no object gives a null component and succeeds, whereas a live object
        // without a match is an error.
        if (!o->get())
            return out = nullptr, true;
        for (const auto& c : (*o)->components())
            if (accept(*c))
                return out = c.get(), true;
        error = "object " + (*o)->path() + " has no component of the referenced type";
        return false;
    }
    if (v.is<Ref<Component>>())
        return out = nullptr, true; // a destroyed component
    return fail(error, "a component reference", v);
}

} // namespace engine::meta
