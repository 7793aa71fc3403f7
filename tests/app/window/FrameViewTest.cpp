// What a frame of the window asks to draw for the fixture level, without a display: the map
// from above centred on the player, the interface placed and scaled with the window, and
// what the pointer and the keys reach through the touch controls.
#include "app/window/FrameView.h"
#include "app/window/InputMap.h"
#include "app/window/Palette.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "kits/touch/TouchInput.h"
#include "tests/app/scenario/SessionFixture.h"

#include <algorithm>
#include <cmath>

namespace app::window {
namespace {

using scenario::test::SessionFixture;

bool near(Point a, Point b, float eps = 0.5f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

class FrameViewTest : public SessionFixture {
  protected:
    FrameViewTest() { EXPECT_TRUE(load("window_fixture.json").ok); }
    const DrawList& frame(float width = 1920.f, float height = 1080.f, Point pointer = {}) {
        view.build(engine().world(), {width, height}, pointer);
        return view.list();
    }
    std::vector<DrawPolygon> polygons(Rgba colour, bool filled = true) {
        std::vector<DrawPolygon> out;
        for (const DrawPolygon& p : view.list().all<DrawPolygon>())
            if (p.colour == colour && p.filled == filled)
                out.push_back(p);
        return out;
    }
    const PointerTarget* target(const std::string& label) {
        for (const PointerTarget& t : view.interface().targets())
            if (t.label == label)
                return &t;
        return nullptr;
    }
    kits::touch::TouchInput& in() { return kits::touch::TouchInput::of(engine()); }

    FrameView view;
};

TEST_F(FrameViewTest, TheMapIsSeenFromAboveCentredOnThePlayer) {
    const DrawList& list = frame();
    const auto& first = std::get<DrawRect>(list.commands().front());
    EXPECT_EQ(first.colour, palette::ground);
    EXPECT_TRUE(near(first.size, {1920.f, 1080.f}));
    EXPECT_EQ(view.world().followed()->name(), "Player");

    // The building: 4 x 2 units at x 10, 8 pixels a unit, z up the window.
    const auto buildings = polygons(palette::building);
    ASSERT_EQ(buildings.size(), 1u);
    for (Point corner : {Point{1024, 532}, Point{1056, 532}, Point{1056, 548}, Point{1024, 548}})
        EXPECT_TRUE(std::any_of(buildings[0].points.begin(), buildings[0].points.end(),
                                [&](Point p) { return near(p, corner); }))
            << corner.x << ", " << corner.y;
    // The car zone: an outline, not a block.
    ASSERT_EQ(polygons(palette::carZone, false).size(), 1u);
    EXPECT_TRUE(polygons(palette::carZone, true).empty());

    // The player points along +x (to the right); the live enemy 10 units up the window.
    const auto me = polygons(palette::player);
    ASSERT_EQ(me.size(), 1u);
    EXPECT_GT(me[0].points[0].x, 960.f + 10.f);
    EXPECT_TRUE(near({me[0].points[0].x, me[0].points[0].y}, {me[0].points[0].x, 540.f}));
    const auto enemies = polygons(palette::enemy);
    ASSERT_EQ(enemies.size(), 1u) << "the dead enemy is a cross, not a triangle";
    EXPECT_NEAR(enemies[0].points[1].y, 460.f, 20.f);
    const auto lines = list.all<DrawLine>();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const DrawLine& l) { return l.colour == palette::dead; }),
              2);

    // The parked car: a red rectangle turned to its heading, a quarter turn.
    bool car = false;
    for (const DrawRect& r : list.all<DrawRect>())
        if (r.colour == palette::enemy && near(r.centre, {960.f, 620.f})) {
            car = true;
            EXPECT_NEAR(r.degrees, 90.f, 1e-3f);
        }
    EXPECT_TRUE(car);
}

