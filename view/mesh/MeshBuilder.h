#pragma once
// Procedural models for the 3D view, built once at start-up from the sizes the scene data gives
// its colliders (no outside art). Conventions shared by every builder:
// - triangles, counter-clockwise front faces, right-handed, +y up, model forward +z, metres;
// - a model stands for one collider box and is centred on that box's centre: its bounds are
//   exactly [-size/2, size/2], so what is seen is what is hit;
// - colours are baked into the vertices (linear 0..1, alpha < 1 for translucent marks); the
//   renderer may still tint a whole instance.
// World-space pieces (the road graph) are the exception: they are built where they lie.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace view::mesh {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 colour;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
};

struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 size() const { return max - min; }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
};

// The axis-aligned bounds of the vertices (zero bounds for an empty mesh).
Bounds boundsOf(const Mesh& mesh);
// `src` moved by `transform` (normals by its inverse transpose) added to `dst`.
void append(Mesh& dst, const Mesh& src, const glm::mat4& transform = glm::mat4(1.f));

// ---- Buildings ----------------------------------------------------------------------------

enum class FacadeLook {
    Office,  // a band of glass round each floor
    Housing, // a row of windows a floor, `windowSpacing` apart
    Plain,   // no windows (warehouses, containers, walls, legs): a door if `hasDoor`
};

// Which facade of a box, by its outward direction (the order the builder lays them out).
enum class Facing { PlusZ, MinusZ, PlusX, MinusX };

struct FacadeStyle {
    FacadeLook look = FacadeLook::Office;
    glm::vec4 wall{0.62f, 0.64f, 0.68f, 1.f};
    glm::vec4 window{0.16f, 0.22f, 0.30f, 1.f};
    glm::vec4 door{0.25f, 0.18f, 0.12f, 1.f};
    glm::vec4 roof{0.35f, 0.35f, 0.37f, 1.f};
    glm::vec4 trim{0.50f, 0.50f, 0.52f, 1.f}; // parapet and ledges
    float floorHeight = 3.5f;                 // one row of windows per floor
    float windowWidth = 2.2f;                 // 0: no windows
    float windowHeight = 2.2f;                // from the sill up
    float sillHeight = 0.8f;                  // above the floor
    float windowSpacing = 3.f;                // centre to centre along a facade
    float insetDepth = 0.15f;                 // how far windows and doors sit back from the wall
    float parapetHeight = 0.8f;               // 0: a flat roof flush with the top
    float parapetWidth = 0.4f;
    float belowGround = 4.f; // how far the box reaches under the street (no openings there)
    bool hasDoor = true;     // a door on the ground floor of the front facade
    Facing doorFacing = Facing::PlusZ;
    float doorWidth = 1.6f;
    float doorHeight = 2.4f;
};

// A closed box of `size` with windows recessed into its four facades (one row per floor above
// the ground line), a roof behind a parapet and a door on the ground floor of the front.
Mesh buildingMesh(glm::vec3 size, const FacadeStyle& style = {});

// ---- Ground -------------------------------------------------------------------------------

struct RoadSegment {
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
    float width = 12.f; // the whole street: roadway and a pavement on each side
};

struct RoadStyle {
    glm::vec4 asphalt{0.20f, 0.20f, 0.22f, 1.f};
    glm::vec4 marking{0.92f, 0.92f, 0.85f, 1.f};
    glm::vec4 kerb{0.62f, 0.62f, 0.60f, 1.f};
    glm::vec4 pavement{0.52f, 0.52f, 0.50f, 1.f};
    float pavementWidth = 2.f; // on each side, inside `width`
    float kerbHeight = 0.1f;   // the kerb stone's rise above the asphalt
    // The pavement's own top above the asphalt: a hair, since the ground the game walks and
    // drives on is flat (a raised pavement would swallow walkers' feet).
    float pavementRise = 0.01f;
    float kerbWidth = 0.25f; // the kerb stone along the pavement's edge
    float lift = 0.02f;      // the asphalt's top above the segment's points (no z-fight)
    float dashLength = 3.f;  // centre line: dash then gap of the same length
    float markingWidth = 0.15f;
};

