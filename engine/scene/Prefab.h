#pragma once
// An object template (a prefab) that scene files define once and instantiate many times, and
// that components hold in fields to instantiate at run time.

#include <memory>
#include <string>

namespace engine {

struct TemplateData; // defined by the scene loader

struct Prefab {
    std::string name;
    std::shared_ptr<const TemplateData> data;
    explicit operator bool() const { return static_cast<bool>(data); }
};

} // namespace engine