TEST_F(FrameViewTest, WidgetsArePlacedFromTheirRectsAndScaleWithTheWindow) {
    struct Case {
        float width, height;
        Point play, playSize;
    };
    for (const Case& c :
         {Case{1920, 1080, {960, 740}, {400, 100}}, Case{960, 540, {480, 370}, {200, 50}},
          Case{1920, 540, {960, 370}, {200, 50}}}) {
        frame(c.width, c.height);
        const PointerTarget* play = view.interface().buttonLabelled("Play");
        ASSERT_NE(play, nullptr);
        EXPECT_TRUE(near(play->rect.centre, c.play)) << c.width << "x" << c.height;
        EXPECT_TRUE(near(play->rect.size, c.playSize)) << c.width << "x" << c.height;
        EXPECT_TRUE(play->pressable);
    }
    frame();
    const PointerTarget* locked = view.interface().buttonLabelled("Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->pressable);
    const auto rects = view.list().all<DrawRect>();
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const DrawRect& r) {
        return !r.filled && near(r.centre, locked->rect.centre) && r.colour == palette::greyedText;
    })) << "a locked button is outlined in grey";

    const auto images = view.list().all<DrawImage>();
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const DrawImage& i) {
        return std::fabs(i.fill - 0.25f) < 1e-5f && near(i.centre, {200.f, 40.f});
    })) << "the bar shows a quarter of its width";
    const auto texts = view.list().all<DrawText>();
    auto textAt = [&](const std::string& s) {
        for (const DrawText& t : texts)
            if (t.text == s)
                return t.anchor;
        return Point{-1.f, -1.f};
    };
    EXPECT_TRUE(near(textAt("Pursuit"), {960.f, 240.f}));
    // Unplaced texts in a panel: a column, top to bottom.
    EXPECT_EQ(textAt("one").x, 960.f);
    EXPECT_LT(textAt("one").y, textAt("two").y);
    EXPECT_NE(target("Fire"), nullptr);
    EXPECT_EQ(target("Jump"), nullptr) << "a hidden touch button is no target";
    EXPECT_NE(target("Volume"), nullptr);
}

TEST_F(FrameViewTest, AHoveredButtonIsLighter) {
    frame(1920, 1080, {0, 0});
    const auto still = view.list().all<DrawImage>();
    frame(1920, 1080, {960, 740});
    const auto hovered = view.list().all<DrawImage>();
    ASSERT_EQ(still.size(), hovered.size());
    bool lighter = false;
    for (std::size_t i = 0; i < still.size(); ++i)
        if (near(still[i].centre, {960, 740}))
            lighter = hovered[i].colour.r > still[i].colour.r;
    EXPECT_TRUE(lighter);
}

