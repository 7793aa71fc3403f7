/*
 * Walks a scene document and creates the objects and components it describes; the components'
 * field values are only queued as jobs in the shared context. Entries go through buildObject,
 * which hands one with a "template" key to buildInstance; that expands the template by running
 * buildObject on the template's own JSON, then applies the instance's keys on top. A bad value is
 * reported with its place and the walk goes on. depth_, expanding_ and within_ with its base track
 * the current position, and each nested step must put them back. Jobs point into the JSON, so the
 * documents must outlive them.
 */
#include "engine/scene/SceneFileBuilder.h"

#include "engine/meta/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFileValues.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace engine {

using meta::Kind;
using meta::TypeInfo;

namespace {
// Layers run from 0 to 31; the message in applyCommonKey spells out 31 and has to change along
// with this.
constexpr int kLayers = 32;
}

bool SceneFileBuilder::expected(const char* what, const Json& value, const JsonSource& source,
                                const JsonPlace& at) {
    // Gives wrong values one wording, such as: expected a list of objects, got "ten". describeJson
    // keeps a large value from filling the message.
    ctx_.fail(source, at, std::string("expected ") + what + ", got " + describeJson(value));
    return false;
}

void SceneFileBuilder::buildScene(const SceneFileData& file) {
    const JsonSource source{file.name, &file};
    const JsonPlace top("");
    const Json& doc = file.doc;
    // Queued fields find their place by climbing from a node up to within_. Here that is the whole
    // document, whose own pointer is empty; expand swaps in a template's part.
    within_ = &doc;
    withinBase_ = {};
    if (!doc.is_object()) {
        expected("an object with \"objects\"", doc, source, top);
        return;
    }
    // The file's stem is the default name, "levels/one.json" giving "one"; a "name" key met in the
    // loop below replaces it. Without a scene in the context, neither is applied.
    if (ctx_.scene)
        ctx_.scene->setName(std::filesystem::path(file.name).stem().string());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string_view key = it.key();
        const Json& value = it.value();
        if (key == "name") {
            if (!value.is_string())
                expected("text", value, source, top.child(key));
            else if (ctx_.scene)
                ctx_.scene->setName(value.get<std::string>());
        } else if (key == "templates") {
            // Each template is checked where it is used (and all of them by check()).
            if (!value.is_object())
                expected("an object of templates by name", value, source, top.child(key));
        } else if (key == "objects") {
            if (!value.is_array()) {
                expected("a list of objects", value, source, top.child(key));
                continue;
            }
            const JsonPlace objects = top.child(key);
            // A null parent makes each of these a root. An entry that cannot be built is reported,
            // and the ones after it are still tried.
            for (std::size_t i = 0; i < value.size(); ++i)
                buildObject(value[i], source, objects.item(i), nullptr);
        } else {
            ctx_.fail(source, top, "unknown key " + inQuotes(key));
        }
    }
}

GameObject* SceneFileBuilder::buildTemplate(const std::shared_ptr<const TemplateData>& data,
                                            GameObject* parent, const Json* overrides,
                                            const JsonSource& source,
                                            const JsonPlace& overridesAt) {
    // `source` and `overridesAt` belong to the document asking for the instance, so faults in the
    // overrides are placed there, while faults inside the template are placed in the template's
    // file. Null comes back when the template contains itself or its root could not be built.
    GameObject* root = expand(data, source, overridesAt, parent);
    if (root && overrides)
        applyOverrides(*root, *overrides, source, overridesAt);
    return root;
}

// Within the bounds of one build: objects nested at most kMaxSceneNesting deep, and at most
// kMaxSceneObjects of them, templates expanded. Past the count nothing more is built (and so
// no template expands further), whatever the file asks for.
bool SceneFileBuilder::mayBuildAnother(const JsonSource& source, const JsonPlace& at) {
    // Roots are built at depth 0, so with a limit of 64 the depths 0 to 63 pass. This test comes
    // before the count, so an object refused for its depth does not use up any of the total.
    if (depth_ >= kMaxSceneNesting) {
        ctx_.fail(source, at,
                  "objects nested deeper than " + std::to_string(kMaxSceneNesting) + " levels");
        return false;
    }
    if (ctx_.objectsBuilt >= kMaxSceneObjects) {
        // The increment makes the message appear once: the first refusal finds the count at
        // exactly 100000 and moves it to 100001, and later refusals no longer match but still
        // return false.
        if (ctx_.objectsBuilt++ == kMaxSceneObjects)
            ctx_.fail(source, at,
                      "more than " + std::to_string(kMaxSceneObjects) +
                          " objects, counting those of every template instance; the rest "
                          "were not built");
        return false;
    }
    ++ctx_.objectsBuilt;
    return true;
}

