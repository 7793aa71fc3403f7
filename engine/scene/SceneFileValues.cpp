/*
 * Turns the JSON values held by waiting field jobs into values on live components. Each key is
 * matched to a registered field, which is written in place through its address or handed to its
 * setter as a Value. Lists and records are walked recursively, and the JsonPlace grows with them
 * so that a message can name the exact spot. References become object pointers here, so the jobs
 * may run only once the whole hierarchy exists. A reference text is split into path and type, its
 * path followed from the scene's roots or from the holding object, and its type matched against
 * that object's components.
 */
#include "engine/scene/SceneFileValues.h"

#include "engine/meta/Registry.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/TemplateData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace engine {

using meta::Kind;
using meta::TypeInfo;
using meta::Value;

namespace {

// The dots must be a whole path segment: ".hidden" and "..x" are not relative, and having no
// leading slash either, they are refused by findByReference.
bool isRelative(std::string_view path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// The result starts with a space so that callers can append it straight to a type name: Mode with
// Off and On reads "Mode (Off, On)".
std::string enumList(const TypeInfo& type) {
    std::string out;
    for (const auto& [name, value] : type.enumerators())
        out += (out.empty() ? "" : ", ") + name;
    return " (" + out + ")";
}

// Gives "no argument", "1 argument" or "2 arguments", worded to follow "takes" in writeBinding's
// messages.
std::string argumentCount(std::size_t n) {
    if (n == 0)
        return "no argument";
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// The text must hold at least two characters, because the end pointer is data() + 2 with no length
// check; readColor passes exact pairs. Comparing `end` refuses "1g", where from_chars succeeds but
// stops after one digit.
bool readHexByte(std::string_view text, float& out) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + 2, value, 16);
    if (ec != std::errc() || end != text.data() + 2)
        return false;
    // Maps 0..255 onto 0..1: "80" is 128 and gives about 0.502, "FF" gives exactly 1.
    out = static_cast<float>(value) / 255.f;
    return true;
}

// Tries four numbers, then three, then hex text. `out` is assigned only on success, so a malformed
// colour leaves the caller's value as it was.
bool readColor(const Json& v, Color& out) {
    // Alpha starts at 1, so a colour given without it comes out opaque.
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    if (readJsonNumbers(v, 4, c) || readJsonNumbers(v, 3, c)) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!v.is_string())
        return false;
    const std::string_view s = v.str();
    // Seven characters are '#' and six digits, nine are '#' and eight. Any other length, such as
    // the short "#FFF", is refused.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    const std::string_view hex = s.substr(1);
    // One pass per pair of digits: "#FF8000" fills c[0] to c[2] and leaves alpha at 1, while
    // "#FF800080" also sets c[3] to about 0.502.
    for (std::size_t i = 0; i < hex.size() / 2; ++i)
        if (!readHexByte(hex.substr(i * 2, 2), c[i]))
            return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Accepts any JSON number that is exactly an int, however it was written: 3 and 3.0 both give 3,
// while 3.5 and 3000000000 are refused rather than rounded or wrapped.
bool readInt(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        // Compared while still unsigned, so that a number beyond the signed 64-bit range is
        // refused instead of turning negative in a conversion.
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX))
            return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX)
            return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, since converting an out-of-range double to int is
        // undefined. NaN fails the floor comparison, and infinities fail the range.
        if (d != std::floor(d) || d < INT_MIN || d > INT_MAX)
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

} // namespace

// `count` tells the caller how many roots share the name; the returned pointer is the first of
// them, or null when there are none. The map is filled on the first call, so later lookups don't
// walk the roots again. Once built_ is set, a root added or renamed is not picked up here.
GameObject* RootIndex::find(std::string_view name, int& count) const {
    if (!built_) {
        // try_emplace keeps the entry that is already there, so with two roots named "Enemy" the
        // pointer stays on the first while the count goes from 0 to 1 to 2.
        for (const RootList* list : roots_)
            for (const auto& o : *list)
                ++byName_.try_emplace(o->name(), o.get(), 0).first->second.second;
        built_ = true;
    }
    const auto it = byName_.find(name);
    count = it == byName_.end() ? 0 : it->second.second;
    return count == 0 ? nullptr : it->second.first;
}

