/*
 * Evaluates parsed queries against the live game, and reads, prints or sets what they name. `root`
 * turns the start of a query into a Cursor, `step` moves that Cursor one segment at a time through
 * `member`, `item` or `call`, and `read` turns the last Cursor into a value. `assign` takes the
 * same walk but ends by running the Cursor's `write`, while `describeValue` ends by printing.
 * Operands go through `operand`, which may evaluate another query, so the walk is recursive.
 * Failures travel back as text built from the Cursor's own record of the query. Cursors hold raw
 * pointers into the scene, so they must be used before anything they point at is destroyed.
 */
#include "app/scenario/QueryEval.h"
#include "app/scenario/Excerpt.h"
#include "app/scenario/Suggest.h"

#include "app/GameApp.h"
#include "engine/meta/Convert.h"
#include "engine/meta/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace app::scenario {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::meta::FieldInfo;
using engine::meta::Kind;
using engine::meta::OpInfo;
using engine::meta::TypeInfo;
using engine::meta::Value;

// Absence is tested before the value, so a preference that is not stored prints as "absent" and
// not as whatever an empty value would print.
std::string show(const Found& found) {
    return found.absent ? std::string("absent") : engine::meta::toString(found.value);
}

// Where a query has got to. Data is a C++ object reached by address (a singleton, a record, a
// list item), so writes land in place; Computed is a value read through a property or a call.
struct QueryEvaluator::Cursor {
    // This hides engine::meta::Kind inside the struct: a Cursor's kind says how the thing was
    // reached, its `type` says what the thing is. Both are needed to decide what a segment may do.
    enum class Kind { Statics, Data, Computed, Object, Component };
    Kind kind = Kind::Computed;
    // May be null for a computed value, so code handling that kind tests it first. `read` uses it
    // unchecked for Data, which therefore must have a type.
    const TypeInfo* type = nullptr; // registered type of what is here, when known
    // Not owned. It points into the live object, so a value read through it is the current one,
    // not the one at the time of the walk.
    void* address = nullptr;        // Data
    Value value;                    // Computed
    // Set only for Kind::Object, as `component` is only for Kind::Component; `describeObject`
    // tells the two apart by whether `component` is null.
    GameObject* object = nullptr;
    Component* component = nullptr;
    // How a new value is stored here; empty when it cannot be.
    std::function<bool(const Value&, std::string&)> write;
    // Consulted only when `write` is empty. If this is empty too, the caller makes up a plain "is
    // read-only" message.
    std::string readOnly; // why it cannot be written
    // Grows with each segment, so an error deep in a query names exactly the part that was
    // reached.
    std::string text;     // the query so far, for messages
};

