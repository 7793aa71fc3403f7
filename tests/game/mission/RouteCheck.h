#pragma once
// Whether a body standing or moving among solid shapes keeps clear of them, heights taken into
// account. The body is an upright box `radius` either side of its way, from a step above its
// foot (a kerb, the next bit of a ramp: a deck it stands on is its floor) up to its height (a
// roof above that is passed under). So a way under a roof or over a deck is open, and a wall,
// a deck edge higher than a step or a roof too low for the body is in the way.

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"

#include <cmath>
#include <vector>

namespace test {

struct Body {
    float radius = 0.3f;
    float height = 1.8f;
};

// A walker, and the tallest vehicle that follows a route (the bus, a helicopter).
inline constexpr Body kWalker{0.3f, 1.8f};
inline constexpr Body kVehicle{1.f, 3.f};

class RouteCheck {
  public:
    // How high a step is climbed without a ramp.
    static constexpr float kStep = 0.5f;

    std::vector<engine::physics::Shape> solids;

    // The body standing at `foot`, facing along `along` (any horizontal direction; none faces
    // north), overlaps no solid.
    bool clear(engine::Vec3 foot, const Body& body,
               engine::Vec3 along = engine::math::forward()) const {
        namespace physics = engine::physics;
        engine::Vec3 forward{along.x, 0.f, along.z};
        const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        forward = length > 1e-5f ? forward / length : engine::math::forward();
        physics::Box box;
        box.axes[0] = {forward.z, 0.f, -forward.x};
        box.axes[1] = engine::math::up();
        box.axes[2] = forward;
        const float tall = body.height - kStep;
        box.half = {body.radius, tall / 2.f, body.radius};
        box.center = foot + engine::Vec3(0.f, kStep + tall / 2.f, 0.f);
        const physics::Shape probe = physics::Shape::of(box);
        for (const physics::Shape& solid : solids)
            if (physics::overlap(probe, solid))
                return false;
        return true;
    }

    // The straight way from foot `a` to foot `b` (its height changing evenly, as up a ramp),
    // sampled every half metre; on a miss `blocked` is the first blocked point.
    bool legClear(engine::Vec3 a, engine::Vec3 b, const Body& body, engine::Vec3* blocked) const {
        const engine::Vec3 along = b - a;
        const float length = engine::math::distance(a, b);
        const int steps = static_cast<int>(std::ceil(length / 0.5f));
        for (int i = 0; i <= steps; ++i) {
            const engine::Vec3 p = steps == 0 ? a : a + along * (static_cast<float>(i) / steps);
            if (!clear(p, body, along)) {
                *blocked = p;
                return false;
            }
        }
        return true;
    }
};

} // namespace test
