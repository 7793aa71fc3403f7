#include "view/Shapes.h"

#include <cmath>
#include <utility>

namespace view {

namespace {

constexpr float kPi = 3.14159265f;
const glm::vec4 kSkin{0.85f, 0.66f, 0.52f, 1.f};
const glm::vec4 kHair{0.18f, 0.13f, 0.1f, 1.f};
const glm::vec4 kTrousers{0.18f, 0.2f, 0.26f, 1.f};
const glm::vec4 kShoes{0.1f, 0.09f, 0.08f, 1.f};
const glm::vec4 kGlass{0.12f, 0.18f, 0.24f, 1.f};
const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.f};
const glm::vec4 kRim{0.6f, 0.6f, 0.62f, 1.f};
const glm::vec4 kLamp{1.f, 0.95f, 0.75f, 1.f};
const glm::vec4 kTail{0.8f, 0.1f, 0.08f, 1.f};
const glm::vec4 kMetal{0.22f, 0.22f, 0.24f, 1.f};
const glm::vec4 kPaint{1.f, 1.f, 1.f, 0.f};

Shape person() {
    Shape s;
    // Legs hang from the hips (y -0.02), arms from the shoulders (y 0.27).
    s.box({-0.3f, -0.5f, -0.12f}, {-0.04f, -0.44f, 0.2f}, kShoes, LeftLeg);
    s.box({0.04f, -0.5f, -0.12f}, {0.3f, -0.44f, 0.2f}, kShoes, RightLeg);
    s.box({-0.3f, -0.44f, -0.14f}, {-0.04f, -0.02f, 0.14f}, kTrousers, LeftLeg);
    s.box({0.04f, -0.44f, -0.14f}, {0.3f, -0.02f, 0.14f}, kTrousers, RightLeg);
    s.box({-0.36f, -0.05f, -0.17f}, {0.36f, 0.29f, 0.17f}, kPaint, Body);
    s.box({-0.1f, 0.29f, -0.1f}, {0.1f, 0.32f, 0.1f}, kSkin, Body);
    s.box({-0.2f, 0.32f, -0.18f}, {0.2f, 0.48f, 0.18f}, kSkin, Body);
    s.box({-0.21f, 0.44f, -0.2f}, {0.21f, 0.5f, 0.15f}, kHair, Body);
    s.box({-0.5f, -0.02f, -0.1f}, {-0.36f, 0.28f, 0.1f}, kPaint, LeftArm);
    s.box({0.36f, -0.02f, -0.1f}, {0.5f, 0.28f, 0.1f}, kPaint, RightArm);
    s.box({-0.5f, -0.08f, -0.09f}, {-0.37f, -0.02f, 0.09f}, kSkin, LeftArm);
    s.box({0.37f, -0.08f, -0.09f}, {0.5f, -0.02f, 0.09f}, kSkin, RightArm);
    return s;
}

Shape car() {
    Shape s;
    // Body over the wheels, a glass cabin, lamps; wheels part 1 (front, +z) and 2 (rear).
    s.box({-0.5f, -0.3f, -0.5f}, {0.5f, 0.08f, 0.5f}, kPaint);
    s.box({-0.44f, 0.08f, -0.3f}, {0.44f, 0.46f, 0.22f}, kGlass);
    s.box({-0.46f, 0.44f, -0.32f}, {0.46f, 0.5f, 0.24f}, kPaint);
    s.box({-0.46f, 0.08f, -0.31f}, {-0.4f, 0.46f, -0.25f}, kPaint);
    s.box({0.4f, 0.08f, -0.31f}, {0.46f, 0.46f, -0.25f}, kPaint);
    s.box({-0.4f, -0.12f, 0.5f}, {-0.25f, -0.02f, 0.51f}, kLamp);
    s.box({0.25f, -0.12f, 0.5f}, {0.4f, -0.02f, 0.51f}, kLamp);
    s.box({-0.42f, -0.1f, -0.51f}, {-0.28f, -0.02f, -0.5f}, kTail);
    s.box({0.28f, -0.1f, -0.51f}, {0.42f, -0.02f, -0.5f}, kTail);
    for (float side : {-0.42f, 0.42f}) {
        s.prismX({side, -0.32f, 0.31f}, 0.18f, 0.07f, 10, kTyre, 1.f);
        s.prismX({side, -0.32f, -0.31f}, 0.18f, 0.07f, 10, kTyre, 2.f);
        s.prismX({side * 1.02f, -0.32f, 0.31f}, 0.09f, 0.07f, 6, kRim, 1.f);
        s.prismX({side * 1.02f, -0.32f, -0.31f}, 0.09f, 0.07f, 6, kRim, 2.f);
    }
    return s;
}

Shape bike() {
    Shape s;
    s.prismX({0.f, -0.22f, 0.33f}, 0.27f, 0.08f, 14, kTyre, 1.f);
    s.prismX({0.f, -0.22f, -0.33f}, 0.27f, 0.08f, 14, kTyre, 2.f);
    s.prismX({0.f, -0.22f, 0.33f}, 0.12f, 0.1f, 6, kRim, 1.f);
    s.prismX({0.f, -0.22f, -0.33f}, 0.12f, 0.1f, 6, kRim, 2.f);
    s.box({-0.22f, -0.2f, -0.25f}, {0.22f, 0.12f, 0.22f}, kPaint); // tank and engine
    s.box({-0.18f, 0.1f, -0.3f}, {0.18f, 0.16f, 0.02f}, kShoes);   // seat
    s.box({-0.06f, -0.2f, 0.2f}, {0.06f, 0.3f, 0.3f}, kMetal);     // fork
    s.box({-0.45f, 0.26f, 0.24f}, {0.45f, 0.32f, 0.3f}, kMetal);   // bars
    s.box({-0.08f, 0.0f, 0.3f}, {0.08f, 0.12f, 0.34f}, kLamp);
    return s;
}

Shape helicopter() {
    Shape s;
    s.box({-0.42f, -0.3f, -0.05f}, {0.42f, 0.22f, 0.5f}, kPaint); // cabin
    s.box({-0.38f, -0.1f, 0.3f}, {0.38f, 0.2f, 0.51f}, kGlass);
    s.box({-0.1f, -0.05f, -0.5f}, {0.1f, 0.12f, -0.05f}, kPaint);   // tail boom
    s.box({-0.02f, 0.05f, -0.5f}, {0.02f, 0.35f, -0.42f}, kPaint);  // fin
    s.box({-0.36f, -0.5f, -0.05f}, {-0.3f, -0.45f, 0.45f}, kMetal); // skids
    s.box({0.3f, -0.5f, -0.05f}, {0.36f, -0.45f, 0.45f}, kMetal);
    s.box({-0.34f, -0.45f, 0.1f}, {-0.31f, -0.3f, 0.14f}, kMetal);
    s.box({0.31f, -0.45f, 0.1f}, {0.34f, -0.3f, 0.14f}, kMetal);
    s.box({-0.05f, 0.22f, 0.15f}, {0.05f, 0.32f, 0.25f}, kMetal);     // mast
    s.box({-0.05f, 0.32f, -0.9f}, {0.05f, 0.35f, 1.3f}, kMetal, 1.f); // rotor blades
    s.box({-1.1f, 0.32f, 0.15f}, {1.1f, 0.35f, 0.25f}, kMetal, 1.f);
    return s;
}

Shape coin() {
    Shape s;
    s.prismZ({0.f, 0.f, 0.f}, 0.5f, 0.5f, 16, {1.f, 0.8f, 0.15f, 0.f}, 0.f);
    return s;
}

} // namespace

