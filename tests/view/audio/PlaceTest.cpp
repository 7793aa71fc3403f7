// Where a sound is heard from: a siren to the listener's right, then to its left, then far
// ahead, recorded by OpenAL Soft's wave writer in this process and measured per channel.
// (A program of its own: OpenAL reads its driver settings once, at the first device.)
#include "app/GameApp.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/view/audio/Recording.h"
#include "view/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace view::audio::test {
namespace {

namespace fs = std::filesystem;

double level(const std::vector<float>& channel, int rate, double from, double to) {
    return rms(Signal{rate, channel}, from, to);
}

TEST(SoundPlace, ASourceIsHeardFromItsSideAndFadesWithDistance) {
    const fs::path dir = fs::temp_directory_path() / ("pursuit-place-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "place.wav";
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    engine::Prefs prefs = engine::Prefs::inMemory();
    prefs.setFloat("MusicVolume", 0.f); // the menu's music out of the way
    prefs.setFloat("SoundVolume", 1.f);
    app::GameApp app(
        {}, std::move(prefs),
        engine::WallClock::fixed(1'700'000'000LL * engine::WallClock::microsPerSecond, 0));
    // Right, left, far ahead: the listener is the menu's camera at the origin, facing +z.
    const engine::Vec3 places[] = {{6.f, 0.f, 0.f}, {-6.f, 0.f, 0.f}, {0.f, 0.f, 60.f}};
    double marks[4] = {};
    {
        auto output = std::make_unique<AudioOutput>(PURSUIT_CONTENT "/sounds");
        ASSERT_TRUE(output->ok()) << output->error();
        ASSERT_FALSE(app.loadScene(1));
        engine::GameObject& car = app.engine().world().createObject("Siren");
        auto* siren = car.addComponent<engine::audio::AudioSource>();
        siren->clip = "siren";
        siren->setLoop(true);
        siren->playOnAwake = false;
        siren->play();
        for (int i = 0; i < 3; ++i) {
            car.transform().setPosition(places[i]);
            marks[i] = output->deviceSeconds();
            for (int frame = 0; frame < 40; ++frame) { // two thirds of a second
                app.engine().frame();
                output->update(app.engine());
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
        marks[3] = output->deviceSeconds();
    } // the device closes: the file is complete
    const Recording r = readWav(wav);
    ASSERT_TRUE(r.error.empty()) << r.error;
    auto span = [&](int i, const std::vector<float>& channel) {
        return level(channel, r.rate, marks[i] + 0.15, marks[i + 1] - 0.05);
    };
    const double rightL = span(0, r.left), rightR = span(0, r.right);
    const double leftL = span(1, r.left), leftR = span(1, r.right);
    EXPECT_GT(rightR, 1.5 * rightL) << "to the right: louder on the right";
    EXPECT_GT(leftL, 1.5 * leftR) << "to the left: louder on the left";
    const double near = rightL + rightR, far = span(2, r.left) + span(2, r.right);
    EXPECT_GT(far, 0.01) << "still heard at 60 m";
    EXPECT_LT(far, 0.3 * near) << "but fainter than at 6 m";
    fs::remove_all(dir);
}

} // namespace
} // namespace view::audio::test
