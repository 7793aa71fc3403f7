#include "view/mesh/MeshBuilder.h"
#include "view/mesh/MeshParts.h"

#include <algorithm>
#include <cmath>

namespace view::mesh {

namespace {

constexpr float edgeMargin = 0.6f;  // wall kept beside the outermost windows
constexpr float topMargin = 0.3f;   // wall kept between the top window and the roof line
constexpr float floorMargin = 0.2f; // wall kept between a window's head and the next floor
constexpr float doorGap = 0.3f;     // wall kept between the door and a window beside it

// One facade: point(u, v) = origin + u * across + v * up, across x up = outward.
struct Face {
    glm::vec3 origin;
    glm::vec3 across;
    glm::vec3 up;
    float width;
    float height;
    glm::vec3 outward() const { return glm::cross(across, up); }
    glm::vec3 at(float u, float v, float depth = 0.f) const {
        return origin + u * across + v * up - depth * outward();
    }
};

struct Opening {
    float u0, u1, v0, v1;
    glm::vec4 colour;
};

// Window centres along a facade of `width`, spread evenly and centred.
std::vector<float> windowColumns(float width, const FacadeStyle& s) {
    std::vector<float> out;
    if (s.look == FacadeLook::Plain || s.windowWidth <= 0.f || s.windowSpacing < s.windowWidth)
        return out;
    const int n = static_cast<int>(
        std::floor((width - 2.f * edgeMargin + s.windowSpacing - s.windowWidth) / s.windowSpacing));
    const float span = static_cast<float>(n - 1) * s.windowSpacing;
    for (int i = 0; i < n; ++i)
        out.push_back((width - span) * 0.5f + static_cast<float>(i) * s.windowSpacing);
    return out;
}

// Rows of windows as (sill, head) heights up the facade, one per floor above the ground line.
std::vector<std::pair<float, float>> windowRows(float height, const FacadeStyle& s) {
    std::vector<std::pair<float, float>> out;
    if (s.look == FacadeLook::Plain || s.windowWidth <= 0.f || s.floorHeight <= 0.f)
        return out;
    const float roofLine = height - std::max(s.parapetHeight, 0.f) - topMargin;
    const float tall = std::min(s.windowHeight, s.floorHeight - s.sillHeight - floorMargin);
    if (tall <= 0.f)
        return out;
    for (float floor = s.belowGround;; floor += s.floorHeight) {
        const float sill = floor + s.sillHeight;
        if (sill + tall > roofLine)
            break;
        out.emplace_back(sill, sill + tall);
    }
    return out;
}

bool overlaps(const Opening& a, const Opening& b) {
    return a.u0 < b.u1 + doorGap && b.u0 < a.u1 + doorGap && a.v0 < b.v1 && b.v0 < a.v1;
}

// The spans of a row's windows along a facade: one band from edge to edge for an office (its
// glass runs round the floor), else a window at each column.
std::vector<std::pair<float, float>> windowSpans(float width, const FacadeStyle& s) {
    std::vector<std::pair<float, float>> out;
    if (s.look == FacadeLook::Office) {
        if (s.windowWidth > 0.f && width - 2.f * edgeMargin >= s.windowWidth)
            out.emplace_back(edgeMargin, width - edgeMargin);
        return out;
    }
    const float half = s.windowWidth * 0.5f;
    for (float u : windowColumns(width, s))
        out.emplace_back(u - half, u + half);
    return out;
}

// A window the door cuts into keeps the parts beside it that are still wide enough to read
// as windows.
void addBesideDoor(std::vector<Opening>& out, const Opening& w, const Opening& door,
                   float minWidth) {
    if (!overlaps(w, door)) {
        out.push_back(w);
        return;
    }
    Opening left = w, right = w;
    left.u1 = std::min(w.u1, door.u0 - doorGap);
    right.u0 = std::max(w.u0, door.u1 + doorGap);
    for (const Opening& part : {left, right})
        if (part.u1 - part.u0 >= minWidth)
            out.push_back(part);
}

std::vector<Opening> openingsOf(const Face& face, bool front, const FacadeStyle& s) {
    std::vector<Opening> out;
    const float doorTop = std::min(s.belowGround + s.doorHeight,
                                   face.height - std::max(s.parapetHeight, 0.f) - topMargin);
    const bool door = front && s.hasDoor && s.doorWidth + 2.f * edgeMargin <= face.width &&
                      doorTop > s.belowGround;
    const float mid = face.width * 0.5f;
    const Opening doorway{mid - s.doorWidth * 0.5f, mid + s.doorWidth * 0.5f, s.belowGround,
                          doorTop, s.door};
    if (door)
        out.push_back(doorway);
    const std::vector<std::pair<float, float>> spans = windowSpans(face.width, s);
    for (const auto& [sill, head] : windowRows(face.height, s))
        for (const auto& [u0, u1] : spans) {
            const Opening window{u0, u1, sill, head, s.window};
            if (door)
                addBesideDoor(out, window, doorway, std::min(s.windowWidth, 1.f));
            else
                out.push_back(window);
        }
    return out;
}

// The wall round the openings, as strips: the facade cut at every opening's edges, each band
// of cells merged along u where no opening interrupts it.
void addWall(Mesh& mesh, const Face& face, const std::vector<Opening>& openings,
             const FacadeStyle& s) {
    std::vector<float> us{0.f, face.width}, vs{0.f, face.height};
    for (const Opening& o : openings) {
        us.insert(us.end(), {o.u0, o.u1});
        vs.insert(vs.end(), {o.v0, o.v1});
    }
    const float trimFrom = face.height - std::max(s.parapetHeight, 0.f);
    if (trimFrom > 0.f && trimFrom < face.height)
        vs.push_back(trimFrom);
    for (auto* cuts : {&us, &vs}) {
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    auto isOpen = [&](float u, float v) {
        return std::any_of(openings.begin(), openings.end(), [&](const Opening& o) {
            return u > o.u0 && u < o.u1 && v > o.v0 && v < o.v1;
        });
    };
    for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
        const float v0 = vs[j], v1 = vs[j + 1], vm = (v0 + v1) * 0.5f;
        const glm::vec4 colour = vm > trimFrom ? s.trim : s.wall;
        std::size_t i = 0;
        while (i + 1 < us.size()) {
            if (isOpen((us[i] + us[i + 1]) * 0.5f, vm)) {
                ++i;
                continue;
            }
            std::size_t k = i + 1;
            while (k + 1 < us.size() && !isOpen((us[k] + us[k + 1]) * 0.5f, vm))
                ++k;
            addQuad(mesh, face.at(us[i], v0), face.at(us[k], v0), face.at(us[k], v1),
                    face.at(us[i], v1), colour);
            i = k;
        }
    }
}

// A recess: its back at `depth` and four reveals from the wall's face to it.
void addOpening(Mesh& mesh, const Face& f, const Opening& o, float depth, glm::vec4 reveal) {
    const float d = std::max(depth, 0.f);
    addQuad(mesh, f.at(o.u0, o.v0, d), f.at(o.u1, o.v0, d), f.at(o.u1, o.v1, d),
            f.at(o.u0, o.v1, d), o.colour);
    if (d <= 0.f)
        return; // flush with the wall: the pane fills the wall's gap, no reveals
    addQuad(mesh, f.at(o.u0, o.v0), f.at(o.u1, o.v0), f.at(o.u1, o.v0, d), f.at(o.u0, o.v0, d),
            reveal);
    addQuad(mesh, f.at(o.u0, o.v1), f.at(o.u0, o.v1, d), f.at(o.u1, o.v1, d), f.at(o.u1, o.v1),
            reveal);
    addQuad(mesh, f.at(o.u0, o.v0), f.at(o.u0, o.v0, d), f.at(o.u0, o.v1, d), f.at(o.u0, o.v1),
            reveal);
    addQuad(mesh, f.at(o.u1, o.v0), f.at(o.u1, o.v1), f.at(o.u1, o.v1, d), f.at(o.u1, o.v0, d),
            reveal);
}

// The top: a roof sunk behind a parapet (its top ring flush with the box), or a flat lid.
void addRoof(Mesh& mesh, glm::vec3 h, const FacadeStyle& s) {
    const float pw = s.parapetWidth, ph = s.parapetHeight;
    if (ph <= 0.f || pw <= 0.f || 2.f * pw >= std::min(h.x, h.z) * 2.f || ph >= 2.f * h.y) {
        addQuad(mesh, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                s.roof);
        return;
    }
    const float ix = h.x - pw, iz = h.z - pw, roofY = h.y - ph;
    addQuad(mesh, {-ix, roofY, iz}, {ix, roofY, iz}, {ix, roofY, -iz}, {-ix, roofY, -iz}, s.roof);
    // A plant box on a roof with room for it, low enough to hide behind the parapet: seen
    // from the tower or a follow camera a roof is not a blank slab.
    constexpr float plant = 1.6f;
    if (std::min(ix, iz) > 2.f * plant)
        addBox(mesh, {ix * 0.3f, roofY, -iz * 0.4f},
               {ix * 0.3f + plant, roofY + ph * 0.85f, -iz * 0.4f + plant * 0.75f},
               glm::vec4(glm::vec3(s.trim) * 0.85f, s.trim.a));
    // The parapet's top ring: two long strips along x, two short ones between them.
    addQuad(mesh, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, iz}, {-h.x, h.y, iz}, s.trim);
    addQuad(mesh, {-h.x, h.y, -iz}, {h.x, h.y, -iz}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, s.trim);
    addQuad(mesh, {-h.x, h.y, iz}, {-ix, h.y, iz}, {-ix, h.y, -iz}, {-h.x, h.y, -iz}, s.trim);
    addQuad(mesh, {ix, h.y, iz}, {h.x, h.y, iz}, {h.x, h.y, -iz}, {ix, h.y, -iz}, s.trim);
    // Its inner faces, looking in over the roof.
    addQuad(mesh, {ix, roofY, iz}, {-ix, roofY, iz}, {-ix, h.y, iz}, {ix, h.y, iz}, s.trim);
    addQuad(mesh, {-ix, roofY, -iz}, {ix, roofY, -iz}, {ix, h.y, -iz}, {-ix, h.y, -iz}, s.trim);
    addQuad(mesh, {-ix, roofY, iz}, {-ix, roofY, -iz}, {-ix, h.y, -iz}, {-ix, h.y, iz}, s.trim);
    addQuad(mesh, {ix, roofY, -iz}, {ix, roofY, iz}, {ix, h.y, iz}, {ix, h.y, -iz}, s.trim);
}

glm::vec4 darker(glm::vec4 c, float k) {
    return {glm::vec3(c) * k, c.a};
}

} // namespace

