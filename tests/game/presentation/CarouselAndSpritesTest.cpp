// The carousel's order and rhythm, and the frame-by-frame sprite animation.
#include "engine/ui/Image.h"
#include "game/presentation/CarouselTweener.h"
#include "game/presentation/SpriteAnimationManager.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Checks two timed UI animations by stepping frames and reading back what is on screen. The
// carousel tests place three markers, hand a set of items to the tweener, and follow which items
// are active and where they stand. The sprite tests do the same with the name of the picture held
// by one image. Both groups separate real time from game time by slowing the game to zero, since
// the waits and the slides do not follow the same clock.
class CarouselTest : public test::PresentationFixture {
  protected:
    GameObject& marker(const char* name, float x) {
        GameObject& m = spawn(name);
        m.transform().setRect(true);
        m.transform().setAnchoredPosition3D({x, 0.f, 0.f});
        return m;
    }
    game::CarouselTweener& carousel(int items) {
        GameObject& left = marker("Left", -100.f);
        GameObject& middle = marker("Middle", 0.f);
        GameObject& right = marker("Right", 100.f);
        // The parameter hides the member of the same name, so the member list is reached through
        // this->. New items are appended, so a test that builds a second carousel has to clear the
        // list first.
        for (int i = 0; i < items; ++i) {
            GameObject& item = spawn("Item" + std::to_string(i));
            item.transform().setRect(true);
            this->items.push_back(&item);
        }
        return make<game::CarouselTweener>("Carousel", [&](game::CarouselTweener& c) {
            for (GameObject* item : this->items)
                c.carouselObjects.emplace_back(item);
            c.leftMostTransform = &left;
            c.middleTransform = &middle;
            c.rightMostTransform = &right;
        });
    }
    // The items showing, by number.
    std::vector<int> showing() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->activeSelf())
                out.push_back(static_cast<int>(i));
        return out;
    }
    float x(int item) const {
        return items[static_cast<std::size_t>(item)]->transform().anchoredPosition3D().x;
    }

    std::vector<GameObject*> items;
};

} // namespace

TEST_F(CarouselTest, ThreeItemsShowInTurnOneChangeEveryTwoSeconds) {
    carousel(3);
    EXPECT_TRUE(showing().empty()) << "every item hidden when enabled";
    frames(1);
    EXPECT_EQ(showing(), std::vector<int>{0}) << "shown as its slide to the middle begins";
    // Outlasts the 0.5 s slide in and also moves the sampling point: the two-second steps below
    // then fall about a second after each change, when both slides have finished and one item is
    // left.
    seconds(1);
    EXPECT_FLOAT_EQ(x(0), 0.f);
    std::vector<int> order;
    for (int change = 0; change < 4; ++change) {
        seconds(2);
        ASSERT_EQ(showing().size(), 1u) << "the outgoing item hides after its 0.5 s slide";
        order.push_back(showing()[0]);
        EXPECT_FLOAT_EQ(x(order.back()), 0.f);
    }
    // Item 0 was already on screen before the loop, so the record starts at 1 and wraps after 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(CarouselTest, TheOutgoingItemSlidesRightAsTheNextJumpsLeftAndSlidesIn) {
    carousel(2);
    seconds(2); // item 0 sent right, item 1 to the left marker, moving from the next frame
    frames(1);
    // The first of the slide's two frames covers 75 of the 100 units and the second the remaining
    // 25, so the movement slows towards its end. Item 1 follows the same curve one frame later:
    // -100, -25, 0.
    EXPECT_FLOAT_EQ(x(0), 75.f);
    EXPECT_FLOAT_EQ(x(1), -100.f) << "the 0.01 s jump to the entry point";
    EXPECT_EQ(showing(), (std::vector<int>{0})) << "item 1 shows only as its slide in begins";
    frames(1);
    EXPECT_FLOAT_EQ(x(0), 100.f);
    EXPECT_FLOAT_EQ(x(1), -25.f);
    EXPECT_EQ(showing(), (std::vector<int>{1})) << "item 0 hidden at the end of its slide";
    frames(1);
    EXPECT_FLOAT_EQ(x(1), 0.f);
}