GameObject* SceneFileBuilder::buildObject(const Json& object, const JsonSource& source,
                                          const JsonPlace& at, GameObject* parent) {
    if (!object.is_object()) {
        expected("an object", object, source, at);
        return nullptr;
    }
    // One look through the members for the two that decide what to build.
    const Json* named = nullptr;
    // A "template" key makes the whole entry an instance wherever it stands among the members, so
    // nothing may be created before this loop ends.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "template")
            return buildInstance(object, source, at, parent);
        if (key == "name")
            named = &it.value();
    }
    // Asked only after the template case has left. The template's root passes through here itself
    // during expand, so an instance is counted once and not twice.
    if (!mayBuildAnother(source, at))
        return nullptr;
    // Stays in use when the name is missing or is not text; a bad name is reported but does not
    // stop the object from being built.
    std::string name = "GameObject";
    if (named) {
        if (named->is_string())
            name = named->get<std::string>();
        else
            expected("text", *named, source, at.child("name"));
    }
    // Only a root is given the scene; a child is placed by its parent.
    GameObject& o =
        ctx_.world.createUnbuilt(std::move(name), parent, parent ? nullptr : ctx_.scene);
    if (!parent)
        roots_.push_back(&o);
    // The name was dealt with above, so it is skipped here to avoid a second report of a bad one.
    // applyCommonKey does its work inside the condition and returns true when the key was one of
    // its own.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "name" || applyCommonKey(o, key, it.value(), source, at))
            continue;
        if (key == "components")
            buildComponents(o, it.value(), source, at.child(key));
        else if (key == "children") {
            // Raised only around the children, so siblings share a depth and the object's own keys
            // are handled at its own level.
            ++depth_;
            buildChildren(o, it.value(), source, at.child(key));
            --depth_;
        } else {
            ctx_.fail(source, at, "unknown key " + inQuotes(key));
        }
    }
    return &o;
}

GameObject* SceneFileBuilder::buildInstance(const Json& instance, const JsonSource& source,
                                            const JsonPlace& at, GameObject* parent) {
    const Json& name = instance["template"];
    if (!name.is_string()) {
        expected("a template name", name, source, at.child("template"));
        return nullptr;
    }
    std::string error;
    // The name is looked up in the scope of the file that wrote it. For an instance nested in a
    // template that is the template's file, since expand passes that file on as the source.
    std::shared_ptr<const TemplateData> data =
        ctx_.findTemplate(source.scope, name.get<std::string>(), error);
    if (!data) {
        ctx_.fail(source, at, error);
        return nullptr;
    }
    GameObject* root = expand(data, source, at, parent);
    if (!root)
        return nullptr;
    // These keys come after the template is fully built, so an instance's "position" or "name"
    // replaces the template's. "components" is not accepted here and is reported as unknown.
    // Overrides handled before "children" cannot reach the children this instance adds, as those
    // do not exist yet.
    for (auto it = instance.begin(); it != instance.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "template" || applyCommonKey(*root, key, it.value(), source, at))
            continue;
        if (key == "overrides") {
            applyOverrides(*root, it.value(), source, at.child(key));
        } else if (key == "children") { // after the template's own children
            ++depth_;
            buildChildren(*root, it.value(), source, at.child(key));
            --depth_;
        } else
            ctx_.fail(source, at, "unknown key " + inQuotes(key) + " in an instance");
    }
    return root;
}

