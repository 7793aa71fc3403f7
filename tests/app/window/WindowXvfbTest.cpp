// The real window under a virtual X display: a script of injected clicks, keys and mouse
// moves plays from the start-up screens through free play to a won sniper level, taking
// screenshots on the way; each is checked for what must be on it.
#ifdef PURSUIT_WINDOW // a build without SDL2 has no window to test
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

struct Notes {
    int width = 0, height = 0, scene = -1;
    std::map<std::string, std::vector<float>> buttons;  // label: x y w h
    std::map<std::string, std::vector<float>> controls; // touch sticks, pedals, buttons
    std::string followed;
    float followedX = 0.f, followedZ = 0.f;
};

std::string quotedWord(std::istringstream& in) {
    std::string w;
    in >> std::ws;
    if (in.peek() == '"') {
        in.get();
        std::getline(in, w, '"');
    } else {
        in >> w;
    }
    return w;
}

Notes readNotes(const fs::path& png) {
    Notes n;
    std::ifstream in(png.string() + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "window")
            words >> n.width >> n.height;
        else if (kind == "scene")
            words >> n.scene;
        else if (kind == "button") {
            const std::string label = quotedWord(words);
            std::vector<float> r(4);
            words >> r[0] >> r[1] >> r[2] >> r[3];
            n.buttons[label] = r;
        } else if (kind == "control") {
            const std::string label = quotedWord(words);
            std::vector<float> r(4);
            words >> r[0] >> r[1] >> r[2] >> r[3];
            n.controls[label] = r;
        } else if (kind == "followed") {
            n.followed = quotedWord(words);
            words >> n.followedX >> n.followedZ;
        }
    }
    return n;
}

class Shot {
  public:
    explicit Shot(const fs::path& file) : surface_(IMG_Load(file.string().c_str())) {}
    ~Shot() {
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ != nullptr; }
    SDL_Color at(int x, int y) const {
        SDL_Color c{};
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint32 pixel =
            *reinterpret_cast<const Uint32*>(row + x * surface_->format->BytesPerPixel);
        SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // How many pixels of a box differ from the colour at its corner (a plain background).
    int busy(int x0, int y0, int x1, int y1) const {
        const SDL_Color back = at(x0, y0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const SDL_Color c = at(x, y);
                n += std::abs(c.r - back.r) + std::abs(c.g - back.g) + std::abs(c.b - back.b) > 60;
            }
        return n;
    }
    // Whether a pixel of the colour is within `radius` of (x, y).
    bool hasNear(int x, int y, int radius, SDL_Color want) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const SDL_Color c = at(x + dx, y + dy);
                if (std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 40)
                    return true;
            }
        return false;
    }

  private:
    SDL_Surface* surface_;
};

const SDL_Color kPlayerCyan{40, 230, 240, 255};
const SDL_Color kOutline{235, 235, 240, 255};
const SDL_Color kCrosshairRed{255, 0, 0, 255};

// A button the notes place: its outline drawn along its top edge, its label inside.
void expectButtonDrawn(const Shot& shot, const Notes& notes, const std::string& label) {
    ASSERT_EQ(notes.buttons.count(label), 1u) << label;
    const std::vector<float>& r = notes.buttons.at(label);
    const int left = static_cast<int>(std::lround(r[0] - r[2] / 2));
    const int top = static_cast<int>(std::lround(r[1] - r[3] / 2));
    EXPECT_TRUE(shot.hasNear(left + 4, top, 1, kOutline)) << label;
    EXPECT_GT(shot.busy(left + 2, top + 2, left + static_cast<int>(r[2]) - 2,
                        top + static_cast<int>(r[3]) - 2),
              20)
        << label << ": its text";
}