// Walks the lists instead of the map, because the map keeps only the first object of each name.
// fromRoots needs this only when a name is shared.
std::vector<GameObject*> RootIndex::all(std::string_view name) const {
    std::vector<GameObject*> out;
    for (const RootList* list : roots_)
        for (const auto& o : *list)
            if (o->name() == name)
                out.push_back(o.get());
    return out;
}

namespace {
// "Root/Child" from the scene's roots.
PathLookup fromRoots(const RootIndex& roots, std::string_view rest) {
    // With no slash, substr(0, npos) takes the whole text as the root's name and nothing is left
    // to follow. For "Canvas/Panel/Title" the root is "Canvas" and the rest "Panel/Title".
    const std::size_t slash = rest.find('/');
    const std::string_view first = rest.substr(0, slash);
    int count = 0;
    GameObject* root = first.empty() ? nullptr : roots.find(first, count);
    std::vector<GameObject*> matched;
    if (count == 1)
        matched.push_back(root);
    else if (count > 1)
        matched = roots.all(first);
    // A missing or empty root name arrives as an empty list, and a shared name as every root that
    // bears it, so followPath deals with all of these cases.
    return followPath(std::move(matched), rootPath(first),
                      slash == std::string_view::npos ? std::string_view()
                                                      : rest.substr(slash + 1));
}
} // namespace

// An absolute path starts at the roots. A relative one needs a holder: from a Button inside Panel,
// "../Title" goes up to Panel and then down to its child Title, the Button's sibling. Bare names,
// and relative paths without a holder, are refused. Callers test the returned pointer, not
// `error`, for success.
GameObject* findByReference(const RootIndex& roots, std::string_view path, const GameObject* holder,
                            std::string& error) {
    PathLookup found;
    if (!path.empty() && path.front() == '/') {
        found = fromRoots(roots, path.substr(1));
    } else if (isRelative(path) && holder) {
        // Up from the holder first; above its root is the scene, where names are roots'.
        const GameObject* at = holder;
        std::string_view rest = path;
        bool atScene = false;
        // Consumes only the leading "./" and "../" steps; the first segment that is a name ends
        // the loop.
        while (rest == "." || rest == ".." || rest.starts_with("./") || rest.starts_with("../")) {
            const bool up = rest.starts_with("..");
            // The last step may lack its slash, so the length is capped: ".." has 2 characters
            // where "../" has 3, and removing more than remains is undefined.
            rest.remove_prefix(std::min(rest.size(), std::size_t(up ? 3 : 2)));
            if (!up)
                continue;
            // Must come before at->parent(), since `at` is null once the walk has passed a root.
            // From a root object ".." reaches the scene, and a second ".." fails here.
            if (atScene) {
                error = "leads above the scene";
                return nullptr;
            }
            at = at->parent();
            atScene = at == nullptr;
        }
        if (atScene && rest.empty())
            found.error = "names no object";
        else if (atScene)
            found = fromRoots(roots, rest);
        else if (rest.empty())
            return const_cast<GameObject*>(at); // "..", "." and the like: no name to follow
        else
            found = followPath({const_cast<GameObject*>(at)}, at->path(), rest);
    } else {
        error = "must start with \"/\", \"./\" or \"../\"";
        return nullptr;
    }
    error = std::move(found.error);
    return found.object;
}

// Looks only inside `root`: an empty path or "." is the root itself, and any ".." segment is
// refused so that the path cannot climb out. Names that merely contain dots, such as "a..b", are
// let through.
GameObject* findBelow(GameObject& root, std::string_view path, std::string& error) {
    if (path.empty() || path == ".")
        return &root;
    if (path == ".." || path.starts_with("../") || path.find("/../") != std::string_view::npos ||
        path.ends_with("/..")) {
        error = "names no object";
        return nullptr;
    }
    PathLookup found = followPath({&root}, root.path(), path);
    error = std::move(found.error);
    return found.object;
}

// Splits at the last colon: "/Door/Lock:Switch" gives "/Door/Lock" and "Switch". In "/A:1/B" the
// text after the colon contains a slash, so the colon belongs to a name and the whole text stays a
// path; a trailing colon is kept in the path too. Both results are views into `text`, which must
// outlive them.
std::pair<std::string_view, std::string_view> splitTypedPath(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return {text, {}};
    const std::string_view type = text.substr(colon + 1);
    if (type.empty() || type.find('/') != std::string_view::npos)
        return {text, {}};
    return {text.substr(0, colon), type};
}

// ------------------------------------------------------------------------------- field jobs