namespace {

using Cursor = QueryEvaluator::Cursor;

// The fallback word keeps messages readable when a computed value has no registered type.
std::string typeName(const TypeInfo* t) {
    return t ? t->name() : std::string("value");
}

// Goes by the first letter alone, lower case only: "enum" gives "an enum", "list" gives "a list",
// and an empty name gets "a ".
std::string article(std::string_view kind) {
    const char c = kind.empty() ? 'x' : kind.front();
    const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    return (vowel ? "an " : "a ") + std::string(kind);
}

// The parts of a vector or colour by name, and the value with one part replaced.
int partIndex(const Value& v, std::string_view name) {
    // The position of the letter in these strings is the index that partOf and withPart expect, so
    // the order of the letters must match theirs.
    static constexpr std::string_view xyzw = "xyzw";
    static constexpr std::string_view rgba = "rgba";
    if (name.size() != 1)
        return -1;
    // The value's type picks the alphabet, so "r" is refused on a vector and "x" on a colour.
    const bool colour = v.is<engine::Color>();
    const std::size_t at = (colour ? rgba : xyzw).find(name.front());
    if (at == std::string_view::npos)
        return -1;
    // Four fits Vec4 and Color; the shorter vectors cut it down. On a Vec2, "z" is found at 2,
    // which is not below 2, so the result is -1; on a Vec3 the same letter gives 2. Other kinds of
    // value are not refused here, so callers check isVectorValue first.
    std::size_t size = 4;
    if (v.is<engine::Vec2>())
        size = 2;
    if (v.is<engine::Vec3>())
        size = 3;
    return at < size ? static_cast<int>(at) : -1;
}

// `i` must come from partIndex for the same value, because it is not range-checked here. A value
// that is no vector or colour gives 0.
double partOf(const Value& v, int i) {
    if (auto* p = v.as<engine::Vec2>())
        return (*p)[i];
    if (auto* p = v.as<engine::Vec3>())
        return (*p)[i];
    if (auto* p = v.as<engine::Vec4>())
        return (*p)[i];
    if (auto* c = v.as<engine::Color>())
        return std::array<float, 4>{c->r, c->g, c->b, c->a}[static_cast<std::size_t>(i)];
    return 0.0;
}

// Works on its own copy, so the caller's value is untouched and the result can be handed to a
// setter whole. The double is narrowed to float, as the parts are stored.
Value withPart(Value v, int i, double d) {
    const auto f = static_cast<float>(d);
    if (auto* p = std::get_if<engine::Vec2>(&v.data))
        (*p)[i] = f;
    if (auto* p = std::get_if<engine::Vec3>(&v.data))
        (*p)[i] = f;
    if (auto* p = std::get_if<engine::Vec4>(&v.data))
        (*p)[i] = f;
    if (auto* c = std::get_if<engine::Color>(&v.data))
        (i == 0 ? c->r : i == 1 ? c->g : i == 2 ? c->b : c->a) = f;
    return v;
}

// Guards the use of partIndex, partOf and withPart, and must list the same four types they handle.
bool isVectorValue(const Value& v) {
    return v.is<engine::Vec2>() || v.is<engine::Vec3>() || v.is<engine::Vec4>() ||
           v.is<engine::Color>();
}

// A field of `owner` (an object of type `ownerType` at `self`, or null for statics).
Cursor fieldCursor(const TypeInfo& ownerType, void* self, const FieldInfo& f, std::string text) {
    Cursor c;
    c.type = f.type;
    c.text = std::move(text);
    // With an address and an instance the member is reached in place, so later segments can write
    // inside it. Otherwise its getter is run once and the Cursor keeps that result; a member with
    // no getter leaves the value empty.
    if (f.address && self) {
        c.kind = Cursor::Kind::Data;
        c.address = f.address(self);
    } else {
        c.kind = Cursor::Kind::Computed;
        if (f.get)
            c.value = f.get(self);
    }
    // The lambda outlives this call, so it captures pointers by value and not the reference
    // parameters. The type, the field and the instance must all still exist when the write runs.
    const TypeInfo* owner = &ownerType;
    const FieldInfo* field = &f;
    // Set for each field, even one that cannot be changed: the write goes through writeMember, and
    // a refusal comes back from there as `error`.
    c.write = [owner, self, field](const Value& v, std::string& error) {
        return engine::meta::writeMember(*owner, self, *field, v, error);
    };
    return c;
}

// `write` stays empty, so an object reached this way can have its members set but cannot itself be
// replaced.
Cursor objectCursor(GameObject& o, const TypeInfo* gameObjectType, std::string text) {
    Cursor c;
    c.kind = Cursor::Kind::Object;
    c.object = &o;
    c.type = gameObjectType;
    c.text = std::move(text);
    return c;
}

// The type is taken from the component itself, not from the type the query asked for, so members
// are looked up on what is really there.
Cursor componentCursor(Component& comp, std::string text) {
    Cursor c;
    c.kind = Cursor::Kind::Component;
    c.component = &comp;
    c.type = comp.type();
    c.text = std::move(text);
    return c;
}

// Takes the first match in the object's own order. When an object holds two matching components,
// the second cannot be reached through a path query.
Component* firstComponentOf(const GameObject& o, const TypeInfo& type) {
    for (const auto& c : o.components())
        if (type.isInstance(*c))
            return c.get();
    return nullptr;
}

// Lets `root` decide whether an instance is needed at all. Fields and operations are looked up
// separately, depending on whether the segment is a call; an index never names a static.
bool namesStaticMember(const TypeInfo& type, const Segment& s) {
    if (s.kind == Segment::Kind::Call) {
        const OpInfo* op = type.op(s.name);
        return op && op->isStatic;
    }
    if (s.kind != Segment::Kind::Member)
        return false;
    const FieldInfo* f = type.field(s.name);
    return f && f->isStatic;
}

} // namespace

// Keeps a reference to `app` inside the function, so `app` must outlive the evaluator. The engine
// is asked for at each use and not stored.
QueryEvaluator::QueryEvaluator(GameApp& app)
    : engine_([&app]() -> engine::Engine& { return app.engine(); }),
      registry_(GameApp::registry()) {}

// Takes the engine as a function and the registry directly, so the evaluator can run without a
// GameApp.
QueryEvaluator::QueryEvaluator(std::function<engine::Engine&()> engine,
                               const engine::meta::Registry& registry)
    : engine_(std::move(engine)), registry_(registry) {}

// ------------------------------------------------------------------------------- walking

