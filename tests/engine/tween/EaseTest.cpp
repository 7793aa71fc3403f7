// The easing curves at their ends and middle, and their registration by name.
#include "engine/tween/Ease.h"
#include "engine/meta/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine::tween {
namespace {

struct Midpoint {
    Ease ease;
    // May lie outside [0, 1], since the elastic and back curves overshoot: InBack dips to about
    // -0.088 and OutBack rises to about 1.088.
    float atHalf;
};

// Values at 0.5 worked out by hand from each curve's formula.
const Midpoint kMidpoints[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsExactlyAtOneAndPassesItsMidpoint) {
    // Stops the test at once on a mismatch, so a curve added to the enum without a midpoint cannot
    // go unchecked.
    ASSERT_EQ(std::size(kMidpoints), static_cast<std::size_t>(kEaseCount))
        << "a curve is missing from the table";
    for (const Midpoint& m : kMidpoints) {
        SCOPED_TRACE(easeName(m.ease));
        const EaseFn f = easeFunction(m.ease);
        // The ends are compared exactly because a finished tween must land on its end value, not
        // near it. The midpoint gets a tolerance for the sines, roots and powers.
        EXPECT_EQ(f(0.f), 0.f);
        EXPECT_EQ(f(1.f), 1.f);
        EXPECT_NEAR(f(0.5f), m.atHalf, 1e-6f);
    }
}

TEST(EaseTest, InAndOutCurvesMirrorEachOther) {
    // out(t) = 1 - in(1 - t) for every family; a swapped pair would fail here.
    for (int k = 1; k + 1 < kEaseCount; k += 3) {
        // Relies on the enum's numbering: Linear at 0, then In, Out and InOut in threes. k = 1
        // pairs InSine with OutSine, k = 4 InQuad with OutQuad, and so on; an enumerator put in
        // between would shift every later pair.
        const EaseFn in = easeFunction(static_cast<Ease>(k));
        const EaseFn out = easeFunction(static_cast<Ease>(k + 1));
        SCOPED_TRACE(easeName(static_cast<Ease>(k)));
        // For the quad pair at t = 0.3: in(0.7) = 0.49, so out(0.3) must be 0.51. The points avoid
        // 0.5, which the midpoint table covers.
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(out(t), 1.f - in(1.f - t), 1e-5f);
    }
}

TEST(EaseTest, TheDefaultCurveIsOutQuad) {
    // Tweens that name no curve, and loops() calls that name no type, depend on these two
    // constants.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(kDefaultLoopType, LoopType::Restart);
}

TEST(EaseTest, EaseAndLoopTypeAreRegisteredByName) {
    meta::Registry registry;
    registerTypes(registry);
    const meta::TypeInfo* ease = registry.find("Ease");
    const meta::TypeInfo* loop = registry.find("LoopType");
    // The pointers are dereferenced below, so a type that was not found has to end the test here.
    ASSERT_NE(ease, nullptr);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(ease->enumerators().size(), static_cast<std::size_t>(kEaseCount));
    for (int k = 0; k < kEaseCount; ++k) {
        // Each enumerator is a (name, value) pair whose position equals its value, and its name
        // must be the one easeName() gives.
        EXPECT_EQ(ease->enumerators()[static_cast<std::size_t>(k)].first,
                  easeName(static_cast<Ease>(k)));
        EXPECT_EQ(ease->enumerators()[static_cast<std::size_t>(k)].second, k);
    }
    const auto& loops = loop->enumerators();
    ASSERT_EQ(loops.size(), 3u);
    // Values come from the enum itself, so only the names and their positions are fixed here.
    EXPECT_EQ(loops[1], (std::pair<std::string, int>{"Yoyo", static_cast<int>(LoopType::Yoyo)}));
    EXPECT_EQ(loops[2], (std::pair<std::string, int>{"Incremental",
                                                     static_cast<int>(LoopType::Incremental)}));
}

} // namespace
} // namespace engine::tween