void FieldWriter::run(std::size_t first) {
    // Index, not iterator: a job never adds jobs, but keep the walk valid if one ever does.
    for (std::size_t i = first; i < ctx_.jobs.size(); ++i)
        writeJob(ctx_.jobs[i]);
}

// Fields are written in the order the JSON gives them, and a bad one is reported without stopping
// the others. An unknown field is reported at the component's entry, a bad value at its own key.
void FieldWriter::writeJob(const FieldJob& job) {
    const JsonPlace owner = job.entry.node ? JsonPlace(&job.entry) : JsonPlace(job.pointer);
    const At at{job.source, job.component->gameObject()};
    auto writeAll = [&](const JsonPlace& place) {
        if (!job.fields->is_object()) {
            expected("an object of field values", *job.fields, place, at);
            return;
        }
        void* self = static_cast<void*>(job.component); // the registry casts from Component*
        for (auto it = job.fields->begin(); it != job.fields->end(); ++it) {
            const meta::FieldInfo* field = job.type->field(it.key());
            if (!field) {
                fail(at, owner,
                     "unknown field \"" + std::string(it.key()) + "\" on " + job.type->name());
                continue;
            }
            writeMember(*job.type, self, *field, it.value(), place.child(it.key()), at);
        }
    };
    if (job.fieldsKey.empty())
        writeAll(owner);
    else
        writeAll(owner.child(job.fieldsKey));
}

// Chooses between writing in place and calling the setter. readOnly is consulted only for a field
// without an address; one that has an address is written directly, which is what lets lists,
// records, events and prefabs be filled.
void FieldWriter::writeMember(const TypeInfo& owner, void* self, const meta::FieldInfo& field,
                              const Json& value, const JsonPlace& place, const At& at) {
    if (field.isStatic || (!field.address && (field.readOnly || !field.set))) {
        fail(at, place, "field \"" + field.name + "\" of " + owner.name() + " is read-only");
        return;
    }
    if (field.address) {
        writeValue(*field.type, field.address(self), value, place, at);
        return;
    }
    // The setter is called once, with a complete value; if the conversion fails it is not called
    // and the field keeps what it had.
    Value v;
    if (!toValue(*field.type, value, place, at, v))
        return;
    std::string error;
    if (!field.set(self, v, error))
        fail(at, place, error);
}

// The four kinds handled in the switch need the target's own memory. Other kinds pass through a
// Value, which toValue has checked and reported on before writeAt touches the address.
void FieldWriter::writeValue(const TypeInfo& type, void* address, const Json& value,
                             const JsonPlace& place, const At& at) {
    switch (type.kind()) {
    case Kind::List:
        return writeList(type, address, value, place, at);
    case Kind::Record:
        return writeRecord(type, address, value, place, at);
    case Kind::Event:
        return writeEvent(address, value, place, at);
    case Kind::Prefab:
        return writePrefab(address, value, place, at);
    default:
        break;
    }
    Value v;
    if (!toValue(type, value, place, at, v))
        return;
    std::string error;
    if (!meta::writeAt(type, address, v, error))
        fail(at, place, error);
}

void FieldWriter::writeList(const TypeInfo& type, void* address, const Json& value,
                            const JsonPlace& place, const At& at) {
    if (!value.is_array()) {
        expected("a list", value, place, at);
        return;
    }
    const std::size_t n = value.size();
    // The size is settled before any item is written, so that every at(address, i) has a slot. A
    // fixed-size list must match exactly: two items for three slots are reported and none is
    // written.
    if (type.resizable()) {
        type.resize(address, n);
    } else if (type.size(address) != n) {
        fail(at, place,
             "expected " + std::to_string(type.size(address)) + " items, got " + std::to_string(n));
        return;
    }
    // Items are written one by one, so a faulty item is reported and its neighbours still land.
    // This differs from the List case in toValue, where one bad item rejects the whole list.
    for (std::size_t i = 0; i < n; ++i)
        writeValue(*type.element(), type.at(address, i), value[i], place.item(i), at);
}

// Only the members named in the JSON are touched, so an override can change one member of a record
// and leave the rest as they were.
void FieldWriter::writeRecord(const TypeInfo& type, void* address, const Json& value,
                              const JsonPlace& place, const At& at) {
    if (!value.is_object()) {
        expected(("the fields of " + type.name()).c_str(), value, place, at);
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const meta::FieldInfo* field = type.field(it.key());
        if (!field)
            fail(at, place, "unknown field \"" + std::string(it.key()) + "\" on " + type.name());
        else
            writeMember(type, address, *field, it.value(), place.child(it.key()), at);
    }
}

