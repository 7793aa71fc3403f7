/*
 * Builds the vertex and index lists of the mesh kinds and of the hand guns, afresh at each call.
 * With PURSUIT_VIEW_MESH defined, shapeFor and gunShape take models from the mesh builders and
 * addModel converts them into a Shape; without it, and for the kinds those cases leave out, shapes
 * are put together from boxes and prisms. The primitives append to one vertex list and offset
 * their indices by its length at that moment, so pieces can be added in any order. Wheel pivots
 * are worked out from finished vertices, so pivotParts has to follow the last wheel.
 */
#include "view/Shapes.h"

#ifdef PURSUIT_VIEW_MESH
#include "view/mesh/MeshBuilder.h"
#endif

#include <cmath>
#include <optional>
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
// White with alpha 0 lets the instance's colour through unchanged, while the constants above have
// alpha 1 and keep their own.
const glm::vec4 kPaint{1.f, 1.f, 1.f, 0.f};

// Part numbers here are PersonPart's, and 1 and 2 mean legs, not wheels. So pivotParts must not
// run on this shape, and the vertices' pivots stay at zero. The toes reach further along +z than
// the legs do, which makes +z the front.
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
    // The hair is 0.01 wider than the head on each side and sits around its top, so the two never
    // share a side face. It stops at z 0.15, short of the head's 0.18, which leaves the face
    // uncovered.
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
    // The roof overlaps the top of the glass and stands out 0.02 beyond it on all four sides, so
    // no side faces coincide and flicker.
    s.box({-0.46f, 0.44f, -0.32f}, {0.46f, 0.5f, 0.24f}, kPaint);
    s.box({-0.46f, 0.08f, -0.31f}, {-0.4f, 0.46f, -0.25f}, kPaint);
    s.box({0.4f, 0.08f, -0.31f}, {0.46f, 0.46f, -0.25f}, kPaint);
    s.box({-0.4f, -0.12f, 0.5f}, {-0.25f, -0.02f, 0.51f}, kLamp);
    s.box({0.25f, -0.12f, 0.5f}, {0.4f, -0.02f, 0.51f}, kLamp);
    s.box({-0.42f, -0.1f, -0.51f}, {-0.28f, -0.02f, -0.5f}, kTail);
    s.box({0.28f, -0.1f, -0.51f}, {0.42f, -0.02f, -0.5f}, kTail);
    for (float side : {-0.42f, 0.42f}) {
        // The hub height less the radius, -0.32 - 0.18, is -0.5: the tyre just touches the floor
        // of the unit box.
        s.prismX({side, -0.32f, 0.31f}, 0.18f, 0.07f, 10, kTyre, SteeredWheel);
        s.prismX({side, -0.32f, -0.31f}, 0.18f, 0.07f, 10, kTyre, RolledWheel);
        // The rim is as wide as the tyre but its centre lies 2% further out, so its outer cap is
        // at about 0.498 against the tyre's 0.49 and shows in front of it.
        s.prismX({side * 1.02f, -0.32f, 0.31f}, 0.09f, 0.07f, 6, kRim, SteeredWheel);
        s.prismX({side * 1.02f, -0.32f, -0.31f}, 0.09f, 0.07f, 6, kRim, RolledWheel);
    }
    s.pivotParts();
    return s;
}

Shape bike() {
    Shape s;
    // Both wheels lie on the centre line, so pivotParts handles each in two halves, x up to 0 and
    // x above 0. The halves mirror each other and get the same hub height and depth.
    s.prismX({0.f, -0.22f, 0.33f}, 0.27f, 0.08f, 14, kTyre, SteeredWheel);
    s.prismX({0.f, -0.22f, -0.33f}, 0.27f, 0.08f, 14, kTyre, RolledWheel);
    // The rim is wider than the tyre (0.1 against 0.08), so it shows on both sides of the bike.
    s.prismX({0.f, -0.22f, 0.33f}, 0.12f, 0.1f, 6, kRim, SteeredWheel);
    s.prismX({0.f, -0.22f, -0.33f}, 0.12f, 0.1f, 6, kRim, RolledWheel);
    s.box({-0.22f, -0.2f, -0.25f}, {0.22f, 0.12f, 0.22f}, kPaint); // tank and engine
    s.box({-0.18f, 0.1f, -0.3f}, {0.18f, 0.16f, 0.02f}, kShoes);   // seat
    s.box({-0.06f, -0.2f, 0.2f}, {0.06f, 0.3f, 0.3f}, kMetal);     // fork
    s.box({-0.45f, 0.26f, 0.24f}, {0.45f, 0.32f, 0.3f}, kMetal);   // bars
    s.box({-0.08f, 0.0f, 0.3f}, {0.08f, 0.12f, 0.34f}, kLamp);
    s.pivotParts();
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
    s.box({-0.05f, 0.22f, 0.15f}, {0.05f, 0.32f, 0.25f}, kMetal);       // mast
    // The blades reach well outside the unit box on purpose of span: 2.2 along each axis, centred
    // on the mast at x 0, z 0.2.
    s.box({-0.05f, 0.32f, -0.9f}, {0.05f, 0.35f, 1.3f}, kMetal, Rotor); // rotor blades
    s.box({-1.1f, 0.32f, 0.15f}, {1.1f, 0.35f, 0.25f}, kMetal, Rotor);
    // The rotor's pivot is written by hand, on the mast's axis, because pivotParts deals with
    // parts 1 and 2 alone.
    for (ShapeVertex& v : s.vertices)
        if (v.part == static_cast<float>(Rotor))
            v.pivot = {0.f, 0.33f, 0.2f};
    return s;
}

