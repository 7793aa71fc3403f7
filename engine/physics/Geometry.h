#pragma once
// World-space collision shapes and the exact tests on them: overlap of two shapes and the
// first crossing of a ray. Boxes are oriented (the transform's rotation is honoured); every
// shape also has an axis-aligned bound for the broad phase.
//
// Shapes are closed sets: touching counts as overlapping. A ray that starts inside a shape
// does not hit it, so a probe buried in a collider still sees what lies beyond.

#include "engine/core/Math.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace engine::physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The grid cell holding coordinate `v` for cells `cell` wide: a NaN falls in cell 0 and a
// coordinate far beyond any scene is clamped, so the cast stays defined.
std::int32_t gridCell(float v, float cell);

struct Aabb {
    Vec3 min{0.f};
    Vec3 max{0.f};

    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
};

// A box with its own axes (unit vectors) and half extents along them.
struct Box {
    Vec3 center{0.f};
    Vec3 axes[3] = {math::right(), math::up(), math::forward()};
    Vec3 half{0.5f};
};

struct Sphere {
    Vec3 center{0.f};
    float radius = 0.5f;
};

struct Shape {
    enum class Kind : std::uint8_t { Box, Sphere };
    Kind kind = Kind::Box;
    Box box;
    Sphere sphere;

    static Shape of(const Box& b) {
        Shape s;
        s.kind = Kind::Box;
        s.box = b;
        return s;
    }
    static Shape of(const Sphere& sp) {
        Shape s;
        s.kind = Kind::Sphere;
        s.sphere = sp;
        return s;
    }

    Aabb bounds() const;
};

bool overlap(const Shape& a, const Shape& b);

// The shortest move of `mover` that ends its overlap with `obstacle`, when they overlap by
// more than a touch. Boxes are separated along one of their six face normals (exact for boxes
// that turn only about the vertical, as cars and buildings do; close enough for a ramp).
std::optional<Vec3> separation(const Shape& mover, const Shape& obstacle);

// Where a ray first enters a shape: distance along the (unit) direction and the surface
// normal there.
struct RayCrossing {
    float distance = 0.f;
    Vec3 normal{0.f};
};

// `direction` must be of unit length; crossings beyond `maxDistance` are misses.
std::optional<RayCrossing> intersectRay(const Shape& shape, Vec3 origin, Vec3 direction,
                                        float maxDistance);

// Slab test of a ray against a bound: a cheap rejection before the exact test.
bool rayMayHit(const Aabb& bounds, Vec3 origin, Vec3 direction, float maxDistance);

} // namespace engine::physics
