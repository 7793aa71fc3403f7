/*
 * Turns C++ members into type-erased FieldInfo and OpInfo entries, and creates the TypeInfo they
 * belong to. Registry::add() obtains the description through typeOf(), names it, then runs the
 * describing callable on a TypeBuilder, whose calls append entries holding lambdas. Those lambdas
 * later receive a void* object and Values, convert through readAt() and writeAt(), and call the
 * real member. A type mentioned before its own registration gets a placeholder at a fixed address,
 * so pointers already taken see the details once add() fills them in.
 */
#pragma once
// The fluent builder a type's describe() uses, and the registry's templates.
//
//   void LevelData::describe(meta::TypeBuilder<LevelData>& t) {
//       t.field("isSniper", &LevelData::isSniper).field("playerType", &LevelData::playerType);
//   }

#include "engine/EngineFwd.h"
#include "engine/meta/Convert.h"
#include "engine/meta/Registry.h"
#include "engine/sched/Routine.h"

#include <tuple>
#include <typeinfo>

namespace engine::meta {

// Works on references to the registry and to one TypeInfo, and is needed only while describe runs.
// The stored lambdas capture member pointers and TypeInfo pointers, not the builder, so they may
// outlive it.
template <class T> class TypeBuilder {
  public:
    TypeBuilder(Registry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    TypeInfo& info() { return info_; }
    Registry& registry() { return registry_; }

    // One line of what the field or operation registered just before means or does, shown by
    // the scenario language's print, help and check: `.field("speed", &C::speed).help("...")`.
    TypeBuilder& help(std::string text) {
        // last_ tells which vector's back() is the entry just added. Before the first field or
        // operation it is None, and the text is dropped.
        if (last_ == Last::Field)
            info_.fields_.back().help = std::move(text);
        else if (last_ == Last::Op)
            info_.ops_.back().help = std::move(text);
        return *this;
    }

    // The phase of the frame's update walk this type runs in (UpdatePhase.h).
    TypeBuilder& updatePhase(UpdatePhase phase) {
        info_.updatePhase_ = static_cast<std::int8_t>(phase);
        return *this;
    }

    // Inherits the fields and operations registered for B.
    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>, "base<B>() needs B to be a base class of T");
        // B may still be a placeholder here, so the order in which base and derived types are
        // registered does not matter. There is one base_ pointer, so a second base() call replaces
        // the first.
        info_.base_ = registry_.typeOf<B>();
        return *this;
    }

    template <class M, class C> TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field() needs a member of this type or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.type = registry_.typeOf<M>();
        // Plain fields give out the member's address instead of a getter and setter. readMember()
        // and writeMember() then work on the object in place, with no temporary and no setter
        // call.
        f.address = [member](void* self) -> void* {
            return &(static_cast<C*>(castSelf(self))->*member);
        };
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    // A property read (and optionally written) through member functions.
    template <class R, class C> TypeBuilder& property(std::string name, R (C::*getter)() const) {
        // The typed null is needed to deduce C for the setter parameter; addProperty() sees it and
        // marks the field read-only.
        return addProperty<R, R>(std::move(name), getter, static_cast<void (C::*)(R)>(nullptr));
    }
    template <class R, class C, class A>
    TypeBuilder& property(std::string name, R (C::*getter)() const, void (C::*setter)(A)) {
        return addProperty<R, A>(std::move(name), getter, setter);
    }

