#pragma once
// The type registry: one description per type, built by an explicit list of registrations
// per layer. It serves the scene loader, click bindings, invocations and messages by name,
// and the scenario language; nothing else re-invents field or operation lookup.

#include "engine/EngineFwd.h"
#include "engine/meta/TypeInfo.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::meta {

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T> struct IsArray : std::false_type {};
template <class E, std::size_t N> struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// The kinds an operation argument may have (click bindings and scenario calls pass these).
template <class T>
inline constexpr bool isBasicArgument =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> || std::is_same_v<T, Color> ||
    std::is_enum_v<T> || IsRef<T>::value;

class Registry {
  public:
    Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Registers T under `name` by calling T::describe(TypeBuilder<T>&).
    template <class T> TypeInfo& add(std::string name);
    // Registers a plain type whose description is given by `describe`.
    template <class T, class F> TypeInfo& add(std::string name, F&& describe);
    template <class T>
    TypeInfo& addEnum(std::string name, std::initializer_list<std::pair<const char*, T>> values);

    // The description of T, made on first use (lists, references, builtins) or a placeholder
    // that a later add<T>() fills in.
    template <class T> const TypeInfo* typeOf();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* findByTypeId(const std::type_info& id) const;
    // Types referred to by a field or operation but never registered: a registration bug.
    std::vector<std::string> undefinedTypes() const;
    std::vector<const TypeInfo*> namedTypes() const;

  private:
    TypeInfo& slot(std::type_index id, const std::string& name, Kind kind);
    template <class T> Kind kindOf() const;
    void nameType(TypeInfo& info, std::string name);

    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::unordered_map<std::type_index, TypeInfo*> byId_;
    // A type_index hashes and compares the type's mangled name; the loader asks for the same
    // few types thousands of times, so their answers are kept by the type_info's address.
    mutable std::unordered_map<const std::type_info*, TypeInfo*> byIdAddress_;
    std::map<std::string, TypeInfo*, std::less<>> byName_; // sorted, for namedTypes()
    // The same names hashed, for find(); the views are byName_'s keys.
    std::unordered_map<std::string_view, TypeInfo*> byNameHashed_;
};

// Registers the engine's own types (GameObject, Transform, Time...). Each layer has one.
void registerEngineTypes(Registry& registry);

} // namespace engine::meta

// The templates add<T>() and typeOf<T>() are defined in TypeBuilder.h, with the builder a
// describe() uses; only code that registers types includes it, so this header stays light.