GameObject* SceneFileBuilder::expand(const std::shared_ptr<const TemplateData>& data,
                                     const JsonSource& source, const JsonPlace& at,
                                     GameObject* parent) {
    // Only templates still being expanded count, so using one twice side by side is fine. If a
    // holds b and b holds a, the second a finds expanding_ as a, b and the message ends "a -> b ->
    // a". Without this check such a pair would keep expanding until the nesting limit stopped it.
    if (std::find(expanding_.begin(), expanding_.end(), data.get()) != expanding_.end()) {
        std::string chain;
        for (const TemplateData* t : expanding_)
            chain += t->name + " -> ";
        ctx_.fail(source, at,
                  "template \"" + data->name + "\" contains itself: " + chain + data->name);
        return nullptr;
    }
    expanding_.push_back(data.get());
    const JsonSource inner{data->source->name, data->source.get()};
    // While the template's JSON is walked, places are looked up inside it and start from its own
    // pointer. The base is a view that queued jobs copy, so the template data must stay alive as
    // long as they do.
    const Json* const outerWithin = std::exchange(within_, data->object);
    const std::string_view outerBase = std::exchange(withinBase_, data->pointer);
    GameObject* root = buildObject(*data->object, inner, JsonPlace(data->pointer), parent);
    // Put back whether or not a root was built; otherwise the rest of the outer document would be
    // looked up inside the template.
    within_ = outerWithin;
    withinBase_ = outerBase;
    expanding_.pop_back();
    // Recorded even when no root came of it.
    ctx_.expanded.insert(data.get());
    // Replaces the "GameObject" default. When the template's object is itself an instance of
    // another template and has no "name", the outer template's name wins, because this runs last
    // for the outer one.
    if (root && !data->object->contains("name"))
        root->setName(data->name);
    return root;
}

bool SceneFileBuilder::applyCommonKey(GameObject& o, std::string_view key, const Json& value,
                                      const JsonSource& source, const JsonPlace& at) {
    float v[3] = {};
    // Nothing is set unless all three numbers were read, so a bad vector leaves the transform as
    // it was.
    auto vector3 = [&](auto set) {
        if (readJsonNumbers(value, 3, v))
            set(Vec3(v[0], v[1], v[2]));
        else
            expected("3 numbers [x, y, z]", value, source, at.child(key));
    };
    if (key == "name") {
        if (value.is_string())
            o.setName(value.get<std::string>());
        else
            expected("text", value, source, at.child(key));
    } else if (key == "tag") {
        if (value.is_string())
            o.setTag(value.get<std::string>());
        else
            expected("text", value, source, at.child(key));
    } else if (key == "layer") {
        // Compared as a 64-bit value before it is narrowed to int, so 4294967296 is refused and
        // cannot wrap round to layer 0.
        if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
            value.get<std::int64_t>() < kLayers)
            o.setLayer(value.get<int>());
        else
            expected("a layer from 0 to 31", value, source, at.child(key));
    } else if (key == "active") {
        if (value.is_boolean())
            o.setActive(value.get<bool>());
        else
            expected("true or false", value, source, at.child(key));
    } else if (key == "position") {
        vector3([&](Vec3 p) { o.transform().setLocalPosition(p); });
    } else if (key == "rotation") {
        vector3([&](Vec3 e) { o.transform().setLocalEulerAngles(e); });
    } else if (key == "scale") {
        vector3([&](Vec3 s) { o.transform().setLocalScale(s); });
    } else if (key == "rect") {
        applyRect(o, value, source, at.child(key));
    } else {
        return false;
    }
    // A known key with a bad value also ends here. It has already been reported, and false would
    // make the caller report it again as unknown.
    return true;
}

void SceneFileBuilder::applyRect(GameObject& o, const Json& rect, const JsonSource& source,
                                 const JsonPlace& at) {
    if (!rect.is_object()) {
        expected("an object with \"anchoredPosition\" and \"sizeDelta\"", rect, source, at);
        return;
    }
    Transform& t = o.transform();
    // A rect with only a portrait place leaves the element where the landscape layout puts
    // it (a dialog's column), placed only upright.
    if (rect.size() != 1 || !rect.contains("portrait"))
        t.setRect(true);
    float v[3] = {};
    for (auto it = rect.begin(); it != rect.end(); ++it) {
        const std::string_view key = it.key();
        const Json& value = it.value();
        if (key == "portrait") {
            applyPortrait(o, value, source, at.child(key));
        } else if (key == "anchoredPosition") {
            // readJsonNumbers demands the exact count, so the length picks the setter: [1, 2] sets
            // the flat position, [1, 2, 3] the one with depth, and four numbers match neither.
            if (readJsonNumbers(value, 2, v))
                t.setAnchoredPosition(Vec2(v[0], v[1]));
            else if (readJsonNumbers(value, 3, v))
                t.setAnchoredPosition3D(Vec3(v[0], v[1], v[2]));
            else
                expected("2 or 3 numbers [x, y(, z)]", value, source, at.child(key));
        } else if (key == "sizeDelta") {
            if (readJsonNumbers(value, 2, v))
                t.setSizeDelta(Vec2(v[0], v[1]));
            else
                expected("2 numbers [width, height]", value, source, at.child(key));
        } else {
            ctx_.fail(source, at, "unknown key " + inQuotes(key) + " in a rect");
        }
    }
    // Done after the loop so the anchored position is final whichever key came first. It also runs
    // for an instance whose rect has no "portrait" when the template gave one, which keeps
    // loadedAt in step with the position the instance sets. `p` is a copy, so it has to be stored
    // back.
    if (std::optional<Transform::Portrait> p = t.portrait()) {
        p->loadedAt = t.anchoredPosition();
        t.setPortrait(p);
    }
}