    // A property computed by callables: `get(T&) -> V`, and optionally `set(T&, V)`.
    template <class V, class G> TypeBuilder& computed(std::string name, G get) {
        return computed<V>(std::move(name), std::move(get), nullptr);
    }
    template <class V, class G, class S> TypeBuilder& computed(std::string name, G get, S set) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = registry_.typeOf<V>();
        // The lambdas capture this pointer rather than f, which is moved into fields_ below. The
        // TypeInfo itself is owned by the registry and keeps its address.
        const TypeInfo* type = f.type;
        f.get = [get, type](void* self) {
            V v = get(*static_cast<T*>(castSelf(self)));
            return readAt(*type, &v);
        };
        // Decided at compile time: with a nullptr setter the other branch is not instantiated, so
        // V needs a default constructor only when the property can be written.
        if constexpr (std::is_null_pointer_v<S>) {
            f.readOnly = true;
        } else {
            f.set = [set, type](void* self, const Value& v, std::string& error) {
                // The value is converted into a temporary first, so a failed conversion returns
                // with the error filled in and the setter not called.
                V tmp{};
                if (!writeAt(*type, &tmp, v, error))
                    return false;
                set(*static_cast<T*>(castSelf(self)), tmp);
                return true;
            };
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    template <class R, class C, class... A> TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>,
                      "op() needs a member function of this type or a base");
        // The lambda takes decayed arguments by reference because makeOp() keeps them in a tuple
        // for the length of the call. A parameter declared const std::string& is thus stored as a
        // std::string and bound to that copy.
        auto call = [fn](void* self, std::decay_t<A>&... args) -> R {
            return (static_cast<C*>(castSelf(self))->*fn)(args...);
        };
        info_.ops_.push_back(makeOp<R, std::decay_t<A>...>(std::move(name), call, false));
        last_ = Last::Op;
        return *this;
    }
    template <class R, class C, class... A>
    TypeBuilder& op(std::string name, R (C::*fn)(A...) const) {
        auto call = [fn](void* self, std::decay_t<A>&... args) -> R {
            return (static_cast<const C*>(castSelf(self))->*fn)(args...);
        };
        info_.ops_.push_back(makeOp<R, std::decay_t<A>...>(std::move(name), call, false));
        last_ = Last::Op;
        return *this;
    }

    // Static members of plain types (GameData.Coins, GameData.GetUnlockedLevels(3)).
    template <class R, class A = R>
    TypeBuilder& staticProperty(std::string name, R (*getter)(), void (*setter)(A) = nullptr) {
        // A type seen first through typeOf() is a Record when nothing more specific fits; having
        // static members turns it into Plain. A component must stay a Component, since its
        // instance members and creation still apply.
        info_.setKind(info_.kind() == Kind::Component ? Kind::Component : Kind::Plain);
        FieldInfo f;
        f.name = std::move(name);
        f.isStatic = true;
        f.type = registry_.typeOf<std::decay_t<R>>();
        const TypeInfo* type = f.type;
        // The object pointer is ignored, so a static property can be read with a null self.
        f.get = [getter, type](void*) {
            std::decay_t<R> v = getter();
            return readAt(*type, &v);
        };
        f.readOnly = setter == nullptr;
        if (setter) {
            f.set = [setter, type](void*, const Value& v, std::string& error) {
                // tmp has the setter's decayed type but is written through the getter's
                // description, so A and R must decay to the same type.
                std::decay_t<A> tmp{};
                if (!writeAt(*type, &tmp, v, error))
                    return false;
                setter(tmp);
                return true;
            };
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }
    template <class R, class... A> TypeBuilder& staticOp(std::string name, R (*fn)(A...)) {
        // invoke() starts a returned routine on self as a Component, and a static call has no such
        // object.
        static_assert(!std::is_same_v<R, Routine>, "a static operation cannot return a routine");
        auto call = [fn](void*, std::decay_t<A>&... args) -> R { return fn(args...); };
        OpInfo op = makeOp<R, std::decay_t<A>...>(std::move(name), call, true);
        info_.ops_.push_back(std::move(op));
        last_ = Last::Op;
        return *this;
    }
    // The single instance of a plain type: its fields resolve against it.
    TypeBuilder& singleton(T& (*instance)()) {
        info_.setKind(Kind::Plain);
        // The accessor is stored, not its result, so the instance is not touched during
        // registration but each time singleton_ is called.
        info_.singleton_ = [instance]() -> void* { return &instance(); };
        return *this;
    }

  private:
    // Callers pass a component as a void* made from a Component*, and other types as a void* made
    // from a T*. Going through Component* first lets the compiler adjust the address when
    // Component is not the first base of T; casting the void* straight to T* would skip that.
    static void* castSelf(void* self) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(self));
        else
            return static_cast<T*>(self);
    }

    // Shared by both property() forms. The getter's type R is decayed to V, so a getter returning
    // const std::string& is read through a local std::string. As with static properties, the
    // setter's A must decay to that same V.
    template <class R, class A, class C>
    TypeBuilder& addProperty(std::string name, R (C::*getter)() const, void (C::*setter)(A)) {
        using V = std::decay_t<R>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = registry_.typeOf<V>();
        const TypeInfo* type = f.type;
        f.get = [getter, type](void* self) {
            V v = (static_cast<const C*>(castSelf(self))->*getter)();
            return readAt(*type, &v);
        };
        // A null setter leaves f.set empty as well as marking the field, and writeMember() refuses
        // on either sign.
        f.readOnly = setter == nullptr;
        if (setter) {
            f.set = [setter, type](void* self, const Value& v, std::string& error) {
                std::decay_t<A> tmp{};
                if (!writeAt(*type, &tmp, v, error))
                    return false;
                (static_cast<C*>(castSelf(self))->*setter)(tmp);
                return true;
            };
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    // Builds the type-erased form of an operation. R and A are given explicitly, with A already
    // decayed, while Call is deduced from the lambda that knows how to reach the function. The
    // result and parameter descriptions are looked up once here, not at each call.
    template <class R, class... A, class Call>
    OpInfo makeOp(std::string name, Call call, bool isStatic) {
        static_assert(sizeof...(A) <= 4, "an operation takes at most four arguments");
        static_assert((isBasicArgument<A> && ...),
                      "an operation's arguments must be of basic kinds: bool, int, float, string, "
                      "enum, vector, colour or a reference");
        OpInfo op;
        op.name = std::move(name);
        op.isStatic = isStatic;
        op.params = {registry_.typeOf<A>()...};
        op.result = registry_.typeOf<R>();
        const TypeInfo* result = op.result;
        // The lambda gets its own copies, because op is moved into ops_ after it is returned and a
        // reference to its members would dangle.
        std::vector<const TypeInfo*> params = op.params;
        const std::string opName = op.name;
        op.call = [call, params, result, opName](void* self,
                                                 std::span<const Value> args) -> CallResult {
            // The count must match exactly, as default arguments are not known here. An operation
            // Move with two parameters called with one value fails with "Move takes 2 argument(s),
            // got 1". The check also keeps args[I] within range in convertArgs().
            if (args.size() != sizeof...(A))
                return CallResult::failure(opName + " takes " + std::to_string(sizeof...(A)) +
                                           " argument(s), got " + std::to_string(args.size()));
            // Each argument starts value-initialized and is filled in place; the tuple lives until
            // invoke() returns, which covers reference parameters.
            std::tuple<A...> values{};
            std::string error;
            if (!convertArgs(values, args, params, error, std::index_sequence_for<A...>{}))
                return CallResult::failure(opName + ": " + error);
            return invoke<R>(call, self, values, result, std::index_sequence_for<A...>{});
        };
        return op;
    }

    template <class Tuple, std::size_t... I>
    static bool convertArgs(Tuple& values, [[maybe_unused]] std::span<const Value> args,
                            [[maybe_unused]] const std::vector<const TypeInfo*>& params,
                            [[maybe_unused]] std::string& error, std::index_sequence<I...>) {
        // The comma fold runs left to right, and ok && skips the conversions after the first
        // failure, so error describes the first bad argument. With no parameters the fold is empty
        // and the result is true.
        bool ok = true;
        ((ok = ok && writeAt(*params[I], &std::get<I>(values), args[I], error)), ...);
        return ok;
    }

    template <class R, class Call, class Tuple, std::size_t... I>
    static CallResult invoke(const Call& call, void* self, Tuple& values, const TypeInfo* result,
                             std::index_sequence<I...>) {
        // A void result has no object to read, so it needs its own branch.
        if constexpr (std::is_void_v<R>) {
            call(self, std::get<I>(values)...);
            return {};
        } else if constexpr (std::is_same_v<R, Routine>) {
            // The routine is not handed back to the caller: the component the operation was called
            // on takes it over and runs it. self must therefore point to a Component, the same
            // convention castSelf() relies on.
            Routine routine = call(self, std::get<I>(values)...);
            static_cast<Component*>(self)->startRoutine(std::move(routine));
            return {};
        } else {
            R r = call(self, std::get<I>(values)...);
            return {true, readAt(*result, &r), {}};
        }
    }

    enum class Last { None, Field, Op };
    Registry& registry_;
    TypeInfo& info_;
    Last last_ = Last::None;
};

// --------------------------------------------------------------------------- registry

template <class T> Kind Registry::kindOf() const {
    using U = std::remove_cvref_t<T>;
    // Order matters where tests overlap. Ref<GameObject> also satisfies IsRef, so it is tested
    // first to become ObjectRef rather than ComponentRef. Whatever matches nothing ends as Record.
    if constexpr (std::is_void_v<U>)
        return Kind::Void;
    else if constexpr (std::is_same_v<U, bool>)
        return Kind::Bool;
    else if constexpr (std::is_same_v<U, int>)
        return Kind::Int;
    else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>)
        return Kind::Float;
    else if constexpr (std::is_same_v<U, std::string> ||
                       std::is_same_v<U, std::optional<std::string>>)
        return Kind::String;
    else if constexpr (std::is_same_v<U, Vec2>)
        return Kind::Vec2;
    else if constexpr (std::is_same_v<U, Vec3>)
        return Kind::Vec3;
    else if constexpr (std::is_same_v<U, Vec4>)
        return Kind::Vec4;
    else if constexpr (std::is_same_v<U, Quat>)
        return Kind::Quat;
    else if constexpr (std::is_same_v<U, Color>)
        return Kind::Color;
    else if constexpr (std::is_same_v<U, Routine>)
        return Kind::Routine;
    else if constexpr (std::is_same_v<U, Event>)
        return Kind::Event;
    else if constexpr (std::is_same_v<U, Prefab>)
        return Kind::Prefab;
    else if constexpr (std::is_enum_v<U>)
        return Kind::Enum;
    else if constexpr (std::is_same_v<U, Ref<GameObject>>)
        return Kind::ObjectRef;
    else if constexpr (IsRef<U>::value)
        return Kind::ComponentRef;
    else if constexpr (IsVector<U>::value || IsArray<U>::value)
        return Kind::List;
    else if constexpr (std::is_base_of_v<Component, U>)
        return Kind::Component;
    else
        return Kind::Record;
}

