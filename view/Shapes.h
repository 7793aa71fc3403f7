#pragma once
// The meshes the renderer draws instances of, built once from a few boxes and prisms, each in
// a unit box (-0.5..0.5 on every axis) that the instance stretches to its collider. A vertex
// names the part it belongs to (a leg, a wheel, the rotor), which the vertex shader moves
// from the instance's parameters; its colour, where its alpha is 1, replaces the instance's
// (glass, tyres, skin), where 0 shades it (paint, clothes: the instance's colour times the
// vertex's).

#include "view/FrameScene.h"

#include <cstdint>
#include <vector>

namespace view {

struct ShapeVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec4 colour{1.f, 1.f, 1.f, 0.f};
    float part = 0.f;
    glm::vec3 pivot{0.f}; // where a moving part turns (a wheel's hub, the rotor's mast)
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
    // Sets the wheels' pivots (parts 1 and 2): each turns about its own hub.
    void pivotParts();
};

// Parts of a person, and where they turn (in the unit box, before stretching).
enum PersonPart : int { Body = 0, LeftLeg = 1, RightLeg = 2, LeftArm = 3, RightArm = 4 };

// Moving parts: 1 a steering wheel (rolls about x, steers about y), 2 a wheel that only
// rolls, 3 a rotor turning about y, 4 a tail rotor turning about x.
enum MovingPart : int { SteeredWheel = 1, RolledWheel = 2, Rotor = 3, TailRotor = 4 };

Shape shapeFor(MeshKind kind);
// The gun in the hand, in its own frame: x right, y up, z along the barrel, the grip at the
// origin, in metres (the instance places it with a scale of 1).
Shape gunShape(std::size_t weaponSlot);

// The size in metres a vehicle's model is made at (its unit box stretched back to life size).
glm::vec3 modelSize(MeshKind kind);
// The bounds of gunShape(weaponSlot), in its own frame.
struct Bounds {
    glm::vec3 min{0.f}, max{0.f};
};
Bounds gunBounds(std::size_t weaponSlot);

} // namespace view
