/*
 * Ties the model sizes compiled into the code to the colliders in the game's content, then builds
 * the whole model set from the content's styles. Two recursive searches dig collider sizes out of
 * the JSON, one from any node and one starting at a named object, and the first test compares them
 * with the size constants. The second test loads the styles, builds the set and samples sizes,
 * colours and indices.
 */
#include "MeshChecks.h"

#include "view/mesh/ModelSet.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace view::mesh {
namespace {

// A file that cannot be opened leaves the text empty, and parsing empty text throws, so a wrong
// path fails the test instead of yielding an empty document.
nlohmann::json readJson(const std::string& path) {
    std::ifstream in(std::string(PURSUIT_CONTENT) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

// The first BoxCollider's size under `node`, searched depth first.
std::optional<glm::vec3> firstBox(const nlohmann::json& node) {
    if (node.is_object()) {
        if (node.value("type", "") == "BoxCollider" && node.contains("fields") &&
            node["fields"].contains("size")) {
            const auto& s = node["fields"]["size"];
            return glm::vec3{s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
        }
        // The library keeps object keys sorted, so among members "first" means alphabetical order,
        // not the order in the file. Arrays keep their order.
        for (const auto& [key, value] : node.items())
            if (auto found = firstBox(value))
                return found;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (auto found = firstBox(value))
                return found;
    }
    return std::nullopt;
}

// The named object's collider in the gameplay scene (the bus has no template of its own).
std::optional<glm::vec3> sceneBox(const nlohmann::json& node, const std::string& name) {
    if (node.is_object()) {
        // A match answers from its own components and its children are not searched. If it has no
        // collider the result is empty, and the callers above carry on with the next sibling.
        if (node.value("name", "") == name)
            return firstBox(node.value("components", nlohmann::json::array()));
        for (const auto& [key, value] : node.items())
            if (auto found = sceneBox(value, name))
                return found;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (auto found = sceneBox(value, name))
                return found;
    }
    return std::nullopt;
}

TEST(ModelSet, theDefaultSizesAreTheSceneDatasColliders) {
    struct Row {
        const char* where;
        std::optional<glm::vec3> box;
        glm::vec3 size;
    };
    const Row rows[] = {
        {"templates/Car.json", firstBox(readJson("templates/Car.json")), kCarSize},
        {"templates/ChaseVehicle.json", firstBox(readJson("templates/ChaseVehicle.json")),
         kVanSize},
        {"templates/Bike.json", firstBox(readJson("templates/Bike.json")), kBikeSize},
        {"templates/Helicopter.json", firstBox(readJson("templates/Helicopter.json")),
         kHelicopterSize},
        {"templates/Enemy.json", firstBox(readJson("templates/Enemy.json")), kPersonSize},
        {"templates/Civilians.json", firstBox(readJson("templates/Civilians.json")), kCivilianSize},
        {"the bus of scenes/6_gameplay.json", sceneBox(readJson("scenes/6_gameplay.json"), "Bus"),
         kBusSize},
    };
    for (const Row& r : rows) {
        // The check must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(r.box) << r.where;
        EXPECT_EQ(*r.box, r.size) << r.where;
    }
    const auto coin = readJson("templates/Coin.json");
    // Half the diameter is compared because the collider stores a radius. The trigger is found by
    // position, so it has to stay the first component of the coin.
    EXPECT_LE(kCoinDiameter * 0.5f, coin["components"][0]["fields"]["radius"].get<float>())
        << "the coin inside its trigger";
}

TEST(ModelSet, everyModelIsBuiltFromTheContentsStyles) {
    std::string error;
    const auto styles = loadModelStyles(std::string(PURSUIT_CONTENT) + "/models.json", error);
    ASSERT_TRUE(styles) << error;
    const ModelSet set = buildModelSet(*styles);
    EXPECT_EQ(boundsOf(set.bus.assembled()).size(), kBusSize);
    EXPECT_EQ(boundsOf(set.helicopter.assembled()).size(), kHelicopterSize);
    // The first vertex stands for the whole body, so the builder has to emit a part in the body
    // colour first.
    EXPECT_EQ(set.bus.body.vertices.front().colour, styles->vehicle("bus").body)
        << "the bus in its own paint";
    EXPECT_NE(set.person(PersonKind::Enemy).part(PersonPart::Torso).vertices.front().colour,
              set.person(PersonKind::Civilian).part(PersonPart::Torso).vertices.front().colour)
        << "an enemy is told from a civilian";
    for (const Mesh& weapon : set.weapons)
        EXPECT_EQ(test::badIndices(weapon), "");
    EXPECT_EQ(test::badIndices(set.coin), "");
}

} // namespace
} // namespace view::mesh
