#include "MeshChecks.h"

#include "view/mesh/PersonModel.h"

#include <gtest/gtest.h>

#include <string>

namespace view::mesh {
namespace {

// The two person boxes of the scene data: the enemies' and the civilians'.
const glm::vec3 enemy{0.6f, 1.8f, 0.6f};
const glm::vec3 civilian{0.8f, 1.8f, 0.8f};

const PersonAnim everyAnim[] = {PersonAnim::Idle, PersonAnim::Walk, PersonAnim::Run,
                                PersonAnim::Aim, PersonAnim::Fall};

std::string nameOf(PersonAnim a) {
    switch (a) {
    case PersonAnim::Idle:
        return "idle";
    case PersonAnim::Walk:
        return "walk";
    case PersonAnim::Run:
        return "run";
    case PersonAnim::Aim:
        return "aim";
    case PersonAnim::Fall:
        return "fall";
    }
    return "?";
}

float largestMove(const PersonPose& a, const PersonPose& b, const PersonModel& model) {
    float most = 0.f;
    for (std::size_t p = 0; p < kPersonPartCount; ++p)
        for (const Vertex& v : model.parts[p].vertices) {
            const glm::vec3 pa = glm::vec3(a.parts[p] * glm::vec4(v.position, 1.f));
            const glm::vec3 pb = glm::vec3(b.parts[p] * glm::vec4(v.position, 1.f));
            most = std::max(most, glm::distance(pa, pb));
        }
    return most;
}

TEST(PersonPose, everyPoseStandsOnTheGroundAndStaysUnderTheTopOfTheBox) {
    for (glm::vec3 size : {enemy, civilian})
        for (PersonAnim anim : everyAnim)
            for (float phase = 0.f; phase <= 1.f; phase += 0.05f) {
                const Mesh m = posedMesh(personMesh(size), posePerson(anim, phase, size));
                const Bounds b = boundsOf(m);
                SCOPED_TRACE(nameOf(anim) + " at " + std::to_string(phase));
                // Mid-fall the body may sink a little to stay inside the box's top.
                const bool falling = anim == PersonAnim::Fall && phase > 0.01f && phase < 0.99f;
                EXPECT_NEAR(b.min.y, -size.y * 0.5f, falling ? 0.01f : 1e-4f)
                    << "its lowest point on the ground";
                EXPECT_LE(b.max.y, size.y * 0.5f + 1e-4f);
                EXPECT_EQ(test::badNormals(m), "");
            }
}

TEST(PersonPose, standingStillFillsTheBoxHeightWithinItsFootprint) {
    for (glm::vec3 size : {enemy, civilian}) {
        const Bounds b =
            boundsOf(posedMesh(personMesh(size), posePerson(PersonAnim::Idle, 0.3f, size)));
        EXPECT_NEAR(b.max.y, size.y * 0.5f, 1e-4f);
        EXPECT_LE(b.max.x, size.x * 0.5f);
        EXPECT_GE(b.min.x, -size.x * 0.5f);
        EXPECT_LE(b.max.z, size.z * 0.5f);
        EXPECT_GE(b.min.z, -size.z * 0.5f);
        EXPECT_NEAR(b.centre().x, 0.f, 1e-4f) << "centred on the collider";
    }
}

// Lying down, a body as long as its box is tall lies flat, centred on the box and no wider
// than it: what the player's shot or car then meets is where the body shows.
TEST(PersonPose, theFallenBodyLiesFlatCentredOnTheFootprint) {
    for (glm::vec3 size : {enemy, civilian}) {
        const PersonPose lying = posePerson(PersonAnim::Fall, 1.f, size);
        const Bounds b = boundsOf(posedMesh(personMesh(size), lying));
        EXPECT_LT(b.max.y, -size.y * 0.5f + 0.35f) << "lying, not standing";
        EXPECT_GE(b.min.x, -size.x * 0.5f);
        EXPECT_LE(b.max.x, size.x * 0.5f);
        EXPECT_GE(b.min.z, -size.y * 0.5f - 1e-3f);
        EXPECT_LE(b.max.z, size.y * 0.5f + 1e-3f);
        EXPECT_NEAR(b.centre().x, 0.f, 0.02f);
        EXPECT_NEAR(b.centre().z, 0.f, 0.1f);
        const glm::vec3 face = glm::vec3(lying.part(PersonPart::Head) * glm::vec4(0, 0, 1, 0));
        EXPECT_GT(face.y, 0.99f) << "on its back, the face toward the sky";
        // Held after the fall.
        EXPECT_EQ(largestMove(lying, posePerson(PersonAnim::Fall, 3.f, size), personMesh(size)),
                  0.f);
    }
}

TEST(PersonPose, isTheSameForTheSameInputsAndMovesSmoothlyWithThePhase) {
    const PersonModel model = personMesh(enemy);
    for (PersonAnim anim : everyAnim) {
        SCOPED_TRACE(nameOf(anim));
        EXPECT_EQ(largestMove(posePerson(anim, 0.37f), posePerson(anim, 0.37f), model), 0.f);
        // A hundredth of a cycle moves no point of the body more than a few centimetres,
        // across the loop's wrap too.
        for (float phase = 0.f; phase < 1.f; phase += 0.01f) {
            const float next = phase + 0.01f;
            EXPECT_LT(largestMove(posePerson(anim, phase), posePerson(anim, next), model), 0.06f)
                << "at " << phase;
        }
        if (anim != PersonAnim::Fall) {
            EXPECT_LT(largestMove(posePerson(anim, 0.f), posePerson(anim, 1.f), model), 1e-4f)
                << "a loop ends where it starts";
        }
    }
}

TEST(PersonPose, aStrideSwingsTheLegsOppositeWaysAndTheArmsAgainstThem) {
    for (PersonAnim anim : {PersonAnim::Walk, PersonAnim::Run}) {
        const PersonPose p = posePerson(anim, 0.25f);
        auto footZ = [&](PersonPart leg) { return (p.part(leg) * glm::vec4(0, -0.9f, 0, 1)).z; };
        auto handZ = [&](PersonPart arm) { return (p.part(arm) * glm::vec4(0, -0.6f, 0, 1)).z; };
        EXPECT_LT(footZ(PersonPart::LegLeft) * footZ(PersonPart::LegRight), 0.f);
        EXPECT_LT(footZ(PersonPart::LegLeft) * handZ(PersonPart::ArmLeft), 0.f);
    }
    // Aiming, both hands are forward of the chest.
    const PersonPose aim = posePerson(PersonAnim::Aim, 0.f);
    for (PersonPart arm : {PersonPart::ArmLeft, PersonPart::ArmRight})
        EXPECT_GT((aim.part(arm) * glm::vec4(0, -0.6f, 0, 1)).z, 0.4f);
}

// A stride's cycle follows the ground covered, so a walker's feet do not slide; a fall runs
// its course in kFallSeconds and stays down.
TEST(PersonPose, thePhaseFollowsTheDistanceWalkedOrTheTimeFallen) {
    EXPECT_NEAR(animPhase(PersonAnim::Walk, gaitLength(PersonAnim::Walk) * 2.25f, 9.f), 0.25f,
                1e-5f);
    EXPECT_NEAR(animPhase(PersonAnim::Run, gaitLength(PersonAnim::Run) * 0.5f, 0.f), 0.5f, 1e-5f);
    EXPECT_GT(gaitLength(PersonAnim::Run), gaitLength(PersonAnim::Walk));
    EXPECT_EQ(animPhase(PersonAnim::Fall, 5.f, 0.f), 0.f);
    EXPECT_NEAR(animPhase(PersonAnim::Fall, 0.f, kFallSeconds * 0.5f), 0.5f, 1e-5f);
    EXPECT_EQ(animPhase(PersonAnim::Fall, 0.f, 60.f), 1.f);
    for (PersonAnim still : {PersonAnim::Idle, PersonAnim::Aim}) {
        const float p = animPhase(still, 0.f, 123.4f);
        EXPECT_GE(p, 0.f);
        EXPECT_LT(p, 1.f);
    }
}

TEST(PersonPose, theGameStateChoosesTheAnimation) {
    struct Row {
        float speed;
        bool aiming, down;
        PersonAnim expected;
    };
    const Row rows[] = {
        {0.f, false, false, PersonAnim::Idle},  {0.f, true, false, PersonAnim::Aim},
        {1.4f, false, false, PersonAnim::Walk}, // a civilian on the pavement
        {3.f, true, false, PersonAnim::Walk},   // a hunter closing in while it fires
        {4.5f, false, false, PersonAnim::Run},  // the player on foot
        {4.5f, true, true, PersonAnim::Fall},   // down wins over everything
    };
    for (const Row& r : rows)
        EXPECT_EQ(personAnimFor(r.speed, r.aiming, r.down), r.expected) << r.speed;
}

} // namespace
} // namespace view::mesh