Mesh buildingMesh(glm::vec3 size, const FacadeStyle& style) {
    Mesh mesh;
    const glm::vec3 h = glm::max(size, glm::vec3(0.f)) * 0.5f;
    FacadeStyle s = style;
    s.belowGround = std::clamp(s.belowGround, 0.f, size.y);
    s.sillHeight = std::max(s.sillHeight, 0.f); // rows a floor apart never overlap
    const Face faces[4] = {
        {{-h.x, -h.y, h.z}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},  // +z
        {{h.x, -h.y, -h.z}, {-1, 0, 0}, {0, 1, 0}, size.x, size.y}, // -z
        {{h.x, -h.y, h.z}, {0, 0, -1}, {0, 1, 0}, size.z, size.y},  // +x
        {{-h.x, -h.y, -h.z}, {0, 0, 1}, {0, 1, 0}, size.z, size.y}, // -x
    };
    const glm::vec4 reveal = darker(s.wall, 0.8f);
    for (int i = 0; i < 4; ++i) {
        const bool front = i == static_cast<int>(s.doorFacing);
        const std::vector<Opening> openings = openingsOf(faces[i], front, s);
        addWall(mesh, faces[i], openings, s);
        for (const Opening& o : openings)
            addOpening(mesh, faces[i], o, s.insetDepth, reveal);
    }
    addRoof(mesh, h, s);
    addQuad(mesh, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
            s.wall);
    return mesh;
}

} // namespace view::mesh
