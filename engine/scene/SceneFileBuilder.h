#pragma once
// The first pass of a scene build: objects, transforms and components created from JSON,
// template instances expanded with their overrides. Field values wait as jobs for the second
// pass (FieldWriter), once every object a reference could name exists.

#include "engine/scene/SceneFileContext.h"

#include <string_view>
#include <vector>

namespace engine {

class SceneFileBuilder {
  public:
    explicit SceneFileBuilder(SceneBuildContext& context) : ctx_(context) {}

    // The roots of a scene file (its "objects"); the file's name becomes the scene's.
    void buildScene(const SceneFileData& file);
    // One template as a new object under `parent` (a root when null), with optional
    // overrides ({"active": .., "fields": {"childPath:Type": {..}}}) read from `source`.
    GameObject* buildTemplate(const std::shared_ptr<const TemplateData>& data, GameObject* parent,
                              const Json* overrides, const JsonSource& source,
                              const JsonPlace& overridesAt);

    // Every root object made so far, in order.
    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    GameObject* buildObject(const Json& object, const JsonSource& source, const JsonPlace& at,
                            GameObject* parent);
    GameObject* buildInstance(const Json& instance, const JsonSource& source, const JsonPlace& at,
                              GameObject* parent);
    GameObject* expand(const std::shared_ptr<const TemplateData>& data, const JsonSource& source,
                       const JsonPlace& at, GameObject* parent);
    // name, tag, layer, active and the transform; false when `key` is none of them.
    bool applyCommonKey(GameObject& object, std::string_view key, const Json& value,
                        const JsonSource& source, const JsonPlace& at);
    // The rect's "portrait": the element's place on a screen taller than wide.
    void applyPortrait(GameObject& object, const Json& portrait, const JsonSource& source,
                       const JsonPlace& at);
    void applyRect(GameObject& object, const Json& rect, const JsonSource& source,
                   const JsonPlace& at);
    void applyOverrides(GameObject& root, const Json& overrides, const JsonSource& source,
                        const JsonPlace& at);
    void overrideComponent(GameObject& root, const std::string& key, const Json& fields,
                           const JsonSource& source, const JsonPlace& at);
    void buildComponents(GameObject& object, const Json& list, const JsonSource& source,
                         const JsonPlace& at);
    void buildComponent(GameObject& object, const Json& entry, const JsonSource& source,
                        const JsonPlace& at);
    void buildChildren(GameObject& object, const Json& list, const JsonSource& source,
                       const JsonPlace& at);
    bool expected(const char* what, const Json& value, const JsonSource& source,
                  const JsonPlace& at);

    bool mayBuildAnother(const JsonSource& source, const JsonPlace& at);

    SceneBuildContext& ctx_;
    std::vector<const TemplateData*> expanding_; // templates being built, outermost first
    std::vector<GameObject*> roots_;
    int depth_ = 0; // objects being built, outermost first
    // The document part being built (the scene file, or a template's object) and its pointer:
    // where a component entry's pointer is looked up when a message needs it.
    const Json* within_ = nullptr;
    std::string_view withinBase_;
};

} // namespace engine
