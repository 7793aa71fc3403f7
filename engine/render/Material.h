#pragma once
// A material as the game touches it: a name and float properties by name ("_Exposure",
// "_Rotation"). A property never set reads 0.

#include "engine/EngineFwd.h"

#include <map>
#include <string>

namespace engine::render {

class Material {
  public:
    static void describe(meta::TypeBuilder<Material>& t);

    std::string name;

    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    float getFloat(const std::string& property) const;
    bool hasProperty(const std::string& property) const { return floats_.count(property) != 0; }

  private:
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace engine::render