Result<QueryEvaluator::Cursor> QueryEvaluator::walk(const Query& query, std::size_t segments) {
    // `segments` may be fewer than the query has: `assign` stops one short to reach the parent of
    // the member it sets. It must not be more, since the list is indexed without a check. The loop
    // ends at the first failure, which is returned unchanged.
    Result<Cursor> c = root(query);
    for (std::size_t i = 0; c && i < segments; ++i)
        c = step(std::move(*c), query.segments[i]);
    return c;
}

Result<QueryEvaluator::Cursor> QueryEvaluator::root(const Query& q) {
    engine::World& world = engine_().world();
    if (q.root == Query::Root::Path) {
        const engine::PathLookup found = engine::resolvePath(world, q.path);
        GameObject* o = found.object;
        // This compares the resolver's exact wording, to give the commonest failure a clearer
        // message. If that wording changes, the second message below takes over.
        if (!o && found.error == "names no object")
            return Result<Cursor>::failure("no object " + q.path + " in the loaded scenes");
        if (!o)
            return Result<Cursor>::failure(q.path + " " + found.error);
        // As the script wrote it: a path followed by members is quoted.
        const std::string text =
            q.component.empty() && !q.segments.empty()
                ? quoteText(q.path)
                : describe(Query{Query::Root::Path, {}, q.path, q.component, {}});
        if (q.component.empty())
            return objectCursor(*o, registry_.find("GameObject"), text);
        // The type is checked before the object is searched, so a misspelt component name is told
        // apart from an object that merely lacks the component.
        const TypeInfo* t = registry_.find(q.component);
        if (!t || t->kind() != Kind::Component)
            return Result<Cursor>::failure(quotedExcerpt(q.component) + " is not a component type");
        Component* comp = firstComponentOf(*o, *t);
        if (!comp)
            return Result<Cursor>::failure("object " + q.path + " has no " + q.component +
                                           " component");
        return componentCursor(*comp, text);
    }
    // Preferences are read directly in `evaluate` and never become a Cursor, so one that arrives
    // here came through `assign` or `describeValue` or has segments it cannot have.
    if (q.root == Query::Root::Pref)
        return Result<Cursor>::failure("pref " + q.name + " has no members");

    const TypeInfo* t = registry_.find(q.name);
    if (!t)
        return Result<Cursor>::failure("unknown type " + quotedExcerpt(q.name));
    Cursor statics;
    statics.kind = Cursor::Kind::Statics;
    statics.type = t;
    statics.text = q.name;
    if (t->kind() == Kind::Component) {
        // Looked at before the scene search, so a static member works even when no component of
        // the type is loaded. Only the first segment decides this.
        if (!q.segments.empty() && namesStaticMember(*t, q.segments.front()))
            return statics;
        // Without a path, the type name stands for the first component the world finds, so with
        // several loaded the query does not say which is meant.
        Component* comp = world.findFirst(*t, false);
        if (!comp)
            return Result<Cursor>::failure("no " + q.name + " in the loaded scenes");
        return componentCursor(*comp, q.name);
    }
    if (t->kind() == Kind::Plain) {
        // A plain type without a singleton can still offer static members. With one, the Cursor
        // starts at the singleton's address, so its fields can be read and written in place.
        if (!t->hasSingleton())
            return statics;
        Cursor c;
        c.kind = Cursor::Kind::Data;
        c.type = t;
        c.address = t->singleton();
        c.text = q.name;
        return c;
    }
    return Result<Cursor>::failure(q.name + " is " + article(engine::meta::kindName(t->kind())) +
                                   ", not a component or a type with static members");
}

Result<QueryEvaluator::Cursor> QueryEvaluator::step(Cursor c, const Segment& s) {
    // A reference is followed to what it names before anything is asked of it.
    if (c.kind == Cursor::Kind::Data && c.type &&
        (c.type->kind() == Kind::ComponentRef || c.type->kind() == Kind::ObjectRef)) {
        // Reading the reference out turns it into a computed value, so the block below handles
        // stored and computed references alike. The old address is no longer needed, as the Cursor
        // is replaced or the step fails.
        c.value = engine::meta::readAt(*c.type, c.address);
        c.kind = Cursor::Kind::Computed;
    }
    if (c.kind == Cursor::Kind::Computed) {
        // The type is tested as well as the value: an empty reference may not carry a reference
        // value, and must still be reported as null and not as lacking a member.
        if (c.value.is<Ref<GameObject>>() || c.value.is<Ref<Component>>() ||
            (c.type &&
             (c.type->kind() == Kind::ComponentRef || c.type->kind() == Kind::ObjectRef))) {
            // The component is tried first, so a reference that names a component lands on it and
            // keeps its own members in reach. The text is carried over, so messages still show the
            // query as written.
            if (Component* comp = c.value.component())
                c = componentCursor(*comp, c.text);
            else if (GameObject* o = c.value.object())
                c = objectCursor(*o, registry_.find("GameObject"), c.text);
            else
                return Result<Cursor>::failure(c.text + " is null");
        }
    }
    switch (s.kind) {
    case Segment::Kind::Member:
        return member(std::move(c), s.name);
    case Segment::Kind::Index:
        return item(std::move(c), s.index);
    case Segment::Kind::Call:
        return call(std::move(c), s);
    }
    return Result<Cursor>::failure("bad segment");
}

