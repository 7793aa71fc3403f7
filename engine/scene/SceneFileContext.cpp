/*
 * Resolves template names for one build and gathers its error messages. A lookup goes through
 * findTemplate, which remembers the outcome per scope and name, tries the scope's own "templates"
 * object first and then falls back to globalTemplate and the file reader. The preload methods walk
 * a template's JSON with the registry's type information and send the names they meet through that
 * same lookup, so templates are in memory before anything is spawned. Messages end in report,
 * which drops exact repeats.
 */
#include "engine/scene/SceneFileContext.h"

#include "engine/meta/Registry.h"

namespace engine {

namespace {
// Template names become file names: nothing that could leave the templates folder.
bool isPlainName(const std::string& name) {
    // The name is pasted into a path, so separators, a colon (a drive prefix on Windows) and an
    // embedded NUL, which would cut the path short in a C call, are refused along with the dot
    // names. Whether the file exists is asked separately.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:", 0) == std::string::npos &&
           name.find('\0') == std::string::npos;
}
} // namespace

// Builds "label pointer: message", for example "main.json /objects/2: expected a list, got ...".
// An empty pointer means the document's root and is left out.
void SceneBuildContext::fail(const JsonSource& source, const JsonPlace& place,
                             const std::string& message) {
    const std::string pointer = place.pointer();
    std::string text(source.label);
    if (!pointer.empty())
        text += " " + pointer;
    text += ": " + message;
    report(std::move(text));
}

void SceneBuildContext::report(std::string text) {
    // A template instanced many times reports each of its faults once.
    if (reported_.insert(text).second)
        errors.push_back(std::move(text));
}

std::shared_ptr<const TemplateData> SceneBuildContext::findTemplate(const SceneFileData* scope,
                                                                    const std::string& name,
                                                                    std::string& error) {
    // The scope is part of the key because two files may each have a local template of the same
    // name. Failures are stored too, so a second lookup repeats the stored error without another
    // read.
    auto key = std::make_pair(scope, name);
    auto it = templates_.find(key);
    if (it == templates_.end()) {
        Found found;
        if (scope && scope->doc.is_object()) {
            auto locals = scope->doc.find("templates");
            if (locals != scope->doc.end() && locals->is_object()) {
                if (auto t = locals->find(name); t != locals->end()) {
                    auto data = std::make_shared<TemplateData>();
                    data->name = name;
                    // Sharing ownership of the file keeps its document alive, and with it the raw
                    // `object` pointer set next.
                    data->source = scope->shared_from_this();
                    data->object = &*t;
                    // A local name is not checked like a file name and may contain "/". Escaping
                    // keeps it one step of the JSON pointer: "a/b" becomes "/templates/a~1b".
                    data->pointer = "/templates/" + escapePointerToken(name);
                    data->loader = loader;
                    found.data = std::move(data);
                }
            }
        }
        if (!found.data)
            found.data = globalTemplate(name, found.error);
        it = templates_.emplace(std::move(key), std::move(found)).first;
    }
    if (!it->second.data)
        error = it->second.error;
    return it->second.data;
}

// Reuse covers only a hit: even with reuseGlobals set, a name that globals lacks goes on to the
// file.
std::shared_ptr<const TemplateData> SceneBuildContext::globalTemplate(const std::string& name,
                                                                      std::string& error) {
    if (globals && reuseGlobals)
        if (auto it = globals->find(name); it != globals->end())
            return it->second;
    // `error` goes back to the caller, which knows where the name was used; `fileError` is about
    // the file itself and is reported here.
    std::string fileError;
    std::shared_ptr<const TemplateData> data =
        readGlobalTemplate(files, loader, name, error, fileError);
    if (!fileError.empty())
        report(std::move(fileError));
    // A failed read erases the old entry, so a later instantiation does not pick up a template
    // whose file has since gone or broken.
    if (globals) {
        if (data)
            (*globals)[name] = data;
        else
            globals->erase(name);
    }
    return data;
}

std::shared_ptr<const TemplateData> readGlobalTemplate(SceneFileCache& files, SceneLoader* loader,
                                                       const std::string& name, std::string& error,
                                                       std::string& fileError) {
    const std::string file = "templates/" + name + ".json";
    if (!isPlainName(name) || !files.exists(file)) {
        error = "unknown template \"" + name + "\"";
        return nullptr;
    }
    std::shared_ptr<const SceneFileData> source = files.load(file, fileError);
    if (!source) {
        error = "template \"" + name + "\" cannot be read";
        return nullptr;
    }
    auto data = std::make_shared<TemplateData>();
    data->name = name;
    data->source = std::move(source);
    // Taken from data->source, since the local `source` has just been moved from. The whole
    // document is the template, so `pointer` is left at its default.
    data->object = &data->source->doc;
    data->loader = loader;
    return data;
}

void SceneBuildContext::notePrefab(const std::shared_ptr<const TemplateData>& data) {
    // Compared by address; the set guards against repeats while the vector keeps the order of
    // first use.
    if (prefabSet_.insert(data.get()).second)
        prefabsNamed.push_back(data);
}

void SceneBuildContext::preload(const std::shared_ptr<const TemplateData>& data) {
    // Marked before descending, so templates that contain one another stop here instead of
    // recursing forever.
    if (!preloaded_.insert(data.get()).second)
        return;
    // Names inside the template are looked up from the template's own file, not from the file that
    // named it.
    preloadObject(*data->object, data->source.get());
}

void SceneBuildContext::preloadNamed(const std::string& name, const SceneFileData* scope) {
    std::string error;
    if (auto data = findTemplate(scope, name, error))
        preload(data);
}

void SceneBuildContext::preloadObject(const Json& object, const SceneFileData* scope) {
    if (!object.is_object())
        return;
    // An instance brings its content from the named template, which is preloaded under its own
    // scope. What is written here can add only override values, and those see this file's scope.
    if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        preloadNamed(t->get<std::string>(), scope);
        auto fields = object.find("overrides");
        if (fields == object.end() || !fields->is_object())
            return;
        fields = fields->find("fields");
        if (fields == fields->end() || !fields->is_object())
            return;
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            // Override keys read "childPath:Type", so for "Arm/Gun:Turret" only "Turret" matters:
            // the type alone tells which fields can name a template. Unknown types are passed
            // over.
            const std::size_t colon = it.key().rfind(':');
            if (colon == std::string::npos)
                continue;
            if (const meta::TypeInfo* type =
                    registry.find(std::string_view(it.key()).substr(colon + 1)))
                preloadFields(*type, it.value(), scope);
        }
        return;
    }
    if (auto list = object.find("components"); list != object.end() && list->is_array())
        for (const auto& c : *list) {
            if (!c.is_object())
                continue;
            const auto type = c.find("type");
            const auto fields = c.find("fields");
            if (type == c.end() || !type->is_string() || fields == c.end())
                continue;
            if (const meta::TypeInfo* info = registry.find(type->get<std::string>()))
                preloadFields(*info, *fields, scope);
        }
    if (auto list = object.find("children"); list != object.end() && list->is_array())
        for (const auto& child : *list)
            preloadObject(child, scope);
}