TEST_F(FrameViewTest, KeysAndTheMouseReachTheTouchControlsByName) {
    frame();
    InputMap input(engine());
    const InterfaceView& ui = view.interface();
    input.key(Key::W, true, ui);
    input.key(Key::D, true, ui);
    input.mouseMove({500, 1000}, {20, -10}, ui);
    input.mouseButton(MouseButton::Left, true, {500, 1000}, ui); // nothing there: fire
    input.mouseButton(MouseButton::Right, true, {500, 1000}, ui);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(in().button("Forward"));
    EXPECT_TRUE(in().button("Right"));
    EXPECT_FALSE(in().button("Left"));
    EXPECT_FLOAT_EQ(in().axis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(in().axis("Mouse Y"), 1.f);
    EXPECT_TRUE(in().button("Fire"));
    EXPECT_TRUE(in().button("Zoom"));
    input.mouseButton(MouseButton::Left, false, {500, 1000}, ui);
    input.key(Key::W, false, ui);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_FALSE(in().button("Fire"));
    EXPECT_FALSE(in().button("Forward"));

    // The stick follows a drag from its centre; letting go brings it back.
    const PointerTarget* stick = target("Stick");
    ASSERT_NE(stick, nullptr);
    input.mouseButton(MouseButton::Left, true, stick->rect.centre, ui);
    input.mouseMove({stick->rect.centre.x, stick->rect.centre.y - stick->rect.size.y / 2},
                    {0, -100}, ui);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_FLOAT_EQ(in().axis("Joystick Move Y"), 1.f);
    EXPECT_FALSE(in().button("Fire")) << "a drag on a control is no shot";
    input.mouseButton(MouseButton::Left, false, stick->rect.centre, ui);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Joystick Move Y"), 0.f);

    // Reaching for a button does not turn the view.
    input.mouseMove(ui.buttonLabelled("Play")->rect.centre, {30, 0}, ui);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Mouse X"), 0.f);
}

TEST_F(FrameViewTest, AtTheWheelTheMovementKeysAreThePedalsAndTheSteering) {
    frame();
    InputMap input(engine());
    input.key(Key::W, true, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(in().button("Forward"));
    // The vehicle's controls come on screen while W is held: it moves over to the throttle.
    engine::GameObject* wheel = engine().world().findByPath("/Hud/Wheel");
    ASSERT_NE(wheel, nullptr);
    wheel->setActive(true);
    input.sync();
    input.key(Key::Left, true, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(input.driving());
    EXPECT_FALSE(in().button("Forward"));
    EXPECT_FALSE(in().button("Left"));
    EXPECT_EQ(in().axis("Throttle"), 1.f);
    EXPECT_EQ(in().axis("Steering"), -1.f);
    input.key(Key::S, true, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Throttle"), 0.f) << "W and S together cancel out";
    // Back on foot the axes let go.
    input.key(Key::S, false, view.interface());
    wheel->setActive(false);
    input.sync();
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Throttle"), 0.f);
    EXPECT_TRUE(in().button("Forward"));
}

TEST_F(FrameViewTest, AGameControllerFillsTheInputsNamedForIt) {
    frame();
    InputMap input(engine());
    input.padAxis(PadAxis::LeftY, -1.f); // pushed up
    input.padAxis(PadAxis::RightX, 0.5f);
    input.padAxis(PadAxis::RightTrigger, 1.f);
    input.padAxis(PadAxis::DpadX, -1.f);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Joystick Move Y"), 1.f);
    EXPECT_EQ(in().axis("Joystick Look X"), 0.5f);
    EXPECT_EQ(in().axisRaw("Xbox R Trigger"), 1.f);
    EXPECT_EQ(in().axis("Xbox Dpad X"), -1.f);
    EXPECT_EQ(in().axis("Throttle"), 0.f) << "on foot the triggers are no pedals";
    engine().world().findByPath("/Hud/Wheel")->setActive(true);
    input.padAxis(PadAxis::LeftX, -0.5f);
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Steering"), -0.5f);
    EXPECT_EQ(in().axis("Throttle"), 1.f);
}

TEST_F(FrameViewTest, SlidersDragScrollViewsWheelAndTheHelpListsEveryKey) {
    frame();
    InputMap input(engine());
    const PointerTarget* volume = target("Volume");
    ASSERT_NE(volume, nullptr);
    const Point right{volume->rect.centre.x + volume->rect.size.x * 0.25f, volume->rect.centre.y};
    input.mouseButton(MouseButton::Left, true, right, view.interface());
    ASSERT_TRUE(run("expect /Hud/Volume:Slider.value ~= 0.75").ok);
    input.mouseButton(MouseButton::Left, false, right, view.interface());

    // The wheel over a scroll view scrolls it (from the top down), elsewhere it is the axis.
    const PointerTarget* list = target("List");
    ASSERT_NE(list, nullptr);
    input.wheel(-2.f, list->rect.centre, view.interface());
    ASSERT_TRUE(run("expect /Hud/List:ScrollRect.verticalNormalizedPosition ~= 0.8").ok);
    input.wheel(1.f, {500, 1000}, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_EQ(in().axis("Mouse Scroll Wheel"), 1.f);

    view.showHelp = true;
    frame();
    const auto texts = view.list().all<DrawText>();
    for (const auto& [key, what] : InputMap::helpLines())
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawText& t) {
            return t.text == key;
        })) << key;
    for (const auto& [colour, what] : FrameView::legend())
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawText& t) {
            return t.text == what;
        })) << what;
}