void SceneFileBuilder::applyPortrait(GameObject& o, const Json& portrait, const JsonSource& source,
                                     const JsonPlace& at) {
    if (!portrait.is_object()) {
        expected("an object with \"anchoredPosition\" and/or \"sizeDelta\"", portrait, source, at);
        return;
    }
    // Starts from a fresh value, so an instance's portrait replaces the template's as a whole; a
    // key left out here does not keep what the template had.
    Transform::Portrait p;
    float v[2] = {};
    for (auto it = portrait.begin(); it != portrait.end(); ++it) {
        const std::string_view key = it.key();
        const Json& value = it.value();
        if (key == "anchoredPosition") {
            if (readJsonNumbers(value, 2, v))
                p.anchoredPosition = Vec2(v[0], v[1]);
            else
                expected("2 numbers [x, y]", value, source, at.child(key));
        } else if (key == "sizeDelta") {
            // Sizes below 0 are refused here, while the rect's own sizeDelta accepts them.
            if (readJsonNumbers(value, 2, v) && v[0] >= 0.f && v[1] >= 0.f)
                p.sizeDelta = Vec2(v[0], v[1]);
            else
                expected("2 numbers [width, height], neither below 0", value, source,
                         at.child(key));
        } else {
            ctx_.fail(source, at, "unknown key " + inQuotes(key) + " in a portrait rect");
        }
    }
    // Stored even if a member was bad; that member keeps its default.
    o.transform().setPortrait(p);
}

void SceneFileBuilder::applyOverrides(GameObject& root, const Json& overrides,
                                      const JsonSource& source, const JsonPlace& at) {
    if (!overrides.is_object()) {
        expected("an object with \"active\" or \"fields\"", overrides, source, at);
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string_view key = it.key();
        const Json& value = it.value();
        // The active state is applied to the root at once, whereas the entries under "fields" end
        // up as queued jobs.
        if (key == "active") {
            if (value.is_boolean())
                root.setActive(value.get<bool>());
            else
                expected("true or false", value, source, at.child(key));
        } else if (key == "fields") {
            const JsonPlace fieldsAt = at.child(key);
            if (!value.is_object()) {
                expected("an object keyed by \"childPath:Type\"", value, source, fieldsAt);
                continue;
            }
            for (auto f = value.begin(); f != value.end(); ++f)
                overrideComponent(root, std::string(f.key()), f.value(), source,
                                  fieldsAt.child(f.key()));
        } else {
            ctx_.fail(source, at, "unknown key " + inQuotes(key) + " in overrides");
        }
    }
}