Shape coin() {
    Shape s;
    // Radius and half depth of 0.5 fill the unit box, so the coin's thickness comes from the
    // instance's stretch. The gold has alpha 0 and therefore multiplies the instance's colour.
    s.prismZ({0.f, 0.f, 0.f}, 0.5f, 0.5f, 16, {1.f, 0.8f, 0.15f, 0.f}, 0.f);
    return s;
}

} // namespace

// Appends 24 vertices and 36 indices: the corners are not shared between faces, so each face keeps
// its own flat normal. On every axis min must lie below max, or the faces of that axis land on the
// side opposite to their normals.
void Shape::box(glm::vec3 min, glm::vec3 max, glm::vec4 colour, float part) {
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& normal : n) {
        // Two axes across the face, so its corners go round it.
        const glm::vec3 u = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // The choice of u above keeps it at right angles to the normal; a parallel one would make
        // this product zero and the face collapse. As v is normal x u, u x v gives the normal
        // back, so the corner order below runs counter-clockwise seen from outside. For normal +z,
        // u is +y and v is -x.
        const glm::vec3 v = glm::cross(normal, u);
        // The products go component by component, so the normal picks out the half size along its
        // own axis and moves the centre onto that face.
        const glm::vec3 centre = (min + max) * 0.5f + normal * (max - min) * 0.5f;
        const glm::vec3 hu = u * (max - min) * 0.5f, hv = v * (max - min) * 0.5f;
        // Taken before the corners are pushed, so it is the index of the face's first corner.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec2 c :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            vertices.push_back({centre + hu * c.x + hv * c.y, normal, colour, part});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + k);
    }
}

// Caps and tread have separate vertices, as their normals differ at the edge. Ten sides give 2 x
// 11 cap vertices and 40 tread vertices, with 120 indices. The first rim vertex points to +y, so
// an even count of sides also has one straight down.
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
            // The remainder closes the ring: with 10 sides, the last triangle joins rim vertex 9
            // back to rim vertex 0.
            const auto b = base + 1 + static_cast<std::uint32_t>((k + 1) % sides);
            indices.push_back(base);
            // Angles rise from y towards z, which is counter-clockwise seen from +x. From -x the
            // same order looks clockwise, so that cap swaps the two.
            indices.push_back(side > 0.f ? a : b);
            indices.push_back(side > 0.f ? b : a);
        }
    }
    for (int k = 0; k < sides; ++k) { // the tread, a quad per side
        const float a0 = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const float a1 = 2.f * kPi * static_cast<float>(k + 1) / static_cast<float>(sides);
        // The normal points through the middle of the side, one for all four corners, which gives
        // flat facets instead of a smooth round.
        const float am = (a0 + a1) * 0.5f;
        const glm::vec3 n{0.f, std::cos(am), std::sin(am)};
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const auto& [x, a] :
             {std::pair{-1.f, a0}, std::pair{1.f, a0}, std::pair{1.f, a1}, std::pair{-1.f, a1}})
            vertices.push_back(
                {centre + glm::vec3(x * halfWidth, std::cos(a) * radius, std::sin(a) * radius), n,
                 colour, part});
        // The corners above go clockwise seen from outside, so the triangles take them in reverse
        // to face outwards like the caps.
        for (std::uint32_t q : {0u, 2u, 1u, 0u, 3u, 2u})
            indices.push_back(base + q);
    }
}