// A touch control the notes place: outlined along its top edge, its name written inside.
void expectControlDrawn(const Shot& shot, const Notes& notes, const std::string& name) {
    ASSERT_EQ(notes.controls.count(name), 1u) << name;
    const std::vector<float>& r = notes.controls.at(name);
    const int left = static_cast<int>(std::lround(r[0] - r[2] / 2));
    const int top = static_cast<int>(std::lround(r[1] - r[3] / 2));
    EXPECT_TRUE(shot.hasNear(static_cast<int>(std::lround(r[0])), top, 1, kOutline)) << name;
    EXPECT_GT(shot.busy(left + 2, top + 2, left + static_cast<int>(r[2]) - 2,
                        top + static_cast<int>(r[3]) - 2),
              40)
        << name << ": its knob and name";
}

bool overlap(const std::vector<float>& a, const std::vector<float>& b) {
    return std::abs(a[0] - b[0]) * 2 < a[2] + b[2] && std::abs(a[1] - b[1]) * 2 < a[3] + b[3];
}

// Runs the window under a virtual display in `dir` with a script; its exit status and output.
std::pair<int, std::string> runWindow(const fs::path& dir, const fs::path& script) {
    const std::string command = "cd '" + dir.string() +
                                "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " +
                                "1280x720x24' '" + PURSUIT_BINARY + "' --prefs '" +
                                (dir / "store.db").string() + "' window --size 960x540 --script '" +
                                script.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    // The display libraries keep a few allocations to the end: no leak of ours.
    const int status = std::system(command.c_str());
    std::ifstream log(dir / "out.txt");
    return {status, std::string((std::istreambuf_iterator<char>(log)), {})};
}

fs::path freshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("pursuit-" + name + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

TEST(WindowUnderXvfb, AScriptWaitingForWhatNeverComesFailsAtItsLimit) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0)
        << "xvfb-run is missing: run scripts/deps.sh as root (Debian package xvfb)";
    const fs::path dir = freshDir("window-until");
    std::ofstream(dir / "script.wscn") << "pref int ConsentAccepted 1\n"
                                          "until scene 5 within 0.5s\n"
                                          "screenshot never.png\n";
    const auto [status, output] = runWindow(dir, dir / "script.wscn");
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("script.wscn:2: until scene 5 within 0.5s"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "never.png"));
    fs::remove_all(dir);
}