void SceneFileBuilder::overrideComponent(GameObject& root, const std::string& key,
                                         const Json& fields, const JsonSource& source,
                                         const JsonPlace& at) {
    // A key such as "arm/hand:Light" stands for the Light on the object at arm/hand below the
    // root.
    const auto [path, typeName] = splitTypedPath(key);
    if (typeName.empty()) {
        ctx_.fail(source, at, "expected \"childPath:Type\", got \"" + key + "\"");
        return;
    }
    std::string error;
    GameObject* target = findBelow(root, path, error);
    if (!target) {
        ctx_.fail(source, at, inQuotes(path) + " " + error);
        return;
    }
    const TypeInfo* type = ctx_.registry.find(typeName);
    if (!type) {
        ctx_.fail(source, at, "unknown type \"" + std::string(typeName) + "\"");
        return;
    }
    // Unlike buildComponent, this does not ask canCreate: the component already exists, so the key
    // may name a base type that could not be created itself.
    if (type->kind() != Kind::Component) {
        ctx_.fail(source, at, "\"" + type->name() + "\" is not a component type");
        return;
    }
    Component* component = nullptr;
    // The first component that is an instance of the named type is taken, so with two that match,
    // the second cannot be reached by this key.
    for (const auto& c : target->components())
        if (type->isInstance(*c)) {
            component = c.get();
            break;
        }
    if (!component) {
        ctx_.fail(source, at, "no " + type->name() + " on \"" + target->path() + "\"");
        return;
    }
    // The fields of what is really there, which may be a type derived from the one named.
    const TypeInfo* actual = ctx_.registry.findByTypeId(typeid(*component));
    // Queued after the jobs from the template's own fields, because the template was expanded
    // first; the jobs must keep that order for the override to have the last word. The place is
    // rendered now, as the chain behind `at` lives on the stack of this walk. A type the registry
    // does not know by its id falls back to the named one.
    ctx_.jobs.push_back({component, actual ? actual : type, &fields, {}, at.pointer(), {}, source});
}

void SceneFileBuilder::buildComponents(GameObject& o, const Json& list, const JsonSource& source,
                                       const JsonPlace& at) {
    if (!list.is_array()) {
        expected("a list of components", list, source, at);
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        buildComponent(o, list[i], source, at.item(i));
}

void SceneFileBuilder::buildComponent(GameObject& o, const Json& entry, const JsonSource& source,
                                      const JsonPlace& at) {
    if (!entry.is_object()) {
        expected("a component {\"type\": name, \"fields\": {..}}", entry, source, at);
        return;
    }
    // The type is fetched ahead of the loop because the component must exist before "enabled" or
    // "fields" can apply to it, wherever "type" stands in the entry.
    const auto typeName = entry.find("type");
    if (typeName == entry.end() || !typeName->is_string()) {
        if (typeName == entry.end())
            ctx_.fail(source, at, "a component needs a \"type\"");
        else
            expected("a type name", *typeName, source, at.child("type"));
        return;
    }
    const std::string_view name = typeName->str();
    const TypeInfo* type = ctx_.registry.find(name);
    if (!type) {
        ctx_.fail(source, at, "unknown type " + inQuotes(name));
        return;
    }
    // A component type that cannot be created is refused here with the same message as a type of
    // another kind.
    if (type->kind() != Kind::Component || !type->canCreate()) {
        ctx_.fail(source, at, inQuotes(name) + " is not a component type");
        return;
    }
    Component* component = o.addComponent(*type);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string_view key = it.key();
        const Json& value = it.value();
        if (key == "type")
            continue;
        if (key == "enabled") {
            if (value.is_boolean())
                component->setEnabled(value.get<bool>());
            else
                expected("true or false", value, source, at.child(key));
        } else if (key == "fields") {
            // With a part to look in, only the entry's node is kept, and its pointer is worked out
            // if a message needs it, which spares building text for each component. Otherwise the
            // pointer is rendered now, before the stack chain is gone. In both cases "fields" is
            // kept apart from the entry's own place.
            if (within_)
                ctx_.jobs.push_back({component,
                                     type,
                                     &value,
                                     JsonNodePlace{&ctx_.pointers, within_, withinBase_, &entry},
                                     {},
                                     "fields",
                                     source});
            else
                ctx_.jobs.push_back({component, type, &value, {}, at.pointer(), "fields", source});
        } else {
            ctx_.fail(source, at, "unknown key " + inQuotes(key) + " in a component");
        }
    }
}

void SceneFileBuilder::buildChildren(GameObject& o, const Json& list, const JsonSource& source,
                                     const JsonPlace& at) {
    if (!list.is_array()) {
        expected("a list of objects", list, source, at);
        return;
    }
    // The caller raises depth_ around this call; without that, the nesting limit would not see
    // these objects as one level deeper. A child that cannot be built does not stop its siblings.
    for (std::size_t i = 0; i < list.size(); ++i)
        buildObject(list[i], source, at.item(i), &o);
}

} // namespace engine
