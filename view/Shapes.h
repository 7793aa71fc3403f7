#pragma once
// The meshes the renderer draws instances of, built once from a few boxes and prisms, each in
// a unit box (-0.5..0.5 on every axis) that the instance stretches to its collider. A vertex
// names the part it belongs to (a leg, a wheel, the rotor), which the vertex shader moves
// from the instance's parameters; its colour, where its alpha is 1, replaces the instance's
// (glass, tyres, skin), where 0 takes it (paint, clothes).

#include "view/FrameScene.h"

#include <cstdint>
#include <vector>

namespace view {

struct ShapeVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec4 colour{1.f, 1.f, 1.f, 0.f};
    float part = 0.f;
};

struct Shape {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint32_t> indices;

    void box(glm::vec3 min, glm::vec3 max, glm::vec4 colour = {1.f, 1.f, 1.f, 0.f},
             float part = 0.f);
    // A prism of `sides` around an axis along x (a wheel) or z (a coin's face).
    void prismX(glm::vec3 centre, float radius, float halfWidth, int sides, glm::vec4 colour,
                float part);
    void prismZ(glm::vec3 centre, float radius, float halfDepth, int sides, glm::vec4 colour,
                float part);
};

// Parts of a person, and where they turn (in the unit box, before stretching).
enum PersonPart : int { Body = 0, LeftLeg = 1, RightLeg = 2, LeftArm = 3, RightArm = 4 };

Shape shapeFor(MeshKind kind);
// The gun in the hand, in its own frame: x right, y up, z along the barrel; about 0.5 m long.
Shape gunShape();

} // namespace view
