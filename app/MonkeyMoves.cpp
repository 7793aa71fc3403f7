/*
 * Turns one seeded random stream into scenario lines, one per call to next(). Lines still owed in
 * pending_ go out before anything is drawn; after that next() notes the level counts if it can,
 * steers back to the fixed scene if the app has left it, and otherwise rolls a weighted action.
 * The pickers for buttons, touch controls, walkers, vehicles and targets look at the live world
 * and return nothing when they find no candidate, which next() turns into a single frame. Since
 * all draws share random_, adding, dropping or reordering one changes every later line of a seed.
 */
#include "app/MonkeyMoves.h"

#include "app/GameApp.h"
#include "app/scenario/PressHit.h"
#include "app/scenario/ScriptAst.h"
#include "engine/core/Hash.h"
#include "engine/meta/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Visibility.h"
#include "game/level/ChapterScript.h"
#include "game/level/LevelManager.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/PlayerMotor.h"
#include "kits/touch/TouchInput.h"
#include "kits/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using scenario::formatNumber;
using scenario::quoteText;

// A build index, as activeScene() returns it. This scene is entered with `play` and a level, the
// others with `load` or `boot`.
constexpr int gameplayScene = 6;

// An object as a script names it: its quoted path, when that path leads back to it (two
// siblings of one name cannot be told apart by path) and `press` can read it.
std::optional<std::string> pathOf(const engine::GameObject& o) {
    const std::string path = o.path();
    if (path.find('"') != std::string::npos || path.find('\\') != std::string::npos ||
        o.world().findByPath(path) != &o)
        return std::nullopt;
    return quoteText(path);
}

// With no active scene this gives -1, which matches neither gameplayScene nor any index in the
// build table.
int activeScene(GameApp& app) {
    const engine::Scene* scene = app.engine().world().activeScene();
    return scene ? scene->buildIndex() : -1;
}

// A point near `from` on its level, as `(x, y, z)`: tenths of a unit, so the script reads
// 12.5 and not 12.5000002.
std::string near(MonkeyRandom& r, engine::Vec3 from, double reach) {
    const auto round = [](double v) { return std::round(v * 10.0) / 10.0; };
    // x and z are drawn in separate statements, so x always takes the earlier draw. The sum is
    // rounded, not just the offset: 12.34 with an offset of -3.5 gives 8.84 and is written as 8.8.
    const double x = round(from.x + r.between(-reach, reach, 0.5));
    const double z = round(from.z + r.between(-reach, reach, 0.5));
    std::string text = "(";
    text += formatNumber(x);
    text += ", ";
    text += formatNumber(round(from.y));
    text += ", ";
    text += formatNumber(z);
    return text + ")";
}

// A component named as `call` needs it: `"/Path":Type`.
template <class T> std::vector<std::pair<std::string, const T*>> namedComponents(GameApp& app) {
    // The pointers lead into the live world, so callers read a position from them at once and keep
    // none between moves.
    std::vector<std::pair<std::string, const T*>> out;
    for (const T* c : app.engine().world().findAll<T>())
        if (c->isActiveAndEnabled() && c->type())
            if (std::optional<std::string> path = pathOf(c->gameObject()))
                out.emplace_back(*path + ":" + c->type()->name(), c);
    return out;
}

} // namespace

// The state only steps by a fixed odd constant, wrapping on overflow, and the mixing touches the
// returned value alone. The n-th draw thus depends on nothing but the seed and n.
std::uint64_t MonkeyRandom::next() {
    return engine::mixBits(state_ += 0x9e3779b97f4a7c15ULL);
}

double MonkeyRandom::between(double lo, double hi, double step) {
    // Both ends can come up: 0.1 to 1.0 by 0.1 makes 9 steps, so below(10) picks 0 to 9 and the
    // result runs from 0.1 to 1.0. The 1e-9 saves the last step when the division lands a hair
    // under a whole number.
    const auto steps = static_cast<std::size_t>(std::floor((hi - lo) / step + 1e-9));
    // Rounded, so a script shows 0.3 and not 0.30000000000000004.
    return std::round((lo + static_cast<double>(below(steps + 1)) * step) * 1e6) / 1e6;
}

MonkeyMoves::MonkeyMoves(std::uint64_t seed, std::optional<int> scene)
    : random_(seed), scene_(scene) {}