void Shape::box(glm::vec3 min, glm::vec3 max, glm::vec4 colour, float part) {
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& normal : n) {
        // Two axes across the face, so its corners go round it.
        const glm::vec3 u = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(normal, u);
        const glm::vec3 centre = (min + max) * 0.5f + normal * (max - min) * 0.5f;
        const glm::vec3 hu = u * (max - min) * 0.5f, hv = v * (max - min) * 0.5f;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec2 c :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            vertices.push_back({centre + hu * c.x + hv * c.y, normal, colour, part});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + k);
    }
}

void Shape::prismX(glm::vec3 centre, float radius, float halfWidth, int sides, glm::vec4 colour,
                   float part) {
    for (float side : {-1.f, 1.f}) { // the two caps
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(
            {centre + glm::vec3(side * halfWidth, 0, 0), {side, 0, 0}, colour, part});
        for (int k = 0; k < sides; ++k) {
            const float a = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
            vertices.push_back(
                {centre + glm::vec3(side * halfWidth, std::cos(a) * radius, std::sin(a) * radius),
                 {side, 0, 0},
                 colour,
                 part});
        }
        // Counter-clockwise seen from outside, as the boxes' faces are.
        for (int k = 0; k < sides; ++k) {
            const auto a = base + 1 + static_cast<std::uint32_t>(k);
            const auto b = base + 1 + static_cast<std::uint32_t>((k + 1) % sides);
            indices.push_back(base);
            indices.push_back(side > 0.f ? a : b);
            indices.push_back(side > 0.f ? b : a);
        }
    }
    for (int k = 0; k < sides; ++k) { // the tread, a quad per side
        const float a0 = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const float a1 = 2.f * kPi * static_cast<float>(k + 1) / static_cast<float>(sides);
        const float am = (a0 + a1) * 0.5f;
        const glm::vec3 n{0.f, std::cos(am), std::sin(am)};
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const auto& [x, a] :
             {std::pair{-1.f, a0}, std::pair{1.f, a0}, std::pair{1.f, a1}, std::pair{-1.f, a1}})
            vertices.push_back(
                {centre + glm::vec3(x * halfWidth, std::cos(a) * radius, std::sin(a) * radius), n,
                 colour, part});
        for (std::uint32_t q : {0u, 2u, 1u, 0u, 3u, 2u})
            indices.push_back(base + q);
    }
}

