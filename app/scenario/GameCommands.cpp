// The commands that know the game: `play CHAPTER LEVEL` enters a level as the level selection
// and the selection screens would, and `levels` (at the console) shows the roster. Both read
// the levels from the gameplay scene's content, built into a scratch world, so nothing of the
// running game is touched.

#include "app/GameApp.h"
#include "app/scenario/ArgReader.h"
#include "app/scenario/Commands.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/level/ChapterScript.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/SceneIndex.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app::scenario {

namespace {

constexpr int gameplayScene = game::scenes::gameplay;
constexpr int freePlayChapter = 3;

// One slot of a chapter's level list. A slot without level data stays as a default entry with no
// stages and an empty objective, so the levels after it keep their numbers.
struct LevelEntry {
    std::vector<game::PlayerType> stages;
    bool sniper = false;
    std::string objective;
};

// Either error is set and chapters is empty, or error is empty and chapters can be used; callers
// test error first.
struct Roster {
    std::vector<std::vector<LevelEntry>> chapters; // by chapter index, levels from 1
    std::string error;                             // why there is none
};

const char* typeName(game::PlayerType t) {
    switch (t) {
    case game::PlayerType::Shooter:
        return "Shooter";
    case game::PlayerType::Car:
        return "Car";
    case game::PlayerType::Bike:
        return "Bike";
    }
    return "?";
}

// The chapters' levels, in the order of the chapters' level lists.
Roster readRoster(GameApp& app) {
    Roster roster;
    const std::vector<std::string>& table = app.engine().world().buildTable();
    // The scene number indexes the table further down, so a table of exactly gameplayScene entries
    // is already too short.
    if (table.size() <= static_cast<std::size_t>(gameplayScene)) {
        roster.error = "the build table has no gameplay scene " + std::to_string(gameplayScene);
        return roster;
    }
    // The scratch world makes its object table current; the running world's must come back.
    engine::ObjectTable* running = engine::ObjectTable::current();
    {
        engine::World scratch(&GameApp::registry());
        engine::Scene scene("roster", -1); // freed before the scratch world
        if (std::optional<std::string> error =
                app.loader().build(scratch, scene, table[gameplayScene])) {
            roster.error = "the gameplay scene cannot be read: " + *error;
        } else {
            // The level controller's list is what indexes the chapters.
            const game::LevelManager* controller = nullptr;
            // The first controller found, in root order, is kept; the remaining roots are then
            // passed over without a search.
            for (const auto& root : scene.roots())
                if (!controller)
                    controller = root->getComponentInChildren<game::LevelManager>(true);
            if (!controller)
                roster.error = "the gameplay scene has no level controller";
            for (const auto& chapter : controller
                                           ? controller->chapters
                                           : std::vector<engine::Ref<game::ChapterScript>>{}) {
                // The entry is added before the null test, so an empty slot still takes its index:
                // if chapter 1 is null, chapter 2 stays at index 2 and chapter 1 has no levels.
                std::vector<LevelEntry>& levels = roster.chapters.emplace_back();
                if (!chapter)
                    continue;
                for (const auto& object : chapter->levelArray) {
                    const game::LevelData* data =
                        object ? object->getComponent<game::LevelData>() : nullptr;
                    // The data is copied into the roster, because the scene and the scratch world
                    // are gone when this block ends and the roster outlives them.
                    if (data)
                        levels.push_back({data->playerType, data->isSniper, data->ObjectiveString});
                    else
                        levels.push_back({});
                }
            }
        }
    }
    // This has to follow the closing brace: the scratch scene and world are destroyed there, and
    // the running table is put back after the last of that work. The error paths inside the block
    // fall through to here too, instead of returning early.
    engine::ObjectTable::makeCurrent(running);
    return roster;
}

// Free play is told apart by its number alone, whatever stages its levels hold. Elsewhere the
// stages are joined in order, so Car then Shooter with the sniper flag gives "Car, Shooter
// (sniper)", and a default entry gives "?".
std::string kindText(const LevelEntry& level, int chapter, int number) {
    if (chapter == freePlayChapter)
        return number == 1 ? "free mode" : number == 2 ? "zombie mode" : "free play";
    std::string out;
    for (const game::PlayerType t : level.stages)
        out += (out.empty() ? "" : ", ") + std::string(typeName(t));
    if (level.sniper)
        out += " (sniper)";
    return out.empty() ? "?" : out;
}

// ---- play --------------------------------------------------------------------------------

struct Play {
    int chapter = 0;
    int level = 1;
};

// Only the form of the two arguments is settled here. How many chapters and levels exist is known
// once the scene content has been read, so play checks that when the command runs.
std::optional<Action> parsePlay(ArgReader& r) {
    const std::optional<int> chapter = r.smallWhole("a chapter number (0 to 3) and a level number");
    if (!chapter)
        return std::nullopt;
    const std::optional<int> level = r.smallWhole("a level number from 1 after the chapter");
    if (!level)
        return std::nullopt;
    return r.done(Play{*chapter, *level});
}

Outcome play(Session& s, const Play& c) {
    const Roster roster = readRoster(s.app());
    if (!roster.error.empty())
        return Outcome::failed(roster.error);
    const int chapters = static_cast<int>(roster.chapters.size());
    if (c.chapter >= chapters)
        return Outcome::failed("there is no chapter " + std::to_string(c.chapter) +
                               ": chapters are 0 to " + std::to_string(chapters - 1));
    const int levels = static_cast<int>(roster.chapters[c.chapter].size());
    if (c.level < 1 || c.level > levels)
        return Outcome::failed("chapter " + std::to_string(c.chapter) + " has levels 1 to " +
                               std::to_string(levels) + ", not " + std::to_string(c.level));
    // A run that was never started starts as on the device first, so what the start-up
    // scene leaves for the rest of the run (the sound manager) is there in the level.
    if (!s.app().booted())
        if (const std::optional<std::string> error = s.app().loadScene(0))
            return Outcome::failed(*error);
    // What the level list, the vehicle screens and the weapon screen leave behind.
    game::GameManager::currentChapter() = c.chapter;
    game::GameManager& state = game::GameManager::Instance();
    state.CurrentLevel = c.level;
    if (state.CurrentCar == 0)
        state.CurrentCar = 1;
    if (state.CurrentBike == 0)
        state.CurrentBike = 1;
    const std::optional<std::string> error = s.app().loadScene(gameplayScene);
    return error ? Outcome::failed(*error) : Outcome::done();
}

// ---- levels ------------------------------------------------------------------------------

struct Levels {};

Outcome levels(Session& s, const Levels&) {
    const Roster roster = readRoster(s.app());
    if (!roster.error.empty())
        return Outcome::failed(roster.error);
    std::ostream& out = s.out();
    out << "Chapters as the menus name them; `play` takes the chapter counted from 0 "
           "(Chapter 1 is `play 0 LEVEL`).\n";
    for (std::size_t c = 0; c < roster.chapters.size(); ++c) {
        const int chapter = static_cast<int>(c);
        const std::vector<LevelEntry>& list = roster.chapters[c];
        const int count = static_cast<int>(list.size());
        // The store may count more unlocked levels than the chapter holds (free play's are all
        // open): only the chapter's own are told.
        const int unlocked = std::min(game::GameData::GetUnlockedLevels(chapter), count);
        out << (chapter == freePlayChapter ? std::string("Free play")
                                           : "Chapter " + std::to_string(chapter + 1))
            << " (play " << chapter << " LEVEL): " << count
            << (count == 1 ? " level, " : " levels, ")
            << (unlocked == count ? std::string(count == 1 ? "unlocked" : "all unlocked")
                : unlocked <= 0   ? std::string("all locked")
                                  : "1 to " + std::to_string(unlocked) + " unlocked")
            << "\n";
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            const LevelEntry& level = list[i];
            std::string command = "play " + std::to_string(chapter) + " " + std::to_string(number);
            command.resize(std::max<std::size_t>(command.size(), 10), ' ');
            out << "  " << command << (number <= unlocked ? "unlocked" : "locked  ") << "  "
                << kindText(level, chapter, number) << ", " << level.stages.size()
                << (level.stages.size() == 1 ? " stage" : " stages");
            if (!level.objective.empty())
                out << ": " << level.objective;
            out << "\n";
        }
    }
    return Outcome::done();
}

} // namespace

void registerGameCommands(CommandTable& t) {
    t.add({"play",
           Section::Running,
           "play CHAPTER LEVEL",
           "enters a level as the level list and the selection screens would (car 1 and bike 1 "
           "where none is chosen), then loads the gameplay scene; an app not yet booted boots "
           "first",
           "play 0 1",
           parsePlay,
           {},
           runAs<Play>(play),
           {},
           false,
           "  Chapters are 0 (bike), 1 (car), 2 (on foot) and 3 (free play): the menus' Chapter 1 "
           "to\n"
           "  3 and Free play. Levels count from 1.\n"
           "  `levels` lists them with their locks and objectives."});
    t.add({"levels",
           Section::Console,
           "levels",
           "the roster: each chapter's levels, locked or unlocked, their stages and objectives",
           "levels",
           parseNoArguments<Levels>,
           {},
           runAs<Levels>(levels),
           {},
           true});
}

} // namespace app::scenario
