#pragma once
// What a scene material looks like: its colour, how its faces are patterned, and, for a
// surface lying on the ground, how far above the ground it is drawn so that a crossing shows
// on its street and a lawn on its pavement.

#include "view/FrameScene.h"

#include <string_view>

namespace view {

struct MaterialLook {
    glm::vec3 colour{0.55f, 0.55f, 0.55f};
    Surface surface = Surface::Plain;
    float layer = 0.f; // metres above the object's place (ground surfaces)
    int facade = -1;   // a building's: its index in kFacadeMaterials
};

// The materials of buildings, whose walls are modelled with their windows and doors.
inline constexpr const char* kFacadeMaterials[] = {"building", "housing", "office", "station",
                                                   "warehouse"};

// An unknown or empty name looks like bare concrete.
MaterialLook materialLook(std::string_view material);

} // namespace view
