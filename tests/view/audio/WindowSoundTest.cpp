// The window heard as a player hears it: a scripted run under a virtual display with OpenAL
// Soft writing what it plays to a WAVE file, and the output's trace saying when (on the
// device's clock, the file's own time) each voice started. The recording is then measured:
// the menu music and its slider, a button's click, the last seconds' countdown, the coin
// ticks of a win, the silence of the result, the car's engine rising with its speed and
// falling silent while the game is paused.
#include "tests/view/audio/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace view::audio::test {
namespace {

namespace fs = std::filesystem;

// A menu to a timed level won on foot, then a drive with a pause.
constexpr const char* kScript = R"(pref int ConsentAccepted 1
until scene 1 within 15s
until active /Dialogs/DailyBonus/Dialog within 10s
wait 0.5s
click "Day 1"
wait 3s
click "Settings"
wait 1s
set /Dialogs/Settings/Music:Slider.value 0
wait 2s
click "Close"
wait 1s
set GameManager.currentChapter 2
set GameManager.CurrentLevel 1
load 6
wait 0.3s
click "OK"
wait 0.5s
set LevelManager.LevelTime 18
wait 6s
call LevelManager.EnemyKilled()
call LevelManager.OnEnemyRagdoll()
call LevelManager.EnemyKilled()
call LevelManager.OnEnemyRagdoll()
call LevelManager.EnemyKilled()
call LevelManager.OnEnemyRagdoll()
wait 4s
set GameManager.currentChapter 1
set GameManager.CurrentLevel 1
set GameManager.CurrentCar 3
load 6
wait 0.3s
click "OK"
wait 1.5s
key down w
wait 3s
click "Pause"
wait 1.5s
click "Resume"
wait 1s
key up w
)";

struct TraceLine {
    double at = 0.0;
    std::string what, clip, source;
};

class WindowSound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("pursuit-sound-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "script.wscn") << kScript;
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir_ / "out.wav").string() << "\n";
        const std::string command =
            "cd '" + dir_.string() + "' && ALSOFT_DRIVERS=wave ALSOFT_CONF='" +
            (dir_ / "alsoft.conf").string() + "' PURSUIT_AUDIO_TRACE='" +
            (dir_ / "trace.txt").string() +
            "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
            PURSUIT_BINARY + "' --prefs '" + (dir_ / "store.db").string() +
            "' window --size 960x540 --script script.wscn > out.txt 2>&1";
        status_ = std::system(command.c_str());
        std::ifstream log(dir_ / "out.txt");
        output_ = std::string((std::istreambuf_iterator<char>(log)), {});
        std::ifstream trace(dir_ / "trace.txt");
        std::string line;
        while (std::getline(trace, line)) {
            std::istringstream words(line);
            TraceLine t;
            words >> t.at >> t.what >> t.clip >> t.source;
            trace_.push_back(t);
        }
        recording_ = readWav(dir_ / "out.wav");
        sound_ = monoOf(recording_);
    }
    static void TearDownTestSuite() {
        if (!::testing::UnitTest::GetInstance()->Failed())
            fs::remove_all(dir_);
    }

    void SetUp() override {
        ASSERT_EQ(status_, 0) << output_;
        ASSERT_TRUE(recording_.error.empty()) << recording_.error;
        ASSERT_GT(recording_.seconds(), 20.0);
    }

    // When each voice of `clip` did `what` (start, end, stop), in order.
    static std::vector<double> times(const std::string& what, const std::string& clip) {
        std::vector<double> out;
        for (const TraceLine& t : trace_)
            if (t.what == what && t.clip == clip)
                out.push_back(t.at);
        return out;
    }
    static double first(const std::string& what, const std::string& clip) {
        const std::vector<double> t = times(what, clip);
        return t.empty() ? -1.0 : t.front();
    }
    // The clicks in the order of the script: Day 1, Settings, Close, OK, OK, Pause, Resume.
    static double click(std::size_t n) {
        const std::vector<double> t = times("start", "click");
        return n < t.size() ? t[n] : -1.0;
    }

    static inline fs::path dir_;
    static inline int status_ = -1;
    static inline std::string output_;
    static inline std::vector<TraceLine> trace_;
    static inline Recording recording_;
    static inline Signal sound_;
};

TEST_F(WindowSound, TheMenuMusicPlaysAndIsGoneOnceItsSliderIsAtZero) {
    const double music = first("start", "menu_music"), whoosh = first("start", "whoosh");
    ASSERT_GE(music, 0.0);
    ASSERT_GT(whoosh, music + 1.0);
    EXPECT_GT(rms(sound_, music + 0.5, whoosh - 0.05), 0.03) << "the music before the bonus";
    // The slider moved to 0 a second after the Settings click; the dialog closed 2 s later.
    ASSERT_GT(click(2), click(1) + 2.5);
    EXPECT_LT(rms(sound_, click(1) + 1.3, click(2) - 0.02), 0.002) << "silence at volume 0";
}