// The road graph's lanes (pairs of indices into `points`) as segments of `width`; a lane
// naming a point that is not there is left out.
std::vector<RoadSegment> roadSegments(const std::vector<glm::vec3>& points,
                                      const std::vector<std::pair<int, int>>& lanes,
                                      float width = 12.f);

// The road graph as streets, in the graph's own space: asphalt along each segment, a dashed
// centre line between junctions, pavements edged by kerb stones on both sides, pavement
// corners at junctions. Segments given both ways (a lane each way) are drawn once.
Mesh roadMesh(const std::vector<RoadSegment>& segments, const RoadStyle& style = {});

// A zebra crossing of `size` (x across the street, z along it, y ignored): stripes along the
// traffic over the roadway (the street's width less its pavements), a hair above the asphalt
// of a street whose level is y 0 (at lift + 0.01).
Mesh crossingMesh(glm::vec3 size, const RoadStyle& style = {});

// A helicopter pad of `size` (x, z; y ignored): the pad with a ring and an H on it, lying at
// y 0 (the markings a hair above).
Mesh helipadMesh(glm::vec3 size, glm::vec4 pad = {0.28f, 0.30f, 0.32f, 1.f},
                 glm::vec4 marking = {0.95f, 0.95f, 0.92f, 1.f});

// Ground of one colour: plazas, pavements, lots, lawns. A slab of `size` centred like every
// model; with size.y 0 a single quad facing up at y 0.
Mesh groundTileMesh(glm::vec3 size, glm::vec4 colour);

struct ParkStyle {
    glm::vec4 lawn{0.30f, 0.52f, 0.24f, 1.f};
    glm::vec4 path{0.70f, 0.66f, 0.55f, 1.f};
    glm::vec4 trunk{0.40f, 0.28f, 0.18f, 1.f};
    glm::vec4 leaves{0.20f, 0.45f, 0.18f, 1.f};
    float pathWidth = 2.f;
    int treesPerSide = 2;       // a grid of trees on the lawns
    float crownDiameter = 3.5f; // of the trees drawn over the trunks' colliders
};
// A lawn of `size` (x, z; y is the height of its tallest tree) crossed by two paths, with
// trees on the lawns. Bounds: the whole box.
Mesh parkMesh(glm::vec3 size, const ParkStyle& style = {});

// A tree of `size` (trunk and a crown), for the parks' tree colliders. With `crownDiameter`
// wider than the box, the box is the trunk (what stops a car) and the leaves spread over it
// from half its height up, where only leaves are; 0 keeps the crown inside the box.
Mesh treeMesh(glm::vec3 size, const ParkStyle& style = {}, float crownDiameter = 0.f);

// Water of `size` (x, z; y thick, its top the surface), in a grid of `cell` metres so the
// renderer can ripple it; translucent.
Mesh waterMesh(glm::vec3 size, glm::vec4 colour = {0.14f, 0.32f, 0.45f, 0.85f}, float cell = 4.f);

// A bridge deck of `size` (width x, span z, thickness y) with its roadway, centre line and
// a kerb along each side.
Mesh bridgeDeckMesh(glm::vec3 size, const RoadStyle& style = {});

// ---- Vehicles -----------------------------------------------------------------------------

struct VehicleStyle {
    glm::vec4 body{0.75f, 0.12f, 0.10f, 1.f};
    glm::vec4 glass{0.18f, 0.24f, 0.32f, 1.f};
    glm::vec4 tyre{0.08f, 0.08f, 0.09f, 1.f};
    glm::vec4 hub{0.70f, 0.70f, 0.72f, 1.f};
    glm::vec4 lights{1.f, 0.95f, 0.75f, 1.f};
    glm::vec4 rearLights{0.85f, 0.08f, 0.06f, 1.f};
};