// Also serves records nested in fields, called back from preloadValue. Unknown field names are
// skipped without a message.
void SceneBuildContext::preloadFields(const meta::TypeInfo& type, const Json& fields,
                                      const SceneFileData* scope) {
    if (!fields.is_object())
        return;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (const meta::FieldInfo* f = type.field(it.key()))
            preloadValue(*f->type, it.value(), scope);
}

void SceneBuildContext::preloadValue(const meta::TypeInfo& type, const Json& value,
                                     const SceneFileData* scope) {
    // Only a Prefab value names a template; lists and records are opened to reach one. A list of
    // Prefab holding ["Bullet", "Shell"] recurses twice and preloads both.
    switch (type.kind()) {
    case meta::Kind::Prefab:
        if (value.is_string())
            preloadNamed(value.get<std::string>(), scope);
        break;
    case meta::Kind::List:
        if (value.is_array() && type.element())
            for (const auto& item : value)
                preloadValue(*type.element(), item, scope);
        break;
    case meta::Kind::Record:
        preloadFields(type, value, scope);
        break;
    default:
        break;
    }
}

// Newlines go between messages, with none at the end; an empty list gives an empty string.
std::string joinErrors(const std::vector<std::string>& errors) {
    std::string out;
    for (const std::string& e : errors) {
        if (!out.empty())
            out += '\n';
        out += e;
    }
    return out;
}

} // namespace engine
