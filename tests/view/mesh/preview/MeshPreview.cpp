// Writes every model as an OBJ (with vertex colours) and a small shaded PPM picture from a
// three-quarter view, into a folder (default /tmp/pursuit-meshes), to look at by eye.
//   view_mesh_preview [folder]

#include "view/mesh/MeshBuilder.h"
#include "view/mesh/ModelStyles.h"
#include "view/mesh/PersonModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace view::mesh;

namespace {

// Positions and normals are written in the same vertex order, so one index serves both. OBJ counts
// from 1, hence the + 1: indices 0, 1, 2 become "f 1//1 2//2 3//3", the gap between the slashes
// being the absent texture coordinate. Alpha is not written.
void writeObj(const std::string& path, const Mesh& m) {
    std::ofstream out(path);
    for (const Vertex& v : m.vertices)
        out << "v " << v.position.x << ' ' << v.position.y << ' ' << v.position.z << ' '
            << v.colour.r << ' ' << v.colour.g << ' ' << v.colour.b << '\n';
    for (const Vertex& v : m.vertices)
        out << "vn " << v.normal.x << ' ' << v.normal.y << ' ' << v.normal.z << '\n';
    // Testing i + 2 against the size, rather than i against size - 2, keeps the unsigned
    // arithmetic from wrapping on an empty mesh.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        out << "f " << m.indices[i] + 1 << "//" << m.indices[i] + 1 << ' ' << m.indices[i + 1] + 1
            << "//" << m.indices[i + 1] + 1 << ' ' << m.indices[i + 2] + 1 << "//"
            << m.indices[i + 2] + 1 << '\n';
}

// A z-buffered, back-face culled, flat-lit picture of the mesh filling the frame.
void writePicture(const std::string& path, const Mesh& m, glm::vec3 eyeDir) {
    const int w = 480, h = 360;
    std::vector<glm::vec3> colour(w * h, glm::vec3(0.62f, 0.75f, 0.88f));
    // Starting at the largest float lets the first triangle to cover a pixel pass the depth test.
    std::vector<float> depth(w * h, std::numeric_limits<float>::max());
    const Bounds b = boundsOf(m);
    // Half the box's diagonal is the radius of a sphere around the mesh. The floor keeps the eye
    // apart from its target, and the near plane above 0, for a mesh with no extent.
    const float radius = std::max(glm::length(b.size()) * 0.5f, 0.01f);
    // A sphere fills a 45 degree view from radius / sin(22.5°), about 2.61 radii away, so 2.6
    // frames it closely. The mesh then lies 1.6 to 3.6 radii off, inside the near and far planes
    // at 0.1 and 10. The direction must not be zero or vertical, since lookAt takes y as up.
    const glm::vec3 eye = b.centre() + glm::normalize(eyeDir) * radius * 2.6f;
    const glm::mat4 vp =
        glm::perspective(glm::radians(45.f), float(w) / h, radius * 0.1f, radius * 10.f) *
        glm::lookAt(eye, b.centre(), {0, 1, 0});
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 1.f, 0.6f));
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 p[3];
        const Vertex* v[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            v[k] = &m.vertices[m.indices[t + k]];
            const glm::vec4 c = vp * glm::vec4(v[k]->position, 1.f);
            // A vertex level with or behind the eye has no usable projection. One such vertex
            // drops the whole triangle, as nothing is clipped here, and it does so before the
            // coordinates are turned into pixel numbers.
            behind |= c.w <= 0.f;
            // Maps -1..1 to pixels with y turned over, because row 0 is the top of the picture:
            // the centre (0, 0) lands at (240, 180).
            p[k] = {(c.x / c.w * 0.5f + 0.5f) * w, (0.5f - c.y / c.w * 0.5f) * h, c.z / c.w};
        }
        // Twice the signed area. The corners (0, 0), (10, 0), (0, -10) run counter-clockwise on
        // screen and give 10 * -10 - 0 * 0 = -100.
        const float area =
            (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        // Zero is rejected too, as the weights below are divided by the area.
        if (behind || area >= 0.f) // counter-clockwise on screen (y down) is negative
            continue;
        // The first corner's normal and colour stand for the whole triangle, which is what makes
        // the shading flat.
        const glm::vec3 n = v[0]->normal;
        // Faces turned away from the sun keep 35% of their colour; one square to it gets the full
        // 100%.
        const glm::vec3 lit =
            glm::vec3(v[0]->colour) * (0.35f + 0.65f * std::max(glm::dot(n, sun), 0.f));
        // Clamping the triangle's bounding box to the frame keeps y * w + x inside the arrays. A
        // triangle wholly off the frame leaves an empty range or pixels that fail the weight test.
        const int x0 = std::max(0, int(std::min({p[0].x, p[1].x, p[2].x})));
        const int x1 = std::min(w - 1, int(std::max({p[0].x, p[1].x, p[2].x})));
        const int y0 = std::max(0, int(std::min({p[0].y, p[1].y, p[2].y})));
        const int y1 = std::min(h - 1, int(std::max({p[0].y, p[1].y, p[2].y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float l[3];
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3 a = p[(k + 1) % 3], c = p[(k + 2) % 3];
                    // The weight of corner k comes from the edge opposite it: 1 at the corner, 0
                    // on the edge. Dividing by the negative area makes weights inside positive.
                    // For the corners (0, 0), (10, 0), (0, -10) and the point (2, -2), they are
                    // -60, -20 and -20 over -100, so 0.6, 0.2 and 0.2, which sum to 1.
                    l[k] = ((c.x - a.x) * (py - a.y) - (px - a.x) * (c.y - a.y)) / area;
                }
                if (l[0] < 0 || l[1] < 0 || l[2] < 0)
                    continue;
                // Depth after the division by w is linear across the screen, so the plain weights
                // interpolate it correctly.
                const float z = l[0] * p[0].z + l[1] * p[1].z + l[2] * p[2].z;
                const int i = y * w + x;
                // A pixel on a shared edge passes the weight test for both triangles; at equal
                // depth the strict comparison keeps the first one drawn.
                if (z < depth[i]) {
                    depth[i] = z;
                    // Alpha mixes with what is already at the pixel, so the result for translucent
                    // parts depends on the order of the indices.
                    colour[i] = glm::mix(colour[i], lit, v[0]->colour.a);
                }
            }
    }
    // Binary mode keeps the stream from altering pixel bytes that happen to equal a line end.
    std::ofstream out(path, std::ios::binary);
    out << "P6 " << w << ' ' << h << " 255\n";
    for (const glm::vec3& c : colour)
        for (int k = 0; k < 3; ++k)
            out.put(static_cast<char>(std::clamp(c[k], 0.f, 1.f) * 255.f));
}

Mesh person(PersonAnim anim, float phase, const PersonStyle& style = {}) {
    return posedMesh(personMesh(kPersonSize, style), posePerson(anim, phase));
}

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.f), p);
}

