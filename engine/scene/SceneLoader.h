#pragma once
// Builds scenes from scene files, instantiates object templates, and validates both against
// the type registry. File names are relative to the content root and start every message:
//
//   scenes/6_gameplay.json /objects/3/components/0: unknown field "isSnipr" on LevelManager
//
// A build runs in two passes: every object and component first, then every field value, so
// references may point forward. All errors of a file are collected, not just the first.
//
// Scene file:  { "name": "MainMenu", "templates": { "Coin": <object> }, "objects": [<object>] }
// <object>:    { "name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//                "scale", "rect": { "anchoredPosition", "sizeDelta",
//                "portrait": { "anchoredPosition", "sizeDelta" } },
//                "components": [ { "type", "enabled", "fields": { .. } } ], "children": [..] }
// instance:    { "template": "Coin", "name", "position", .., "overrides":
//                { "active": false, "fields": { "childPath:Type": { "field": value } } },
//                "children": [..] }  (added after the template's own children)
// Templates: the file's own "templates" first, then content/templates/<Name>.json.
// References: "/Root/Child" from the scene, "./Child", "../Sibling", "." from the object that
// holds the component; a component is "path:Type", or a path alone for the first of the
// field's type. Sibling names may repeat; a reference path that names more than one object is
// an error (ObjectPath.h: one rule for scene files, scripts and the world). Event bindings:
// [ { "target": "path:Type", "op": "Name", "arg": literal } ]; a template field: its name.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneFileContext.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneLoader {
  public:
    SceneLoader(const meta::Registry& registry, std::filesystem::path contentRoot);

    const std::filesystem::path& contentRoot() const { return files_.root(); }

    // For World::setSceneBuilder; the loader must outlive the world that holds it.
    World::SceneBuilder builder();
    // Builds `file` into `scene`, objects unbuilt (the world runs awake and enable after).
    // On errors, returns them one per line; the objects made are left inactive, so no hook
    // runs on a half-set object.
    std::optional<std::string> build(World& world, Scene& scene, const std::string& file);
    // Every error of a scene file, with every local template and every template a field
    // names; builds into a scratch world, so nothing runs and the running world is untouched.
    std::vector<std::string> check(const std::string& file) const;

    // content/build.json: { "scenes": ["scenes/0_startup.json", ..] }; index = position.
    std::vector<std::string> loadBuildTable(const std::string& file, std::string* error);

    // A live copy of a template at a world position and rotation (under `parent` when given):
    // awake and enable run at once. `overrides` has the form of an instance's. Null on error
    // (logged, and kept in lastError()).
    GameObject* instantiate(World& world, const Prefab& prefab, Vec3 position, Quat rotation,
                            GameObject* parent, const Json* overrides = nullptr);
    // A global template (content/templates/<name>.json) by name, as the last scene build
    // read it (or read now, the first time).
    Prefab prefab(const std::string& name, std::string* error);

    const std::string& lastError() const { return lastError_; }

  private:
    std::vector<std::string> buildInto(World& world, Scene& scene, const std::string& file,
                                       bool forCheck);
    void checkTemplates(SceneBuildContext& ctx, const SceneFileData& file);

    const meta::Registry& registry_;
    // Parsed files, reused while their text is unchanged; a cache, so check() may fill it.
    mutable SceneFileCache files_;
    GlobalTemplates globals_; // as the last scene build read them; see SceneBuildContext
    std::string lastError_;
};

// Instantiates `prefab` through the loader that read it (see SceneLoader::instantiate).
GameObject* instantiate(World& world, const Prefab& prefab, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);

} // namespace engine