TEST_F(CarouselTest, WhilePausedTheSlidesStandStillButTheRhythmGoesOn) {
    carousel(2);
    seconds(1);
    slowDown(0.f);
    seconds(2); // the change falls due in real time
    EXPECT_FLOAT_EQ(x(0), 0.f) << "the slide out waits for game time";
    slowDown(1.f);
    // Half a second of game time is the whole length of the slide that was held back, so item 0
    // arrives at the right marker.
    seconds(0.5);
    EXPECT_FLOAT_EQ(x(0), 100.f);
}

TEST_F(CarouselTest, ReEnablingRestartsFromTheFirstItemAndNoItemsDoNothing) {
    game::CarouselTweener& c = carousel(3);
    seconds(2.5);
    EXPECT_EQ(showing(), std::vector<int>{1});
    c.gameObject().setActive(false);
    // Switched off and on with no frame between, so the items must be hidden by the enabling
    // itself. The same 2.5 s as before then has to lead to the same item.
    c.gameObject().setActive(true);
    EXPECT_TRUE(showing().empty());
    seconds(2.5);
    EXPECT_EQ(showing(), std::vector<int>{1}) << "one carousel, started again from item 0";

    newRun();
    // Drops the pointers to the first carousel's items, so showing() looks at nothing but the new,
    // empty set.
    items.clear();
    carousel(0);
    seconds(3);
    EXPECT_TRUE(showing().empty());
}

namespace {

class SpriteAnimationTest : public test::PresentationFixture {
  protected:
    game::SpriteAnimationManager& spinner(std::vector<std::string> sprites) {
        GameObject& o = spawn("Spinner");
        // The object stays inactive until its image and its picture list are in place, because the
        // first picture is expected as soon as it is activated, before any frame runs.
        o.setActive(false);
        image = o.addComponent<engine::ui::Image>();
        auto* s = o.addComponent<game::SpriteAnimationManager>();
        s->sprites = std::move(sprites);
        o.setActive(true);
        return *s;
    }
    // The picture shown after each of `count` frames.
    std::vector<std::string> shown(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            frames(1);
            out.push_back(image->sprite);
        }
        return out;
    }
    engine::ui::Image* image = nullptr;
};

} // namespace

// A picture waits 1.15 frame deltas in real time: at a steady rate it ends on the second frame.
TEST_F(SpriteAnimationTest, EachPictureStaysTwoFramesAtASteadyRateAndOneWhilePaused) {
    game::SpriteAnimationManager& s = spinner({"a", "b", "c"});
    EXPECT_EQ(image->sprite, "a") << "frame 0 at once";
    // The helper never assigns targetImage, so this shows that the component found the image on
    // its own object.
    EXPECT_EQ(s.targetImage.get(), image);
    frames(1); // the first wait was made before any frame ran: a zero delta
    EXPECT_EQ(shown(6), (std::vector<std::string>{"b", "c", "c", "a", "a", "b"}));
    // The last "b" above was on its first frame, with a wait set at the normal rate, and the
    // single frame below uses up its second. After that the delta is zero, so each wait is 1.15 x
    // 0 = 0 and the picture changes every frame.
    slowDown(0.f);
    frames(1);
    EXPECT_EQ(shown(3), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SpriteAnimationTest, OnePictureKeepsShowingAndReEnablingStartsAtTheFirst) {
    spinner({"only"});
    EXPECT_EQ(shown(5), std::vector<std::string>(5, "only"));
    newRun();
    game::SpriteAnimationManager& t = spinner({"a", "b", "c"});
    // Enough frames to leave the first picture, so seeing "a" again straight after the re-enabling
    // means a restart.
    frames(3);
    t.gameObject().setActive(false);
    t.gameObject().setActive(true);
    EXPECT_EQ(image->sprite, "a");
}

TEST_F(SpriteAnimationTest, NoPicturesLeaveTheImageAlone) {
    spinner({});
    // Written after the component was enabled, so the frames that follow would reveal any later
    // write to the image.
    image->sprite = "kept";
    frames(5);
    EXPECT_EQ(image->sprite, "kept");
}
