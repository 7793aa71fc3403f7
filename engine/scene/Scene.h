#pragma once
// A loaded scene: its root objects in order. The world also keeps one scene for the objects
// that survive scene loads.

#include "engine/EngineFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
  public:
    // Out of line, with the destructor: both need GameObject complete to free the roots.
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* findRoot(const std::string& name) const;

  private:
    friend class World;
    std::string name_;
    int buildIndex_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
