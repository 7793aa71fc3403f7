// The menu tween components: from, to, duration, easing, loops and clock of each, then the
// sounds, restarts and wiggles that a table of values does not show.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/AxisTweens.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/TweenManager.h"
#include "game/presentation/TweenManager3D.h"
#include "game/presentation/Vibrator.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using engine::tween::Ease;
using engine::tween::LoopType;

// Small enough that a tween on game time would barely move: a slide from 0 to 100 in one second
// would be at 0.0025 after 0.25 s, not 25. Rows that use this scale and still reach their values
// therefore prove the tween runs on real time.
constexpr float kPaused = 0.0001f; // the objective dialog's time scale

// Components are set up on an inactive panel and start when it is switched on, so a test's time
// zero is the moment of enabling. Tests then advance frames and read back the transform, the
// colours or the list of sounds played.
class MenuTweensTest : public test::PresentationFixture {
  protected:
    // A panel with an image, and a child with an image and a text.
    GameObject& panel(std::string name) {
        GameObject& o = spawn(std::move(name));
        o.transform().setRect(true);
        // Full alpha on the panel and on both of the child's graphics gives the fades a known
        // start of 1 and lets a test see which of the three a setting touches.
        o.addComponent<engine::ui::Image>()->color = {1.f, 1.f, 1.f, 1.f};
        GameObject& child = spawn("Child", &o);
        child.transform().setRect(true);
        child.addComponent<engine::ui::Image>()->color = {1.f, 1.f, 1.f, 1.f};
        child.addComponent<engine::ui::Text>()->color = {1.f, 1.f, 1.f, 1.f};
        // Left inactive so that a component added next does not start before its fields are set.
        o.setActive(false);
        return o;
    }

  public:
    // Public because the table's builders call it through a MenuTweensTest reference, and a test
    // class derived from this one may not reach a protected member that way. The order matters:
    // add, configure, then activate, so the component starts with the given values.
    template <class T> T& onPanel(const std::function<void(T&)>& configure) {
        GameObject& o = panel("Panel");
        T& c = *o.addComponent<T>();
        configure(c);
        // The component starts inside this call, so starting values can be checked without running
        // a frame.
        o.setActive(true);
        return c;
    }

  protected:
    // Counts the whoosh plays listed by the audio system so far. The total keeps growing within a
    // test, so a later check has to include the earlier sounds.
    int whooshes() {
        int n = 0;
        for (const auto& p : engine->system<engine::audio::AudioSystem>()->plays())
            n += p.clip == "whoosh";
        return n;
    }
    // A sound manager whose every source is one object's source.
    void soundManager() {
        GameObject& o = spawn("Sounds");
        // Inactive while the fields are filled in, so the manager does not wake with its sources
        // unset.
        o.setActive(false);
        engine::audio::AudioSource* source = o.addComponent<engine::audio::AudioSource>();
        game::SoundManager* s = o.addComponent<game::SoundManager>();
        s->clickSound = source;
        s->MyaudioSource = source;
        s->whooshSource = source;
        s->coinAddSource = source;
        // Must match the clip name that whooshes() looks for, or the count stays at 0.
        s->whooshSound = "whoosh";
        o.setActive(true);
    }
};

using Read = float (*)(GameObject&);
// The readers are plain functions so that a table row can hold one as a pointer. They read the
// panel itself, apart from the two that look at its child.
float anchoredX(GameObject& o) {
    return o.transform().anchoredPosition().x;
}
float anchoredY(GameObject& o) {
    return o.transform().anchoredPosition().y;
}
float scaleX(GameObject& o) {
    return o.transform().localScale().x;
}
float scaleY(GameObject& o) {
    return o.transform().localScale().y;
}
float scaleZ(GameObject& o) {
    return o.transform().localScale().z;
}
float localY(GameObject& o) {
    return o.transform().localPosition().y;
}
float localZ(GameObject& o) {
    return o.transform().localPosition().z;
}
float ownAlpha(GameObject& o) {
    return o.getComponent<engine::ui::Image>()->color.a;
}
// Relies on panel() giving the object a child with both an image and a text; there is no check for
// a missing one.
float childImageAlpha(GameObject& o) {
    return o.child(0)->getComponent<engine::ui::Image>()->color.a;
}
float childTextAlpha(GameObject& o) {
    return o.child(0)->getComponent<engine::ui::Text>()->color.a;
}

// One row of the table: how to build the object, the time scale to run it at, and what to read
// from it when.
struct Case {
    const char* what;
    float timeScale;
    std::function<GameObject&(MenuTweensTest&)> build;
    Read read;
    // Times count from enabling, not from the previous entry, and must not decrease, since the
    // runner advances by the gap between neighbours.
    std::vector<std::pair<double, float>> at; // seconds since enabling, expected value
};

} // namespace