// ---------------------------------------------------------------------------------- events

void FieldWriter::writeEvent(void* address, const Json& value, const JsonPlace& place,
                             const At& at) {
    // The JSON list replaces the event's bindings; it does not add to them. Null or an empty list
    // clears them, while a value of the wrong kind leaves them alone.
    Event& event = *static_cast<Event*>(address);
    if (value.is_null()) {
        event.bindings.clear();
        return;
    }
    if (!value.is_array()) {
        expected("a list of bindings", value, place, at);
        return;
    }
    std::vector<EventBinding> bindings;
    bindings.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        EventBinding b;
        // A faulty binding is reported and left out, and the others are kept.
        if (writeBinding(value[i], place.item(i), at, b))
            bindings.push_back(std::move(b));
    }
    event.bindings = std::move(bindings);
}

// Fills `out` from one binding and returns false after reporting why it could not. The argument is
// stored before the target, so `out` may be partly filled on failure and the caller must drop it.
bool FieldWriter::writeBinding(const Json& binding, const JsonPlace& place, const At& at,
                               EventBinding& out) {
    if (!binding.is_object())
        return expected("a binding {\"target\": \"path:Type\", \"op\": name}", binding, place, at);
    const Json* target = nullptr;
    const Json* opName = nullptr;
    const Json* arg = nullptr;
    for (auto it = binding.begin(); it != binding.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "target")
            target = &it.value();
        else if (key == "op")
            opName = &it.value();
        else if (key == "arg")
            arg = &it.value();
        else
            fail(at, place, "unknown key \"" + std::string(it.key()) + "\" in a binding");
    }
    // An unknown key is reported without giving up the binding, but it cannot work without these
    // two. When both are missing the message names "target".
    if (!target || !opName) {
        fail(at, place, std::string("a binding needs a \"") + (target ? "op" : "target") + "\"");
        return false;
    }
    const JsonPlace targetAt = place.child("target");
    const JsonPlace opAt = place.child("op");
    if (!target->is_string())
        return expected("\"path:Type\"", *target, targetAt, at);
    if (!opName->is_string())
        return expected("an operation name", *opName, opAt, at);
    const std::string_view text = target->str();
    const std::string_view name = opName->str();
    const auto [path, typeName] = splitTypedPath(text);
    GameObject* object = resolveObject(text, path, targetAt, at);
    if (!object)
        return false;

    Component* component = nullptr;
    const TypeInfo* type = nullptr;
    const meta::OpInfo* op = nullptr;
    if (!typeName.empty()) {
        type = componentType(typeName, text, targetAt, at);
        if (!type)
            return false;
        // The first component that is an instance of the named type wins, which includes derived
        // types. The operation is then looked up on the named type, not on the component's own.
        for (const auto& c : object->components())
            if (type->isInstance(*c)) {
                component = c.get();
                break;
            }
        if (!component) {
            fail(at, targetAt,
                 "reference " + inQuotes(text) + ": no " + type->name() + " on \"" +
                     object->path() + "\"");
            return false;
        }
        op = type->op(name);
        if (!op) {
            fail(at, opAt, inQuotes(name) + " is not an operation of " + type->name());
            return false;
        }
    } else {
        // No type named: the first component that has the operation.
        for (const auto& c : object->components()) {
            // Looks up the component's dynamic type; one that isn't registered is skipped. `op`
            // stays null until a type has the operation, and it is set together with `component`.
            const TypeInfo* t = ctx_.registry.findByTypeId(typeid(*c));
            if (t && (op = t->op(name))) {
                component = c.get();
                type = t;
                break;
            }
        }
        if (!component) {
            fail(at, opAt,
                 "no component on \"" + object->path() + "\" has an operation " + inQuotes(name));
            return false;
        }
    }
    const std::size_t params = op->params.size();
    const auto callee = [&] {
        return std::string(name) + " of " + type->name() + " takes " + argumentCount(params);
    };
    // A binding carries at most one argument, so an operation with two parameters fails either
    // here or in the next check. `arg` is null only when the key is absent: "arg": null counts as
    // a given argument and goes to toValue.
    if (!arg && params != 0) {
        fail(at, opAt, callee() + ", the binding gives none");
        return false;
    }
    if (arg && params != 1) {
        fail(at, place.child("arg"), callee() + ", the binding gives one");
        return false;
    }
    if (arg) {
        Value v;
        if (!toValue(*op->params[0], *arg, place.child("arg"), at, v))
            return false;
        out.argument = std::move(v);
    }
    out.target = Ref<Component>(component);
    out.op = op;
    // Builds "path:Type.operation", with the type that was named or, when none was, the one on
    // which the operation was found.
    out.description = object->path();
    out.description += ':';
    out.description += type->name();
    out.description += '.';
    out.description += name;
    return true;
}

