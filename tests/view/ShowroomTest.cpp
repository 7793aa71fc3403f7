// The selection screens' preview as the 3D view takes it: the shown item's model in front of
// the screen's camera on a plinth, the look of each item from content/models.json, the model
// following the browse, a gun shown by its weapon slot and never as a gun in hand.
#include "game/menus/SelectionHandler.h"
#include "tests/app/scenario/SessionFixture.h"
#include "view/SceneExtractor.h"
#include "view/mesh/ModelStyles.h"

#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace view {
namespace {

using app::scenario::test::SessionFixture;

class ShowroomTest : public SessionFixture {
  protected:
    void open(int sceneIndex) {
        ASSERT_TRUE(run("load " + std::to_string(sceneIndex) + "\nframes 2\n").ok);
    }
    const FrameScene& take() {
        extractor.extract(engine().world(), 1.f / 60.f, scene);
        return scene;
    }
    void browseRight(const std::string& handler) {
        ASSERT_TRUE(run("call /Selection:" + handler + ".RightFun()\nframes 1\n").ok);
    }
    // Where a point is seen, as a share of the view's half height off its middle, and how
    // far ahead of the camera it is.
    static glm::vec2 offAxis(const CameraView& c, glm::vec3 p, float& ahead) {
        const glm::vec3 d = p - c.position;
        ahead = glm::dot(d, c.forward());
        const float half = std::tan(glm::radians(c.fieldOfView * 0.5f)) * std::max(ahead, 1e-3f);
        return {glm::dot(d, c.right()) / half, glm::dot(d, c.up()) / half};
    }
    // The one instance of a vehicle kind the screen shows, in the middle of the view.
    const Instance* shownVehicle(const FrameScene& s, MeshKind kind) {
        std::size_t vehicles = 0;
        for (MeshKind k : {MeshKind::Car, MeshKind::Van, MeshKind::Bus, MeshKind::Bike})
            vehicles += s.of(k).size();
        EXPECT_EQ(vehicles, 1u) << "one model on show";
        if (s.of(kind).size() != 1)
            return nullptr;
        return &s.of(kind).front();
    }

    SceneExtractor extractor;
    FrameScene scene;
};

struct Screen {
    int scene;
    const char* handler;
    MeshKind kind; // Count: a gun
};

TEST_F(ShowroomTest, EachScreenShowsItsFirstItemOnAPlinthInTheMiddleOfThePreview) {
    const Screen screens[] = {{4, "CarSelectionHandler", MeshKind::Car},
                              {3, "BikeSelectionHandler", MeshKind::Bike},
                              {5, "GunSelectionHandler", MeshKind::Count}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.handler);
        open(screen.scene);
        ASSERT_EQ(extractor.loadShowroom(PURSUIT_CONTENT_DIR "/models.json"), "");
        const FrameScene& s = take();
        ASSERT_TRUE(s.camera.valid);
        glm::vec3 centre{0.f};
        float bottom = 0.f;
        if (screen.kind == MeshKind::Count) {
            ASSERT_EQ(s.weapon.size(), 1u);
            EXPECT_EQ(s.feedback.weaponSlot, 0) << "the pistol";
            EXPECT_FALSE(s.feedback.weaponInHand);
            EXPECT_FALSE(s.feedback.crosshair);
            EXPECT_EQ(s.opaqueCount() - s.of(MeshKind::Box).size(), 0u) << "no vehicle";
            // The gun's grip is its origin: its middle is off it by its bounds.
            const Bounds b = gunBounds(0);
            const Instance& g = s.weapon.front();
            const glm::mat3 m(glm::vec3(g.rows[0].x, g.rows[1].x, g.rows[2].x),
                              glm::vec3(g.rows[0].y, g.rows[1].y, g.rows[2].y),
                              glm::vec3(g.rows[0].z, g.rows[1].z, g.rows[2].z));
            centre = g.position() + m * ((b.min + b.max) * 0.5f);
            bottom = centre.y - glm::length(m[1]) * (b.max.y - b.min.y) * 0.5f;
        } else {
            const Instance* v = shownVehicle(s, screen.kind);
            ASSERT_NE(v, nullptr);
            centre = v->position();
            bottom =
                centre.y - glm::length(glm::vec3(v->rows[0].y, v->rows[1].y, v->rows[2].y)) * 0.5f;
        }
        float ahead = 0.f;
        const glm::vec2 seen = offAxis(s.camera, centre, ahead);
        EXPECT_GT(ahead, 3.f) << "in front of the camera";
        EXPECT_LT(glm::length(seen), 0.15f) << "in the middle of the view";
        // Under it a plinth whose top it stands (or floats) on, over the showroom's floor;
        // the item model's own renderer is no square of ground.
        const auto& boxes = s.of(MeshKind::Box);
        const auto plinthTop =
            std::max_element(boxes.begin(), boxes.end(), [](const Instance& a, const Instance& b) {
                return a.position().y < b.position().y;
            });
        ASSERT_NE(plinthTop, boxes.end());
        EXPECT_LE(plinthTop->position().y, bottom + 1e-3f);
        EXPECT_GT(plinthTop->position().y, bottom - 1.f);
        EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(), [](const Instance& b) {
            return std::fabs(b.rows[0].x - 1.f) < 1e-3f && std::fabs(b.rows[2].z - 1.f) < 1e-3f;
        })) << "no bare 1 m square";
    }
}

