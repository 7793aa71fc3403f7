#pragma once
// The second pass of a scene build: field values written from JSON by the kind the registry
// gives each field, and reference paths resolved against the finished hierarchy.

#include "engine/EngineFwd.h"
#include "engine/scene/Event.h"
#include "engine/scene/SceneFileContext.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Root objects by name, for the first step of absolute references (a scene may have many
// roots, and every absolute reference starts there). Valid while no root is added or renamed.
class RootIndex {
  public:
    explicit RootIndex(const std::vector<const RootList*>& roots) : roots_(roots) {}
    // The root named `name` when exactly one is; `count` says how many are.
    GameObject* find(std::string_view name, int& count) const;
    // Every root named `name`, for a name more than one has.
    std::vector<GameObject*> all(std::string_view name) const;

  private:
    const std::vector<const RootList*>& roots_;
    mutable std::unordered_map<std::string_view, std::pair<GameObject*, int>> byName_;
    mutable bool built_ = false; // on first use: most instantiations name no absolute path
};

// The object a reference path names: "/Root/Child" from the scene's roots, or "./Child",
// "../Sibling", "." from `holder`. On failure, null and `error` holds the rest of a message
// that starts with the path ("names no object", "is ambiguous: ..."): the rule of ObjectPath.h.
GameObject* findByReference(const RootIndex& roots, std::string_view path, const GameObject* holder,
                            std::string& error);
// A descendant of `root` by "a/b"; "" and "." name `root` itself. Errors as above.
GameObject* findBelow(GameObject& root, std::string_view path, std::string& error);

// "path:Type" split at the type; the type part is empty when there is none.
std::pair<std::string_view, std::string_view> splitTypedPath(std::string_view text);

class FieldWriter {
  public:
    explicit FieldWriter(SceneBuildContext& context) : ctx_(context), roots_(context.roots) {}
    // Runs the jobs from `first` on, in order.
    void run(std::size_t first);

  private:
    struct At {
        const JsonSource& source;
        GameObject& holder; // relative references start here
    };

    void writeJob(const FieldJob& job);
    void writeMember(const meta::TypeInfo& owner, void* self, const meta::FieldInfo& field,
                     const Json& value, const JsonPlace& place, const At& at);
    void writeValue(const meta::TypeInfo& type, void* address, const Json& value,
                    const JsonPlace& place, const At& at);
    void writeList(const meta::TypeInfo& type, void* address, const Json& value,
                   const JsonPlace& place, const At& at);
    void writeRecord(const meta::TypeInfo& type, void* address, const Json& value,
                     const JsonPlace& place, const At& at);
    void writeEvent(void* address, const Json& value, const JsonPlace& place, const At& at);
    bool writeBinding(const Json& binding, const JsonPlace& place, const At& at, EventBinding& out);
    void writePrefab(void* address, const Json& value, const JsonPlace& place, const At& at);
    bool toValue(const meta::TypeInfo& type, const Json& value, const JsonPlace& place,
                 const At& at, meta::Value& out);
    bool toEnum(const meta::TypeInfo& type, const Json& value, const JsonPlace& place, const At& at,
                meta::Value& out);
    GameObject* resolveObject(std::string_view text, std::string_view path, const JsonPlace& place,
                              const At& at);
    // The component "path:Type" (or "path", the first `wanted` there) names; false on error.
    bool resolveComponent(std::string_view text, const meta::TypeInfo* wanted,
                          const JsonPlace& place, const At& at, Component*& out);
    const meta::TypeInfo* componentType(std::string_view name, std::string_view text,
                                        const JsonPlace& place, const At& at);
    bool expected(const char* what, const Json& value, const JsonPlace& place, const At& at);
    void fail(const At& at, const JsonPlace& place, const std::string& message) {
        ctx_.fail(at.source, place, message);
    }

    SceneBuildContext& ctx_;
    RootIndex roots_; // the hierarchy is complete once fields are written
};

} // namespace engine