// The mission objects each have their own marker, told apart by colour and shape.
class MissionMarkersTest : public SessionFixture {
  protected:
    MissionMarkersTest() { EXPECT_TRUE(load("window_missions.json").ok); }
    FrameView view;
};

TEST_F(MissionMarkersTest,
       civilians_hostages_coins_helicopters_bays_zones_and_paths_are_told_apart) {
    view.build(engine().world(), {1920.f, 1080.f}, {});
    const DrawList& list = view.list();
    auto circles = [&](Rgba colour, bool filled) {
        std::vector<DrawCircle> out;
        for (const DrawCircle& c : list.all<DrawCircle>())
            if (c.colour == colour && c.filled == filled)
                out.push_back(c);
        return out;
    };
    auto outlines = [&](Rgba colour) {
        std::size_t n = 0;
        for (const DrawPolygon& p : list.all<DrawPolygon>())
            n += p.colour == colour && !p.filled;
        return n;
    };
    // Civilians (the walker and the hostage) are white dots, not trigger zones; the hostage
    // is ringed red. The player at the centre, 8 pixels a unit, z up the window.
    const auto civilians = circles(palette::civilian, true);
    ASSERT_EQ(civilians.size(), 2u);
    EXPECT_TRUE(near(civilians[0].centre, {960.f, 460.f}));
    const auto rings = circles(palette::enemy, false);
    ASSERT_EQ(rings.size(), 2u) << "the hostage's ring and the helicopter's rotor";
    EXPECT_TRUE(std::any_of(rings.begin(), rings.end(), [](const DrawCircle& c) {
        return near(c.centre, {880.f, 460.f});
    }));
    // The coin is gold at its place; the helicopter's rotor has a green arc of half its rim.
    const auto coins = circles(palette::coin, true);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(near(coins[0].centre, {1000.f, 580.f}));
    const auto health = circles(palette::health, false);
    ASSERT_EQ(health.size(), 1u);
    EXPECT_FLOAT_EQ(health[0].arc, 0.5f);
    EXPECT_TRUE(near(health[0].centre, {800.f, 700.f}));
    // The bay yellow, the other zone in its own colour; no zone for the civilians or the coin.
    EXPECT_EQ(outlines(palette::bay), 1u);
    EXPECT_EQ(outlines(palette::zone), 1u);
    // Paths: the walker's loop (to P1, P2 and back to P1) and the driver's route (two legs).
    std::size_t dotted = 0;
    for (const DrawLine& l : list.all<DrawLine>())
        dotted += l.colour == palette::path && l.dotted;
    EXPECT_EQ(dotted, 3u + 2u);
    // The getaway car is a red vehicle; the helicopter is not drawn as a car.
    std::size_t cars = 0;
    for (const DrawRect& r : list.all<DrawRect>())
        cars += r.colour == palette::enemy && r.filled;
    EXPECT_EQ(cars, 1u);
}

// A dialog's canvas image is its dim backdrop over the whole window and takes the clicks that
// miss the dialog; the touch sticks and pedals are drawn as controls, named, with the knob
// where they are held.
class InterfaceCoverTest : public SessionFixture {
  protected:
    const DrawList& frame() {
        view.build(engine().world(), {1920.f, 1080.f}, {});
        return view.list();
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine().world().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void click(InputMap& input, Point at) {
        input.mouseButton(MouseButton::Left, true, at, view.interface());
        input.mouseButton(MouseButton::Left, false, at, view.interface());
    }
    FrameView view;
};

TEST_F(InterfaceCoverTest, ADialogsBackdropDimsTheWindowAndTakesTheClicksBehindIt) {
    ASSERT_TRUE(load("press_cover.json").ok);
    InputMap input(engine());
    object("/Dialog").setActive(true);
    frame();
    const auto images = view.list().all<DrawImage>();
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const DrawImage& i) {
        return near(i.size, {1920.f, 1080.f}) && i.colour == Rgba{0, 0, 0, 217};
    })) << "the backdrop covers the window, dim";
    const PointerTarget* card = view.interface().buttonLabelled("Level 1");
    ASSERT_NE(card, nullptr);
    const Point at = card->rect.centre;
    EXPECT_EQ(view.interface().targetAt(at), nullptr);
    click(input, at);
    EXPECT_FALSE(object("/Menu/Count").activeSelf()) << "the click stopped at the backdrop";

    // The dialog's own button is over its backdrop; closed, the card takes the click.
    const PointerTarget* close = view.interface().buttonLabelled("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(view.interface().targetAt(close->rect.centre), close);
    object("/Dialog").setActive(false);
    frame();
    click(input, at);
    EXPECT_TRUE(object("/Menu/Count").activeSelf());
}

