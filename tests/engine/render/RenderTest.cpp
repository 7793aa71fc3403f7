// Cameras (main-camera lookup, screen and world points), the screen size, renderers, the sky
// material and render textures.
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/engine/support/EngineFixture.h"

#include <span>

namespace engine::test {
namespace {

using render::Camera;
using render::Material;
using render::Renderer;
using render::RenderSettings;
using render::RenderTexture;
using render::Screen;

// Checks each rendering feature twice where it can: by direct C++ calls and by name through the
// registry, expecting both routes to reach the same state. The fixture fills the registry before a
// test body runs, then tests spawn objects, attach cameras or renderers and compare results.
// Screen size and sky settings belong to the running engine, so two tests rebuild it to see the
// defaults return. Vectors are compared per axis within a tolerance, because projection and
// rotation leave small float errors.
void expectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class RenderTest : public EngineFixture {
  protected:
    // The base fixture is built first, so its registry already exists here. The lookups by type
    // name in the tests depend on this call.
    RenderTest() { render::registerTypes(registry); }

    // The default tag makes a new camera a candidate for Camera::main(); pass another tag to keep
    // it out of that lookup.
    Camera& camera(std::string name, std::string tag = "MainCamera") {
        GameObject& o = spawn(std::move(name));
        o.setTag(std::move(tag));
        return attach<Camera>(o);
    }
};

TEST_F(RenderTest, TheMainCameraIsTheFirstEnabledOneOnAnActiveMainCameraObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = camera("Preview", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& off = camera("Off");
    off.setEnabled(false);
    Camera& hidden = camera("Hidden");
    hidden.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& live = camera("Live");
    Camera& later = camera("Later");
    EXPECT_EQ(Camera::main(), &live);
    live.setEnabled(false);
    EXPECT_EQ(Camera::main(), &later);
    // Off was created before Live and Later, so it takes over as soon as it is enabled. Order of
    // enabling does not count: Later was already enabled and still loses its place.
    off.setEnabled(true);
    EXPECT_EQ(Camera::main(), &off);
    (void)untagged;

    const meta::FieldInfo* mainField = registry.find("Camera")->field("main");
    ASSERT_NE(mainField, nullptr);
    // The field is static, so it is read with a null instance. The value carries a component,
    // compared here by address.
    EXPECT_EQ(mainField->get(nullptr).component(), &off);
}

TEST_F(RenderTest, ScreenPointsMapThroughTheFieldOfViewAndTheCameraPose) {
    Camera& cam = camera("Cam");
    cam.setFieldOfView(90.f); // at depth 10 the view is 20 high and 20 * 16 / 9 wide
    cam.transform().setPosition({1.f, 2.f, 3.f});
    const float halfWidth = 10.f * 1920.f / 1080.f;
    struct Case {
        Vec3 screen, world;
    };
    // With a 90 degree field of view, half the view height equals the depth, as tan 45 is 1. At
    // depth 5 the top centre is therefore 5 above the camera: y is 2 + 5 = 7 and z is 3 + 5 = 8.
    // At depth 0 the view shrinks to a point, so the last case gives the camera's position
    // whatever its x and y.
    for (const Case& c : {Case{{960.f, 540.f, 10.f}, {1.f, 2.f, 13.f}},
                          Case{{0.f, 0.f, 10.f}, {1.f - halfWidth, -8.f, 13.f}},
                          Case{{1920.f, 1080.f, 10.f}, {1.f + halfWidth, 12.f, 13.f}},
                          Case{{960.f, 1080.f, 5.f}, {1.f, 7.f, 8.f}},
                          Case{{123.f, 456.f, 0.f}, {1.f, 2.f, 3.f}}}) {
        SCOPED_TRACE(testing::Message()
                     << "screen " << c.screen.x << ", " << c.screen.y << ", " << c.screen.z);
        expectNear(cam.screenToWorldPoint(c.screen), c.world);
        // Depth 0 is left out because many screen points share that one world point, so the way
        // back cannot recover x and y. The tolerance is wider since these values are pixels in the
        // hundreds.
        if (c.screen.z != 0.f)
            expectNear(cam.worldToScreenPoint(c.world), c.screen, 1e-2f);
    }
    // Turned to look along +X, the screen centre lies along +X and screen right along -Z.
    cam.transform().setEulerAngles({0.f, 90.f, 0.f});
    expectNear(cam.screenToWorldPoint({960.f, 540.f, 4.f}), {5.f, 2.f, 3.f});
    // The right edge at depth 4 is 4 * 1920 / 1080, about 7.11, from the centre, which puts z at
    // about 3 - 7.11 = -4.11.
    expectNear(cam.screenToWorldPoint({1920.f, 540.f, 4.f}),
               {5.f, 2.f, 3.f - 4.f * 1920.f / 1080.f});
    // The camera's own position has depth 0, where a perspective divide has no answer. The
    // expected result is the screen centre, not infinity or NaN.
    expectNear(cam.worldToScreenPoint({1.f, 2.f, 3.f}), {960.f, 540.f, 0.f});
}

TEST_F(RenderTest, TheScreenSizeIsAValueOfTheRunThatProjectionsFollow) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    const meta::TypeInfo* screen = registry.find("Screen");
    ASSERT_NE(screen, nullptr);
    std::vector<meta::Value> args{800, 600, true};
    ASSERT_TRUE(screen->op("SetResolution")->call(nullptr, std::span<const meta::Value>(args)).ok);
    EXPECT_TRUE(valuesEqual(screen->field("width")->get(nullptr), 800));
    EXPECT_TRUE(valuesEqual(screen->field("height")->get(nullptr), 600));
    Camera& cam = camera("Cam");
    cam.setFieldOfView(90.f);
    // The top right corner of an 800 by 600 screen at depth 1 is 1 up and 800 / 600, about 1.33,
    // to the right. With the old 16:9 shape x would be about 1.78.
    expectNear(cam.screenToWorldPoint({800.f, 600.f, 1.f}), {800.f / 600.f, 1.f, 1.f});
    // Zero and negative sizes are raised to 1, which keeps the aspect ratio free of a division by
    // zero.
    Screen::setResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);

