// The 3D view's pixels, through the real window under a virtual X display (Mesa's llvmpipe):
// a fixture with a camera at a known pose, read back from the window's screenshots and
// compared by regions (drivers differ in the last bits). Without xvfb-run, or where the
// window gets no OpenGL ES 3.0 context, each test says so and is skipped.
#include "view/FrameScene.h"
#include "view/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace view {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class Image {
  public:
    explicit Image(const fs::path& file) : surface_(IMG_Load(file.string().c_str())) {
        if (surface_)
            rgba_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    ~Image() {
        if (rgba_)
            SDL_FreeSurface(rgba_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    bool ok() const { return rgba_ != nullptr; }
    // The mean colour of a square of pixels around (x, y).
    Rgb mean(int x, int y, int radius = 3) const {
        Rgb total;
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = std::clamp(x + dx, 0, rgba_->w - 1);
                const int py = std::clamp(y + dy, 0, rgba_->h - 1);
                const auto* p =
                    static_cast<const Uint8*>(rgba_->pixels) + py * rgba_->pitch + px * 4;
                total.r += p[0];
                total.g += p[1];
                total.b += p[2];
                ++n;
            }
        return {total.r / n, total.g / n, total.b / n};
    }
    // How many pixels of a box satisfy `test`.
    template <class F> int count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(mean(x, y, 0)) ? 1 : 0;
        return n;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* rgba_ = nullptr;
};

class ViewPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb): no display to draw on";
        dir_ = fs::temp_directory_path() /
               ("pursuit-view-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure() && !dir_.empty())
            fs::remove_all(dir_);
    }

    // Runs the window on `lines`, a screenshot at their end; false with a skip where the
    // window had no 3D view.
    bool shoot(const std::string& lines, const std::string& name) {
        const fs::path script = dir_ / (name + ".wscn");
        std::ofstream(script) << lines << "screenshot " << (dir_ / (name + ".png")).string()
                              << "\n";
        const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                    "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " +
                                    "1024x768x24' '" PURSUIT_BINARY "' window --size " +
                                    std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                    " --script '" + script.string() + "' > '" +
                                    (dir_ / (name + ".log")).string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << log(name);
        std::ifstream notes(dir_ / (name + ".png.txt"));
        std::string text((std::istreambuf_iterator<char>(notes)), {});
        if (text.find("view 3d") == std::string::npos) {
            if (status == 0)
                ADD_FAILURE() << "no 3D view: " << log(name);
            return false;
        }
        return true;
    }
    std::string log(const std::string& name) const {
        std::ifstream in(dir_ / (name + ".log"));
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    fs::path png(const std::string& name) const { return dir_ / (name + ".png"); }

    fs::path dir_;
};

