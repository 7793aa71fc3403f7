#pragma once
// The colours and measures of the procedural models, read from content/models.json: facade
// styles by the scene's Renderer material, flat ground colours, the roads', parks', vehicles'
// and people's looks, the trigger zones' marks. Every field is optional (defaults are the
// builders' own); a field the file does not know, or a value of the wrong kind, is an error
// that names its place, so a typo never passes unseen.

#include "view/mesh/MeshBuilder.h"
#include "view/mesh/PersonModel.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace view::mesh {

// What a selection screen's preview shows for one item: `model` is "car", "van", "bus",
// "bike" or a weapon object's name ("Pistol", "Smg"...); empty, the screen's own kind. A paint
// left out (alpha 0) is the screen's default.
struct ShowroomItem {
    std::string model;
    glm::vec4 paint{0.f};
};

struct ModelStyles {
    template <class T> using ByName = std::map<std::string, T, std::less<>>;

    ByName<FacadeStyle> facades; // by Renderer material
    ByName<glm::vec4> surfaces;  // by Renderer material
    RoadStyle road;
    ParkStyle park;
    ByName<VehicleStyle> vehicles; // car, van, bus, bike, helicopter
    ByName<PersonStyle> people;    // player, enemy, civilian, zombie
    ByName<glm::vec4> zones;       // car, bike, bay, other
    glm::vec4 beacon{1.f, 0.85f, 0.1f, 0.45f};
    glm::vec4 coin{0.95f, 0.75f, 0.15f, 1.f};
    ByName<ShowroomItem> showroom; // by the item model's path in its scene

    // The named style, else "building"'s, else the builder's default.
    FacadeStyle facade(std::string_view material) const;
    // The named colour, else `fallback`.
    glm::vec4 surface(std::string_view material, glm::vec4 fallback = glm::vec4(0.5f)) const;
    VehicleStyle vehicle(std::string_view kind) const;
    PersonStyle person(std::string_view kind) const;
    glm::vec4 zone(std::string_view kind) const; // "other" for a kind not listed
};

// `origin` names the text in errors ("content/models.json"); on failure `error` says where
// and why, and nothing is returned.
std::optional<ModelStyles> parseModelStyles(std::string_view text, std::string_view origin,
                                            std::string& error);
std::optional<ModelStyles> loadModelStyles(const std::string& path, std::string& error);

} // namespace view::mesh
