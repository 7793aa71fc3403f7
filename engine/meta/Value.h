#pragma once
// A dynamically typed value: what the scene loader, click bindings, invocations by name and
// the scenario language pass to and read from registered fields and operations.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

#include <string>
#include <variant>
#include <vector>

namespace engine::meta {

struct EnumValue {
    const TypeInfo* type = nullptr;
    int value = 0;
};

struct Value {
    using List = std::vector<Value>;
    using Data = std::variant<std::monostate, bool, int, double, std::string, Vec2, Vec3, Vec4,
                              Color, Ref<GameObject>, Ref<Component>, EnumValue, List>;
    Data data;

    // Out of line, with the copies and the destructor: each one instantiates the variant's
    // machinery for every alternative, which would cost every file that includes this.
    Value();
    Value(bool b);
    Value(int i);
    Value(float f);
    Value(double d);
    Value(std::string s);
    Value(const char* s);
    Value(Vec2 v);
    Value(Vec3 v);
    Value(Vec4 v);
    Value(Color c);
    Value(Ref<GameObject> o);
    Value(Ref<Component> c);
    Value(EnumValue e);
    Value(List l);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    template <class T> bool is() const { return std::holds_alternative<T>(data); }
    template <class T> const T* as() const { return std::get_if<T>(&data); }

    bool isNull() const;   // no value, or a reference to nothing (destroyed or empty)
    bool isNumber() const; // int, double or enum
    double number() const; // 0 when not a number
    // The object this value names: an object reference, or a component's object.
    GameObject* object() const;
    Component* component() const;

    // Short kind name for messages: "int", "text", "object reference"...
    std::string kindName() const;
};

// Text as the scenario language prints it: 3, 0.5, "text", (1, 2, 3), Car, null, [a, b].
std::string toString(const Value& v);

// Equality as the scenario language compares: numbers by value, references by target,
// enums with numbers or names.
bool valuesEqual(const Value& a, const Value& b);

} // namespace engine::meta
