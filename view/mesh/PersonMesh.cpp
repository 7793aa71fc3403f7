#include "view/mesh/MeshParts.h"
#include "view/mesh/PersonModel.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace view::mesh {

namespace {

// The body's proportions, in metres, from the collider: a person of the collider's height
// whose shoulders fit its width and whose chest fits its depth.
struct Rig {
    float height, hip, shoulder, neck;
    float torsoWidth, torsoDepth, armWidth, legWidth, headSize;
    glm::vec3 boxOf[kPersonPartCount][2]; // each part's box round its pivot, lo and hi

    explicit Rig(glm::vec3 size) {
        height = std::max(size.y, 0.1f);
        hip = 0.5f * height;
        shoulder = 0.82f * height;
        neck = 0.85f * height;
        const float shoulders = std::min(0.78f * size.x, 0.27f * height);
        armWidth = 0.2f * shoulders;
        torsoWidth = shoulders - 2.f * armWidth;
        torsoDepth = std::min(size.z, 0.12f * height);
        legWidth = torsoWidth * 0.46f;
        headSize = std::min({0.13f * height, torsoWidth * 0.8f, torsoDepth});
        const float armLength = shoulder - 0.4f * height;
        const float a = armWidth * 0.5f, l = legWidth * 0.5f, d = torsoDepth * 0.5f;
        box(PersonPart::Head, {-headSize * 0.5f, 0.f, -headSize * 0.5f},
            {headSize * 0.5f, height - neck, headSize * 0.5f});
        box(PersonPart::Torso, {-torsoWidth * 0.5f, 0.f, -d}, {torsoWidth * 0.5f, neck - hip, d});
        box(PersonPart::ArmLeft, {-a, -armLength, -a}, {a, a, a});
        box(PersonPart::ArmRight, {-a, -armLength, -a}, {a, a, a});
        box(PersonPart::LegLeft, {-l, -hip, -d * 0.9f}, {l, 0.f, d * 0.9f});
        box(PersonPart::LegRight, {-l, -hip, -d * 0.9f}, {l, 0.f, d * 0.9f});
    }
    void box(PersonPart p, glm::vec3 lo, glm::vec3 hi) {
        boxOf[static_cast<std::size_t>(p)][0] = lo;
        boxOf[static_cast<std::size_t>(p)][1] = hi;
    }
    // A sole's profile (z, y) round the hip: an arc of the leg's length, so a swinging leg
    // rolls on it and never dips below the ground it stands on (nor lifts the head).
    static constexpr std::size_t soleSteps = 4;
    std::array<glm::vec2, soleSteps + 1> sole() const { // no allocation: posed every frame
        std::array<glm::vec2, soleSteps + 1> out;
        const float d = lo(PersonPart::LegLeft).z;
        for (std::size_t i = 0; i <= soleSteps; ++i) {
            const float z = d - 2.f * d * static_cast<float>(i) / static_cast<float>(soleSteps);
            out[i] = {z, -std::sqrt(hip * hip - z * z)};
        }
        return out;
    }
    glm::vec3 lo(PersonPart p) const { return boxOf[static_cast<std::size_t>(p)][0]; }
    glm::vec3 hi(PersonPart p) const { return boxOf[static_cast<std::size_t>(p)][1]; }
    float armX() const { return torsoWidth * 0.5f + armWidth * 0.5f; }
    float legX() const { return torsoWidth * 0.5f - legWidth * 0.5f; }
};

glm::mat4 rotateX(const glm::mat4& m, float radians) {
    return glm::rotate(m, radians, glm::vec3(1, 0, 0));
}

// Joint angles of one moment, in radians (a positive leg or arm angle swings it back).
struct Joints {
    float legLeft = 0, legRight = 0, armLeft = 0, armRight = 0;
    float armLeftOut = 0, armRightOut = 0; // about z, away from the body
    float armLeftIn = 0, armRightIn = 0;   // about y, toward the middle (aiming)
    float lean = 0;                        // the torso forward
    float topple = 0;                      // the whole body back, 0..pi/2
};

float wave(float phase) {
    return std::sin(glm::two_pi<float>() * phase);
}
float wrap(float phase) {
    return phase - std::floor(phase);
}

Joints jointsOf(PersonAnim anim, float phase) {
    Joints j;
    const float deg = glm::pi<float>() / 180.f;
    switch (anim) {
    case PersonAnim::Idle:
        j.armLeftOut = j.armRightOut = (2.f + 1.f * wave(wrap(phase))) * deg;
        break;
    case PersonAnim::Walk: {
        const float s = wave(wrap(phase));
        j.legLeft = 25.f * deg * s;
        j.legRight = -j.legLeft;
        j.armLeft = -20.f * deg * s;
        j.armRight = -j.armLeft;
        j.armLeftOut = j.armRightOut = 3.f * deg;
        j.lean = 3.f * deg;
        break;
    }
    case PersonAnim::Run: {
        const float s = wave(wrap(phase));
        j.legLeft = 42.f * deg * s;
        j.legRight = -j.legLeft;
        j.armLeft = -50.f * deg * s;
        j.armRight = -j.armLeft;
        j.armLeftOut = j.armRightOut = 6.f * deg;
        j.lean = 12.f * deg;
        break;
    }
    case PersonAnim::Aim: {
        const float sway = 1.5f * deg * wave(wrap(phase));
        j.armRight = -88.f * deg + sway;
        j.armLeft = -80.f * deg + sway;
        j.armLeftIn = 25.f * deg;
        j.armRightIn = -8.f * deg;
        j.legLeft = -6.f * deg;
        j.legRight = 6.f * deg;
        break;
    }
    case PersonAnim::Fall: {
        const float p = std::clamp(phase, 0.f, 1.f);
        j.topple = glm::half_pi<float>() * p * p; // falls faster as it goes
        j.armLeftOut = j.armRightOut = 3.f * deg; // along the body, inside the footprint
        break;
    }
    }
    return j;
}

// The lowest and highest points of the posed parts: the boxes' corners, and for a leg the
// corners of its top and the points of its sole.
std::pair<float, float> heightRange(const Rig& rig, const PersonPose& pose) {
    float low = std::numeric_limits<float>::max(), high = -low;
    auto take = [&](PersonPart p, glm::vec3 point) {
        const float y = (pose.part(p) * glm::vec4(point, 1.f)).y;
        low = std::min(low, y);
        high = std::max(high, y);
    };
    for (std::size_t i = 0; i < kPersonPartCount; ++i) {
        const auto part = static_cast<PersonPart>(i);
        const glm::vec3 lo = rig.lo(part), hi = rig.hi(part);
        const bool leg = part == PersonPart::LegLeft || part == PersonPart::LegRight;
        for (int c = 0; c < 8; ++c)
            if (!leg || c & 2)
                take(part, {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
        if (leg)
            for (const glm::vec2 p : rig.sole())
                for (float x : {lo.x, hi.x})
                    take(part, {x, p.y, p.x});
    }
    return {low, high};
}

void addPartBox(Mesh& m, const Rig& rig, PersonPart p, glm::vec4 colour) {
    addBox(m, rig.lo(p), rig.hi(p), colour);
}

} // namespace

PersonModel personMesh(glm::vec3 size, const PersonStyle& s) {
    const Rig rig(size);
    PersonModel model;
    auto part = [&](PersonPart p) -> Mesh& { return model.parts[static_cast<std::size_t>(p)]; };
    // The head, its hair a cap on top, a face toward +z.
    {
        Mesh& m = part(PersonPart::Head);
        const glm::vec3 lo = rig.lo(PersonPart::Head), hi = rig.hi(PersonPart::Head);
        const float cap = (hi.y - lo.y) * 0.25f;
        addBox(m, lo, {hi.x, hi.y - cap, hi.z}, s.skin);
        addBox(m, {lo.x, hi.y - cap, lo.z}, hi, {0.15f, 0.1f, 0.07f, 1.f});
        // Eyes set into the face, so which way a person looks reads from afar.
        const float eye = (hi.x - lo.x) * 0.16f, eyeY = lo.y + (hi.y - lo.y) * 0.55f;
        for (float side : {-1.f, 1.f})
            addBox(m, {side * (hi.x * 0.4f) - eye * 0.5f, eyeY, hi.z - 0.01f},
                   {side * (hi.x * 0.4f) + eye * 0.5f, eyeY + eye * 0.6f, hi.z + 0.004f},
                   {0.08f, 0.08f, 0.1f, 1.f});
    }
    addPartBox(part(PersonPart::Torso), rig, PersonPart::Torso, s.shirt);
    for (PersonPart arm : {PersonPart::ArmLeft, PersonPart::ArmRight}) {
        const glm::vec3 lo = rig.lo(arm), hi = rig.hi(arm);
        const float hand = rig.armWidth * 1.1f;
        addBox(part(arm), {lo.x, lo.y + hand, lo.z}, hi, s.shirt);
        addBox(part(arm), lo, {hi.x, lo.y + hand, hi.z}, s.skin);
    }
    for (PersonPart leg : {PersonPart::LegLeft, PersonPart::LegRight}) {
        const glm::vec3 lo = rig.lo(leg), hi = rig.hi(leg);
        const float shoe = rig.height * 0.05f;
        addBox(part(leg), {lo.x, lo.y + shoe, lo.z}, hi, s.trousers);
        const auto sole = rig.sole();
        std::vector<glm::vec2> profile{{lo.z, lo.y + shoe}}; // counter-clockwise in (z, y)
        profile.insert(profile.end(), sole.begin(), sole.end());
        profile.push_back({hi.z, lo.y + shoe});
        addPrismX(part(leg), lo.x, hi.x, profile, s.shoes);
    }
    return model;
}

PersonPose posePerson(PersonAnim anim, float phase, glm::vec3 size) {
    const Rig rig(size);
    const Joints j = jointsOf(anim, phase);
    const float ground = -rig.height * 0.5f;
    // The body turns about the hips, which stand at the collider's centre height.
    const glm::mat4 root =
        rotateX(glm::translate(glm::mat4(1.f), {0.f, ground + rig.hip, 0.f}), -j.topple);
    // Bending at the hips about the back's edge, so a lean never lifts the head.
    const float back = rig.torsoDepth * 0.5f;
    const glm::mat4 torso =
        glm::translate(rotateX(glm::translate(root, {0.f, 0.f, -back}), j.lean), {0.f, 0.f, back});
    PersonPose pose;
    auto set = [&](PersonPart p, const glm::mat4& m) {
        pose.parts[static_cast<std::size_t>(p)] = m;
    };
    set(PersonPart::Torso, torso);
    set(PersonPart::Head, glm::translate(torso, {0.f, rig.neck - rig.hip, 0.f}));
    const float up = rig.shoulder - rig.hip;
    auto arm = [&](float side, float swing, float out, float in) {
        glm::mat4 m = glm::translate(torso, {side * rig.armX(), up, 0.f});
        m = glm::rotate(m, in, glm::vec3(0, 1, 0));
        m = glm::rotate(m, side * out, glm::vec3(0, 0, 1));
        return rotateX(m, swing);
    };
    set(PersonPart::ArmLeft, arm(-1.f, j.armLeft, j.armLeftOut, j.armLeftIn));
    set(PersonPart::ArmRight, arm(1.f, j.armRight, j.armRightOut, j.armRightIn));
    set(PersonPart::LegLeft, rotateX(glm::translate(root, {-rig.legX(), 0.f, 0.f}), j.legLeft));
    set(PersonPart::LegRight, rotateX(glm::translate(root, {rig.legX(), 0.f, 0.f}), j.legRight));
    // Whatever the limbs do, the lowest point rests on the ground: a stride lowers the hips,
    // a fall lays the body down on its back.
    // Mid-fall a turning box's corner would rise over the top; then the body sinks (a few
    // millimetres) rather than grow out of its collider.
    const auto [low, high] = heightRange(rig, pose);
    const float lift = std::min(ground - low, -ground - high);
    const glm::mat4 settle = glm::translate(glm::mat4(1.f), {0.f, lift, 0.f});
    for (glm::mat4& m : pose.parts)
        m = settle * m;
    return pose;
}

glm::mat4 handTransform(const PersonPose& pose, PersonPart arm, glm::vec3 size) {
    const Rig rig(size);
    const float palm = rig.lo(arm).y + rig.armWidth * 0.55f;
    // Columns: x stays, y is the arm's front (+z), z runs down the arm (-y).
    const glm::mat4 grip(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, -1, 0, 0),
                         glm::vec4(0, palm, 0, 1));
    return pose.part(arm) * grip;
}

Mesh posedMesh(const PersonModel& model, const PersonPose& pose) {
    Mesh out;
    for (std::size_t i = 0; i < kPersonPartCount; ++i)
        append(out, model.parts[i], pose.parts[i]);
    return out;
}

float gaitLength(PersonAnim anim) {
    switch (anim) {
    case PersonAnim::Walk:
        return 1.4f; // two steps of 0.7 m
    case PersonAnim::Run:
        return 2.6f;
    default:
        return 0.f;
    }
}

float animPhase(PersonAnim anim, float metresWalked, float seconds) {
    constexpr float breath = 4.f, sway = 2.f; // seconds a cycle
    switch (anim) {
    case PersonAnim::Walk:
    case PersonAnim::Run:
        return wrap(metresWalked / gaitLength(anim));
    case PersonAnim::Fall:
        return std::clamp(seconds / kFallSeconds, 0.f, 1.f);
    case PersonAnim::Idle:
        return wrap(seconds / breath);
    case PersonAnim::Aim:
        return wrap(seconds / sway);
    }
    return 0.f;
}

PersonAnim personAnimFor(float speed, bool aiming, bool down) {
    constexpr float walkFrom = 0.2f, runFrom = 3.5f; // metres a second
    if (down)
        return PersonAnim::Fall;
    if (speed >= runFrom)
        return PersonAnim::Run;
    if (speed >= walkFrom)
        return PersonAnim::Walk;
    return aiming ? PersonAnim::Aim : PersonAnim::Idle;
}

} // namespace view::mesh