Result<QueryEvaluator::Cursor> QueryEvaluator::member(Cursor c, const std::string& name) {
    const std::string text = extendedText(c.text, "." + name);
    const TypeInfo* gameObject = registry_.find("GameObject");
    // The near names among the type's members (and, for a component, its object's).
    const auto noMember = [&](const TypeInfo* t) {
        std::vector<std::string_view> names;
        for (const TypeInfo* owner : {t, c.kind == Cursor::Kind::Component ? gameObject : nullptr})
            if (owner)
                for (const FieldInfo* f : owner->allFields())
                    names.push_back(f->name);
        return Result<Cursor>::failure(
            typeName(t) + " has no member " + quotedExcerpt(name) +
            withMemberHelp(didYouMean(name, names, name.size() < 4 ? 2 : 3), t));
    };
    switch (c.kind) {
    case Cursor::Kind::Statics: {
        const FieldInfo* f = c.type->field(name);
        if (!f)
            return noMember(c.type);
        // The field exists but needs an object to read it from, which gets its own message so that
        // the user does not go looking for a misspelling.
        if (!f->isStatic)
            return Result<Cursor>::failure(text + " belongs to an instance, and " + c.type->name() +
                                           " has none here");
        return fieldCursor(*c.type, nullptr, *f, text);
    }
    case Cursor::Kind::Component: {
        // The component's own members win; the object's are tried only when the name is not found
        // here. A member with the same name on both is therefore the component's.
        if (c.type)
            if (const FieldInfo* f = c.type->field(name))
                return fieldCursor(*c.type, static_cast<void*>(c.component), *f, text);
        if (gameObject)
            if (const FieldInfo* f = gameObject->field(name))
                return fieldCursor(*gameObject, static_cast<void*>(&c.component->gameObject()), *f,
                                   text);
        return noMember(c.type);
    }
    case Cursor::Kind::Object: {
        if (gameObject)
            if (const FieldInfo* f = gameObject->field(name))
                return fieldCursor(*gameObject, static_cast<void*>(c.object), *f, text);
        return noMember(gameObject);
    }
    case Cursor::Kind::Data:
    case Cursor::Kind::Computed:
        break;
    }

    // Data or a computed value: records by field; lists, vectors and colours by their parts.
    const Kind k = c.type ? c.type->kind() : Kind::Void;
    // Needs an address, because a field is read relative to its instance. A record that was
    // computed, such as a call's result, falls through to the final failure.
    if (c.kind == Cursor::Kind::Data &&
        (k == Kind::Record || k == Kind::Plain || k == Kind::Component)) {
        const FieldInfo* f = c.type->field(name);
        if (!f)
            return noMember(c.type);
        return fieldCursor(*c.type, c.address, *f, text);
    }
    // A list can be live or computed, and the two keep their items in different places, so each
    // size below is taken according to the Cursor's kind.
    const bool isList = (c.kind == Cursor::Kind::Data && k == Kind::List) ||
                        (c.kind == Cursor::Kind::Computed && c.value.is<Value::List>());
    if (isList && name == "count") {
        // Starts as Kind::Computed by default and gets no `write`, so a list cannot be resized by
        // setting its count.
        Cursor out;
        out.type = registry_.find("int");
        out.text = text;
        out.readOnly = text + " is read-only";
        if (c.kind == Cursor::Kind::Data)
            out.value = Value(static_cast<int>(c.type->size(c.address)));
        else
            out.value = Value(static_cast<int>(c.value.as<Value::List>()->size()));
        return out;
    }
    if (isList && name == "last") {
        const std::size_t n = c.kind == Cursor::Kind::Data ? c.type->size(c.address)
                                                           : c.value.as<Value::List>()->size();
        // Must come before the subtraction: `n` is unsigned, so 0 - 1 would wrap to a huge index.
        if (n == 0)
            return Result<Cursor>::failure(c.text + " is empty: it has no last item");
        Result<Cursor> last = item(std::move(c), n - 1);
        // `item` has named the result by its number; this puts back ".last" so that later messages
        // match the query.
        if (last)
            last->text = text;
        return last;
    }
    if (isList)
        return Result<Cursor>::failure(c.text +
                                       " is a list: it has count, last and items by index, not " +
                                       quotedExcerpt(name));

    // From here only the parts of a vector or colour remain, and these are taken from a whole
    // value whichever way it was reached.
    Value current =
        c.kind == Cursor::Kind::Data ? engine::meta::readAt(*c.type, c.address) : c.value;
    if (isVectorValue(current)) {
        const int i = partIndex(current, name);
        if (i < 0)
            return noMember(c.type);
        Cursor out;
        out.type = registry_.find("float");
        out.value = Value(partOf(current, i));
        out.text = text;
        if (c.kind == Cursor::Kind::Data) {
            const TypeInfo* t = c.type;
            void* address = c.address;
            out.write = [t, address, i](const Value& v, std::string& error) {
                double d = 0;
                if (!engine::meta::convertFloat(v, d, error))
                    return false;
                // The vector is read again at the time of the write, so the other parts keep
                // whatever they hold then and not what they held during the walk.
                const Value whole = withPart(engine::meta::readAt(*t, address), i, d);
                return engine::meta::writeAt(*t, address, whole, error);
            };
        } else if (c.write) {
            // A property can only be set whole, so the part goes into a copy that is passed to the
            // parent's own write. With a position of (1, 2, 3), setting y to 5 calls the parent
            // with (1, 5, 3). Here the other parts date from the walk, as `current` is captured.
            auto parentWrite = c.write;
            out.write = [parentWrite, current, i](const Value& v, std::string& error) {
                double d = 0;
                if (!engine::meta::convertFloat(v, d, error))
                    return false;
                return parentWrite(withPart(current, i, d), error);
            };
        } else {
            // Passes on the parent's reason when there is one, since the part cannot be set
            // because the whole cannot.
            out.readOnly = c.readOnly.empty() ? text + " is read-only" : c.readOnly;
        }
        return out;
    }
    // Empty values are caught before the general message, which would otherwise complain about a
    // missing member when there is nothing to have one.
    if (c.kind == Cursor::Kind::Computed && current.is<std::monostate>())
        return Result<Cursor>::failure(c.text + " is null");
    const std::string kind = c.type ? std::string(engine::meta::kindName(k)) : current.kindName();
    return Result<Cursor>::failure(c.text + " is " + article(kind) + ": it has no member \"" +
                                   name + "\"");
}