    // A new run starts from the default size.
    engine.reset();
    // The reset above destroys the old engine first. Assigning the new one directly would
    // construct it while the old one was still alive.
    engine = std::make_unique<Engine>(registry, Device{prefs, clock, log});
    EXPECT_EQ(Screen::width(), 1920);
}

TEST_F(RenderTest, CameraMembersKeepTheirValuesAndTheFieldOfViewStaysUsable) {
    Camera& cam = camera("Cam");
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 60.f);
    cam.farClipPlane *= 2.f; // a sniper level's doubled view distance
    EXPECT_FLOAT_EQ(cam.farClipPlane, 2000.f);
    // 50 is kept, while 0 is raised to 1e-5 and 400 lowered to 179, so the angle stays strictly
    // between 0 and 180, where a perspective view is defined. The first entry names std::pair so
    // that the list's element type can be deduced.
    for (auto [given, kept] : {std::pair{50.f, 50.f}, {0.f, 1e-5f}, {400.f, 179.f}}) {
        cam.setFieldOfView(given);
        EXPECT_FLOAT_EQ(cam.fieldOfView(), kept) << given;
    }
    const meta::TypeInfo* type = registry.find("Camera");
    for (const char* f : {"enabled", "fieldOfView", "nearClipPlane", "farClipPlane", "main"})
        EXPECT_NE(type->field(f), nullptr) << f;
    for (const char* op : {"ScreenToWorldPoint", "WorldToScreenPoint"})
        EXPECT_NE(type->op(op), nullptr) << op;
}

TEST_F(RenderTest, ASwitchedOffRendererHidesWithoutDeactivating) {
    GameObject& civilian = spawn("Civilian");
    auto& body = attach<Renderer>(spawn("Body", &civilian));
    body.material = "skin";
    EXPECT_TRUE(body.isVisible());
    body.setEnabled(false);
    EXPECT_FALSE(body.isVisible());
    EXPECT_TRUE(body.gameObject().activeInHierarchy());
    const meta::TypeInfo* type = registry.find("Renderer");
    meta::Value v;
    std::string error;
    ASSERT_TRUE(
        meta::readMember(*type, static_cast<Component*>(&body), *type->field("enabled"), v, error));
    EXPECT_TRUE(valuesEqual(v, false));
    ASSERT_TRUE(meta::readMember(*type, static_cast<Component*>(&body), *type->field("material"), v,
                                 error));
    EXPECT_TRUE(valuesEqual(v, "skin"));
}

TEST_F(RenderTest, TheSkyMaterialKeepsFloatsByNameForTheRun) {
    Material& sky = RenderSettings::current().skybox;
    EXPECT_FLOAT_EQ(sky.getFloat("_Rotation"), 0.f);
    // This check comes after the read above on purpose: getFloat returned 0 for the unset name
    // without creating the property.
    EXPECT_FALSE(sky.hasProperty("_Rotation"));
    sky.setFloat("_Rotation", 12.5f);
    sky.setFloat("_Exposure", 1.3f);
    EXPECT_FLOAT_EQ(RenderSettings::current().skybox.getFloat("_Rotation"), 12.5f);

    // Through the registry, as a scenario reads it.
    const meta::TypeInfo* settings = registry.find("RenderSettings");
    ASSERT_TRUE(settings && settings->hasSingleton());
    auto* self = static_cast<RenderSettings*>(settings->singleton());
    // Both routes must give the same object, otherwise a value set in C++ would not be seen
    // through the registry.
    EXPECT_EQ(self, &RenderSettings::current());
    const meta::OpInfo* getFloat = registry.find("Material")->op("GetFloat");
    std::vector<meta::Value> args{"_Exposure"};
    EXPECT_TRUE(
        valuesEqual(getFloat->call(&self->skybox, std::span<const meta::Value>(args)).value, 1.3f));

    engine.reset();
    engine = std::make_unique<Engine>(registry, Device{prefs, clock, log});
    EXPECT_FALSE(RenderSettings::current().skybox.hasProperty("_Rotation"));
}

TEST_F(RenderTest, RenderTextureCallsAreCountedAndLogged) {
    RenderTexture rt;
    rt.name = "minimap";
    rt.discardContents();
    rt.discardContents();
    rt.release();
    EXPECT_EQ(rt.discardCount(), 2);
    EXPECT_EQ(rt.releaseCount(), 1);
    EXPECT_TRUE(logged("render: discard contents of minimap"));
    EXPECT_TRUE(logged("render: release minimap"));
    const meta::TypeInfo* type = registry.find("RenderTexture");
    ASSERT_NE(type, nullptr);
    // The registry call takes the texture as its instance and raises the same counter, from 2 to
    // 3.
    EXPECT_TRUE(type->op("DiscardContents")->call(&rt, {}).ok);
    EXPECT_EQ(rt.discardCount(), 3);
}

} // namespace
} // namespace engine::test