void FieldWriter::writePrefab(void* address, const Json& value, const JsonPlace& place,
                              const At& at) {
    Prefab& prefab = *static_cast<Prefab*>(address);
    if (value.is_null()) {
        prefab = {};
        return;
    }
    if (!value.is_string()) {
        expected("a template name", value, place, at);
        return;
    }
    const std::string& name = value.get<std::string>();
    std::string error;
    // Looked up from the scope of the job's source, so the same name may mean a different template
    // in another file. If there is none, the field keeps its earlier value.
    std::shared_ptr<const TemplateData> data = ctx_.findTemplate(at.source.scope, name, error);
    if (!data) {
        fail(at, place, error);
        return;
    }
    // Must come before the next line, which moves `data` away and leaves it null.
    ctx_.notePrefab(data);
    prefab = Prefab{name, std::move(data)};
}

// ---------------------------------------------------------------------------------- values

bool FieldWriter::toValue(const TypeInfo& type, const Json& value, const JsonPlace& place,
                          const At& at, Value& out) {
    // Shared by the vector cases; each reads exactly as many numbers as its kind has components.
    float n[4] = {};
    switch (type.kind()) {
    case Kind::Bool:
        if (!value.is_boolean())
            return expected("true or false", value, place, at);
        out = Value(value.get<bool>());
        return true;
    case Kind::Int: {
        int i = 0;
        if (!readInt(value, i))
            return expected("a whole number", value, place, at);
        out = Value(i);
        return true;
    }
    // Whole numbers are accepted as well, and all are passed on as double.
    case Kind::Float:
        if (!value.is_number())
            return expected("a number", value, place, at);
        out = Value(value.get<double>());
        return true;
    case Kind::String:
        if (value.is_null())
            out = Value();
        else if (value.is_string())
            out = Value(value.get<std::string>());
        else
            return expected("text", value, place, at);
        return true;
    case Kind::Vec2:
        if (!readJsonNumbers(value, 2, n))
            return expected("2 numbers [x, y]", value, place, at);
        out = Value(Vec2(n[0], n[1]));
        return true;
    case Kind::Vec3:
        if (!readJsonNumbers(value, 3, n))
            return expected("3 numbers [x, y, z]", value, place, at);
        out = Value(Vec3(n[0], n[1], n[2]));
        return true;
    case Kind::Vec4:
        if (!readJsonNumbers(value, 4, n))
            return expected("4 numbers [x, y, z, w]", value, place, at);
        out = Value(Vec4(n[0], n[1], n[2], n[3]));
        return true;
    // The Value holds the three angles as a Vec3, not a quaternion, so whatever receives it has to
    // do the conversion.
    case Kind::Quat:
        if (!readJsonNumbers(value, 3, n))
            return expected("Euler angles [x, y, z] in degrees", value, place, at);
        out = Value(Vec3(n[0], n[1], n[2]));
        return true;
    case Kind::Color: {
        Color c;
        if (!readColor(value, c))
            return expected("a colour [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"", value, place,
                            at);
        out = Value(c);
        return true;
    }
    case Kind::Enum:
        return toEnum(type, value, place, at, out);
    case Kind::ObjectRef: {
        if (value.is_null())
            return out = Value(), true;
        if (!value.is_string())
            return expected("an object path or null", value, place, at);
        const std::string_view text = value.str();
        // The whole text is used as the path, with no split at a colon: an object reference names
        // no type, so a ":Type" ending would be taken as part of the object's name.
        GameObject* object = resolveObject(text, text, place, at);
        if (!object)
            return false;
        out = Value(Ref<GameObject>(object));
        return true;
    }
    case Kind::ComponentRef: {
        if (value.is_null())
            return out = Value(), true;
        if (!value.is_string())
            return expected("\"path:Type\" or null", value, place, at);
        // Must start out null, because resolveComponent tells from it whether a match was found.
        Component* c = nullptr;
        if (!resolveComponent(value.str(), type.target(), place, at, c))
            return false;
        out = Value(Ref<Component>(c));
        return true;
    }
    // Reached by fields with a setter, list arguments and nested lists. It is all or nothing: the
    // first bad item ends the conversion and `out` is not assigned.
    case Kind::List: {
        if (!value.is_array())
            return expected("a list", value, place, at);
        Value::List items(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!toValue(*type.element(), value[i], place.item(i), at, items[i]))
                return false;
        out = Value(std::move(items));
        return true;
    }
    // Records, events and prefabs end up here when they have no address to write to, for example
    // behind a setter or as an operation's argument.
    default:
        fail(at, place,
             "a " + std::string(meta::kindName(type.kind())) + " cannot be set from a scene file");
        return false;
    }
}