TEST_F(ShowroomTest, BrowsingChangesTheModelAndTheLooksComeFromTheContent) {
    open(4);
    ASSERT_EQ(extractor.loadShowroom(PURSUIT_CONTENT_DIR "/models.json"), "");
    const Instance* first = shownVehicle(take(), MeshKind::Car);
    ASSERT_NE(first, nullptr);
    const glm::vec4 patrol = first->colour;
    EXPECT_GT(patrol.b, patrol.r + 0.3f) << "the patrol car in the player's blue";
    browseRight("CarSelectionHandler");
    const Instance* second = shownVehicle(take(), MeshKind::Car);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(glm::length(glm::vec3(second->colour - patrol)), 0.3f) << "another paint";
    browseRight("CarSelectionHandler");
    EXPECT_NE(shownVehicle(take(), MeshKind::Van), nullptr) << "the armoured SUV's body";

    // Without the content's looks the screen's own kind is shown, a car for each item.
    SceneExtractor plain;
    plain.extract(engine().world(), 1.f / 60.f, scene);
    EXPECT_NE(shownVehicle(scene, MeshKind::Car), nullptr);

    // A models file that cannot be read is told, not taken as no looks.
    EXPECT_NE(extractor.loadShowroom(PURSUIT_CONTENT_DIR "/no-such-models.json"), "");
}

// Dragging turns the screen's camera round the model on its pivot: the model stays in the
// middle of the view and shows another side, lit from the camera's side wherever it is.
TEST_F(ShowroomTest, ADragTurnsTheViewRoundTheModelAndTheLightGoesWithIt) {
    open(4);
    auto sideSeen = [](const FrameScene& s) {
        const Instance& car = s.of(MeshKind::Car).front();
        const glm::vec3 forward =
            glm::normalize(glm::vec3(car.rows[0].z, car.rows[1].z, car.rows[2].z));
        return glm::dot(forward, s.camera.right());
    };
    ASSERT_EQ(take().of(MeshKind::Car).size(), 1u);
    const glm::vec3 before = scene.camera.position;
    const float sideBefore = sideSeen(scene);
    ASSERT_TRUE(run("pointer down\nframes 1\n").ok);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(run("pointer move 40 0\nframes 1\n").ok);
    ASSERT_TRUE(run("pointer up\nframes 1\n").ok);
    ASSERT_EQ(take().of(MeshKind::Car).size(), 1u);
    EXPECT_GT(glm::distance(scene.camera.position, before), 1.f) << "the camera went round";
    EXPECT_GT(std::fabs(sideSeen(scene) - sideBefore), 0.2f) << "another side of the car";
    float ahead = 0.f;
    EXPECT_LT(glm::length(offAxis(scene.camera, scene.of(MeshKind::Car).front().position(), ahead)),
              0.15f);
    EXPECT_GT(glm::dot(glm::normalize(scene.sunDirection), scene.camera.forward()), 0.4f)
        << "the light falls the way the camera looks";
    // Out of the screen the city has its sun again.
    ASSERT_TRUE(run("load-file " VIEW_TEST_DATA "/view_box.json\nframes 1\n").ok);
    EXPECT_EQ(take().sunDirection, FrameScene{}.sunDirection);
    EXPECT_TRUE(scene.weapon.size() <= 1 && scene.feedback.weaponInHand) << "the gun in hand only";
}

// A look for a path no screen has would go unseen: each names an item model of a screen.
TEST_F(ShowroomTest, EveryLookInTheContentIsForAnItemOfAScreen) {
    std::string error;
    const auto styles = mesh::loadModelStyles(PURSUIT_CONTENT_DIR "/models.json", error);
    ASSERT_TRUE(styles) << error;
    ASSERT_FALSE(styles->showroom.empty());
    std::set<std::string> items;
    for (int index : {3, 4, 5}) {
        open(index);
        const engine::GameObject* selection = engine().world().findByPath("/Selection");
        ASSERT_NE(selection, nullptr);
        const auto* handler = selection->getComponent<game::SelectionHandler>();
        ASSERT_NE(handler, nullptr);
        for (const auto& item : handler->items)
            if (item.get())
                items.insert(item.get()->path());
    }
    for (const auto& [path, look] : styles->showroom)
        EXPECT_TRUE(items.count(path)) << path << " is no screen's item";
}

TEST_F(ShowroomTest, TheWeaponScreenShowsTheWeaponSlotOfTheItem) {
    open(5);
    EXPECT_EQ(take().feedback.weaponSlot, 0);
    browseRight("GunSelectionHandler");
    EXPECT_EQ(take().feedback.weaponSlot, 1) << "the revolver";
    for (int i = 0; i < 4; ++i)
        browseRight("GunSelectionHandler");
    ASSERT_EQ(take().weapon.size(), 1u);
    EXPECT_EQ(scene.feedback.weaponSlot, 5) << "the minigun";
}

} // namespace
} // namespace view
