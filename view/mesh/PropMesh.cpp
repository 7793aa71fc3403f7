/*
 * Builds the meshes of held weapons, a coin, a target beacon and ground marks for zones, out of
 * boxes, cylinders, rings and loose triangles. A weapon starts from its name: weaponKindNamed
 * turns it into a kind, and weaponMesh sends the kind to one of three builders. Those share one
 * frame, with the hand at the origin and the muzzle toward +z, which handTransform relies on when
 * it places a weapon in a hand. The beacon and the zone marks are centred on the box given by
 * their size, so its bottom is at -size.y/2.
 */
#include "view/mesh/MeshBuilder.h"
#include "view/mesh/MeshParts.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace view::mesh {

namespace {

glm::vec4 shade(glm::vec4 c, float k) {
    return {glm::vec3(c) * k, c.a};
}
// Lowers only the alpha, where shade darkens only the colour and keeps the alpha.
glm::vec4 faded(glm::vec4 c, float k) {
    return {glm::vec3(c), c.a * k};
}

const glm::vec4 gunMetal{0.16f, 0.16f, 0.18f, 1.f};
const glm::vec4 darkMetal{0.08f, 0.08f, 0.09f, 1.f};
const glm::vec4 wood{0.42f, 0.26f, 0.14f, 1.f};
const glm::vec4 polymer{0.12f, 0.12f, 0.11f, 1.f};

// A box given by its centre and size, for the weapons' many small parts.
void part(Mesh& m, glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
    addBox(m, centre - size * 0.5f, centre + size * 0.5f, colour);
}

// A grip under the hand, tilted back like a pistol's.
void grip(Mesh& m, float length, glm::vec4 colour) {
    const glm::mat4 t = glm::rotate(glm::translate(glm::mat4(1.f), {0.f, -length * 0.5f, -0.01f}),
                                    glm::radians(-15.f), glm::vec3(1, 0, 0));
    // The scale is innermost, so the box is sized along its own axes before it is tilted; scaled
    // after the rotation it would be sheared.
    addBox(m, glm::scale(t, {0.032f, length, 0.05f}), colour);
}

Mesh pistol(bool revolver) {
    Mesh m;
    grip(m, 0.11f, revolver ? wood : polymer);
    if (revolver) {
        part(m, {0.f, 0.035f, 0.02f}, {0.03f, 0.035f, 0.05f}, gunMetal);
        addCylinderZ(m, {0.f, 0.035f, 0.05f}, 0.022f, 0.022f, 6, darkMetal);
        addCylinderZ(m, {0.f, 0.045f, 0.14f}, 0.009f, 0.07f, 8, gunMetal);
    } else {
        part(m, {0.f, 0.035f, 0.06f}, {0.03f, 0.035f, 0.19f}, gunMetal);
        addCylinderZ(m, {0.f, 0.04f, 0.16f}, 0.007f, 0.01f, 8, darkMetal);
    }
    part(m, {0.f, 0.005f, 0.03f}, {0.012f, 0.02f, 0.04f}, darkMetal); // trigger guard
    return m;
}

// A long gun: receiver, barrel, stock and magazine; the hand on the grip at the origin.
struct LongGun {
    // A stock or magazine of 0 leaves that piece out. weaponMesh fills these fields by position,
    // so a change of order here must be made there too.
    float receiver, barrel, barrelRadius, stock, magazine;
    glm::vec4 stockColour;
    bool scope, pump;
};

Mesh longGun(const LongGun& g) {
    Mesh m;
    grip(m, 0.1f, polymer);
    // Centred at 0.3 of its length, the receiver runs from -0.2 to 0.8 of it; the barrel starts at
    // the one end and the stock at the other. For the rifle (0.28) that is -0.056 to 0.224, and
    // its 0.4 barrel ends at 0.624.
    part(m, {0.f, 0.04f, g.receiver * 0.3f}, {0.045f, 0.06f, g.receiver}, gunMetal);
    const float front = g.receiver * 0.8f;
    addCylinderZ(m, {0.f, 0.05f, front + g.barrel * 0.5f}, g.barrelRadius, g.barrel * 0.5f, 8,
                 darkMetal);
    if (g.stock > 0.f)
        part(m, {0.f, 0.025f, -g.receiver * 0.2f - g.stock * 0.5f}, {0.04f, 0.08f, g.stock},
             g.stockColour);
    // The top stays at y = 0.01, the receiver's underside, whatever the magazine's length.
    if (g.magazine > 0.f)
        part(m, {0.f, -g.magazine * 0.5f + 0.01f, g.receiver * 0.45f}, {0.03f, g.magazine, 0.05f},
             polymer);
    if (g.scope) {
        addCylinderZ(m, {0.f, 0.11f, g.receiver * 0.35f}, 0.022f, 0.13f, 10, darkMetal);
        // The mount spans y 0.065 to 0.095, so it bites into both the receiver (top 0.07) and the
        // scope (bottom 0.088).
        part(m, {0.f, 0.08f, g.receiver * 0.35f}, {0.015f, 0.03f, 0.05f}, gunMetal);
    }
    if (g.pump)
        addCylinderZ(m, {0.f, 0.025f, front + g.barrel * 0.3f}, 0.022f, 0.08f, 8, g.stockColour);
    return m;
}

Mesh minigun() {
    Mesh m;
    grip(m, 0.1f, polymer);
    part(m, {0.f, 0.05f, 0.05f}, {0.14f, 0.14f, 0.22f}, gunMetal);
    for (int i = 0; i < 6; ++i) {
        // Barrels 60 degrees apart on a circle of 0.045 about the body's axis reach out to 0.057,
        // within the clamp's half width of 0.065.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.f;
        addCylinderZ(m, {0.045f * std::cos(a), 0.05f + 0.045f * std::sin(a), 0.45f}, 0.012f, 0.25f,
                     6, darkMetal);
    }
    part(m, {0.f, 0.05f, 0.62f}, {0.13f, 0.13f, 0.02f}, gunMetal); // the barrels' clamp
    return m;
}

} // namespace