// A corner of the city at scale: a crossing of 12 m streets, a block of flats and an office
// tower on their 40 m pavements, a car at the kerb, people on the pavement.
Mesh streetCorner(const ModelStyles& st) {
    Mesh m;
    // Four arms of 26 m meet at the origin; the last number of each is the street's width.
    const std::vector<RoadSegment> streets = {{{-26, 0, 0}, {0, 0, 0}, 12},
                                              {{0, 0, 0}, {26, 0, 0}, 12},
                                              {{0, 0, 0}, {0, 0, 26}, 12},
                                              {{0, 0, -26}, {0, 0, 0}, 12}};
    append(m, roadMesh(streets, st.road));
    append(m, crossingMesh({12, 0, 3}, st.road), at({0, 0, 9}));
    // A 20 m tile centred at 16 starts at 16 - 10 = 6, the edge of a 12 m street. The height of
    // 0.14 raises it above the road.
    append(m, groundTileMesh({20, 0, 20}, st.surface("pavement")), at({-16, 0.14f, 16}));
    append(m, groundTileMesh({20, 0, 20}, st.surface("pavement")), at({16, 0.14f, -16}));
    // Half the height would stand a centred block on y = 0; the further -4 sinks its foot. A 23 m
    // block centred at 7.5 runs from -4 to 19.
    append(m, buildingMesh({14, 23, 12}, st.facade("housing")), at({-16, 23 * 0.5f - 4, 16}));
    append(m, buildingMesh({14, 38, 14}, st.facade("office")), at({16, 38 * 0.5f - 4, -16}));
    // Vehicle models are centred on their box, so half the height plus 0.02 rests the wheels just
    // above the street: 0.75 + 0.02 = 0.77.
    append(m, carMesh({2, 1.5f, 4.5f}, st.vehicle("car")).assembled(), at({-2.5f, 0.77f, 14}));
    append(m, vanMesh({2.2f, 2, 5}, st.vehicle("van")).assembled(), at({2.5f, 1.02f, -12}));
    // The pavement's 0.14 plus 0.9 for the person's origin above it gives 1.04.
    append(m, person(PersonAnim::Walk, 0.2f, st.person("civilian")), at({-5, 1.04f, 20}));
    append(m, person(PersonAnim::Aim, 0.f, st.person("enemy")), at({5, 1.04f, -20}));
    return m;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/pursuit-meshes";
    // Creates missing parents and accepts a folder that already exists; any other failure throws.
    std::filesystem::create_directories(dir);
    std::string error;
    // PURSUIT_CONTENT has to be defined by the build as the content folder's path. If the styles
    // do not load, the program ends before writing any model.
    const std::optional<ModelStyles> loaded =
        loadModelStyles(std::string(PURSUIT_CONTENT) + "/models.json", error);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The lambdas below capture this reference and the grid, both of which live until main
    // returns.
    const ModelStyles& st = *loaded;
    // The third and fourth segments are one stretch given in both directions, so the road mesh is
    // built from a doubled street as well as a junction of three arms at the origin and a bend at
    // z = 52.
    const std::vector<RoadSegment> grid = {{{-52, 0, 0}, {0, 0, 0}, 12},
                                           {{0, 0, 0}, {52, 0, 0}, 12},
                                           {{0, 0, 0}, {0, 0, 52}, 12},
                                           {{0, 0, 52}, {0, 0, 0}, 12},
                                           {{0, 0, 52}, {52, 0, 52}, 12}};
    // The name becomes the file name, so a repeated one would overwrite the earlier model. Storing
    // functions delays each build until its turn in the loop.
    const std::vector<std::pair<std::string, std::function<Mesh()>>> models = {
        {"corner", [&] { return streetCorner(st); }},
        {"office",
         [&] {
             return buildingMesh({14, 34, 14}, st.facade("office"));
         }},
        {"flats",
         [&] {
             return buildingMesh({36, 19, 12}, st.facade("housing"));
         }},
        {"station",
         [&] {
             return buildingMesh({20, 18, 44}, st.facade("station"));
         }},
        {"warehouse",
         [&] {
             return buildingMesh({26, 14, 18}, st.facade("warehouse"));
         }},
        {"roads", [&] { return roadMesh(grid, st.road); }},
        {"park",
         [&] {
             return parkMesh({36, 6, 36}, st.park);
         }},
        {"water",
         [&] {
             return waterMesh({40, 1, 20}, st.surface("water"));
         }},
        {"bridge",
         [&] {
             return bridgeDeckMesh({12, 0.5f, 30}, st.road);
         }},
        {"car",
         [&] {
             return carMesh({2, 1.5f, 4.5f}, st.vehicle("car")).assembled();
         }},
        {"van",
         [&] {
             return vanMesh({2.2f, 2, 5}, st.vehicle("van")).assembled();
         }},
        {"bus",
         [&] {
             return busMesh({2.6f, 3, 10}, st.vehicle("bus")).assembled();
         }},
        {"bike",
         [&] {
             return bikeMesh({0.8f, 1.2f, 2.1f}, st.vehicle("bike")).assembled();
         }},
        {"helicopter",
         [&] {
             return helicopterMesh({3, 3, 8}, st.vehicle("helicopter")).assembled();
         }},
        {"coin", [] { return coinMesh(); }},
        {"beacon",
         [] {
             return beaconMesh({1.2f, 8, 1.2f});
         }},
        {"zone",
         [] {
             return zoneMarkMesh({6, 4, 6}, {0.2f, 0.9f, 0.3f, 0.6f});
         }},
        {"ring",
         [] {
             return zoneMarkMesh({4, 4, 4}, {0.9f, 0.3f, 0.2f, 0.6f}, ZoneShape::Ring);
         }},
        {"pistol", [] { return weaponMesh(WeaponKind::Pistol); }},
        {"rifle", [] { return weaponMesh(WeaponKind::Rifle); }},
        {"sniper", [] { return weaponMesh(WeaponKind::SniperRifle); }},
        {"shotgun", [] { return weaponMesh(WeaponKind::Shotgun); }},
        {"minigun", [] { return weaponMesh(WeaponKind::Minigun); }},
        {"person_idle", [] { return person(PersonAnim::Idle, 0.f); }},
        {"person_walk", [] { return person(PersonAnim::Walk, 0.25f); }},
        {"person_run", [] { return person(PersonAnim::Run, 0.25f); }},
        {"person_aim", [] { return person(PersonAnim::Aim, 0.f); }},
        {"person_fallen", [] { return person(PersonAnim::Fall, 1.f); }},
        {"enemy_aiming",
         [&] {
             // One pose drives both the body and the hand transform; with two different poses the
             // rifle would leave the hand.
             const PersonPose pose = posePerson(PersonAnim::Aim, 0.f);
             Mesh m = posedMesh(personMesh(kPersonSize, st.person("enemy")), pose);
             append(m, weaponMesh(WeaponKind::Rifle), handTransform(pose, PersonPart::ArmRight));
             return m;
         }},
        {"tree",
         [&] {
             return treeMesh({0.6f, 4, 0.6f}, st.park, st.park.crownDiameter);
         }},
        {"helipad",
         [&] {
             return helipadMesh({20, 0, 20}, st.surface("helipad"));
         }},
    };
    for (const auto& [name, build] : models) {
        const Mesh m = build();
        writeObj((dir / (name + ".obj")).string(), m);
        // The eye is above and towards +x and +z, so vehicles show their front.
        writePicture((dir / (name + ".ppm")).string(), m, {1.f, 0.7f, 1.3f});
        std::printf("%-14s %7zu vertices %7zu triangles\n", name.c_str(), m.vertices.size(),
                    m.indices.size() / 3);
    }
    return 0;
}