Result<QueryEvaluator::Cursor> QueryEvaluator::item(Cursor c, std::size_t index) {
    const std::string text = extendedText(c.text, index);
    const auto outOfRange = [&](std::size_t n) {
        return Result<Cursor>::failure(c.text + " has " + std::to_string(n) + " item(s), no item " +
                                       std::to_string(index));
    };
    if (c.kind == Cursor::Kind::Data && c.type && c.type->kind() == Kind::List) {
        const std::size_t n = c.type->size(c.address);
        // Only the upper end needs a check, as the index is unsigned. An empty list refuses each
        // index, 0 included.
        if (index >= n)
            return outOfRange(n);
        Cursor out;
        out.kind = Cursor::Kind::Data;
        out.type = c.type->element();
        out.address = c.type->at(c.address, index);
        out.text = text;
        // Copied to locals so that the lambda holds the element's type and address and does not
        // depend on `out`. The address stays good only while the list keeps its items in place.
        const TypeInfo* element = out.type;
        void* address = out.address;
        out.write = [element, address](const Value& v, std::string& error) {
            return engine::meta::writeAt(*element, address, v, error);
        };
        return out;
    }
    if (c.kind == Cursor::Kind::Computed && c.value.is<Value::List>()) {
        const Value::List& list = *c.value.as<Value::List>();
        if (index >= list.size())
            return outOfRange(list.size());
        Cursor out;
        // The value may be a list while the type is unknown or something else; the item then has
        // no type, and later steps go by its value alone.
        out.type = c.type && c.type->kind() == Kind::List ? c.type->element() : nullptr;
        out.value = list[index];
        out.text = text;
        // The item is a copy out of a temporary list, so a write to it could not reach the game;
        // the message names the list as the cause.
        out.readOnly = text + " is read-only: " + c.text + " is computed";
        return out;
    }
    return Result<Cursor>::failure(c.text + " is not a list");
}