void Shape::prismZ(glm::vec3 centre, float radius, float halfDepth, int sides, glm::vec4 colour,
                   float part) {
    Shape x;
    x.prismX({0.f, 0.f, 0.f}, radius, halfDepth, sides, colour, part);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (ShapeVertex v : x.vertices) { // x becomes z: a quarter turn about y
        v.position = centre + glm::vec3(-v.position.z, v.position.y, v.position.x);
        v.normal = glm::vec3(-v.normal.z, v.normal.y, v.normal.x);
        vertices.push_back(v);
    }
    for (std::uint32_t i : x.indices)
        indices.push_back(base + i);
}

Shape shapeFor(MeshKind kind) {
    switch (kind) {
    case MeshKind::Person:
        return person();
    case MeshKind::Car:
        return car();
    case MeshKind::Bike:
        return bike();
    case MeshKind::Helicopter:
        return helicopter();
    case MeshKind::Coin:
        return coin();
    case MeshKind::Box:
    case MeshKind::Count:
        break;
    }
    Shape s;
    s.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return s;
}

Shape gunShape() {
    Shape s;
    const glm::vec4 body{0.16f, 0.16f, 0.18f, 1.f}, grip{0.3f, 0.2f, 0.12f, 1.f};
    s.box({-0.035f, -0.05f, -0.2f}, {0.035f, 0.04f, 0.12f}, body);
    s.box({-0.018f, -0.01f, 0.12f}, {0.018f, 0.025f, 0.34f}, body);
    s.box({-0.03f, -0.2f, -0.16f}, {0.03f, -0.05f, -0.08f}, grip);
    s.box({-0.025f, -0.15f, -0.02f}, {0.025f, -0.05f, 0.04f}, body);
    s.box({-0.01f, 0.04f, 0.28f}, {0.01f, 0.06f, 0.3f}, body);
    return s;
}

} // namespace view