// P works the pause button, then the pause panel's resume button over it: the covered pause
// button behind the panel does not take the key again.
TEST_F(InterfaceCoverTest, PPausesAndThenResumes) {
    ASSERT_TRUE(run("play 2 1\npress OK\nwait 1.2s").ok);
    InputMap input(engine());
    const auto paused = [&] { return engine().world().findByPath("/Dialogs/Pause")->activeSelf(); };
    frame();
    input.key(Key::P, true, view.interface());
    input.key(Key::P, false, view.interface());
    EXPECT_TRUE(paused());
    ASSERT_TRUE(run("frames 1").ok);
    frame();
    input.key(Key::P, true, view.interface());
    input.key(Key::P, false, view.interface());
    EXPECT_FALSE(paused()) << "P resumes";
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(run("expect LevelManager.ispause == false").ok);
}

// On foot by touch: a finger dragging the look pad turns the view and never fires; the Fire
// button fires. The mouse's click on the view still fires.
TEST_F(InterfaceCoverTest, AFingerOnTheLookPadLooksAndNeverFires) {
    ASSERT_TRUE(run("play 2 1\npress OK\nwait 1.2s").ok);
    frame();
    kits::touch::TouchInput& in = kits::touch::TouchInput::of(engine());
    const PointerTarget* pad = nullptr;
    const PointerTarget* fire = nullptr;
    for (const PointerTarget& t : view.interface().targets()) {
        if (t.kind == TargetKind::TouchPad)
            pad = &t;
        if (t.kind == TargetKind::TouchButton && t.label == "Fire")
            fire = &t;
    }
    ASSERT_NE(pad, nullptr);
    const Point start = pad->rect.centre;
    InputMap finger(engine());
    finger.setTouch(true);
    finger.mouseMove(start, {0, 0}, view.interface());
    finger.mouseButton(MouseButton::Left, true, start, view.interface());
    finger.mouseMove({start.x + 40, start.y}, {40, 0}, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_FALSE(in.button("Fire")) << "a look drag is no shot";
    EXPECT_GT(in.axis("Mouse X"), 0.f);
    finger.mouseButton(MouseButton::Left, false, {start.x + 40, start.y}, view.interface());

    ASSERT_NE(fire, nullptr);
    InputMap thumb(engine());
    thumb.setTouch(true);
    thumb.mouseButton(MouseButton::Left, true, fire->rect.centre, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(in.button("Fire"));
    thumb.mouseButton(MouseButton::Left, false, fire->rect.centre, view.interface());
    InputMap mouse(engine());
    mouse.mouseButton(MouseButton::Left, true, start, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(in.button("Fire")) << "a mouse click on the view fires";
    mouse.mouseButton(MouseButton::Left, false, start, view.interface());
}

// The chased vehicle stays on the minimap however far it gets: beyond the map's reach its
// marker sits on the map's edge, on the side where it is.
TEST_F(InterfaceCoverTest, AFarChaseTargetSitsOnTheMinimapsEdge) {
    ASSERT_TRUE(run("play 1 2\npress OK\nwait 0.2s").ok);
    ASSERT_TRUE(run("move /Chapters/Chapter1/Level2/GetawayCar 400 -58.32 20\nframes 1").ok);
    frame();
    const Point corner{102.f, 1080.f * 0.12f + 90.f}; // the map, 180 pixels, top left
    std::vector<DrawCircle> markers;
    for (const DrawCircle& c : view.list().all<DrawCircle>())
        if (c.colour == palette::coin && c.filled && std::fabs(c.centre.x - corner.x) <= 91.f &&
            std::fabs(c.centre.y - corner.y) <= 91.f)
            markers.push_back(c);
    ASSERT_EQ(markers.size(), 1u) << "the getaway car on the map";
    EXPECT_NEAR(markers[0].centre.x, corner.x + 90.f, 0.5f) << "on the east edge";
}

// The player stands in the middle of the window: a tutorial panel sits in a band above, clear
// of the middle, and a mode switch's fade darkens the whole window, not a band across it.
TEST_F(InterfaceCoverTest, TutorialPanelsLeaveTheMiddleClearAndAFadeCoversTheWindow) {
    ASSERT_TRUE(run("play 0 1\npress OK\nwait 1s").ok);
    frame();
    ASSERT_NE(view.interface().buttonLabelled("Got it"), nullptr);
    EXPECT_EQ(view.interface().hitAt({960.f, 540.f}), nullptr) << "nothing over the player";

    ASSERT_TRUE(run("restart\nplay 3 1\npress OK\nwait 1.2s").ok);
    ASSERT_TRUE(run("move /Player/PlayerMain 8 -58.32 58\nframes 2\npress Drive\nwait 110ms").ok);
    frame();
    const auto images = view.list().all<DrawImage>();
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const DrawImage& i) {
        return i.size.x >= 1920.f && i.size.y >= 1080.f && i.colour == Rgba{0, 0, 0, 255};
    })) << "the switch's fade is black over the whole window";
}