// A world point in the screenshot's pixels, through the fixture's camera.
glm::vec2 onScreen(glm::vec3 world, const CameraView& camera) {
    const glm::vec4 clip = projectionMatrix(camera, static_cast<float>(kWidth) / kHeight) *
                           viewMatrix(camera) * glm::vec4(world, 1.f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
}

TEST_F(ViewPixels, TheBoxAheadTheSkyAboveTheGroundBelowAShadowAndTheGunInHand) {
    if (!shoot("load-file " VIEW_TEST_DATA "/view_box.json\nframes 10\n", "box"))
        GTEST_SKIP() << "the window had no OpenGL ES 3.0 context";
    const Image shot(png("box"));
    ASSERT_TRUE(shot.ok());
    CameraView eye;
    eye.position = {0.f, 1.6f, 0.f};
    eye.nearPlane = 0.1f;
    eye.farPlane = 500.f;

    const Rgb centre = shot.mean(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, centre.g + 25) << "the red box at the centre";
    EXPECT_GT(centre.r, centre.b + 25);

    const Rgb sky = shot.mean(kWidth / 2, 10);
    EXPECT_GT(sky.b, sky.r + 20) << "blue sky above the horizon";
    EXPECT_GT(sky.sum(), 300);

    const Rgb ground = shot.mean(kWidth / 4, kHeight - 60);
    EXPECT_GE(ground.g, ground.b) << "the land below it, not the sky";
    EXPECT_LT(ground.sum(), sky.sum() - 60);

    // The ground where the right-hand box's shadow falls (toward the camera and left, the
    // sun being high behind on the right) against the ground beside it in the sun.
    const glm::vec2 shade = onScreen({4.6f, 0.f, 12.6f}, eye);
    const glm::vec2 sun = onScreen({8.5f, 0.f, 12.5f}, eye);
    const Rgb dark = shot.mean(static_cast<int>(shade.x), static_cast<int>(shade.y), 2);
    const Rgb lit = shot.mean(static_cast<int>(sun.x), static_cast<int>(sun.y), 2);
    EXPECT_LT(dark.sum() * 10, lit.sum() * 8)
        << "shadow " << dark.sum() << " against sunlit " << lit.sum();

    // The gun: dark metal low on the right of the crosshair, where the sunlit land would be.
    const int gun = shot.count(kWidth * 11 / 20, kHeight * 3 / 5, kWidth * 19 / 20, kHeight,
                               [](Rgb c) { return c.sum() < 150; });
    EXPECT_GT(gun, 800) << "the gun in hand";
    const int beside = shot.count(kWidth / 20, kHeight * 3 / 5, kWidth * 9 / 20, kHeight,
                                  [](Rgb c) { return c.sum() < 150; });
    EXPECT_LT(beside, gun / 4) << "and not on the left";
}

TEST_F(ViewPixels, TheFollowCameraShowsTheCarLowInTheMiddle) {
    if (!shoot("load-file " VIEW_TEST_DATA "/view_follow.json\nframes 30\n", "follow"))
        GTEST_SKIP() << "the window had no OpenGL ES 3.0 context";
    const Image shot(png("follow"));
    ASSERT_TRUE(shot.ok());
    auto paint = [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 10; };
    // The player's blue car fills the middle, below the horizon...
    const int middle =
        shot.count(kWidth * 2 / 5, kHeight / 2, kWidth * 3 / 5, kHeight * 4 / 5, paint);
    EXPECT_GT(middle, 1500);
    // ...and nothing of it is in the top third or at the sides.
    EXPECT_EQ(shot.count(0, 0, kWidth, kHeight / 3, [&](Rgb c) { return paint(c) && c.g < 120; }),
              0);
    EXPECT_LT(shot.count(0, kHeight / 2, kWidth / 5, kHeight, paint), 20);
}

// The car selection screen shows its car in the preview: the middle of the screen, where
// nothing of the interface is, is the car and not the sky behind it.
TEST_F(ViewPixels, TheCarSelectionShowsItsCarInTheMiddleOfThePreview) {
    if (!shoot("load 4\nwait 1s\n", "showroom"))
        GTEST_SKIP() << "the window had no OpenGL ES 3.0 context";
    const Image shot(png("showroom"));
    ASSERT_TRUE(shot.ok());
    const Rgb sky = shot.mean(kWidth / 8, kHeight / 3); // over the horizon, clear of buttons
    const Rgb centre = shot.mean(kWidth / 2, kHeight / 2);
    const int apart =
        std::abs(centre.r - sky.r) + std::abs(centre.g - sky.g) + std::abs(centre.b - sky.b);
    EXPECT_GT(apart, 120) << "centre " << centre.r << "," << centre.g << "," << centre.b
                          << " against the sky " << sky.r << "," << sky.g << "," << sky.b;
    // The patrol car's blue paint, round the middle and not at the screen's sides.
    auto paint = [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 30 && c.sum() < 450; };
    EXPECT_GT(shot.count(kWidth / 3, kHeight * 2 / 5, kWidth * 2 / 3, kHeight * 2 / 3, paint),
              1500);
    EXPECT_LT(shot.count(0, kHeight / 2, kWidth / 6, kHeight, paint), 20);
}

// Without a GL ES 3.0 context (Mesa's drivers kept out of reach) the window says so once and
// plays on the map view.
TEST_F(ViewPixels, WithoutOpenGlEsTheWindowSaysSoOnceAndShowsTheMap) {
    const fs::path script = dir_ / "nogl.wscn";
    const fs::path shot = dir_ / "nogl.png";
    std::ofstream(script) << "wait 0.5s\nscreenshot " << shot.string() << "\n";
    const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' LIBGL_DRIVERS_PATH=/nonexistent GALLIUM_DRIVER=none "
                                "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" PURSUIT_BINARY
                                "' window --size 640x360 --script '" +
                                script.string() + "' > '" + (dir_ / "nogl.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << log("nogl");
    std::ifstream in(shot.string() + ".txt");
    const std::string notes((std::istreambuf_iterator<char>(in)), {});
    if (notes.find("view 3d") != std::string::npos)
        GTEST_SKIP() << "this driver gave a context anyway";
    EXPECT_NE(notes.find("view map"), std::string::npos) << notes;
    const std::string said = log("nogl");
    const std::string line = "pursuit window: no OpenGL ES 3.0";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << "said once: " << said;
    const Image image(shot);
    ASSERT_TRUE(image.ok());
}

// Mouse look turns without end only while the pointer is held: on foot in play, not over the
// pause menu, where it must be free to click.
TEST_F(ViewPixels, ThePointerIsHeldWhilePlayingOnFootAndLetGoForThePause) {
    const std::string playing = (dir_ / "playing.png").string();
    if (!shoot("play 3 1\nwait 0.5s\nclick \"OK\"\npointer hold\nwait 1s\nscreenshot " + playing +
                   "\nkey p\nwait 0.5s\n",
               "paused"))
        GTEST_SKIP() << "the window had no OpenGL ES 3.0 context";
    auto notes = [](const std::string& png) {
        std::ifstream in(png + ".txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_NE(notes(playing).find("pointer held"), std::string::npos) << notes(playing);
    EXPECT_NE(notes(png("paused").string()).find("pointer free"), std::string::npos)
        << notes(png("paused").string());
}

} // namespace
} // namespace view
