/*
 * Checks the style loader both on the game's content file and on small texts written inline. The
 * content test gathers material names from the scene data and demands a look for each, so a new
 * material without a style fails here. The other tests fix the parser's contract: omitted fields
 * keep their defaults, and a fault yields no result and a message that gives the source name and,
 * for a fault in a field, the path to it.
 */
#include "view/mesh/ModelStyles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace view::mesh {
namespace {

const std::string contentDir = PURSUIT_CONTENT;

// Every material a Renderer of the scene data names.
std::set<std::string> materialsInContent() {
    std::set<std::string> out;
    // The files are searched as plain text, so a material counts wherever the key appears, at any
    // depth. For "material": "water" the first group captures water.
    const std::regex material("\"material\":\\s*\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The match iterators point into this string and do not copy it, so it must be a named
        // variable that outlives the loop.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), material), end; it != end; ++it)
            out.insert((*it)[1]);
    }
    return out;
}

TEST(ModelStyles, theContentFileReadsAndGivesEveryMaterialOfTheScenesALook) {
    std::string error;
    const auto styles = loadModelStyles(contentDir + "/models.json", error);
    ASSERT_TRUE(styles) << error;
    const std::set<std::string> materials = materialsInContent();
    // Without this, finding no materials at all would let the loop below pass unnoticed.
    ASSERT_FALSE(materials.empty());
    for (const std::string& m : materials) {
        const bool known = styles->facades.count(m) || styles->surfaces.count(m) ||
                           m == "tree"; // the park's tree, in "park"
        EXPECT_TRUE(known) << "no look for the material \"" << m << "\"";
    }
    EXPECT_EQ(styles->facade("housing").look, FacadeLook::Housing);
    // An unknown name falls back to the "building" facade instead of failing.
    EXPECT_EQ(styles->facade("no such material").look, styles->facade("building").look);
    EXPECT_LT(styles->surface("water").a, 1.f) << "water is translucent";
    for (const char* zone : {"car", "bike", "bay", "other"})
        EXPECT_LT(styles->zone(zone).a, 1.f) << zone;
}

TEST(ModelStyles, aFieldLeftOutKeepsItsDefault) {
    std::string error;
    const auto s = parseModelStyles(R"({"facades": {"x": {"wall": [1, 0, 0]}}})", "t", error);
    ASSERT_TRUE(s) << error;
    // Comparing with a default-constructed style keeps the test valid when a default changes.
    const FacadeStyle defaults;
    // Three numbers make an opaque colour: the alpha left out becomes 1.
    EXPECT_EQ(s->facades.at("x").wall, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(s->facades.at("x").floorHeight, defaults.floorHeight);
    EXPECT_EQ(s->facades.at("x").window, defaults.window);
}

TEST(ModelStyles, aFaultNamesItsPlace) {
    struct Row {
        const char* text;
        const char* error;
    };
    // An unknown field is reported at the object holding it, a bad value at the field itself. Keys
    // enter the path unescaped, so the key "/Showroom/Car1" produces a double slash after
    // "showroom". A fault at the top level has no path.
    const Row rows[] = {
        {R"({"facades": {"office": {"windowz": 2}}})",
         R"(models.json /facades/office: unknown field "windowz")"},
        {R"({"facades": {"office": {"look": "castle"}}})",
         R"(models.json /facades/office/look: expected "office", "housing" or "plain")"},
        {R"({"surfaces": {"grass": [0.3, 0.5]}})",
         "models.json /surfaces/grass: expected a colour, [r, g, b] or [r, g, b, a] from 0 to 1"},
        {R"({"vehicles": {"car": {"body": [0, 0, 2]}}})",
         "models.json /vehicles/car/body: expected a colour, [r, g, b] or [r, g, b, a] from 0 "
         "to 1"},
        {R"({"road": {"kerbHeight": "high"}})",
         "models.json /road/kerbHeight: expected a number, 0 or more"},
        {R"({"facades": {"x": {"sillHeight": -5}}})",
         "models.json /facades/x/sillHeight: expected a number, 0 or more"},
        {R"({"park": {"treesPerSide": 1.5}})",
         "models.json /park/treesPerSide: expected a whole number, 0 or more"},
        {R"({"facades": {"stone": {"hasDoor": 1}}})",
         "models.json /facades/stone/hasDoor: expected true or false"},
        {R"({"facades": {"office": {"doorFacing": "north"}}})",
         R"(models.json /facades/office/doorFacing: expected "+z", "-z", "+x" or "-x")"},
        {R"({"facades": []})", "models.json /facades: expected an object"},
        {R"({"showroom": {"/Showroom/Car1": {"model": "suv"}}})",
         R"(models.json /showroom//Showroom/Car1/model: expected "car", "van", "bus", "bike" or a weapon's name)"},
        {R"({"showroom": {"/Showroom/Car1": {"colour": [1, 0, 0]}}})",
         R"(models.json /showroom//Showroom/Car1: unknown field "colour")"},
        {R"({"sky": [0, 0, 1]})", R"(models.json: unknown field "sky")"},
        {R"([1, 2])", "models.json: expected an object"},
    };
    for (const Row& r : rows) {
        // A fresh string for each row keeps one row's message from satisfying the next.
        std::string error;
        EXPECT_FALSE(parseModelStyles(r.text, "models.json", error)) << r.text;
        EXPECT_EQ(error, r.error);
    }
    std::string error;
    EXPECT_FALSE(parseModelStyles("{\"facades\": ", "models.json", error));
    // The text breaks off after the colon, so it is not valid JSON. Searching backwards from
    // position 0 tests for a prefix, which leaves the rest of the message free.
    EXPECT_EQ(error.rfind("models.json: ", 0), 0u) << error;
    EXPECT_FALSE(loadModelStyles("/nonexistent/models.json", error));
    // The same string held the previous message, so the loader must replace it, not append to it.
    EXPECT_EQ(error, "/nonexistent/models.json: cannot be read");
}

} // namespace
} // namespace view::mesh