// Const, volatile and reference are stripped first, so const std::string& and std::string share
// one description. A type seen for the first time gets its slot and whatever access functions
// follow from its C++ form alone; names, fields and enumerators come later from add() or
// addEnum().
template <class T> const TypeInfo* Registry::typeOf() {
    using U = std::remove_cvref_t<T>;
    if (auto it = byId_.find(typeid(U)); it != byId_.end())
        return it->second;
    constexpr bool leaf =
        std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, float> ||
        std::is_same_v<U, double> || std::is_same_v<U, std::string> ||
        std::is_same_v<U, std::optional<std::string>> || std::is_same_v<U, Vec2> ||
        std::is_same_v<U, Vec3> || std::is_same_v<U, Vec4> || std::is_same_v<U, Quat> ||
        std::is_same_v<U, Color> || std::is_same_v<U, Ref<GameObject>>;
    // The slot enters byId_ before anything else is looked up, and add() gets it before running
    // describe. A type with a field of Ref to itself therefore finds this same TypeInfo instead of
    // making another.
    TypeInfo& info = slot(typeid(U), typeid(U).name(), kindOf<U>());
    if constexpr (std::is_void_v<U> || std::is_same_v<U, Routine> || std::is_same_v<U, Event> ||
                  std::is_same_v<U, Prefab>) {
        // These have no value to convert, so read_ and write_ stay unset, yet they count as
        // defined because no registration is expected for them.
        info.defined_ = true;
    } else if constexpr (leaf) {
        info.read_ = &Convert<U>::read;
        info.write_ = &Convert<U>::write;
        info.defined_ = true;
    } else if constexpr (std::is_enum_v<U>) {
        // Values travel as int whatever the enum's underlying type. defined_ stays false until
        // addEnum() supplies the names, so a forgotten enum shows up in undefinedTypes().
        info.read_ = [](const void* p) {
            return Value(static_cast<int>(*static_cast<const U*>(p)));
        };
        // Takes a number without checking it against the enumerators; writeAt() runs convertEnum()
        // first and passes the resulting int.
        info.write_ = [](void* p, const Value& v, std::string&) {
            *static_cast<U*>(p) = static_cast<U>(static_cast<int>(v.number()));
            return true;
        };
    } else if constexpr (IsRef<U>::value) {
        using Target = typename IsRef<U>::Target;
        info.read_ = &ComponentRefConvert<Target>::read;
        info.write_ = &ComponentRefConvert<Target>::write;
        // May create a placeholder for the target, which undefinedTypes() reports if it is never
        // registered. The reference itself is complete at once.
        info.target_ = typeOf<Target>();
        info.setName("Ref<" + info.target_->name() + ">");
        info.defined_ = true;
    } else if constexpr (IsVector<U>::value) {
        using E = typename IsVector<U>::Element;
        // The element type is resolved recursively, so a vector of vectors of int yields three
        // descriptions: the outer list, the inner list and int.
        info.element_ = typeOf<E>();
        info.listSize_ = [](const void* p) { return static_cast<const U*>(p)->size(); };
        info.listAt_ = [](void* p, std::size_t i) -> void* { return &(*static_cast<U*>(p))[i]; };
        info.listResize_ = [](void* p, std::size_t n) { static_cast<U*>(p)->resize(n); };
        info.setName("List");
        info.defined_ = true;
    } else if constexpr (IsArray<U>::value) {
        using E = typename IsArray<U>::Element;
        // The same functions as for a vector except listResize_, since an array's length is part
        // of its type.
        info.element_ = typeOf<E>();
        info.listSize_ = [](const void* p) { return static_cast<const U*>(p)->size(); };
        info.listAt_ = [](void* p, std::size_t i) -> void* { return &(*static_cast<U*>(p))[i]; };
        info.setName("Array");
        info.defined_ = true;
    } else if constexpr (std::is_base_of_v<Component, U>) {
        // dynamic_cast also accepts objects of classes derived from U. Like a record, a component
        // remains undefined until add() is called for it.
        info.isInstance_ = [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; };
    }
    return &info;
}