TEST_F(WindowSound, AButtonClicksWithin50MillisecondsOfItsPress) {
    // The Close button is pressed in the silence of the muted menu; the output starts the
    // click in the frame that handled the press.
    const Signal high = highPassed(sound_, 700.f);
    const std::vector<double> heard = onsets(high, click(2) - 0.1, click(2) + 0.2, 0.01);
    ASSERT_EQ(heard.size(), 1u) << "one click";
    EXPECT_GE(heard.front(), click(2) - 0.005);
    EXPECT_LE(heard.front(), click(2) + 0.05);
}

TEST_F(WindowSound, TheCountdownBeepsEverySecondOnlyInTheLastFifteenSeconds) {
    const double ambience = first("start", "city_ambience");
    const double countdown = first("start", "countdown");
    const double jingle = first("start", "level_complete");
    ASSERT_GT(countdown, ambience + 2.0) << "18 s were left: it starts 3 s in";
    ASSERT_GT(jingle, countdown + 3.0);
    const Signal high = highPassed(sound_, 700.f);
    // After the last other sound started before the countdown (the OK button's click, a cue):
    // on a loaded machine one may start a little later than the script's line.
    double lastOther = std::max(ambience, click(3));
    for (const TraceLine& t : trace_)
        if (t.what == "start" && t.at < countdown && t.clip != "countdown")
            lastOther = std::max(lastOther, t.at);
    const double quietFrom = lastOther + 0.3;
    EXPECT_TRUE(onsets(high, quietFrom, countdown - 0.05, 0.01).empty())
        << "no beep while more than 15 s are left";
    const std::vector<double> beeps = onsets(high, countdown - 0.05, jingle - 0.05, 0.01);
    ASSERT_GE(beeps.size(), 3u);
    for (std::size_t i = 0; i < beeps.size(); ++i)
        EXPECT_NEAR(beeps[i], countdown + static_cast<double>(i), 0.03) << "beep " << i;
}

TEST_F(WindowSound, AWinCountsItsCoinsUpInSixTicksAndTheResultIsSilentAfter) {
    const double jingle = first("start", "level_complete");
    std::vector<double> ticks;
    for (double t : times("start", "coin_add"))
        if (t > jingle)
            ticks.push_back(t);
    ASSERT_EQ(ticks.size(), 6u);
    // The panel at 2 s, the ticks 0.5 s later; never early, and each wait ends at a frame, so
    // a loaded machine may start them a few frames late.
    EXPECT_GT(ticks.front() - jingle, 2.45);
    EXPECT_LT(ticks.front() - jingle, 2.8);
    const Signal high = highPassed(sound_, 1500.f);
    const std::vector<double> heard = onsets(high, ticks.front() - 0.05, ticks.back() + 0.1, 0.01);
    ASSERT_EQ(heard.size(), 6u) << "six ticks heard";
    // 0.12 s of real time between ticks, each resumed at a frame (slower on a loaded machine).
    for (std::size_t i = 1; i < heard.size(); ++i) {
        EXPECT_GT(heard[i] - heard[i - 1], 0.09) << "tick " << i;
        EXPECT_LT(heard[i] - heard[i - 1], 0.3) << "tick " << i;
    }
    // The music muted, the background and the countdown off: nothing sounds until the next
    // level is loaded.
    const double next = first("start", "car_engine");
    ASSERT_GT(next, ticks.back() + 0.5);
    EXPECT_LT(rms(sound_, ticks.back() + 0.2, next - 0.05), 0.002);
}

TEST_F(WindowSound, TheEngineRisesWithTheCarsSpeedAndIsSilentWhilePaused) {
    const double ok = click(4), pause = click(5), resume = click(6);
    ASSERT_GT(ok, first("start", "car_engine"));
    ASSERT_GT(pause, ok + 4.0);
    ASSERT_GT(resume, pause + 1.0);
    const Signal low = lowPassed(sound_, 300.f);
    const double idle = pitchHz(low, ok + 0.1, ok + 1.4, 30.0, 250.0);
    const double fast = pitchHz(low, pause - 0.6, pause - 0.05, 30.0, 250.0);
    EXPECT_NEAR(idle, 44.0, 6.0) << "at rest: 0.8 of the clip's 55 Hz";
    EXPECT_GT(fast, 1.8 * idle) << "three seconds of throttle";
    // Paused, the car's sounds are muted: the city's faint background is all that is left.
    const double driving = rms(sound_, pause - 0.6, pause - 0.05);
    EXPECT_LT(rms(sound_, pause + 0.3, resume - 0.05), 0.25 * driving);
    EXPECT_LT(rms(low, pause + 0.3, resume - 0.05), 0.25 * rms(low, pause - 0.6, pause - 0.05));
    EXPECT_GT(rms(sound_, resume + 0.2, resume + 0.7), 0.5 * driving) << "heard again on resume";
}

} // namespace
} // namespace view::audio::test