Result<QueryEvaluator::Cursor> QueryEvaluator::call(Cursor c, const Segment& s) {
    std::string text = extendedText(c.text, "." + s.name + "(");
    const TypeInfo* owner = nullptr;
    void* self = nullptr;
    const OpInfo* op = nullptr;
    const TypeInfo* gameObject = registry_.find("GameObject");
    switch (c.kind) {
    case Cursor::Kind::Statics:
        owner = c.type;
        break;
    case Cursor::Kind::Component:
        owner = c.type;
        self = static_cast<void*>(c.component);
        // Falls back to the object's operations only when the component has none of that name.
        // `owner` and `self` must change together, or the operation would run on an instance of
        // the wrong type.
        if (!(owner && owner->op(s.name)) && gameObject && gameObject->op(s.name)) {
            owner = gameObject;
            self = static_cast<void*>(&c.component->gameObject());
        }
        break;
    case Cursor::Kind::Object:
        owner = gameObject;
        self = static_cast<void*>(c.object);
        break;
    case Cursor::Kind::Data:
        // Lists, numbers and other stored values have no operations, so `owner` stays null and the
        // lookup fails below.
        if (c.type && (c.type->kind() == Kind::Record || c.type->kind() == Kind::Plain)) {
            owner = c.type;
            self = c.address;
        }
        break;
    case Cursor::Kind::Computed:
        break;
    }
    if (owner)
        op = owner->op(s.name);
    // Both checks come before the arguments, because evaluating an argument may itself make calls
    // that change the game.
    if (!op)
        return Result<Cursor>::failure(typeName(owner ? owner : c.type) + " has no operation \"" +
                                       s.name + "\"");
    if (!op->isStatic && !self)
        return Result<Cursor>::failure(c.text + "." + s.name + " belongs to an instance, and " +
                                       typeName(owner) + " has none here");

    std::vector<Value> args;
    for (std::size_t i = 0; i < s.args.size(); ++i) {
        // The parameter's type steers how a literal is read, for example a bare word as an enum
        // value. Arguments beyond the declared ones get no type and are still passed on to the
        // operation.
        const TypeInfo* want = i < op->params.size() ? op->params[i] : nullptr;
        Result<Found> arg = operand(s.args[i], want);
        if (!arg)
            return Result<Cursor>::failure(arg.error());
        // An absent value cannot be passed on as null, because the operation could not tell the
        // two apart.
        if (arg->absent)
            return Result<Cursor>::failure("argument " + std::to_string(i + 1) + " of " + s.name +
                                           " is absent");
        text += (i ? ", " : "") + describe(s.args[i]);
        args.push_back(std::move(arg->value));
    }
    text += ")";
    engine::meta::CallResult r = op->call(self, args);
    if (!r.ok)
        return Result<Cursor>::failure(text + " failed: " + r.error);
    Cursor out;
    // The result is a computed value without `write`: `a.f() = 1` is refused, but a call that
    // returns a reference can be followed further, since `step` resolves it first.
    out.type = op->result;
    out.value = std::move(r.value);
    out.text = std::move(text);
    out.readOnly = out.text + " is a call, not a member";
    return out;
}

// ------------------------------------------------------------------------------- reading

Result<Found> QueryEvaluator::read(const Cursor& c) const {
    switch (c.kind) {
    case Cursor::Kind::Statics:
        // A bare type has no value of its own; `describeValue` handles this kind before it gets
        // here.
        return Result<Found>::failure(c.text + " is a type: name one of its members");
    case Cursor::Kind::Object:
        return Found{Value(Ref<GameObject>(c.object)), nullptr, false};
    case Cursor::Kind::Component:
        return Found{Value(Ref<Component>(c.component)), c.type, false};
    case Cursor::Kind::Computed:
        return Found{c.value, c.type, false};
    case Cursor::Kind::Data:
        break;
    }
    const Kind k = c.type->kind();
    // These have no single value to compare or print, so the query must go on to a member.
    if (k == Kind::Record || k == Kind::Plain || k == Kind::Component)
        return Result<Found>::failure(c.text + " is " + article(engine::meta::kindName(k)) +
                                      ": name one of its members");
    return Found{engine::meta::readAt(*c.type, c.address), c.type, false};
}

Result<Found> QueryEvaluator::evaluate(const Query& q) {
    if (q.root == Query::Root::Pref) {
        if (!q.segments.empty())
            return Result<Found>::failure("pref " + q.name + " has no members");
        const std::optional<engine::PrefsValue> stored = engine_().prefs().value(q.name);
        // A key that is not stored is a normal answer and not a failure, so a query can compare it
        // with `absent`.
        if (!stored)
            return absent();
        // The stored alternative decides the type. Once int and float are ruled out, std::get
        // takes the string.
        if (auto* i = std::get_if<int>(&*stored))
            return Found{Value(*i), registry_.find("int"), false};
        if (auto* f = std::get_if<float>(&*stored))
            return Found{Value(*f), registry_.find("float"), false};
        return Found{Value(std::get<std::string>(*stored)), registry_.find("string"), false};
    }
    Result<Cursor> c = walk(q, q.segments.size());
    if (!c)
        return Result<Found>::failure(c.error());
    return read(*c);
}

