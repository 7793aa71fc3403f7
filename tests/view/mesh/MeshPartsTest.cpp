/*
 * Builds solids from the part functions and measures the resulting triangles, so the checks hold
 * whatever order the vertices come in. Each table row pairs a builder with a volume worked out by
 * hand, and one parameterised test runs its mesh through the shared index, normal, openness and
 * volume checks. Flat rings and discs enclose nothing, so a separate test sums their triangle
 * areas instead.
 */
#include "MeshChecks.h"

#include "view/mesh/MeshParts.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace view::mesh {
namespace {

// The shapes every model is made of: each a closed surface facing out, enclosing exactly the
// volume it should (a face turned inward would subtract its share twice).
struct Solid {
    std::string name;
    std::function<Mesh()> build;
    float volume;
};

const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.f};

// A regular n-gon of circumradius r has area n r^2 sin(2 pi / n) / 2.
float polygonArea(int n, float r) {
    // With n = 8 and r = 2 this is 0.5 * 8 * 4 * sin(45 degrees), about 11.31. A radius of 0 gives
    // 0.
    return 0.5f * static_cast<float>(n) * r * r * std::sin(glm::two_pi<float>() / n);
}

Mesh one(const std::function<void(Mesh&)>& add) {
    Mesh m;
    add(m);
    return m;
}

const Solid solids[] = {
    {"box", [] { return one([](Mesh& m) {
                     addBox(m, {-1, 0, 2}, {3, 0.5f, 2.25f}, grey);
                 }); },
     4.f * 0.5f * 0.25f},
    {"box by a transform",
     [] {
         // Turning and moving keep volume, so a unit box scaled by 2, 3 and 4 must enclose 24.
         return one([](Mesh& m) {
             const glm::mat4 t = glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), {5, 1, 0}),
                                                        0.7f, glm::vec3(0.3f, 1, 0.2f)),
                                            {2, 3, 4});
             addBox(m, t, grey);
         });
     },
     24.f},
    {"box copied through a mirror",
     [] {
         Mesh box, out;
         addBox(box, {0, 0, 0}, {1, 2, 3}, grey);
         // The mirror has a negative determinant and reverses winding, so append must turn the
         // triangles back or the volume comes out as -6.
         append(out, box, glm::scale(glm::mat4(1.f), {-1, 1, 1}));
         return out;
     },
     6.f},
    {"cylinder along x",
     [] { return one([](Mesh& m) {
              // The 0.2 is a half length, hence the 0.4 in the expected volume.
              addCylinderX(m, {1, 2, 3}, 0.5f, 0.2f, 16, grey);
          }); },
     polygonArea(16, 0.5f) * 0.4f},
    {"cylinder along y",
     [] { return one([](Mesh& m) {
              addCylinderY(m, {0, 0, 0}, 2.f, 1.f, 8, grey);
          }); },
     polygonArea(8, 2.f) * 2.f},
    {"cylinder along z",
     [] { return one([](Mesh& m) {
              addCylinderZ(m, {0, 0, 0}, 0.1f, 0.5f, 6, grey);
          }); },
     polygonArea(6, 0.1f) * 1.f},
    {"prism, profile counter-clockwise",
     [] {
         return one([](Mesh& m) { addPrismX(m, -1, 1, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, grey); });
     },
     4.f},
    {"prism, profile clockwise",
     [] {
         // The same 2 by 1 profile in reverse order must still face out and give 2 * 1 * 2 = 4.
         return one([](Mesh& m) { addPrismX(m, -1, 1, {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, grey); });
     },
     4.f},
};

// Failures name the case, not its bytes.
void PrintTo(const Solid& c, std::ostream* out) {
    *out << c.name;
}

class SolidTest : public ::testing::TestWithParam<Solid> {};

TEST_P(SolidTest, isClosedFacesOutAndEnclosesItsVolume) {
    const Mesh m = GetParam().build();
    EXPECT_EQ(test::badIndices(m), "");
    EXPECT_EQ(test::badNormals(m), "");
    EXPECT_LT(test::openness(m), 1e-5f);
    EXPECT_NEAR(test::signedVolume(m), GetParam().volume, GetParam().volume * 1e-4f);
}

std::string solidName(const ::testing::TestParamInfo<Solid>& info) {
    std::string out;
    // GoogleTest accepts letters, digits and underscores in these names, so "box by a transform"
    // becomes "box_by_a_transform". Case names must stay distinct after this replacement.
    for (char ch : info.param.name)
        out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, SolidTest, ::testing::ValuesIn(solids), solidName);

TEST(MeshParts, aRingAndADiscFaceUpAndCoverTheirArea) {
    for (float inner : {0.f, 1.f}) {
        Mesh m;
        addRingY(m, {0, 0.5f, 0}, inner, 2.f, 24, grey);
        EXPECT_EQ(test::badIndices(m), "") << "no slivers at a disc's centre";
        float area = 0.f;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.vertices[m.indices[i]].position;
            // The cross product points up for a triangle wound counter-clockwise seen from above,
            // and its length is twice the area.
            const glm::vec3 n = glm::cross(m.vertices[m.indices[i + 1]].position - a,
                                           m.vertices[m.indices[i + 2]].position - a);
            EXPECT_GT(n.y, 0.f);
            area += 0.5f * glm::length(n);
        }
        EXPECT_NEAR(area, polygonArea(24, 2.f) - polygonArea(24, inner), 1e-3f);
    }
}

} // namespace
} // namespace view::mesh