std::vector<std::string> MonkeyMoves::opening() {
    std::vector<std::string> lines{"seed " + std::to_string(random_.next() % 1'000'000'000),
                                   "boot"};
    // Scene 0 needs no line of its own, because entry() would only answer with a second `boot`.
    if (scene_ && *scene_ != 0)
        lines.push_back(entry());
    return lines;
}

// Into the scene to stay in; into a random level for the gameplay scene.
std::string MonkeyMoves::entry() {
    // Without a fixed scene, leave() calls this just for the gameplay scene, hence the default.
    const int scene = scene_ ? *scene_ : gameplayScene;
    if (scene != gameplayScene)
        return scene == 0 ? "boot" : "load " + std::to_string(scene);
    std::vector<int> chapters;
    // Chapters without levels are left out, so the level draw below never works on a count of 0.
    for (std::size_t c = 0; c < levelsByChapter_.size(); ++c)
        if (levelsByChapter_[c] > 0)
            chapters.push_back(static_cast<int>(c));
    if (chapters.empty())
        return "play 0 1";
    const int chapter = chapters[random_.below(chapters.size())];
    // Chapters count from 0 but levels from 1: a chapter with 5 levels gives 1 to 5.
    const auto level = 1 + random_.below(static_cast<std::size_t>(levelsByChapter_[chapter]));
    return "play " + std::to_string(chapter) + " " + std::to_string(level);
}

// A restart (the player quits and comes back), or a jump to another scene.
std::string MonkeyMoves::leave(GameApp& app) {
    // With a fixed scene the test stops before below(4), so no draw is spent and the move is
    // always a restart. The way back is queued in order: for the gameplay scene the app gets
    // `restart`, then `boot`, then the `play` line. For scene 0 entry() is itself `boot`, so
    // nothing is put in front of it.
    if (scene_ || random_.below(4) == 0) {
        pending_.push_back(scene_ ? entry() : "boot");
        if (scene_ && *scene_ != 0)
            pending_.insert(pending_.begin(), "boot");
        return "restart";
    }
    const auto scene = static_cast<int>(random_.below(app.engine().world().buildTable().size()));
    return scene == gameplayScene ? entry() : "load " + std::to_string(scene);
}

void MonkeyMoves::learnLevels(GameApp& app) {
    // An empty list stands for "not learnt yet", so the counts are taken once and kept across
    // restarts.
    if (!levelsByChapter_.empty() || activeScene(app) != gameplayScene)
        return;
    const auto* levels = app.engine().world().findFirst<game::LevelManager>(false);
    if (!levels)
        return;
    // A null chapter is stored as 0 instead of skipped, which keeps each index equal to its
    // chapter number.
    for (const auto& chapter : levels->chapters)
        levelsByChapter_.push_back(chapter ? static_cast<int>(chapter->levelArray.size()) : 0);
}

std::optional<std::string> MonkeyMoves::press(GameApp& app) {
    std::vector<const engine::ui::Button*> buttons;
    for (const engine::ui::Canvas* canvas : engine::ui::visibleRootCanvases(app.engine().world()))
        engine::ui::collectPressableButtons(canvas->gameObject(), buttons);
    std::vector<std::string> paths;
    const scenario::PressReach reach(app.engine().world());
    for (const engine::ui::Button* b : buttons) {
        // A button under a dialog or an overlay is out of a finger's reach.
        if (reach.coverOf(*b))
            continue;
        if (std::optional<std::string> path = pathOf(b->gameObject()))
            paths.push_back(*path);
    }
    if (paths.empty())
        return std::nullopt;
    return "press " + paths[random_.below(paths.size())];
}

std::optional<std::string> MonkeyMoves::touch(GameApp& app) {
    std::vector<std::string> names = kits::touch::TouchInput::of(app.engine()).published();
    // Sorted so that the draw depends on the set of names and not on the order they were published
    // in.
    std::sort(names.begin(), names.end());
    if (names.empty())
        return std::nullopt;
    const std::string name = quoteText(names[random_.below(names.size())]);
    if (random_.below(2) == 0)
        return "touch button " + name + (random_.below(2) == 0 ? " down" : " up");
    return "touch axis " + name + " " + formatNumber(random_.between(-1.0, 1.0, 0.05));
}

std::optional<std::string> MonkeyMoves::walk(GameApp& app) {
    const auto motors = namedComponents<kits::shooter::PlayerMotor>(app);
    if (motors.empty())
        return std::nullopt;
    // The goal lies in a square reaching 25 units each way from the walker, at the walker's own
    // height.
    const auto& [name, motor] = motors[random_.below(motors.size())];
    return "call " + name + ".WalkTo(" + near(random_, motor->transform().position(), 25.0) + ")";
}

std::optional<std::string> MonkeyMoves::drive(GameApp& app) {
    const auto vehicles = namedComponents<kits::vehicles::VehicleController>(app);
    if (vehicles.empty())
        return std::nullopt;
    const auto& [name, vehicle] = vehicles[random_.below(vehicles.size())];
    return "call " + name + ".DriveTo(" + near(random_, vehicle->transform().position(), 60.0) +
           ")";
}

// Damage or a kill for an active target that takes it: an enemy, the player, a civilian, a
// helicopter, named by the object that carries its receiver.
std::optional<std::string> MonkeyMoves::hit(GameApp& app, bool kill) {
    std::vector<std::string> targets;
    app.engine().world().forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy())
            return true;
        // The lookup can answer with an object other than the one asked about, so only the object
        // that is its own target is listed. Dead targets are ruled out for a kill only; damage may
        // still be aimed at them.
        const kits::shooter::HitTarget t = kits::shooter::findHitTarget(o);
        if (t.object != &o || t.receiver == kits::shooter::HitReceiver::None ||
            !kits::shooter::takesDamage(t) || (kill && kits::shooter::isDead(t)))
            return true;
        if (std::optional<std::string> path = pathOf(o))
            targets.push_back(*path);
        return true;
    });
    if (targets.empty())
        return std::nullopt;
    const std::string& target = targets[random_.below(targets.size())];
    if (kill)
        return "kill " + target;
    return "damage " + target + " " + formatNumber(random_.between(1.0, 60.0, 1.0));
}