Result<engine::meta::Value> QueryEvaluator::literal(const Literal& lit, const TypeInfo* want) {
    using R = Result<Value>;
    const Kind k = want ? want->kind() : Kind::Void;
    if (std::holds_alternative<Null>(lit.value))
        return Value();
    if (auto* b = std::get_if<bool>(&lit.value))
        return Value(*b);
    if (auto* s = std::get_if<std::string>(&lit.value))
        return Value(*s);
    if (auto* d = std::get_if<double>(&lit.value)) {
        // The range is tested before the cast, as converting a double outside int's range is
        // undefined. 3.0 for an int gives 3; 2.5 and 3000000000 stay doubles and are left to the
        // later conversion to accept or refuse.
        const bool whole = *d == std::floor(*d) && *d >= std::numeric_limits<int>::min() &&
                           *d <= std::numeric_limits<int>::max();
        if ((k == Kind::Int || k == Kind::Enum) && whole)
            return Value(static_cast<int>(*d));
        return Value(*d);
    }
    if (auto* v = std::get_if<Vector>(&lit.value)) {
        const auto& n = v->components;
        const auto f = [&](std::size_t i) { return static_cast<float>(n[i]); };
        // Only the wanted type makes a colour: (1, 0, 0) becomes an opaque red for a Color, with
        // alpha 1, and a Vec3 for anything else.
        if (k == Kind::Color && n.size() >= 3)
            return Value(engine::Color{f(0), f(1), f(2), n.size() > 3 ? f(3) : 1.f});
        if (n.size() == 2)
            return Value(engine::Vec2(f(0), f(1)));
        if (n.size() == 3)
            return Value(engine::Vec3(f(0), f(1), f(2)));
        return Value(engine::Vec4(f(0), f(1), f(2), f(3)));
    }
    const std::string& word = std::get<Word>(lit.value).name;
    // When an enum is wanted, only its own names count. An unknown word fails at once and is not
    // searched for elsewhere, where another enum might give it a different value.
    if (k == Kind::Enum) {
        if (const int* n = want->enumValue(word))
            return Value(engine::meta::EnumValue{want, *n});
        return R::failure(quotedExcerpt(word) + " is not a value of " + want->name());
    }
    // Another type's name means what a query of that name alone gives, so a component type stands
    // for its first instance. Enum types are left out, as they have no instance to evaluate.
    if (registry_.find(word) && registry_.find(word)->kind() != Kind::Enum) {
        Result<Found> f = evaluate(Query{Query::Root::Name, word, {}, {}, {}});
        if (!f)
            return R::failure(f.error());
        return f->value;
    }
    // Names are the registry's, in name order, so the same word always means the same value.
    for (const TypeInfo* t : registry_.namedTypes())
        if (t->kind() == Kind::Enum)
            if (const int* n = t->enumValue(word))
                return Value(engine::meta::EnumValue{t, *n});
    return R::failure("unknown word " + quotedExcerpt(word));
}

Result<Found> QueryEvaluator::operand(const Operand& o, const TypeInfo* want) {
    if (auto* q = std::get_if<Query>(&o.value))
        return evaluate(*q);
    const Literal& lit = std::get<Literal>(o.value);
    // Caught before `literal`, which has no way to return absence. This also means the word can
    // never be read as an enum value.
    if (auto* w = std::get_if<Word>(&lit.value); w && w->name == "absent")
        return absent();
    Result<Value> v = literal(lit, want);
    if (!v)
        return Result<Found>::failure(v.error());
    // The value carries the wanted type even if its form differs, for example a double for an int;
    // the conversion is left to whoever uses it.
    return Found{std::move(*v), want, false};
}

Result<engine::GameObject*> QueryEvaluator::object(const Query& target) {
    using R = Result<GameObject*>;
    Result<Found> f = evaluate(target);
    if (!f)
        return R::failure(f.error());
    if (GameObject* o = f->value.object())
        return o;
    // An empty reference is reported as null; a number or a string gets the message below, which
    // says what it is instead.
    if (f->value.isNull() && (f->value.is<Ref<GameObject>>() || f->value.is<Ref<Component>>() ||
                              f->value.is<std::monostate>()))
        return R::failure(describe(target) + " is null");
    return R::failure(describe(target) + " is " + article(f->value.kindName()) +
                      ", not an object or a component");
}