template <class T> TypeInfo& Registry::add(std::string name) {
    return add<T>(std::move(name), [](TypeBuilder<T>& b) { T::describe(b); });
}

template <class T, class F> TypeInfo& Registry::add(std::string name, F&& describe) {
    // Reuses the placeholder if the type was mentioned earlier. const_cast is fine here because
    // slot() created the object as non-const.
    TypeInfo& info = const_cast<TypeInfo&>(*typeOf<T>());
    nameType(info, std::move(name));
    if constexpr (std::is_base_of_v<Component, T>) {
        // An abstract component, or one without a default constructor, can still be registered,
        // for instance as a base, but gets no create_.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.hookMask_ = hookMaskOf<T>();
    }
    TypeBuilder<T> builder(*this, info);
    describe(builder);
    info.defined_ = true;
    return info;
}

template <class T>
TypeInfo& Registry::addEnum(std::string name,
                            std::initializer_list<std::pair<const char*, T>> values) {
    static_assert(std::is_enum_v<T>, "addEnum needs an enum type");
    TypeInfo& info = const_cast<TypeInfo&>(*typeOf<T>());
    nameType(info, std::move(name));
    // Two names may share a value: with None and Off both 0, enumValue() finds 0 for either, while
    // enumName(0) gives the one listed first.
    for (const auto& [n, v] : values)
        info.enumerators_.emplace_back(n, static_cast<int>(v));
    info.defined_ = true;
    return info;
}

} // namespace engine::meta
