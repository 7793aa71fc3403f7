#pragma once
// What a Prefab points to: one <object> of a scene or template file, kept alive with the file
// it came from, so a component can instantiate it long after the scene was loaded.

#include "engine/EngineFwd.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneFile.h"

#include <memory>
#include <string>

namespace engine {

struct TemplateData {
    std::string name;
    std::shared_ptr<const SceneFileData> source; // the file that defines it
    const Json* object = nullptr;                // the template's <object>, inside source->doc
    std::string pointer;           // where `object` sits in source: "/templates/Coin", ""
    SceneLoader* loader = nullptr; // instantiates it at run time; outlives every engine run
};

} // namespace engine