TEST(WindowUnderXvfb, AScriptedPlayerClicksWalksAndWinsWithTheScreensShowingIt) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0)
        << "xvfb-run is missing: run scripts/deps.sh as root (Debian package xvfb)";
    const fs::path dir = freshDir("window");
    const auto [status, output] = runWindow(dir, fs::path(PURSUIT_TEST_DATA) / "window_play.wscn");
    ASSERT_EQ(status, 0) << output;

    // The daily bonus offered over the menu: the menu's buttons behind its dim backdrop show
    // no bright outline; the days are drawn on the dialog.
    const Notes bonus = readNotes(dir / "bonus.png");
    Shot bonusShot(dir / "bonus.png");
    ASSERT_TRUE(bonusShot.ok());
    for (const char* label : {"Bikes", "Exit"}) {
        ASSERT_EQ(bonus.buttons.count(label), 1u) << label;
        const std::vector<float>& r = bonus.buttons.at(label);
        EXPECT_FALSE(bonusShot.hasNear(static_cast<int>(std::lround(r[0] - r[2] / 2 + 4)),
                                       static_cast<int>(std::lround(r[1] - r[3] / 2)), 1, kOutline))
            << label << " is dimmed behind the dialog";
    }
    expectButtonDrawn(bonusShot, bonus, "Day 1");

    // The main menu, reached through the consent question and the loading bar, the daily
    // bonus claimed: every button drawn where the notes place it, none over another.
    const Notes menu = readNotes(dir / "menu.png");
    EXPECT_EQ(menu.width, 960);
    EXPECT_EQ(menu.scene, 1);
    Shot menuShot(dir / "menu.png");
    ASSERT_TRUE(menuShot.ok());
    for (const char* label : {"Play", "Bikes", "Weapons", "Settings", "Daily bonus", "Free coins",
                              "More games", "Privacy", "Exit"})
        expectButtonDrawn(menuShot, menu, label);
    for (auto a = menu.buttons.begin(); a != menu.buttons.end(); ++a)
        for (auto b = std::next(a); b != menu.buttons.end(); ++b)
            EXPECT_FALSE(overlap(a->second, b->second)) << a->first << " and " << b->first;
    EXPECT_EQ(menu.buttons.count("Day 1"), 0u) << "the claimed daily bonus closed";

    // The parking level, started from the menus' buttons: the bike followed at the centre,
    // cyan, and the ride moved it on towards the second bay.
    const Notes ride1 = readNotes(dir / "ride1.png"), ride2 = readNotes(dir / "ride2.png");
    EXPECT_EQ(ride1.scene, 6);
    EXPECT_EQ(ride1.followed, "Bike1");
    EXPECT_EQ(ride2.followed, "Bike1");
    const float rx = ride2.followedX - ride1.followedX, rz = ride2.followedZ - ride1.followedZ;
    EXPECT_GT(std::sqrt(rx * rx + rz * rz), 30.f)
        << "the bike was ridden to the second bay's alley";
    for (const char* name : {"ride1.png", "ride2.png"}) {
        Shot s(dir / name);
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(s.hasNear(480, 270, 14, kPlayerCyan)) << name;
        EXPECT_FALSE(s.hasNear(480, 270, 4, kCrosshairRed)) << name << ": no crosshair on a bike";
    }
    {
        // The bike's handlebar and throttle, drawn where a finger would work them.
        Shot s(dir / "ride1.png");
        for (const char* control : {"Handlebar", "Throttle"})
            expectControlDrawn(s, ride1, control);
    }

    // The result panel of the won parking: its buttons outlined where the notes place them.
    const Notes result = readNotes(dir / "result.png");
    Shot resultShot(dir / "result.png");
    ASSERT_TRUE(resultShot.ok());
    for (const char* label : {"Next level", "Retry", "Main menu"})
        expectButtonDrawn(resultShot, result, label);

    // Free play: OK was clicked (the dialog is gone), the player is the cyan marker at the
    // centre, and walking moved it on.
    const Notes walk1 = readNotes(dir / "walk1.png"), walk2 = readNotes(dir / "walk2.png");
    EXPECT_EQ(walk1.scene, 6);
    EXPECT_EQ(walk1.buttons.count("OK"), 0u) << "the objective dialog was closed by the click";
    EXPECT_EQ(walk1.followed, "PlayerMain");
    EXPECT_GT(walk2.followedZ - walk1.followedZ, 2.f) << "W walked the player forward";
    for (const char* name : {"walk1.png", "walk2.png"}) {
        Shot s(dir / name);
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(s.hasNear(480, 270, 14, kPlayerCyan)) << name;
    }
    EXPECT_GT(walk1.buttons.count("Pause"), 0u);

    // At the wheel: the view follows the car, and W with D drove it forward and round.
    const Notes drive1 = readNotes(dir / "drive1.png"), drive2 = readNotes(dir / "drive2.png");
    EXPECT_EQ(drive1.followed, "Car1");
    const float dx = drive2.followedX - drive1.followedX, dz = drive2.followedZ - drive1.followedZ;
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 5.f) << "the car moved";
    EXPECT_GT(dx, 0.5f) << "D steered it to the right";
    {
        Shot s(dir / "drive2.png");
        ASSERT_TRUE(s.ok());
        EXPECT_TRUE(s.hasNear(480, 270, 14, kPlayerCyan)) << "the driven car is cyan";
        EXPECT_FALSE(s.hasNear(480, 270, 4, kCrosshairRed)) << "no crosshair at the wheel";
        for (const char* control : {"Steering", "Pedals"})
            expectControlDrawn(s, drive2, control);
    }

    fs::remove_all(dir);
}

} // namespace

#endif // PURSUIT_WINDOW