Mesh coinMesh(float diameter, glm::vec4 colour) {
    Mesh m;
    const float r = diameter * 0.5f, t = diameter * 0.08f;
    addCylinderZ(m, {0, 0, 0}, r, t * 0.5f, 24, colour);
    // The embossed face on both sides, a shade darker.
    addCylinderZ(m, {0, 0, 0}, r * 0.72f, t * 0.5f + 0.01f * diameter, 24, shade(colour, 0.85f));
    return m;
}

std::optional<WeaponKind> weaponKindNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        WeaponKind kind;
    };
    static constexpr Named names[] = {
        {"Pistol", WeaponKind::Pistol},   {"Revolver", WeaponKind::Revolver},
        {"Smg", WeaponKind::Smg},         {"Shotgun", WeaponKind::Shotgun},
        {"Rifle", WeaponKind::Rifle},     {"Sniper", WeaponKind::SniperRifle},
        {"Minigun", WeaponKind::Minigun},
    };
    // The match is exact, case included: "Sniper" is found, "sniper" and "SniperRifle" are not.
    for (const Named& n : names)
        if (n.name == name)
            return n.kind;
    return std::nullopt;
}

Mesh weaponMesh(WeaponKind kind) {
    switch (kind) {
    case WeaponKind::Pistol:
        return pistol(false);
    case WeaponKind::Revolver:
        return pistol(true);
    case WeaponKind::Smg:
        return longGun({0.2f, 0.12f, 0.01f, 0.f, 0.18f, polymer, false, false});
    case WeaponKind::Shotgun:
        return longGun({0.22f, 0.45f, 0.016f, 0.3f, 0.f, wood, false, true});
    case WeaponKind::Rifle:
        return longGun({0.28f, 0.4f, 0.011f, 0.28f, 0.16f, polymer, false, false});
    case WeaponKind::SniperRifle:
        return longGun({0.32f, 0.62f, 0.012f, 0.32f, 0.08f, wood, true, false});
    case WeaponKind::Minigun:
        return minigun();
    }
    // Reached only by a value outside the enumerators.
    return pistol(false);
}

Mesh beaconMesh(glm::vec3 size, glm::vec4 colour) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    // The arrow head points down at the target, as wide as the footprint.
    const float arrow = std::min(size.y * 0.25f, std::max(h.x, h.z) * 2.f);
    const glm::vec3 tip{0.f, -h.y, 0.f};
    const float y = -h.y + arrow;
    const glm::vec3 c[4] = {{-h.x, y, -h.z}, {h.x, y, -h.z}, {h.x, y, h.z}, {-h.x, y, h.z}};
    for (int i = 0; i < 4; ++i)
        addTriangle(m, tip, c[i], c[(i + 1) % 4], colour);
    // The corners run in reverse so that the head's flat top faces up.
    addQuad(m, c[3], c[2], c[1], c[0], colour);
    // The column above it, narrower and fading upward in two steps.
    const glm::vec3 shaft = h * glm::vec3(0.4f, 1.f, 0.4f);
    const float mid = (y + h.y) * 0.5f;
    addBox(m, {-shaft.x, y, -shaft.z}, {shaft.x, mid, shaft.z}, colour);
    addBox(m, {-shaft.x, mid, -shaft.z}, {shaft.x, h.y, shaft.z}, faded(colour, 0.6f));
    return m;
}

Mesh zoneMarkMesh(glm::vec3 size, glm::vec4 colour, ZoneShape shape) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.f)) * 0.5f;
    const float y = -h.y + 0.03f; // above the ground's own tiles
    // At most 0.4, and at most 15% of the shorter side, so the inner rectangle cannot turn inside
    // out. A 2 x 4 footprint gets 0.3; the cap takes over once the shorter side passes about 2.67.
    const float band = std::min(0.4f, 0.15f * std::min(h.x, h.z) * 2.f);
    const glm::vec4 fill = faded(colour, 0.35f);
    if (shape == ZoneShape::Ring) {
        // Built round, then stretched to the footprint (a sphere's trigger has x = z).
        Mesh unit;
        const float r = std::max(h.x, h.z), inner = std::max(r - band, 0.f);
        addRingY(unit, {0, y, 0}, inner, r, 40, colour);
        addRingY(unit, {0, y, 0}, 0.f, inner, 40, fill);
        // The larger half side is the radius, so the scale only shrinks, and the band shrinks with
        // it: 4 x 2 gives a band of 0.3 along x but 0.15 along z. A footprint of zero keeps a
        // scale of 1 instead of dividing by zero.
        const float sx = r > 0.f ? h.x / r : 1.f, sz = r > 0.f ? h.z / r : 1.f;
        append(m, unit, glm::scale(glm::mat4(1.f), {sx, 1.f, sz}));
        return m;
    }
    const float ix = h.x - band, iz = h.z - band;
    auto flat = [&](float x0, float z0, float x1, float z1, glm::vec4 c) {
        addQuad(m, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, c);
    };
    flat(-h.x, iz, h.x, h.z, colour);
    flat(-h.x, -h.z, h.x, -iz, colour);
    // The side strips stop at the inner edge of the end strips, so no corner is covered twice,
    // which would show as a darker patch in a translucent colour.
    flat(-h.x, -iz, -ix, iz, colour);
    flat(ix, -iz, h.x, iz, colour);
    flat(-ix, -iz, ix, iz, fill);
    return m;
}

} // namespace view::mesh
