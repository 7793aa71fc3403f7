/*
 * Translates between typed C++ storage and the dynamic Value, one Convert specialization per leaf
 * type. Each offers read, which wraps what a type-erased pointer points at, and write, which
 * checks a Value and stores it, returning false with an error text on failure. The pointer carries
 * no type, so the caller must pair it with the Convert of the exact type stored there. Component
 * references have their own helper, because they accept any class derived from the component type.
 */
#pragma once
// Conversions between C++ leaf values and Values, used by every field and argument.

#include "engine/EngineFwd.h"
#include "engine/meta/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

namespace engine::meta {

bool convertBool(const Value& v, bool& out, std::string& error);
bool convertInt(const Value& v, int& out, std::string& error);
bool convertFloat(const Value& v, double& out, std::string& error);
bool convertString(const Value& v, std::string& out, std::string& error);
bool convertVec2(const Value& v, Vec2& out, std::string& error);
bool convertVec3(const Value& v, Vec3& out, std::string& error);
bool convertVec4(const Value& v, Vec4& out, std::string& error);
bool convertQuat(const Value& v, Quat& out, std::string& error);
bool convertColor(const Value& v, Color& out, std::string& error);
// Takes the TypeInfo because the result is a plain int; the enum's names and numbers come from the
// registered type.
bool convertEnum(const TypeInfo& type, const Value& v, int& out, std::string& error);
bool convertObject(const Value& v, Ref<GameObject>& out, std::string& error);
// The component named by `v`, or (for an object) that object's first component for which
// `accept` holds.
bool convertComponent(const Value& v, Component*& out, bool (*accept)(const Component&),
                      std::string& error);

// Declared without a definition, so using a type that has no specialization fails to compile
// instead of converting wrongly at run time.
template <class T> struct Convert;

// For types that Value's constructor takes directly and whose convert function writes the same
// type. A type that needs an intermediate value or another form when read is written out below.
#define PURSUIT_META_LEAF(CppType, fn)                                                             \
    template <> struct Convert<CppType> {                                                          \
        static Value read(const void* p) { return Value(*static_cast<const CppType*>(p)); }        \
        static bool write(void* p, const Value& v, std::string& e) {                               \
            return fn(v, *static_cast<CppType*>(p), e);                                            \
        }                                                                                          \
    };

PURSUIT_META_LEAF(bool, convertBool)
PURSUIT_META_LEAF(int, convertInt)
PURSUIT_META_LEAF(std::string, convertString)
PURSUIT_META_LEAF(Vec2, convertVec2)
PURSUIT_META_LEAF(Vec3, convertVec3)
PURSUIT_META_LEAF(Vec4, convertVec4)
PURSUIT_META_LEAF(Color, convertColor)
PURSUIT_META_LEAF(Ref<GameObject>, convertObject)
#undef PURSUIT_META_LEAF

// Text that may also be an empty reference (null), as a status text is before it is set.
template <> struct Convert<std::optional<std::string>> {
    static Value read(const void* p) {
        const auto& o = *static_cast<const std::optional<std::string>*>(p);
        return o ? Value(*o) : Value();
    }
    // A null Value clears the text and counts as success, which keeps "not set" distinct from an
    // empty string.
    static bool write(void* p, const Value& v, std::string& e) {
        auto& o = *static_cast<std::optional<std::string>*>(p);
        if (v.is<std::monostate>())
            return o.reset(), true;
        // Converted into a local first, so a failed conversion leaves the old text as it was.
        std::string s;
        if (!convertString(v, s, e))
            return false;
        o = std::move(s);
        return true;
    }
};

template <> struct Convert<float> {
    static Value read(const void* p) { return Value(*static_cast<const float*>(p)); }
    static bool write(void* p, const Value& v, std::string& e) {
        // convertFloat yields a double, so the value passes through one and is narrowed only after
        // success; on failure the float keeps its old value.
        double d = 0;
        if (!convertFloat(v, d, e))
            return false;
        *static_cast<float*>(p) = static_cast<float>(d);
        return true;
    }
};
template <> struct Convert<double> {
    static Value read(const void* p) { return Value(*static_cast<const double*>(p)); }
    // Already a double, so convertFloat can write to the field directly.
    static bool write(void* p, const Value& v, std::string& e) {
        return convertFloat(v, *static_cast<double*>(p), e);
    }
};
template <> struct Convert<Quat> {
    // Rotations read as Euler angles in degrees.
    static Value read(const void* p) { return Value(math::toEuler(*static_cast<const Quat*>(p))); }
    // The text or numbers given are interpreted by convertQuat; the field itself stays a
    // quaternion.
    static bool write(void* p, const Value& v, std::string& e) {
        return convertQuat(v, *static_cast<Quat*>(p), e);
    }
};

// Conversion for a Ref to a component class T, which must derive from Component. The static accept
// carries T into the untemplated convertComponent as a plain function pointer.
template <class T> struct ComponentRefConvert {
    // dynamic_cast also accepts classes derived from T, so a reference to a base component can be
    // filled by any of its subclasses.
    static bool accept(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
    static Value read(const void* p) {
        const Ref<T>& r = *static_cast<const Ref<T>*>(p);
        return Value(Ref<Component>(static_cast<Component*>(r.get())));
    }
    static bool write(void* p, const Value& v, std::string& e) {
        // If the conversion succeeds and leaves this null, the dynamic_cast below gives null as
        // well and the reference is stored empty.
        Component* c = nullptr;
        if (!convertComponent(v, c, &accept, e))
            return false;
        *static_cast<Ref<T>*>(p) = Ref<T>(dynamic_cast<T*>(c));
        return true;
    }
};

} // namespace engine::meta