TEST_F(InterfaceCoverTest, SticksAndPedalsAreDrawnNamedWithTheKnobWhereTheyAreHeld) {
    ASSERT_TRUE(load("window_fixture.json").ok);
    object("/Hud/Wheel").setActive(true);
    frame();
    const auto texts = view.list().all<DrawText>();
    for (const char* name : {"Stick", "Wheel"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const DrawText& t) { return t.text == name; }))
            << name << " is named on screen";
    const PointerTarget* stick = nullptr;
    for (const PointerTarget& t : view.interface().targets())
        if (t.kind == TargetKind::TouchJoystick && t.label == "Stick")
            stick = &t;
    ASSERT_NE(stick, nullptr);
    auto knobAt = [&](Point p) {
        const auto circles = view.list().all<DrawCircle>();
        return std::any_of(circles.begin(), circles.end(),
                           [&](const DrawCircle& c) { return c.filled && near(c.centre, p, 1.f); });
    };
    EXPECT_TRUE(knobAt(stick->rect.centre)) << "at rest, the knob is in the middle";
    const Point centre = stick->rect.centre;
    const float reach = stick->rect.size.x / 2 * 0.8f;
    InputMap input(engine());
    input.mouseButton(MouseButton::Left, true, centre, view.interface());
    input.mouseMove({centre.x + stick->rect.size.x / 2, centre.y}, {100, 0}, view.interface());
    frame();
    EXPECT_TRUE(knobAt({centre.x + reach, centre.y})) << "pushed right, the knob goes right";
    input.mouseButton(MouseButton::Left, false, centre, view.interface());

    // At the wheel the keys feed the wheel's axes: its knob shows them.
    const PointerTarget* wheel = nullptr;
    for (const PointerTarget& t : view.interface().targets())
        if (t.kind == TargetKind::TouchJoystick && t.label == "Wheel")
            wheel = &t;
    ASSERT_NE(wheel, nullptr);
    const Point wheelAt = wheel->rect.centre;
    const float wheelReach = wheel->rect.size.x / 2 * 0.8f;
    input.sync();
    input.key(Key::D, true, view.interface());
    ASSERT_TRUE(run("frames 1").ok);
    frame();
    EXPECT_TRUE(knobAt({wheelAt.x + wheelReach, wheelAt.y})) << "D turns the wheel's knob right";
}

} // namespace
} // namespace app::window
