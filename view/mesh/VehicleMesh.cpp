#include "view/mesh/MeshBuilder.h"
#include "view/mesh/MeshParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace view::mesh {

namespace {

constexpr int wheelSides = 16;
const glm::vec4 bumperColour{0.12f, 0.12f, 0.13f, 1.f};
constexpr float skin = 0.02f; // glass and lights stand this far inside the box's faces

// How a road vehicle is laid out, in fractions of its box.
struct Layout {
    float wheelRadius; // of the height
    float wheelWidth;  // of the width
    float axleFromEnd; // of the length, front and rear axle alike
    float clearance;   // of the wheel radius: the body's underside above the ground
    float beltLine;    // of the height: the body's top, the cabin's foot
};

glm::vec4 shade(glm::vec4 c, float k) {
    return {glm::vec3(c) * k, c.a};
}

// The wheels at the four corners, their outer faces flush with the box's sides and their
// treads on the ground (the bottom of the box).
void mountFourWheels(VehicleModel& m, glm::vec3 h, float radius, float width, float axle) {
    m.wheelRadius = radius;
    const float x = h.x - width * 0.5f, y = -h.y + radius, z = h.z - axle;
    m.wheels = {{{x, y, z}, true, false},
                {{-x, y, z}, true, true},
                {{x, y, -z}, false, false},
                {{-x, y, -z}, false, true}};
}

// Head lights at the front, rear lights at the back, just inside the ends.
void addLights(Mesh& body, glm::vec3 h, float y, float across, const VehicleStyle& s) {
    const float lw = std::min(0.35f, across * 0.25f), lh = std::min(0.15f, h.y * 0.2f);
    for (float side : {-1.f, 1.f}) {
        const float cx = side * (across * 0.5f - lw * 0.5f - 0.05f);
        addBox(body, {cx - lw * 0.5f, y - lh * 0.5f, h.z - 0.16f},
               {cx + lw * 0.5f, y + lh * 0.5f, h.z - 0.005f}, s.lights);
        addBox(body, {cx - lw * 0.5f, y - lh * 0.5f, -h.z + 0.005f},
               {cx + lw * 0.5f, y + lh * 0.5f, -h.z + 0.16f}, s.rearLights);
    }
}

// Bumpers across both ends, at the full length: they give the body its reach along z.
void addBumpers(Mesh& body, glm::vec3 h, float y0, float y1, float across) {
    addBox(body, {-across * 0.5f, y0, h.z - 0.12f}, {across * 0.5f, y1, h.z}, bumperColour);
    addBox(body, {-across * 0.5f, y0, -h.z}, {across * 0.5f, y1, -h.z + 0.12f}, bumperColour);
}

// A glass pane lying on the plane of a face (normal `n`), a hair in front of it.
void addPane(Mesh& body, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n,
             glm::vec4 glass) {
    const glm::vec3 o = n * 0.005f;
    addQuad(body, a + o, b + o, c + o, d + o, glass);
}

// Side windows along both sides of a body whose sides are at +-x, from z0 to z1.
void addSideWindows(Mesh& body, float x, float y0, float y1, float z0, float z1, glm::vec4 glass) {
    addPane(body, {x, y0, z1}, {x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {1, 0, 0}, glass);
    addPane(body, {-x, y0, z0}, {-x, y0, z1}, {-x, y1, z1}, {-x, y1, z0}, {-1, 0, 0}, glass);
}

VehicleModel roadVehicle(glm::vec3 size, const Layout& l, const VehicleStyle& s) {
    VehicleModel m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float radius = std::min({l.wheelRadius * size.y, 0.2f * size.z, 0.5f * size.y});
    const float width = std::min(l.wheelWidth * size.x, 0.4f);
    m.wheel = wheelMesh(radius, width, s);
    mountFourWheels(m, h, radius, width, std::max(l.axleFromEnd * size.z, radius * 1.1f));
    return m;
}

} // namespace

glm::mat4 wheelTransform(const WheelMount& mount, float spin, float steer) {
    glm::mat4 t = glm::translate(glm::mat4(1.f), mount.centre);
    if (mount.steers)
        t = glm::rotate(t, steer, glm::vec3(0, 1, 0));
    // Rolling forward (+z) turns the top of the wheel forward: about +x.
    t = glm::rotate(t, spin, glm::vec3(1, 0, 0));
    if (mount.left) // its hub toward -x
        t = glm::rotate(t, glm::pi<float>(), glm::vec3(0, 0, 1));
    return t;
}

Mesh VehicleModel::assembled() const {
    Mesh out = body;
    for (const WheelMount& w : wheels)
        append(out, wheel, wheelTransform(w, 0.f));
    return out;
}

Mesh wheelMesh(float radius, float width, const VehicleStyle& s) {
    Mesh m;
    const float hw = width * 0.5f;
    addCylinderX(m, {0, 0, 0}, radius, std::max(hw - 0.015f, hw * 0.6f), wheelSides, s.tyre);
    addCylinderX(m, {0, 0, 0}, radius * 0.55f, hw - 0.005f, wheelSides, s.hub);
    // A bar across each hub, so a turning wheel is seen turning.
    for (float side : {-1.f, 1.f}) {
        const float x0 = side > 0 ? hw - 0.005f : -hw, x1 = side > 0 ? hw : -hw + 0.005f;
        addBox(m, {x0, -radius * 0.5f, -radius * 0.08f}, {x1, radius * 0.5f, radius * 0.08f},
               shade(s.hub, 0.6f));
    }
    return m;
}

VehicleModel carMesh(glm::vec3 size, const VehicleStyle& s) {
    constexpr Layout layout{0.23f, 0.12f, 0.19f, 0.45f, 0.52f};
    VehicleModel m = roadVehicle(size, layout, s);
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float bottom = -h.y + m.wheelRadius * layout.clearance;
    const float belt = -h.y + layout.beltLine * size.y;
    const float across = size.x - 2.f * skin;
    addBox(m.body, {-across * 0.5f, bottom, -h.z + 0.1f}, {across * 0.5f, belt, h.z - 0.1f},
           s.body);
    addBumpers(m.body, h, bottom, bottom + 0.25f * (belt - bottom), across * 0.96f);
    addLights(m.body, h, belt - 0.15f * (belt - bottom), across, s);
    // The cabin: windscreen sloping forward, rear screen sloping back, a body-coloured roof.
    const float cw = across * 0.86f, roofT = 0.05f, top = h.y - roofT;
    const float zRear = -0.36f * size.z, zFront = 0.16f * size.z;
    const float topRear = -0.26f * size.z, topFront = -0.02f * size.z;
    addPrismX(m.body, -cw * 0.5f, cw * 0.5f,
              {{zRear, belt}, {zFront, belt}, {topFront, top}, {topRear, top}}, s.glass);
    addBox(m.body, {-cw * 0.5f, top, topRear}, {cw * 0.5f, h.y, topFront}, s.body);
    // Pillars between the side windows, in the body's colour.
    const float pillar = 0.06f;
    addBox(m.body, {-cw * 0.5f - 0.005f, belt, -0.12f * size.z},
           {cw * 0.5f + 0.005f, top, -0.12f * size.z + pillar}, s.body);
    return m;
}

VehicleModel vanMesh(glm::vec3 size, const VehicleStyle& s) {
    constexpr Layout layout{0.2f, 0.12f, 0.17f, 0.5f, 0.5f};
    VehicleModel m = roadVehicle(size, layout, s);
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float bottom = -h.y + m.wheelRadius * layout.clearance;
    const float belt = -h.y + layout.beltLine * size.y;
    const float across = size.x - 2.f * skin;
    // One box body: the cargo box at the back running forward into the cab's sloped screen.
    const float screenTop = 0.24f * size.z, screenFoot = 0.36f * size.z, nose = h.z - 0.1f;
    addPrismX(m.body, -across * 0.5f, across * 0.5f,
              {{-h.z + 0.1f, bottom},
               {nose, bottom},
               {nose, belt},
               {screenFoot, belt + 0.1f * size.y},
               {screenTop, h.y},
               {-h.z + 0.1f, h.y}},
              s.body);
    // The windscreen on the slope, the cab's side windows, the rear doors' seam.
    const float y0 = belt + 0.1f * size.y;
    const glm::vec3 foot{0.f, y0, screenFoot}, head{0.f, h.y, screenTop};
    const glm::vec3 slope = glm::normalize(glm::vec3(0.f, screenFoot - screenTop, h.y - y0));
    const glm::vec3 p0 = glm::mix(foot, head, 0.1f), p1 = glm::mix(foot, head, 0.85f);
    const glm::vec3 sx{across * 0.42f, 0.f, 0.f};
    addPane(m.body, p0 - sx, p0 + sx, p1 + sx, p1 - sx, slope, s.glass);
    addSideWindows(m.body, across * 0.5f, belt + 0.05f * size.y, h.y - 0.12f,
                   screenTop - 0.12f * size.z, screenTop - 0.02f, s.glass);
    addBumpers(m.body, h, bottom, bottom + 0.2f * (belt - bottom), across * 0.96f);
    addLights(m.body, h, belt - 0.2f * (belt - bottom), across, s);
    return m;
}

VehicleModel busMesh(glm::vec3 size, const VehicleStyle& s) {
    constexpr Layout layout{0.17f, 0.12f, 0.22f, 0.6f, 0.45f};
    VehicleModel m = roadVehicle(size, layout, s);
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float bottom = -h.y + m.wheelRadius * layout.clearance;
    const float across = size.x - 2.f * skin;
    addBox(m.body, {-across * 0.5f, bottom, -h.z + 0.12f}, {across * 0.5f, h.y, h.z - 0.12f},
           s.body);
    // A band of windows down both sides, the windscreen and the rear window.
    const float w0 = -h.y + layout.beltLine * size.y, w1 = h.y - 0.18f * size.y;
    addSideWindows(m.body, across * 0.5f, w0, w1, -h.z + 0.6f, h.z - 1.2f, s.glass);
    addSideWindows(m.body, across * 0.5f, w0, w1, h.z - 0.9f, h.z - 0.4f, s.glass);
    const float fx = across * 0.45f, fz = h.z - 0.12f;
    addPane(m.body, {-fx, w0 - 0.3f, fz}, {fx, w0 - 0.3f, fz}, {fx, w1, fz}, {-fx, w1, fz},
            {0, 0, 1}, s.glass);
    addPane(m.body, {fx, w0, -fz}, {-fx, w0, -fz}, {-fx, w1, -fz}, {fx, w1, -fz}, {0, 0, -1},
            s.glass);
    addBumpers(m.body, h, bottom, bottom + 0.3f, across * 0.96f);
    addLights(m.body, h, bottom + 0.45f, across, s);
    return m;
}

VehicleModel bikeMesh(glm::vec3 size, const VehicleStyle& s) {
    VehicleModel m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float r = std::min(0.27f * size.y, 0.24f * size.z), tyre = std::min(0.14f, size.x);
    m.wheelRadius = r;
    m.wheel = wheelMesh(r, tyre, s);
    const float axle = -h.y + r, front = h.z - r, rear = -h.z + r;
    m.wheels = {{{0.f, axle, front}, true, false}, {{0.f, axle, rear}, false, false}};
    const glm::vec4 frame = shade(s.body, 0.45f), black{0.1f, 0.1f, 0.1f, 1.f};
    const glm::vec4 chrome = shade(s.hub, 0.9f);
    // Heights up the bike, from the ground: the seat, the tank's top, the steering head.
    const float seat = -h.y + 0.66f * size.y, tank = -h.y + 0.74f * size.y;
    const float head = -h.y + 0.8f * size.y, headZ = front - 0.3f * r;
    // The engine low between the wheels, the frame from it to the seat and steering head.
    addBox(m.body, {-0.16f, axle - 0.12f * r, -0.15f * size.z},
           {0.16f, axle + 0.8f * r, 0.12f * size.z}, shade(s.hub, 0.5f));
    addPrismX(m.body, -0.06f, 0.06f,
              {{rear, axle},
               {0.f, axle + 0.4f * r},
               {headZ, head},
               {headZ - 0.1f, head + 0.05f},
               {rear + 0.3f * r, seat}},
              frame);
    // The tank, the seat, the rear mudguard.
    addPrismX(
        m.body, -0.15f, 0.15f,
        {{-0.05f * size.z, seat}, {headZ - 0.1f, head - 0.08f}, {headZ - 0.15f, tank}, {0.f, tank}},
        s.body);
    addBox(m.body, {-0.13f, seat - 0.06f, rear + 0.2f * r}, {0.13f, seat + 0.04f, -0.04f * size.z},
           black);
    addBox(m.body, {-0.1f, axle + 1.05f * r, rear - 0.4f * r},
           {0.1f, axle + 1.15f * r, rear + 0.6f * r}, s.body);
    // The fork from the front axle up to the handlebars, across the top of the box.
    addPrismX(m.body, -0.05f, 0.05f,
              {{front - 0.04f, axle},
               {front + 0.04f, axle},
               {headZ + 0.04f, h.y - 0.05f},
               {headZ - 0.04f, h.y - 0.05f}},
              chrome);
    addBox(m.body, {-h.x, h.y - 0.05f, headZ - 0.03f}, {h.x, h.y, headZ + 0.03f}, black);
    addBox(m.body, {-0.07f, head - 0.02f, headZ + 0.03f}, {0.07f, head + 0.1f, headZ + 0.1f},
           s.lights);
    // The exhaust along the right, low.
    addCylinderZ(m.body, {0.2f, axle - 0.05f * r, -0.1f * size.z}, 0.045f, 0.3f * size.z, 8,
                 chrome);
    return m;
}

glm::mat4 rotorTransform(const HelicopterModel& model, float angle) {
    return glm::rotate(glm::translate(glm::mat4(1.f), model.rotorHub), angle, glm::vec3(0, 1, 0));
}

glm::mat4 tailRotorTransform(const HelicopterModel& model, float angle) {
    return glm::rotate(glm::translate(glm::mat4(1.f), model.tailHub), angle, glm::vec3(1, 0, 0));
}

Mesh HelicopterModel::assembled() const {
    Mesh out = body;
    append(out, rotor, rotorTransform(*this, 0.f));
    append(out, tailRotor, tailRotorTransform(*this, 0.f));
    return out;
}

Mesh rotorMesh(float radius, float bladeWidth, glm::vec4 colour) {
    Mesh m;
    const float t = 0.05f;
    addBox(m, {-bladeWidth * 0.5f, -t * 0.5f, -radius}, {bladeWidth * 0.5f, t * 0.5f, radius},
           colour);
    addCylinderY(m, {0, 0, 0}, std::min(0.2f, radius * 0.2f), t * 0.5f + 0.02f, 8, colour);
    return m;
}

HelicopterModel helicopterMesh(glm::vec3 size, const VehicleStyle& s) {
    HelicopterModel m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float skidY = -h.y, bodyY0 = -h.y + 0.18f * size.y, bodyY1 = -h.y + 0.78f * size.y;
    const float bw = std::min(size.x * 0.6f, 1.8f);
    // The cabin: a nose sloping down to the front, the glass on the slope.
    const float tailStart = -0.1f * size.z, noseTop = 0.3f * size.z;
    addPrismX(m.body, -bw * 0.5f, bw * 0.5f,
              {{tailStart, bodyY0},
               {h.z - 0.3f, bodyY0},
               {h.z, bodyY0 + 0.35f * (bodyY1 - bodyY0)},
               {noseTop, bodyY1},
               {tailStart - 0.4f, bodyY1}},
              s.body);
    addSideWindows(m.body, bw * 0.5f, bodyY0 + 0.45f * (bodyY1 - bodyY0), bodyY1 - 0.1f,
                   noseTop - 1.f, noseTop + 0.4f, s.glass);
    // The canopy on the nose's slope.
    const glm::vec3 foot{0.f, bodyY0 + 0.35f * (bodyY1 - bodyY0), h.z}, head{0.f, bodyY1, noseTop};
    const glm::vec3 slope = glm::normalize(glm::vec3(0.f, h.z - noseTop, bodyY1 - foot.y));
    const glm::vec3 p0 = glm::mix(foot, head, 0.1f), p1 = glm::mix(foot, head, 0.9f);
    const glm::vec3 across{bw * 0.42f, 0.f, 0.f};
    addPane(m.body, p0 - across, p0 + across, p1 + across, p1 - across, slope, s.glass);
    // The tail boom, its fin, and the skids on their struts.
    const float boomY = bodyY0 + 0.6f * (bodyY1 - bodyY0);
    addBox(m.body, {-0.2f, boomY - 0.2f, -h.z + 0.2f}, {0.2f, boomY + 0.2f, tailStart}, s.body);
    const float tailR = std::min(0.6f, 0.25f * size.y);
    addBox(m.body, {-0.08f, boomY, -h.z}, {0.08f, boomY + tailR * 1.8f, -h.z + 0.6f},
           shade(s.body, 0.8f));
    const glm::vec4 steel{0.3f, 0.3f, 0.32f, 1.f};
    for (float side : {-1.f, 1.f}) {
        const float x = side * (h.x - 0.05f);
        addBox(m.body, {x - 0.05f, skidY, -0.25f * size.z},
               {x + 0.05f, skidY + 0.08f, 0.3f * size.z}, steel);
        // A post up from the skid at each cross tube.
        for (float z : {-0.15f * size.z, 0.2f * size.z})
            addBox(m.body, {x - 0.03f, skidY + 0.08f, z - 0.04f}, {x + 0.03f, bodyY0, z + 0.04f},
                   steel);
    }
    // The two cross tubes under the cabin, from post to post.
    for (float z : {-0.15f * size.z, 0.2f * size.z})
        addBox(m.body, {-h.x + 0.02f, bodyY0 - 0.06f, z - 0.04f}, {h.x - 0.02f, bodyY0, z + 0.04f},
               steel);
    // The mast up to the rotor, which lies flush with the top of the box.
    const float rotorT = 0.05f;
    m.rotorHub = {0.f, h.y - rotorT * 0.5f - 0.02f, 0.f}; // the hub's cap reaches the top
    addCylinderY(m.body, {0.f, (bodyY1 + m.rotorHub.y) * 0.5f, 0.f}, 0.1f,
                 (m.rotorHub.y - bodyY1) * 0.5f, 8, steel);
    m.rotor = rotorMesh(h.z - 0.02f, std::min(0.3f, size.x * 0.12f));
    // Far enough in that its blades' corners stay inside the box as they turn.
    m.tailHub = {0.2f + 0.05f, boomY + tailR * 0.4f, -h.z + tailR + 0.01f};
    Mesh tail = rotorMesh(tailR, 0.12f);
    m.tailRotor.vertices.clear();
    // The tail rotor spins about x: its blades lie in the yz plane.
    append(m.tailRotor, tail, glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), {0, 0, 1}));
    return m;
}

} // namespace view::mesh
