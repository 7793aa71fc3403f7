#pragma once
// What the registry knows of one C++ type: its kind, and for records, components and plain
// types their fields, properties and operations by name.

#include "engine/EngineFwd.h"
#include "engine/meta/Value.h"
#include "engine/scene/UpdatePhase.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::meta {

enum class Kind {
    Void,
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    List,
    Record,    // plain data set from scene files (LevelData)
    Component, // a component type
    Plain,     // a plain class reached through statics or a singleton (GameData, GameManager)
    Routine,   // an operation's result that is started as a routine
    Event,     // a list of bindings (engine::Event), set by the scene loader
    Prefab,    // an object template (engine::Prefab), set by the scene loader
};

std::string_view kindName(Kind k);

struct CallResult {
    bool ok = true;
    Value value;
    std::string error;
    static CallResult failure(std::string e) { return {false, {}, std::move(e)}; }
};

class TypeInfo;

struct FieldInfo {
    std::string name;
    std::string help; // one line of what it means, for print, help and check; may be empty
    const TypeInfo* type = nullptr;
    bool isStatic = false;
    bool readOnly = false;
    // Direct storage, when the field is a data member: address of the member in `self`.
    std::function<void*(void* self)> address;
    // Otherwise a property: read and write through functions.
    std::function<Value(void* self)> get;
    std::function<bool(void* self, const Value&, std::string& error)> set;
};

struct OpInfo {
    std::string name;
    std::string help; // one line of what it does; may be empty
    std::vector<const TypeInfo*> params;
    const TypeInfo* result = nullptr; // Void when none
    bool isStatic = false;
    std::function<CallResult(void* self, std::span<const Value> args)> call;
};

class TypeInfo {
  public:
    TypeInfo(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    void setKind(Kind k) { kind_ = k; }
    void setName(std::string n) { name_ = std::move(n); }
    bool defined() const { return defined_; }

    // Leaf kinds: read and write a C++ value at `address`.
    Value read(const void* address) const;
    bool write(void* address, const Value& v, std::string& error) const;

    // Lists (std::vector, std::array).
    const TypeInfo* element() const { return element_; }
    std::size_t size(const void* list) const { return listSize_(list); }
    void* at(void* list, std::size_t i) const { return listAt_(list, i); }
    bool resizable() const { return listResize_ != nullptr; }
    void resize(void* list, std::size_t n) const { listResize_(list, n); }

    // Enums.
    const std::vector<std::pair<std::string, int>>& enumerators() const { return enumerators_; }
    const std::string* enumName(int value) const;
    const int* enumValue(std::string_view name) const;

    // Component references: the component type referred to.
    const TypeInfo* target() const { return target_; }

    // Records, components and plain types.
    const TypeInfo* base() const { return base_; }
    bool isA(const TypeInfo& other) const;
    const FieldInfo* field(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
    std::vector<const FieldInfo*> allFields() const; // bases first, declaration order
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<OpInfo>& ownOps() const { return ops_; }

    bool canCreate() const { return static_cast<bool>(create_); }
    std::unique_ptr<Component> create() const;
    std::uint8_t hookMask() const { return hookMask_; }
    // Where its update and late update run in a frame (UpdatePhase.h).
    UpdatePhase updatePhase() const;
    bool isInstance(const Component& c) const { return isInstance_ && isInstance_(c); }
    // Plain types with a single instance (GameManager.Instance).
    void* singleton() const { return singleton_ ? singleton_() : nullptr; }
    bool hasSingleton() const { return static_cast<bool>(singleton_); }

    // Set up by the registry and the type builders.
    Value (*read_)(const void*) = nullptr;
    bool (*write_)(void*, const Value&, std::string&) = nullptr;
    std::size_t (*listSize_)(const void*) = nullptr;
    void* (*listAt_)(void*, std::size_t) = nullptr;
    void (*listResize_)(void*, std::size_t) = nullptr;
    const TypeInfo* element_ = nullptr;
    const TypeInfo* target_ = nullptr;
    const TypeInfo* base_ = nullptr;
    std::vector<std::pair<std::string, int>> enumerators_;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<bool(const Component&)> isInstance_;
    std::function<void*()> singleton_;
    std::uint8_t hookMask_ = 0;
    std::int8_t updatePhase_ = -1; // -1: the base's, or Default
    bool defined_ = false;

  private:
    std::string name_;
    Kind kind_;
};

// Reads any value at `address` of type `type` (lists become Value lists).
Value readAt(const TypeInfo& type, const void* address);
// Writes `v` at `address`; false with a reason when the value does not fit the type.
bool writeAt(const TypeInfo& type, void* address, const Value& v, std::string& error);

// Member of `self` (an object of `type`): reads a field or property.
bool readMember(const TypeInfo& type, void* self, const FieldInfo& f, Value& out,
                std::string& error);
bool writeMember(const TypeInfo& type, void* self, const FieldInfo& f, const Value& v,
                 std::string& error);

} // namespace engine::meta