// Each component's tweens: default easing is the engine's out-quad (0.75 of the way at half
// time); "paused" is a near-zero time scale.
TEST_F(MenuTweensTest, EachComponentTweensFromItsStartToItsEndOnItsClock) {
    using TM = game::TweenManager;
    // Turns a configuring function into a row's builder. It is captured by value because the
    // builder is used after this call has returned, and the return type is spelled out because a
    // deduced one would drop the reference.
    auto tm = [](std::function<void(TM&)> f) {
        return [f](MenuTweensTest& t) -> GameObject& { return t.onPanel<TM>(f).gameObject(); };
    };
    // Sets just the two ends and leaves duration, easing and flags at their defaults, so rows can
    // change one setting on top of it.
    auto slide = [](TM& c) { c.startY = 0.f, c.endY = 100.f; };
    auto tm3d = [](std::function<void(game::TweenManager3D&)> f) {
        return [f](MenuTweensTest& t) -> GameObject& {
            return t.onPanel<game::TweenManager3D>(f).gameObject();
        };
    };
    auto shine = [](std::function<void(game::btnShine&)> f) {
        return [f](MenuTweensTest& t) -> GameObject& {
            return t.onPanel<game::btnShine>(f).gameObject();
        };
    };
    auto pulse = [](std::function<void(game::ScaleTween&)> f) {
        return [f](MenuTweensTest& t) -> GameObject& {
            return t.onPanel<game::ScaleTween>(f).gameObject();
        };
    };
    // The middle values tell the easings apart. From 2 to 1, out-quad is at 1.25 at half time and
    // linear would be at 1.5. A slide from 0 to 100 that restarts each second is at 25 after 1.25
    // s, while a yoyo would be on its way back at 75.
    const std::vector<Case> cases = {
        {"defaults: y to 0 at once and held for the slide",
         1.f,
         tm([](TM& c) {
             // Starts y away from 0, so the row shows that the default start replaces the position
             // the panel was placed at.
             c.transform().setAnchoredPosition({30.f, 40.f});
         }),
         anchoredY,
         {{0, 0.f}, {0.5, 0.f}, {1.5, 0.f}}},
        {"defaults: x untouched",
         1.f,
         tm([](TM& c) {
             c.transform().setAnchoredPosition({30.f, 40.f});
         }),
         anchoredX,
         {{0, 30.f}, {1.5, 30.f}}},
        {"slide: linear by default, in real time",
         kPaused,
         tm(slide),
         anchoredY,
         {{0.25, 25.f}, {0.5, 50.f}, {1, 100.f}, {2, 100.f}}},
        {"slide: its own easing",
         1.f,
         tm([&](TM& c) { slide(c), c.ease = Ease::OutQuad; }),
         anchoredY,
         {{0.5, 75.f}}},
        {"slide: x only when asked",
         1.f,
         tm([](TM& c) { c.isX = true, c.isY = false, c.startX = -50.f, c.endX = 50.f; }),
         anchoredX,
         {{0, -50.f}, {0.5, 0.f}, {1, 50.f}}},
        {"slide: after its delay",
         1.f,
         tm([&](TM& c) { slide(c), c.positionDelay = 0.5f; }),
         anchoredY,
         {{0.5, 0.f}, {2, 100.f}}},
        {"slide: endless restarts",
         1.f,
         tm([&](TM& c) { slide(c), c.isLoopable = true; }),
         anchoredY,
         {{1.25, 25.f}, {2.5, 50.f}}},
        {"scale: start to end, default easing, in real time",
         kPaused,
         tm([](TM& c) { c.isPosition = false, c.isScale = true; }),
         scaleX,
         {{0, 2.f}, {0.5, 1.25f}, {1, 1.f}, {2, 1.f}}},
        {"scale: after its own delay",
         1.f,
         tm([](TM& c) { c.isPosition = false, c.isScale = true, c.delayDuration = 1.f; }),
         scaleX,
         {{1, 2.f}, {2, 1.f}}},
        {"scale: endless yoyo pulses between 2 and 1",
         1.f,
         tm([](TM& c) { c.isPosition = false, c.isScale = true, c.isScaleLoop = true; }),
         scaleX,
         {{1, 1.f}, {2, 2.f}, {3, 1.f}}},
        {"fade: own image, default easing, in real time",
         kPaused,
         tm([](TM& c) { c.isPosition = false, c.isFade = true, c.isChild = false; }),
         ownAlpha,
         {{0, 1.f}, {0.5, 0.25f}, {1, 0.f}}},
        {"fade: no fade without the flag",
         1.f,
         tm([](TM& c) { c.isPosition = false, c.isChild = true; }),
         childImageAlpha,
         {{0.5, 1.f}}},
        {"fade: children's images with the easing",
         1.f,
         tm([](TM& c) { c.isPosition = false, c.isFade = true; }),
         childImageAlpha,
         {{0, 1.f}, {0.5, 0.5f}, {1, 0.f}}},
        {"fade: children's images loop back and forth",
         1.f,
         tm([](TM& c) { c.isPosition = false, c.isFade = true, c.isLoop = true; }),
         childImageAlpha,
         {{1, 0.f}, {2, 1.f}}},
        {"fade: texts fade once even when looping",
         1.f,
         tm([](TM& c) { c.isPosition = false, c.isFade = true, c.isLoop = true; }),
         childTextAlpha,
         {{0.5, 0.5f}, {1, 0.f}, {2, 0.f}}},
        {"3D: local y and z to their ends, in game time",
         1.f,
         tm3d([](game::TweenManager3D& c) {
             // Both values differ from the default start, so y reading 0 at time zero shows that
             // enabling moves the object to its start first.
             c.transform().setLocalPosition({0.f, 4.f, 8.f});
             c.endY = 10.f;
         }),
         localY,
         {{0, 0.f}, {0.5, 5.f}, {1, 10.f}}},
        {"3D: stands still while paused",
         0.f,
         tm3d([](game::TweenManager3D& c) { c.endY = 10.f; }),
         localY,
         {{1, 0.f}}},
        {"3D: z kept when its flag is cleared",
         1.f,
         tm3d([](game::TweenManager3D& c) {
             // A z of 7 is neither the default start nor the end, so any write to the axis would
             // show.
             c.transform().setLocalPosition({0.f, 0.f, 7.f});
             c.isZ = false;
         }),
         localZ,
         {{0, 7.f}, {1, 7.f}}},
        {"3D: grows from its start scale to unit scale",
         1.f,
         tm3d([](game::TweenManager3D& c) { c.isPosition = false, c.isScale = true; }),
         scaleX,
         {{0, 2.f}, {0.5, 1.25f}, {1, 1.f}}},
        {"shine: sweeps x without end, default easing, in real time",
         kPaused,
         shine([](game::btnShine& c) { c.isX = true, c.endX = 100.f; }),
         anchoredX,
         {{1, 75.f}, {2.5, 43.75f}}},
        {"shine: once without the loop flag",
         1.f,
         shine([](game::btnShine& c) { c.isX = true, c.endX = 100.f, c.isLoop = false; }),
         anchoredX,
         {{3, 100.f}}},
        {"pulse: x scale, in real time",
         kPaused,
         pulse([](game::ScaleTween& c) { c.isX = true, c.startX = 1.f, c.endX = 2.f; }),
         scaleX,
         {{0, 1.f}, {1, 1.75f}}},
        {"pulse: z scale held at 0",
         1.f,
         pulse([](game::ScaleTween& c) { c.isX = true, c.startX = 1.f, c.endX = 2.f; }),
         scaleZ,
         {{0, 0.f}, {1, 0.f}}},
        {"pulse: an axis left unticked keeps its scale",
         1.f,
         pulse([](game::ScaleTween& c) {
             // A y scale of 3 cannot be mistaken for a tweened value; just the x axis is switched
             // on below.
             c.transform().setLocalScale({1.f, 3.f, 1.f});
             c.isX = true, c.endX = 2.f;
         }),
         scaleY,
         {{0, 3.f}, {1, 3.f}}},
    };
    for (const Case& c : cases) {
        // A new run for each row, so tweens and objects of the row before cannot affect this one.
        newRun();
        // Set before the object is built, so the tween spends its whole life at this time scale.
        slowDown(c.timeScale);
        GameObject& o = c.build(*this);
        double now = 0.0;
        for (const auto& [when, expected] : c.at) {
            // Advances by the gap alone: times 0.25, 0.5, 1 and 2 become steps of 0.25, 0.25, 0.5
            // and 1 s. An entry at 0 is read as the object stands after enabling.
            seconds(when - now);
            now = when;
            EXPECT_NEAR(c.read(o), expected, 1e-4f) << c.what << " at " << when << " s";
        }
    }
}