// Takes an enumerator's name or its number. A number must belong to an enumerator: with only 1 and
// 2 defined, 3 is refused even though it combines both.
bool FieldWriter::toEnum(const TypeInfo& type, const Json& value, const JsonPlace& place,
                         const At& at, Value& out) {
    int n = 0;
    if (value.is_string()) {
        const std::string_view name = value.str();
        const int* found = type.enumValue(name);
        if (!found) {
            fail(at, place, inQuotes(name) + " is not a value of " + type.name() + enumList(type));
            return false;
        }
        n = *found;
    } else if (readInt(value, n)) {
        if (!type.enumName(n)) {
            fail(at, place,
                 std::to_string(n) + " is not a value of " + type.name() + enumList(type));
            return false;
        }
    } else {
        return expected(("a value of " + type.name()).c_str(), value, place, at);
    }
    out = Value(meta::EnumValue{&type, n});
    return true;
}

// ------------------------------------------------------------------------------ references

GameObject* FieldWriter::resolveObject(std::string_view text, std::string_view path,
                                       const JsonPlace& place, const At& at) {
    // `path` is the part that is followed, and `text` is the reference as written, quoted whole in
    // the message.
    std::string error;
    GameObject* object = findByReference(roots_, path, &at.holder, error);
    if (!object)
        fail(at, place, "reference \"" + std::string(text) + "\" " + error);
    return object;
}

const TypeInfo* FieldWriter::componentType(std::string_view name, std::string_view text,
                                           const JsonPlace& place, const At& at) {
    const TypeInfo* type = ctx_.registry.find(name);
    if (!type) {
        fail(at, place, "reference " + inQuotes(text) + ": unknown type " + inQuotes(name));
        return nullptr;
    }
    if (type->kind() != Kind::Component) {
        fail(at, place,
             "reference " + inQuotes(text) + ": " + inQuotes(name) + " is not a component type");
        return nullptr;
    }
    return type;
}

// A type in the text narrows the search; without one the field's own type does, and with neither
// the first component is taken. `out` must be null on entry.
bool FieldWriter::resolveComponent(std::string_view text, const TypeInfo* wanted,
                                   const JsonPlace& place, const At& at, Component*& out) {
    const auto [path, typeName] = splitTypedPath(text);
    GameObject* object = resolveObject(text, path, place, at);
    if (!object)
        return false;
    const TypeInfo* named = nullptr;
    if (!typeName.empty() && !(named = componentType(typeName, text, place, at)))
        return false;
    const TypeInfo* lookFor = named ? named : wanted;
    for (const auto& c : object->components())
        if (!lookFor || lookFor->isInstance(*c)) {
            out = c.get();
            break;
        }
    if (!out) {
        fail(at, place,
             "reference " + inQuotes(text) + ": no " +
                 (lookFor ? lookFor->name() : std::string("component")) + " on \"" +
                 object->path() + "\"");
        return false;
    }
    // The search went by the named type alone, so its result must still fit the field: a Renderer
    // named for a field that wants a Collider is refused here. Only the first match is tested.
    if (named && wanted && !wanted->isInstance(*out)) {
        fail(at, place,
             "reference " + inQuotes(text) + ": " + named->name() + " is not a " + wanted->name());
        return false;
    }
    return true;
}

// Always returns false, so that a bool caller can report and give up in a single return statement.
bool FieldWriter::expected(const char* what, const Json& value, const JsonPlace& place,
                           const At& at) {
    fail(at, place, std::string("expected ") + what + ", got " + describeJson(value));
    return false;
}

} // namespace engine
