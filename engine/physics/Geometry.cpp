/*
 * Exact geometry for oriented boxes and spheres: bounds, overlap, push-out and ray entry, all
 * without shared state. The public functions near the end look at each shape's kind and hand over
 * to a helper for that pairing. The helpers rely on box axes being perpendicular unit vectors and
 * on ray directions having unit length. Overlap counts mere contact as a hit, while separation
 * ignores depths up to kTouchDepth, so two shapes can overlap and still need no push.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// Each box axis adds the absolute value of its world components times its half extent. A box with
// half extents (2,1,1) turned 45 degrees about the vertical reaches 0.707 * 2 + 0.707 * 1, about
// 2.12, along world x.
Aabb boundsOf(const Box& b) {
    Vec3 extent{0.f};
    for (int i = 0; i < 3; ++i)
        extent += glm::abs(b.axes[i]) * b.half[i];
    return {b.center - extent, b.center + extent};
}

// Separating-axis test of two oriented boxes (15 axes; Ericson, Real-Time Collision
// Detection, 4.4.1). The epsilon keeps near-parallel edge pairs from inventing an axis.
bool boxesOverlap(const Box& a, const Box& b) {
    constexpr float kEpsilon = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r holds b's axes as seen in a's frame, and t below holds the centre offset in that
            // frame. All the axis tests are built from these two, with no further world-space
            // vectors.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Strictly greater, so boxes whose faces just meet still overlap.
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset along b's axis j, rebuilt from its components in a's frame.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j])
            return false;
    }
    // Axis a_i x b_j, for i, j in 0..2: the two other axes of each box span the projection.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The cross product is left unnormalised: the offset and both radii carry the same
            // length factor, so the comparison still holds.
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb)
                return false;
        }
    }
    return true;
}

// The point of the box nearest to `p`.
Vec3 closestPoint(const Box& b, Vec3 p) {
    const Vec3 d = p - b.center;
    Vec3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        // A point within the box is clamped on no axis and comes back as itself, up to rounding;
        // sphereOutOfBox uses that to recognise a centre inside.
        const float along = std::clamp(glm::dot(d, b.axes[i]), -b.half[i], b.half[i]);
        q += b.axes[i] * along;
    }
    return q;
}

bool boxSphereOverlap(const Box& b, const Sphere& s) {
    const Vec3 gap = s.center - closestPoint(b, s.center);
    return glm::dot(gap, gap) <= s.radius * s.radius;
}

bool spheresOverlap(const Sphere& a, const Sphere& b) {
    const Vec3 d = b.center - a.center;
    const float reach = a.radius + b.radius;
    return glm::dot(d, d) <= reach * reach;
}

// Cuts the ray with the three pairs of faces and keeps the latest entry and the earliest exit. For
// a half extent of 1, a start at -3 and a direction of +1 along that axis, t0 is 2 and t1 is 4, so
// the ray enters at 2 through the negative face.
std::optional<RayCrossing> rayBox(const Box& b, Vec3 origin, Vec3 direction, float maxDistance) {
    const Vec3 rel = origin - b.center;
    float enter = -kInfinity, exit = kInfinity;
    int enterAxis = -1;
    float enterSign = 0.f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, b.axes[i]);
        const float d = glm::dot(direction, b.axes[i]);
        // Tracked apart from `enter` because a start exactly on a face gives an entry of 0, which
        // the sign test alone would accept as a hit.
        if (std::fabs(o) > b.half[i])
            inside = false;
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > b.half[i])
                return std::nullopt; // parallel and outside the slab
            // This axis sets no limit on the ray, and dividing by so small a d would give huge or
            // undefined distances.
            continue;
        }
        float t0 = (-b.half[i] - o) / d;
        float t1 = (b.half[i] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            // The normal faces against the ray: moving along +axis, it meets the negative face.
            enterSign = d > 0.f ? -1.f : 1.f;
        }
        exit = std::min(exit, t1);
        // One slab is left before another is entered, so the ray passes the box by.
        if (enter > exit)
            return std::nullopt;
    }
    if (inside || enterAxis < 0 || enter < 0.f || enter > maxDistance)
        return std::nullopt;
    return RayCrossing{enter, b.axes[enterAxis] * enterSign};
}

// Solves t² + 2bt + c = 0, which has this short form only for a unit direction. From (0,0,-3)
// towards +z at a unit sphere on the origin, c is 8, b is -3 and disc is 1, so t is 3 - 1 = 2.
std::optional<RayCrossing> raySphere(const Sphere& s, Vec3 origin, Vec3 direction,
                                     float maxDistance) {
    const Vec3 m = origin - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.f)
        return std::nullopt; // starts inside
    const float b = glm::dot(m, direction);
    if (b > 0.f)
        return std::nullopt; // pointing away
    const float disc = b * b - c;
    if (disc < 0.f)
        return std::nullopt;
    // The smaller root is the entry. It needs no test for being negative: c > 0 and b <= 0 here,
    // so the root of disc is less than -b.
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance)
        return std::nullopt;
    const Vec3 point = origin + direction * t;
    return RayCrossing{t, glm::normalize(point - s.center)};
}

// Overlaps thinner than this are touches: a body resting on a face is not pushed every step.
constexpr float kTouchDepth = 1e-5f;

// Half the length of the box's shadow on a unit axis.
float projectedRadius(const Box& b, Vec3 axis) {
    return b.half.x * std::fabs(glm::dot(b.axes[0], axis)) +
           b.half.y * std::fabs(glm::dot(b.axes[1], axis)) +
           b.half.z * std::fabs(glm::dot(b.axes[2], axis));
}

std::optional<Vec3> separateBoxes(const Box& mover, const Box& obstacle) {
    // The full test must come first: boxes kept apart only by an edge-against-edge axis show a
    // positive depth on all six face normals and would be pushed for nothing.
    if (!boxesOverlap(mover, obstacle))
        return std::nullopt;
    const Vec3 d = obstacle.center - mover.center;
    float best = kInfinity;
    Vec3 push{0.f};
    for (int k = 0; k < 6; ++k) {
        const Vec3 axis = k < 3 ? mover.axes[k] : obstacle.axes[k - 3];
        const float along = glm::dot(d, axis);
        const float depth =
            projectedRadius(mover, axis) + projectedRadius(obstacle, axis) - std::fabs(along);
        if (depth < best) {
            best = depth;
            // The push points away from the obstacle. With unit cubes at x = 0 (mover) and x =
            // 0.75, the depth is 0.5 + 0.5 - 0.75 = 0.25 and the mover goes to x = -0.25. On equal
            // depths the earlier axis stays, the mover's own before the obstacle's.
            push = axis * (along > 0.f ? -depth : depth);
        }
    }
    if (!(best > kTouchDepth))
        return std::nullopt;
    return push;
}

// How far and which way a sphere must move to leave a box.
std::optional<Vec3> sphereOutOfBox(const Sphere& s, const Box& b) {
    const Vec3 q = closestPoint(b, s.center);
    const Vec3 gap = s.center - q;
    const float distance = glm::length(gap);
    // Below this distance the gap is too short to give a dependable direction, so the faces decide
    // instead.
    if (distance > 1e-6f) {
        const float depth = s.radius - distance;
        if (!(depth > kTouchDepth))
            return std::nullopt;
        return gap / distance * depth;
    }
    // The centre is inside: out through the nearest face.
    const Vec3 rel = s.center - b.center;
    float best = kInfinity;
    Vec3 push{0.f};
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(rel, b.axes[i]);
        // The whole sphere has to clear the face, not just its centre. With a half extent of 1,
        // the centre at 0.75 and a radius of 0.5, the depth is 0.75, which puts the centre at 1.5.
        const float depth = b.half[i] - std::fabs(along) + s.radius;
        if (depth < best) {
            best = depth;
            push = b.axes[i] * (along >= 0.f ? depth : -depth);
        }
    }
    return push;
}

std::optional<Vec3> separateSpheres(const Sphere& mover, const Sphere& obstacle) {
    const Vec3 d = mover.center - obstacle.center;
    const float distance = glm::length(d);
    const float depth = mover.radius + obstacle.radius - distance;
    if (!(depth > kTouchDepth))
        return std::nullopt;
    // Coincident centres have no direction between them; up is chosen so the division by zero
    // never happens.
    const Vec3 normal = distance > 1e-6f ? d / distance : math::up();
    return normal * depth;
}

} // namespace

std::optional<Vec3> separation(const Shape& mover, const Shape& obstacle) {
    using K = Shape::Kind;
    if (mover.kind == K::Box && obstacle.kind == K::Box)
        return separateBoxes(mover.box, obstacle.box);
    if (mover.kind == K::Sphere && obstacle.kind == K::Sphere)
        return separateSpheres(mover.sphere, obstacle.sphere);
    if (mover.kind == K::Sphere)
        return sphereOutOfBox(mover.sphere, obstacle.box);
    // A box leaving a sphere is solved as the sphere leaving the box, then the move is turned
    // round.
    const std::optional<Vec3> out = sphereOutOfBox(obstacle.sphere, mover.box);
    return out ? std::optional<Vec3>(-*out) : std::nullopt;
}

Aabb Shape::bounds() const {
    if (kind == Kind::Sphere) {
        const Vec3 r(sphere.radius);
        return {sphere.center - r, sphere.center + r};
    }
    return boundsOf(box);
}

bool overlap(const Shape& a, const Shape& b) {
    using K = Shape::Kind;
    if (a.kind == K::Box && b.kind == K::Box)
        return boxesOverlap(a.box, b.box);
    if (a.kind == K::Sphere && b.kind == K::Sphere)
        return spheresOverlap(a.sphere, b.sphere);
    if (a.kind == K::Box)
        return boxSphereOverlap(a.box, b.sphere);
    // Overlap is symmetric, so the arguments are swapped to reuse the box-first helper.
    return boxSphereOverlap(b.box, a.sphere);
}

std::optional<RayCrossing> intersectRay(const Shape& shape, Vec3 origin, Vec3 direction,
                                        float maxDistance) {
    if (shape.kind == Shape::Kind::Sphere)
        return raySphere(shape.sphere, origin, direction, maxDistance);
    return rayBox(shape.box, origin, direction, maxDistance);
}

// The interval starts as 0 to maxDistance, so unlike rayBox this accepts a ray that starts inside
// the bound. It has to: a bound can hold the origin while the shape within it does not.
bool rayMayHit(const Aabb& bounds, Vec3 origin, Vec3 direction, float maxDistance) {
    float enter = 0.f, exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(direction[i]) < 1e-12f) {
            if (origin[i] < bounds.min[i] || origin[i] > bounds.max[i])
                return false;
            continue;
        }
        const float inv = 1.f / direction[i];
        float t0 = (bounds.min[i] - origin[i]) * inv;
        float t1 = (bounds.max[i] - origin[i]) * inv;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    return true;
}

std::int32_t gridCell(float v, float cell) {
    // Floor, not truncation: with cells 4 wide, -0.5 belongs to cell -1, while truncating would
    // put it in cell 0 and make that cell twice as wide.
    const float c = std::floor(v / cell);
    if (std::isnan(c))
        return 0;
    // Fits in a 32-bit integer, whose maximum is about 2.147e9. The NaN check precedes the clamp
    // because clamping leaves a NaN as it is.
    constexpr float kLimit = 1.0e9f;
    return static_cast<std::int32_t>(std::clamp(c, -kLimit, kLimit));
}

} // namespace engine::physics