TEST_F(MenuTweensTest, TheSlideWhooshesAtItsStartAndEndAsAskedAndNeverEndsWhenLooping) {
    soundManager();
    // With just the start sound asked for, the count is 1 soon after enabling and still 1 once the
    // slide is over.
    onPanel<game::TweenManager>([](game::TweenManager& c) { c.playSoundOnStart = true; });
    seconds(0.25);
    EXPECT_EQ(whooshes(), 1);
    seconds(2);
    EXPECT_EQ(whooshes(), 1);

    // The end sound alone: nothing new at half time, one more when the slide is done. The earlier
    // panel stays in the scene, so the total goes from 1 to 2.
    onPanel<game::TweenManager>([](game::TweenManager& c) { c.playSound = true; });
    seconds(0.5);
    EXPECT_EQ(whooshes(), 1);
    seconds(1);
    EXPECT_EQ(whooshes(), 2);

    // A looping slide never completes, so five seconds of it add nothing to the total.
    onPanel<game::TweenManager>([](game::TweenManager& c) {
        c.playSound = true;
        c.isLoopable = true;
    });
    seconds(5);
    EXPECT_EQ(whooshes(), 2);
}

TEST_F(MenuTweensTest, ReEnablingAPanelMidSlideRestartsItFromItsStart) {
    game::TweenManager& c = onPanel<game::TweenManager>([](game::TweenManager& m) {
        m.endY = 100.f;
        m.isScale = true;
    });
    GameObject& o = c.gameObject();
    seconds(0.5);
    EXPECT_FLOAT_EQ(anchoredY(o), 50.f);
    // Off and on again with no frame in between, so both tweens must be back at their start
    // through the toggle itself.
    o.setActive(false);
    o.setActive(true);
    EXPECT_FLOAT_EQ(anchoredY(o), 0.f);
    EXPECT_FLOAT_EQ(scaleX(o), 2.f);
    // An old slide left running would have reached 100 by now, so 50 can only come from the new
    // one.
    seconds(0.5);
    EXPECT_FLOAT_EQ(anchoredY(o), 50.f) << "the earlier slide was cancelled, not left running";
    seconds(1);
    EXPECT_FLOAT_EQ(anchoredY(o), 100.f);
}