void Shape::prismZ(glm::vec3 centre, float radius, float halfDepth, int sides, glm::vec4 colour,
                   float part) {
    Shape x;
    // Built round the origin, because the turn below is about the y axis through the origin; the
    // centre is added after it.
    x.prismX({0.f, 0.f, 0.f}, radius, halfDepth, sides, colour, part);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The turn maps (x, y, z) to (-z, y, x), a true rotation with no mirroring, so the triangles
    // keep their winding and the indices need only the offset. The cap facing +x ends up facing
    // +z.
    for (ShapeVertex v : x.vertices) { // x becomes z: a quarter turn about y
        v.position = centre + glm::vec3(-v.position.z, v.position.y, v.position.x);
        v.normal = glm::vec3(-v.normal.z, v.normal.y, v.normal.x);
        vertices.push_back(v);
    }
    for (std::uint32_t i : x.indices)
        indices.push_back(base + i);
}

// Finds hubs from the extents of the vertices, so tyre and rim of one wheel must share a centre.
// For the car's front left tyre y runs from -0.5 to -0.14, whose middle is the hub's -0.32. An odd
// count of sides has no vertex opposite the first, which would put that middle off the hub.
void Shape::pivotParts() {
    // A wheel turns about its own hub: the middle of its part's vertices on its side.
    for (float part : {1.f, 2.f})
        for (int side = -1; side <= 1; side += 2) {
            // Starts inside out, so the first vertex sets both ends. A group without vertices
            // writes nothing, as the second loop finds none either.
            glm::vec3 low(1e9f), high(-1e9f);
            // Tests part and position only, and the second loop changes neither, so both loops
            // pick the same vertices. A vertex at x 0 counts to the negative side.
            auto mine = [&](const ShapeVertex& v) {
                return v.part == part && (side < 0 ? v.position.x <= 0.f : v.position.x > 0.f);
            };
            for (const ShapeVertex& v : vertices)
                if (mine(v)) {
                    low = glm::min(low, v.position);
                    high = glm::max(high, v.position);
                }
            for (ShapeVertex& v : vertices)
                if (mine(v))
                    v.pivot = {v.position.x, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
        }
}

#ifdef PURSUIT_VIEW_MESH
namespace {

// Paint the instance replaces: a colour no style uses.
const glm::vec4 kMarkPaint{1.f, 0.f, 1.f, 1.f};

// A model of the mesh builders, in metres and centred on its collider box of `size`, into the
// unit box the instances stretch (normals pre-stretched the other way, as the vertex shader
// divides them by the stretch); each vertex keeps its colour, except the paint (magenta and
// its shades), which the instance gives.
void addModel(Shape& s, const mesh::Mesh& m, glm::vec3 size, float part = 0.f,
              glm::vec3 pivot = glm::vec3(0.f)) {
    const auto base = static_cast<std::uint32_t>(s.vertices.size());
    // The lower limit keeps a size of zero on some axis from dividing by zero.
    const glm::vec3 scale = 1.f / glm::max(size, glm::vec3(1e-4f));
    for (const mesh::Vertex& v : m.vertices) {
        ShapeVertex out;
        out.position = v.position * scale;
        // With the car's size (2, 1.5, 4.5), a normal (0, 0.8, 0.6) becomes about (0, 0.41, 0.91).
        // Dividing that by the size gives 0.27 to 0.20, the first 4 to 3 slope again.
        out.normal = glm::normalize(v.normal * size);
        // The paint's own shades (a darker panel, a lit face) keep their share of it.
        const bool paint =
            v.colour.g < 0.02f && v.colour.r > 0.02f && std::fabs(v.colour.r - v.colour.b) < 0.02f;
        // The full mark (1, 0, 1) becomes white with alpha 0, and a half shade (0.5, 0, 0.5)
        // becomes 0.5 grey, which halves the instance's colour. Near-black fails the test on red
        // and stays as it is, with alpha 1.
        out.colour =
            paint ? glm::vec4(glm::vec3(v.colour.r), 0.f) : glm::vec4(glm::vec3(v.colour), 1.f);
        out.part = part;
        // The pivot arrives in the model's own units, so it needs the same scale as the positions.
        out.pivot = pivot * scale;
        s.vertices.push_back(out);
    }
    for (std::uint32_t i : m.indices)
        s.indices.push_back(base + i);
}

// The size must be the one the model was built at, or it will not fill the unit box. Each mount
// gets its own copy of the one wheel mesh, with the mount's centre as pivot, so pivotParts is not
// needed.
Shape vehicleModel(const mesh::VehicleModel& model, glm::vec3 size) {
    Shape s;
    addModel(s, model.body, size);
    for (const mesh::WheelMount& w : model.wheels) {
        mesh::Mesh wheel;
        mesh::append(wheel, model.wheel, mesh::wheelTransform(w, 0.f));
        addModel(s, wheel, size, w.steers ? SteeredWheel : RolledWheel, w.centre);
    }
    return s;
}

// Marks the bodywork for addModel, whose paint test is written for this very colour: changing one
// means changing the other.
mesh::VehicleStyle painted() {
    mesh::VehicleStyle style;
    style.body = kMarkPaint;
    return style;
}

} // namespace
#endif

Shape shapeFor(MeshKind kind) {
#ifdef PURSUIT_VIEW_MESH
    // The models are made at the sizes the scene's colliders have (a car, the chase van, the
    // bus, a bike, a helicopter); another size stretches the nearest.
    switch (kind) {
    case MeshKind::Car:
        // The size stands here twice, to build and to scale back down, and once more in modelSize;
        // the three have to agree.
        return vehicleModel(mesh::carMesh({2.f, 1.5f, 4.5f}, painted()), {2.f, 1.5f, 4.5f});
    case MeshKind::Van:
        return vehicleModel(mesh::vanMesh({2.2f, 2.f, 5.f}, painted()), {2.2f, 2.f, 5.f});
    case MeshKind::Bus:
        return vehicleModel(mesh::busMesh({2.6f, 3.f, 10.f}, painted()), {2.6f, 3.f, 10.f});
    case MeshKind::Bike:
        return vehicleModel(mesh::bikeMesh({0.8f, 1.2f, 2.1f}, painted()), {0.8f, 1.2f, 2.1f});
    case MeshKind::Helicopter: {
        const glm::vec3 size{3.f, 3.f, 8.f};
        const mesh::HelicopterModel h = mesh::helicopterMesh(size, painted());
        Shape s;
        addModel(s, h.body, size);
        // The two rotors are kept out of the body's mesh because each needs its own part number
        // and hub to turn about.
        mesh::Mesh rotor, tail;
        mesh::append(rotor, h.rotor, mesh::rotorTransform(h, 0.f));
        mesh::append(tail, h.tailRotor, mesh::tailRotorTransform(h, 0.f));
        addModel(s, rotor, size, Rotor, h.rotorHub);
        addModel(s, tail, size, TailRotor, h.tailHub);
        return s;
    }
    case MeshKind::Coin: {
        Shape s;
        addModel(s, mesh::coinMesh(1.f), glm::vec3(1.f));
        return s;
    }
    // Person and Box have no case above and go on to the switch below.
    default:
        break;
    }
#endif
    switch (kind) {
    case MeshKind::Person:
        return person();
    case MeshKind::Car:
    case MeshKind::Van:
    case MeshKind::Bus:
        // Without the mesh builders a van and a bus are the car's shape, told apart just by how
        // the instance stretches it.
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
    // Takes the default white with alpha 0, so a plain box shows the instance's colour.
    s.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return s;
}

glm::vec3 modelSize(MeshKind kind) {
    switch (kind) { // the sizes shapeFor makes them at: the scene's colliders'
    case MeshKind::Van:
        return {2.2f, 2.f, 5.f};
    case MeshKind::Bus:
        return {2.6f, 3.f, 10.f};
    case MeshKind::Bike:
        return {0.8f, 1.2f, 2.1f};
    case MeshKind::Helicopter:
        return {3.f, 3.f, 8.f};
    default:
        // The car's size, which kinds that are not vehicles get as well.
        return {2.f, 1.5f, 4.5f};
    }
}

// Builds the whole gun to measure it, so a caller that needs the bounds often should keep them. An
// empty shape gives zero bounds.
Bounds gunBounds(std::size_t weaponSlot) {
    const Shape s = gunShape(weaponSlot);
    Bounds b;
    if (s.vertices.empty())
        return b;
    // Starting from a real vertex keeps the origin out of the bounds unless the gun reaches it.
    b.min = b.max = s.vertices.front().position;
    for (const ShapeVertex& v : s.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

Shape gunShape(std::size_t weaponSlot) {
    Shape s;
#ifdef PURSUIT_VIEW_MESH
    // The remainder wraps a slot past the end of the name table round to its start, and a name the
    // builders don't know falls back to the pistol.
    const std::optional<mesh::WeaponKind> kind =
        mesh::weaponKindNamed(kWeaponNames[weaponSlot % kWeaponKinds]);
    // A size of one leaves the model in metres, as the hand needs it.
    addModel(s, mesh::weaponMesh(kind.value_or(mesh::WeaponKind::Pistol)), glm::vec3(1.f));
#else
    (void)weaponSlot;
    const glm::vec4 body{0.16f, 0.16f, 0.18f, 1.f}, grip{0.3f, 0.2f, 0.12f, 1.f};
    s.box({-0.02f, 0.06f, -0.05f}, {0.02f, 0.11f, 0.13f}, body);
    s.box({-0.01f, 0.08f, 0.13f}, {0.01f, 0.1f, 0.25f}, body);
    s.box({-0.018f, -0.05f, -0.03f}, {0.018f, 0.06f, 0.02f}, grip);
#endif
    return s;
}

} // namespace view
