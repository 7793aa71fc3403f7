/*
 * Turns scene files and templates into world objects in two steps: SceneFileBuilder makes the
 * objects, then FieldWriter runs the field jobs queued in the shared SceneBuildContext. Scene
 * builds, checks and run-time instantiation all take this path and differ in how they fill the
 * context, such as which roots absolute references see and whether the loader's global templates
 * are used. Errors gather in the context and are read after the field step, which can still add to
 * them. Objects leave both steps unbuilt, so their hooks wait for World::finishBuild.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/meta/Registry.h"
#include "engine/scene/SceneFileBuilder.h"
#include "engine/scene/SceneFileContext.h"
#include "engine/scene/SceneFileValues.h"
#include "engine/scene/TemplateData.h"
#include "engine/sched/Scheduler.h"

namespace engine {

SceneLoader::SceneLoader(const meta::Registry& registry, std::filesystem::path contentRoot)
    : registry_(registry), files_(std::move(contentRoot)) {}

World::SceneBuilder SceneLoader::builder() {
    return [this](World& world, Scene& scene, const std::string& file) {
        return build(world, scene, file);
    };
}

std::optional<std::string> SceneLoader::build(World& world, Scene& scene, const std::string& file) {
    const std::vector<std::string> errors = buildInto(world, scene, file, false);
    if (errors.empty())
        return std::nullopt;
    return joinErrors(errors);
}

std::vector<std::string> SceneLoader::buildInto(World& world, Scene& scene, const std::string& file,
                                                bool forCheck) {
    std::string error;
    std::shared_ptr<const SceneFileData> data = files_.load(file, error);
    if (!data)
        return {error};
    // Absolute references in a scene file see this scene's own roots and nothing else, so objects
    // that survive scene loads are out of reach here; instantiate() lists the roots of the loaded
    // scenes instead.
    SceneBuildContext ctx(registry_, files_, this, world, &scene, {&scene.roots()});
    if (!forCheck)
        ctx.globals = &globals_; // a check leaves the running game's alone
    SceneFileBuilder builder(ctx);
    builder.buildScene(*data);
    FieldWriter(ctx).run(0);
    if (forCheck) {
        checkTemplates(ctx, *data);
    } else {
        for (const auto& t : ctx.prefabsNamed)
            ctx.preload(t);
    }
    // The objects are still unbuilt, so setActive stores the flag and runs nothing. When the world
    // later calls finishBuild on these roots it finds them inactive, and no awake runs.
    if (!ctx.errors.empty())
        for (GameObject* root : builder.roots())
            root->setActive(false);
    // The vector is a member of a local, which a plain return would copy.
    return std::move(ctx.errors);
}

// Templates the scene never instances still get built once, so their faults show up in a
// check rather than at the moment the game first spawns one.
void SceneLoader::checkTemplates(SceneBuildContext& ctx, const SceneFileData& file) {
    std::vector<std::shared_ptr<const TemplateData>> pending;
    if (file.doc.is_object())
        if (auto locals = file.doc.find("templates");
            locals != file.doc.end() && locals->is_object())
            for (auto it = locals->begin(); it != locals->end(); ++it) {
                std::string error;
                if (auto t = ctx.findTemplate(&file, std::string(it.key()), error))
                    pending.push_back(t);
            }
    std::size_t nextPrefab = 0;
    // Building and writing one batch can name more templates, so rounds go on until nothing is
    // left. If A is pending and a field of A names B, the first round builds A, the second B, and
    // the third finds nothing and returns.
    for (;;) {
        while (nextPrefab < ctx.prefabsNamed.size())
            pending.push_back(ctx.prefabsNamed[nextPrefab++]);
        // Dropping templates already expanded is also what ends the loop when two templates name
        // each other.
        std::erase_if(pending, [&](const auto& t) { return ctx.expanded.count(t.get()) > 0; });
        if (pending.empty())
            return;
        // The jobs of the scene and of earlier rounds have run; starting here keeps them from
        // being written, and their errors reported, twice.
        const std::size_t firstJob = ctx.jobs.size();
        for (const auto& t : pending) {
            if (ctx.expanded.count(t.get()))
                continue; // built inside an earlier one
            const JsonSource source{t->source->name, t->source.get()};
            SceneFileBuilder(ctx).buildTemplate(t, nullptr, nullptr, source, JsonPlace(t->pointer));
        }
        pending.clear();
        FieldWriter(ctx).run(firstJob);
    }
}

std::vector<std::string> SceneLoader::check(const std::string& file) const {
    // The scratch world makes its object table current; the running world's must come back.
    ObjectTable* running = ObjectTable::current();
    std::vector<std::string> errors;
    {
        World scratch(&registry_);
        Scene scene("check", -1); // freed before the scratch world: its objects leave its table
        // Only instantiate() mutates through this pointer, and nothing built here is kept.
        errors = const_cast<SceneLoader*>(this)->buildInto(scratch, scene, file, true);
    }
    ObjectTable::makeCurrent(running);
    return errors;
}

std::vector<std::string> SceneLoader::loadBuildTable(const std::string& file, std::string* error) {
    std::vector<std::string> scenes;
    std::vector<std::string> errors;
    std::string readError;
    std::shared_ptr<const SceneFileData> data = files_.load(file, readError);
    // Stays null on a bad table, so the loop below is skipped and the errors are still handed
    // over.
    const Json* list = nullptr;
    if (!data) {
        errors.push_back(readError);
    } else if (!data->doc.is_object() || !data->doc.contains("scenes") ||
               !data->doc["scenes"].is_array() || data->doc.size() != 1) {
        errors.push_back(file + ": expected {\"scenes\": [file, ..]}, got " +
                         describeJson(data->doc));
    } else {
        list = &data->doc["scenes"];
    }
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string place = file + " /scenes/" + std::to_string(i) + ": ";
        if (!entry.is_string()) {
            errors.push_back(place + "expected a file name, got " + describeJson(entry));
            scenes.emplace_back(); // keeps the later build indices where they are
            continue;
        }
        scenes.push_back(entry.get<std::string>());
        if (!files_.exists(scenes.back()))
            errors.push_back(place + "\"" + scenes.back() + "\" does not exist");
    }
    if (error)
        *error = joinErrors(errors);
    return scenes;
}

GameObject* SceneLoader::instantiate(World& world, const Prefab& prefab, Vec3 position,
                                     Quat rotation, GameObject* parent, const Json* overrides) {
    lastError_.clear();
    // Failures end here: the text is kept for lastError(), logged when the world has a scheduler
    // with a log, and the null becomes the caller's result.
    auto report = [&](std::string error) -> GameObject* {
        lastError_ = std::move(error);
        if (Scheduler* s = world.scheduler(); s && s->log())
            s->log()->error(lastError_);
        return nullptr;
    };
    if (!prefab)
        return report("instantiate(\"" + prefab.name + "\"): no such template");
    // The root list starts empty and is filled further down, before the FieldWriter resolves any
    // path.
    SceneBuildContext ctx(registry_, files_, this, world, nullptr, {});
    ctx.globals = &globals_;
    ctx.reuseGlobals = true;
    const std::string label = "instantiate(\"" + prefab.name + "\")";
    const JsonSource source{label, prefab.data->source.get()};
    GameObject* root =
        SceneFileBuilder(ctx).buildTemplate(prefab.data, parent, overrides, source, JsonPlace(""));
    // Listed after the build: the first root made may have started the active scene.
    for (Scene* scene : world.loadedScenes())
        ctx.roots.push_back(&scene->roots());
    FieldWriter(ctx).run(0);
    if (!root || !ctx.errors.empty()) {
        if (root) {
            // Built inactive, so none of its hooks run, then gone at the end of the frame.
            root->setActive(false);
            world.finishBuild(*root);
            world.destroy(*root);
        }
        return report(joinErrors(ctx.errors));
    }
    // Placed before finishBuild, so awake and enable see the final pose. Both values are in world
    // space and replace the template's own position and rotation; its scale stays.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    world.finishBuild(*root);
    return root;
}

Prefab SceneLoader::prefab(const std::string& name, std::string* error) {
    // A name found here is answered without a look at the file, so callers keep getting the
    // template the last scene build used.
    if (auto it = globals_.find(name); it != globals_.end()) {
        if (error)
            error->clear();
        return Prefab{name, it->second};
    }
    std::string why;
    std::string fileError;
    std::shared_ptr<const TemplateData> data =
        readGlobalTemplate(files_, this, name, why, fileError);
    // A file error, when there is one, is reported in place of the other reason. Nothing is stored
    // on failure, so a later call tries the file again.
    if (!data) {
        if (error)
            *error = fileError.empty() ? why : fileError;
        return {};
    }
    if (error)
        error->clear();
    globals_[name] = data;
    return Prefab{name, std::move(data)};
}

GameObject* instantiate(World& world, const Prefab& prefab, Vec3 position, Quat rotation,
                        GameObject* parent) {
    // An empty prefab, or one whose data has no loader, gives null without a message; later errors
    // are kept by the loader that read the template.
    if (!prefab || !prefab.data->loader)
        return nullptr;
    return prefab.data->loader->instantiate(world, prefab, position, rotation, parent);
}

} // namespace engine