struct WheelMount {
    glm::vec3 centre{0.f}; // in model space
    bool steers = false;   // turns with the steering
    bool left = false;     // on the -x side (its hub faces -x)
};

// A body and its wheels apart, so the renderer can turn the wheels: draw `wheel` at each
// mount, spun about its x axis (and about y for a steering one).
struct VehicleModel {
    Mesh body;  // body, cabin, lights; no wheels
    Mesh wheel; // one wheel, centred on its hub, axle along x
    float wheelRadius = 0.f;
    std::vector<WheelMount> wheels;
    // Body and wheels at rest, as one mesh (its bounds are the collider's).
    Mesh assembled() const;
};

// Where to draw `model.wheel` for one mount: rolled `spin` radians about its axle (forward
// travel is a positive spin), a steering wheel turned `steer` radians about +y.
glm::mat4 wheelTransform(const WheelMount& mount, float spin, float steer = 0.f);

VehicleModel carMesh(glm::vec3 size, const VehicleStyle& style = {});
VehicleModel busMesh(glm::vec3 size, const VehicleStyle& style = {});
VehicleModel vanMesh(glm::vec3 size, const VehicleStyle& style = {});
// Two wheels in line, a frame, tank, seat and handlebars.
VehicleModel bikeMesh(glm::vec3 size, const VehicleStyle& style = {});
// One wheel of `radius` and `width` (axle along x), for the vehicles and anything else.
Mesh wheelMesh(float radius, float width, const VehicleStyle& style = {});

// A body, a tail boom and skids; the main rotor apart (spun about +y at `rotorHub`), the tail
// rotor apart (spun about +x at `tailHub`).
struct HelicopterModel {
    Mesh body;
    Mesh rotor;     // centred on its hub
    Mesh tailRotor; // centred on its hub
    glm::vec3 rotorHub{0.f};
    glm::vec3 tailHub{0.f};
    // At rest, the main blades along z (its bounds are the collider's).
    Mesh assembled() const;
};

// Where to draw the main rotor turned `angle` radians about +y, and the tail rotor about +x.
glm::mat4 rotorTransform(const HelicopterModel& model, float angle);
glm::mat4 tailRotorTransform(const HelicopterModel& model, float angle);

HelicopterModel helicopterMesh(glm::vec3 size, const VehicleStyle& style = {});
// Two blades of `radius` round a hub, in the xz plane (y thin), along z at rest.
Mesh rotorMesh(float radius, float bladeWidth = 0.3f,
               glm::vec4 colour = {0.15f, 0.15f, 0.16f, 1.f});

// ---- Props --------------------------------------------------------------------------------

// A coin standing on its edge (the disc's face toward +z) of `diameter`; spin it about y.
Mesh coinMesh(float diameter = 0.8f, glm::vec4 colour = {0.95f, 0.75f, 0.15f, 1.f});

enum class WeaponKind { Pistol, Revolver, Smg, Shotgun, Rifle, SniperRifle, Minigun };

// The kind of the game's weapon object by its name ("Pistol", "Revolver", "Smg", "Shotgun",
// "Rifle", "Sniper", "Minigun"); nothing for another name.
std::optional<WeaponKind> weaponKindNamed(std::string_view name);

// The weapon held in first person, pointing along +z, its grip at the origin (the renderer
// places the origin at the hand).
Mesh weaponMesh(WeaponKind kind);

// A tall translucent column with an arrow at its foot pointing down, of `size` (x, z the
// footprint, y the height); its base at -size.y/2.
Mesh beaconMesh(glm::vec3 size = {1.2f, 30.f, 1.2f}, glm::vec4 colour = {1.f, 0.85f, 0.1f, 0.45f});

enum class ZoneShape { Rect, Ring };
// A flat translucent mark for a trigger zone of `size`: a band round the edge and a fainter
// fill, lying just above the box's floor (y -size.y/2), inside its footprint.
Mesh zoneMarkMesh(glm::vec3 size, glm::vec4 colour, ZoneShape shape = ZoneShape::Rect);

} // namespace view::mesh
