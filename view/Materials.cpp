/*
 * Looks a material name up in a fixed table and returns a copy of its look, adding the facade
 * index for building materials.
 */
#include "view/Materials.h"

#include <array>
#include <utility>

namespace view {

MaterialLook materialLook(std::string_view material) {
    struct Entry {
        std::string_view name;
        MaterialLook look;
    };
    // The size must match the list: too many entries do not compile, and too few leave entries
    // with empty names. Layers order overlapping ground surfaces: pavement 0.05, asphalt 0.07,
    // grass 0.09, crossing 0.11.
    static const std::array<Entry, 21> table = {{
        {"asphalt", {{0.2f, 0.21f, 0.23f}, Surface::Asphalt, 0.07f}},
        {"building", {{0.66f, 0.6f, 0.52f}, Surface::Facade, 0.f}},
        {"concrete", {{0.6f, 0.6f, 0.58f}, Surface::Plain, 0.f}},
        {"container", {{0.7f, 0.32f, 0.2f}, Surface::Plain, 0.f}},
        {"crane", {{0.92f, 0.7f, 0.12f}, Surface::Plain, 0.f}},
        {"crossing", {{0.2f, 0.21f, 0.23f}, Surface::Crossing, 0.11f}},
        {"fence", {{0.42f, 0.42f, 0.4f}, Surface::Plain, 0.f}},
        {"grass", {{0.3f, 0.5f, 0.24f}, Surface::Grass, 0.09f}},
        {"gravel", {{0.55f, 0.52f, 0.47f}, Surface::Paving, 0.02f}},
        {"helipad", {{0.3f, 0.3f, 0.33f}, Surface::Plain, 0.f}},
        {"housing", {{0.74f, 0.56f, 0.45f}, Surface::Facade, 0.f}},
        {"office", {{0.56f, 0.64f, 0.72f}, Surface::Facade, 0.f}},
        {"pavement", {{0.6f, 0.6f, 0.58f}, Surface::Paving, 0.05f}},
        {"plaza", {{0.7f, 0.66f, 0.58f}, Surface::Paving, 0.f}},
        {"station", {{0.68f, 0.62f, 0.55f}, Surface::Facade, 0.f}},
        {"steel", {{0.5f, 0.52f, 0.56f}, Surface::Plain, 0.f}},
        {"stone", {{0.62f, 0.6f, 0.55f}, Surface::Plain, 0.f}},
        {"tree", {{0.22f, 0.42f, 0.18f}, Surface::Grass, 0.f}},
        {"warehouse", {{0.56f, 0.5f, 0.44f}, Surface::Facade, 0.f}},
        {"water", {{0.13f, 0.32f, 0.45f}, Surface::Water, 0.f}},
        {"ground", {{0.34f, 0.4f, 0.3f}, Surface::Grass, 0.f}},
    }};
    for (const Entry& e : table)
        if (e.name == material) {
            // The index is found by searching kFacadeMaterials, so it follows any reordering of
            // that list; "office" gives 2. Other materials keep -1.
            MaterialLook look = e.look;
            for (std::size_t i = 0; i < std::size(kFacadeMaterials); ++i)
                if (material == kFacadeMaterials[i])
                    look.facade = static_cast<int>(i);
            return look;
        }
    // Matching is exact and case-sensitive, so "Grass" ends here with the default look: plain
    // grey, no layer, no facade.
    return {};
}

} // namespace view