std::string MonkeyMoves::pointer() {
    if (random_.below(2) == 0) {
        // The flag flips with each of these moves, so `down` and `up` strictly alternate, starting
        // with `down`.
        pointerDown_ = !pointerDown_;
        return pointerDown_ ? "pointer down" : "pointer up";
    }
    return "pointer move " + formatNumber(random_.between(-50.0, 50.0, 1.0)) + " " +
           formatNumber(random_.between(-50.0, 50.0, 1.0));
}

std::string MonkeyMoves::next(GameApp& app) {
    // After a `restart` the owed `boot` must come next, before any code below reads the world or
    // spends a draw.
    if (!pending_.empty()) {
        std::string line = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return line;
    }
    learnLevels(app);
    // While a load is pending the old scene is still active; without the last test each call would
    // ask for the scene again.
    if (scene_ && activeScene(app) != *scene_ && !app.engine().world().hasPendingLoad())
        return entry();
    // What the harness records (events, ads, sounds, log lines) is forgotten now and then,
    // so a long round measures the game's memory and not the records'.
    if (random_.below(500) == 0)
        return "clear";
    // Weights out of 100.
    const std::size_t roll = random_.below(100);
    // The bounds below are running totals, so a weight is the gap to the bound before: `press` has
    // 54 - 30 = 24, and a roll of 53 presses while 54 touches. Changing one bound shifts weight
    // between two neighbours.
    std::optional<std::string> line;
    if (roll < 30)
        line = "frames " + std::to_string(1 + random_.below(4));
    else if (roll < 54)
        line = press(app);
    else if (roll < 64)
        line = touch(app);
    else if (roll < 72)
        line = pointer();
    else if (roll < 78)
        line = walk(app);
    else if (roll < 84)
        line = drive(app);
    else if (roll < 88)
        line = hit(app, false);
    else if (roll < 90)
        line = hit(app, true);
    else if (roll < 94)
        line = "key back";
    else if (roll < 98)
        line = "wait " + formatNumber(random_.between(0.1, 1.0, 0.1)) + "s";
    else if (roll < 99)
        line = "frames " + std::to_string(5 + random_.below(20));
    else
        line = leave(app);
    // A picker with no candidate still yields a line, and the frame it runs gives the app a chance
    // to change before the next roll.
    return line ? *line : "frames 1";
}

} // namespace app