// Returns nothing on success and the message on failure, the reverse of the Result functions here.
std::optional<std::string> QueryEvaluator::assign(const Query& target, const Operand& value) {
    if (target.segments.empty())
        return describe(target) + " names no member to set";
    Result<Cursor> parent = walk(target, target.segments.size() - 1);
    if (!parent)
        return parent.error();
    // The place is found before the value is evaluated, because its type is what tells `operand`
    // how to read a literal.
    Result<Cursor> place = step(std::move(*parent), target.segments.back());
    if (!place)
        return place.error();
    Result<Found> v = operand(value, place->type);
    // An error from a query already names that query; one from a literal does not say where it was
    // to go, so the target is put in front.
    if (!v)
        return std::holds_alternative<Query>(value.value) ? v.error()
                                                          : describe(target) + ": " + v.error();
    if (v->absent)
        return std::string("absent is not a value to store");
    if (!place->write)
        return place->readOnly.empty() ? describe(target) + " is read-only" : place->readOnly;
    std::string error;
    if (!place->write(v->value, error))
        // The registry's read-only message names the member already.
        return error.find(" is read-only") != std::string::npos ? error
                                                                : describe(target) + ": " + error;
    return std::nullopt;
}

Result<std::string> QueryEvaluator::describeValue(const Query& q) {
    if (q.root == Query::Root::Pref) {
        Result<Found> f = evaluate(q);
        if (!f)
            return Result<std::string>::failure(f.error());
        return show(*f);
    }
    Result<Cursor> c = walk(q, q.segments.size());
    // Reached when `walk` found no instance. Only a bare type name qualifies, because a longer
    // query would have failed for a reason worth showing.
    if (!c && q.root == Query::Root::Name && q.segments.empty()) {
        // A component type none of the scenes holds still shows its statics (GameData).
        const TypeInfo* t = registry_.find(q.name);
        const std::vector<const FieldInfo*> fields =
            t ? t->allFields() : std::vector<const FieldInfo*>{};
        if (std::any_of(fields.begin(), fields.end(),
                        [](const FieldInfo* f) { return f->isStatic; })) {
            Cursor statics;
            statics.kind = Cursor::Kind::Statics;
            statics.type = t;
            statics.text = q.name;
            c = statics;
        }
    }
    if (!c)
        return Result<std::string>::failure(c.error());
    // Tested before the rest because `read` would give only a reference, where the members are
    // wanted.
    if (c->kind == Cursor::Kind::Object || c->kind == Cursor::Kind::Component)
        return describeObject(*c);
    const Kind k = c->type ? c->type->kind() : Kind::Void;
    const bool members = c->kind == Cursor::Kind::Statics ||
                         (c->kind == Cursor::Kind::Data && (k == Kind::Record || k == Kind::Plain));
    if (!members) {
        Result<Found> f = read(*c);
        if (!f)
            return Result<std::string>::failure(f.error());
        return show(*f);
    }
    std::string out = "{";
    // Statics are read without an instance, so a null address goes with the statics-only flag;
    // together they keep instance fields out of the list.
    for (const auto& [name, value] :
         memberTexts(*c->type, c->kind == Cursor::Kind::Statics ? nullptr : c->address,
                     c->kind == Cursor::Kind::Statics))
        out += (out.size() > 1 ? ", " : "") + name + ": " + value;
    return out + "}";
}

// An object or a component: its reference, then one member a line (a component's own, then
// its object's), and an object's components.
Result<std::string> QueryEvaluator::describeObject(const Cursor& c) {
    const TypeInfo* gameObject = registry_.find("GameObject");
    std::string out =
        c.component ? c.component->gameObject().path() + ":" + typeName(c.type) : c.object->path();
    // Help texts are asked for here and not for the object below, so they appear only beside the
    // component's own members.
    if (c.component && c.type)
        for (const auto& [name, value] :
             memberTexts(*c.type, static_cast<void*>(c.component), false, true))
            out += "\n  " + name + ": " + value;
    GameObject* object = c.component ? &c.component->gameObject() : c.object;
    if (gameObject)
        for (const auto& [name, value] :
             memberTexts(*gameObject, static_cast<void*>(object), false))
            out += "\n  " + name + ": " + value;
    std::string components;
    for (const auto& comp : object->components())
        components += (components.empty() ? "" : ", ") + typeName(comp->type());
    return out + "\n  components: " + (components.empty() ? "none" : components);
}

std::vector<std::pair<std::string, std::string>> QueryEvaluator::memberTexts(const TypeInfo& type,
                                                                             void* self,
                                                                             bool staticsOnly,
                                                                             bool withHelp) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const FieldInfo* f : type.allFields()) {
        if (staticsOnly && !f->isStatic)
            continue;
        Value v;
        std::string error;
        // A static field is read with no instance even if there is one. A member that cannot be
        // read is left out and its error dropped, so one bad member does not spoil the whole
        // listing.
        if (engine::meta::readMember(type, f->isStatic ? nullptr : self, *f, v, error))
            out.emplace_back(f->name, engine::meta::toString(v) +
                                          (f->help.empty() || !withHelp ? "" : "  # " + f->help));
    }
    return out;
}

} // namespace app::scenario