namespace {

// The wiggle's turn about the view axis, in -180..180.
float turn(GameObject& o) {
    const float z = o.transform().localEulerAngles().z;
    // The engine gives the angle in 0..360, so a turn of -15 arrives as 345 and is brought back by
    // taking off 360.
    return z > 180.f ? z - 360.f : z;
}

} // namespace

// At 40 frames a second a half-swing (0.075 s) is three frames.
TEST_F(MenuTweensTest, AVibratorWigglesEveryOneAndAHalfSecondsAndBreathesInGameTime) {
    // Set before the button is made, so the wiggle falls on whole frames from its start: 0.075 s
    // times 40 is 3.
    engine->setFrameRate(40);
    game::Vibrator& v = make<game::Vibrator>("Button");
    GameObject& o = v.gameObject();
    EXPECT_NEAR(turn(o), -15.f, 1e-3f);
    frames(3);
    EXPECT_NEAR(turn(o), 15.f, 1e-2f);
    frames(3);
    EXPECT_NEAR(turn(o), -15.f, 1e-2f);
    frames(24); // 0.75 s: ten half-swings done, resting at -15
    EXPECT_NEAR(turn(o), -15.f, 1e-2f);
    frames(30); // 1.5 s: the next wiggle's delay, counted from the frame after the first began
    EXPECT_NEAR(turn(o), -15.f, 1e-2f);
    // One frame for the late start of the delay and three for the half-swing, 64 frames in all
    // since the button was made.
    frames(4);
    EXPECT_NEAR(turn(o), 15.f, 1e-2f);

    engine->setFrameRate(4);
    newRun();
    // A new button for the new run, at four frames a second, since the breath takes a whole second
    // each way and needs no fine steps.
    game::Vibrator& b = make<game::Vibrator>("Button");
    GameObject& breathing = b.gameObject();
    seconds(1);
    EXPECT_NEAR(scaleX(breathing), 1.1f, 1e-4f);
    seconds(1);
    EXPECT_NEAR(scaleX(breathing), 1.f, 1e-4f);
    slowDown(0.f);
    // Half a second in game time would carry the next breath well away from 1, so a scale that
    // stays put shows the breath has stopped.
    seconds(0.5);
    EXPECT_NEAR(scaleX(breathing), 1.f, 1e-4f) << "game time: it rests while paused";
}

TEST_F(MenuTweensTest, ADisabledVibratorStopsItsWigglesIncludingTheOnesWaiting) {
    game::Vibrator& v = make<game::Vibrator>("Button");
    GameObject& o = v.gameObject();
    seconds(1); // mid-breath, with the next wiggle waiting in its delay
    // Makes sure something is running, or the check after disabling would pass without proving
    // anything.
    ASSERT_TRUE(engine::tween::tweens().isTweening(o));
    o.setActive(false);
    // Checked with no frame in between: the tweens have to be cancelled by the disabling itself.
    EXPECT_FALSE(engine::tween::tweens().isTweening(o));
    const float scale = scaleX(o);
    // Long enough for the waiting wiggle to have begun. A breath takes two seconds there and back,
    // so after three a breath still running would be at the opposite end of its range and not at
    // the same scale by chance.
    seconds(3);
    EXPECT_FLOAT_EQ(scaleX(o), scale);
}
