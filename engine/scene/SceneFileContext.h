#pragma once
// State shared by the two passes of one scene build (or one instantiation): where objects go,
// what absolute references search, the templates met so far, the field writes waiting for the
// whole hierarchy to exist, and every error found (a build reports them all, not the first).

#include "engine/EngineFwd.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TemplateData.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// The document a piece of JSON came from: `label` starts its messages, `scope` is the file
// whose local templates its template names see first.
struct JsonSource {
    std::string_view label;
    const SceneFileData* scope = nullptr;
};

// Field values of one component, written once every object exists so that references may
// point forward. Later jobs (an instance's overrides) write over earlier ones.
struct FieldJob {
    Component* component = nullptr;
    const meta::TypeInfo* type = nullptr;
    const Json* fields = nullptr;
    // Where the entry is: its node in a document when it has one (its pointer is looked up
    // only for a message), else the override entry's pointer text.
    JsonNodePlace entry;
    std::string pointer;
    std::string_view fieldsKey; // "fields" when the values sit one level below the entry
    JsonSource source;
};

using RootList = std::vector<std::unique_ptr<GameObject>>;
using GlobalTemplates = std::unordered_map<std::string, std::shared_ptr<const TemplateData>>;

class SceneBuildContext {
  public:
    SceneBuildContext(const meta::Registry& registry, SceneFileCache& files, SceneLoader* loader,
                      World& world, Scene* scene, std::vector<const RootList*> roots)
        : registry(registry), files(files), loader(loader), world(world), scene(scene),
          roots(std::move(roots)) {}

    const meta::Registry& registry;
    SceneFileCache& files;
    SceneLoader* loader;
    World& world;
    Scene* scene;                       // where new roots go (null: the world's active scene)
    std::vector<const RootList*> roots; // what "/Root/Child" searches

    std::vector<FieldJob> jobs;
    std::vector<std::string> errors;
    std::vector<std::shared_ptr<const TemplateData>> prefabsNamed; // by Prefab fields, in order
    std::set<const TemplateData*> expanded;                        // built at least once
    // Global templates the loader keeps between builds. A scene build reads every template
    // file again (an edit shows at the next load) and refreshes this; an instantiation at run
    // time reuses it, so spawning never touches the disk.
    GlobalTemplates* globals = nullptr;
    bool reuseGlobals = false;
    std::size_t objectsBuilt = 0; // with the templates' objects, against kMaxSceneObjects
    JsonPointerIndex pointers;    // for messages that name a component entry

    void fail(const JsonSource& source, const JsonPlace& place, const std::string& message);
    void report(std::string text); // a message that already names its file
    // A template by name as `scope` sees it: its own local templates first, then
    // content/templates/<name>.json. Null with `error` set when there is none.
    std::shared_ptr<const TemplateData> findTemplate(const SceneFileData* scope,
                                                     const std::string& name, std::string& error);
    void notePrefab(const std::shared_ptr<const TemplateData>& data);
    // Looks up every template `data` could need when it is instantiated later (its nested
    // instances and the templates its fields name), so that spawning finds them in `globals`.
    // Only a template file that cannot be read is reported here; other faults show where
    // the template is built.
    void preload(const std::shared_ptr<const TemplateData>& data);

  private:
    struct Found {
        std::shared_ptr<const TemplateData> data;
        std::string error;
    };
    std::shared_ptr<const TemplateData> globalTemplate(const std::string& name, std::string& error);
    void preloadObject(const Json& object, const SceneFileData* scope);
    void preloadFields(const meta::TypeInfo& type, const Json& fields, const SceneFileData* scope);
    void preloadValue(const meta::TypeInfo& type, const Json& value, const SceneFileData* scope);
    void preloadNamed(const std::string& name, const SceneFileData* scope);

    std::unordered_set<std::string> reported_;
    std::map<std::pair<const SceneFileData*, std::string>, Found, std::less<>> templates_;
    std::set<const TemplateData*> prefabSet_;
    std::set<const TemplateData*> preloaded_;
};

// content/templates/<name>.json. Null when there is none (`error`), or when the file cannot
// be read or parsed (`error`, and `fileError` names the file's own fault).
std::shared_ptr<const TemplateData> readGlobalTemplate(SceneFileCache& files, SceneLoader* loader,
                                                       const std::string& name, std::string& error,
                                                       std::string& fileError);

std::string joinErrors(const std::vector<std::string>& errors);

} // namespace engine
