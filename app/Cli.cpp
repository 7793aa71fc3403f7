/*
 * Turns a `pursuit` command line into the work of one subcommand and an exit status. runCli binds
 * the arguments to a single Options, checks the store path and then calls the function for the
 * subcommand that was parsed. Playing at the prompt or in a window goes through playerApp, which
 * opens the store first and gives up when it is refused. Scripts, the soak and the bot get their
 * settings copied out of Options, while the content check gathers error lines from the loader and
 * prints them through report.
 */
#include "app/Cli.h"

#include "app/Console.h"
#include "app/GameApp.h"
#include "app/HelpCheck.h"
#include "app/Monkey.h"
#include "app/SoundCheck.h"
#include "app/autoplay/Autoplay.h"
#include "app/scenario/Runner.h"
#ifdef PURSUIT_WINDOW
#include "app/window/GameWindow.h"
#endif
#include "engine/scene/SceneLoader.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

namespace {

// Parsing writes straight into these fields, and their initial values are what a command sees when
// an option is left out. `run` and `check` share `files`, which works because one call takes
// exactly one subcommand.
struct Options {
    std::string prefs;
    std::string windowSize = "1280x720";
    std::string windowScript;
    std::string content = PURSUIT_CONTENT_DIR;
    std::vector<std::string> files;
    bool traceHash = false;
    // Empty means no comparison was asked for; runScripts tests for that.
    std::string traceCompare;
    MonkeyOptions monkey;
    // -1 stands for no --scene. The option accepts 0 to 6, so monkey() can tell a missing option
    // from scene 0.
    int monkeyScene = -1;
    autoplay::AutoplayOptions autoplay;
};

// The match is exact, case included: `a/b.scn` is a script, while `b.SCN` goes to the scene
// loader.
bool isScript(const std::string& file) {
    return std::filesystem::path(file).extension() == ".scn";
}

// Prints a file's errors, or `ok FILE`; true when it had none.
bool report(const std::string& file, const std::vector<std::string>& errors, std::ostream& out) {
    for (const std::string& e : errors)
        out << e << "\n";
    if (errors.empty())
        out << "ok " << file << "\n";
    return errors.empty();
}

// Messages name a file as the loader was given it; the user gave it as `shown`.
void rename(std::vector<std::string>& errors, const std::string& given, const std::string& shown) {
    // Replaces a prefix and nothing else: with given `/w/a.json` and shown `a.json`, `/w/a.json:
    // bad` becomes `a.json: bad`, and a message that starts otherwise stays as it is.
    for (std::string& e : errors)
        if (e.compare(0, given.size(), given) == 0)
            e = shown + e.substr(given.size());
}

// A scene file named on the command line, from the current directory.
std::vector<std::string> checkSceneFile(const engine::SceneLoader& loader,
                                        const std::string& file) {
    std::error_code ec;
    // The loader takes relative names from the content root, so the path is made absolute first.
    // The same string goes to rename, which has to match what the messages start with.
    const std::string absolute = std::filesystem::absolute(file, ec).lexically_normal().string();
    // Without a usable absolute path the name goes to the loader as typed, and its messages need
    // no renaming.
    if (ec)
        return loader.check(file);
    std::vector<std::string> errors = loader.check(absolute);
    rename(errors, absolute, file);
    return errors;
}

// A global template is checked the way a scene meets it: a scratch scene holding one instance
// of it, whose messages then name the template's file.
std::vector<std::string> checkTemplate(const engine::SceneLoader& loader, const std::string& name,
                                       const std::string& file) {
    std::error_code ec;
    // The process id keeps two checks running side by side from sharing one scratch file.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path(ec) /
                                          ("pursuit-check-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream, and so flushes it, before the loader opens the file.
        std::ofstream scene(scratch);
        scene << nlohmann::json{{"objects", {{{"template", name}}}}}.dump();
    }
    std::vector<std::string> errors = loader.check(scratch.string());
    // A failed removal lands in `ec` and is ignored, so it does not change the result of the
    // check.
    std::filesystem::remove(scratch, ec);
    rename(errors, scratch.string(), file);
    return errors;
}

// With files named, checks just those; without, goes through the build table, its scenes, the
// templates, the sounds and the registry's help. A failure does not stop the pass, so one run
// lists the problems of all parts, and `good` remembers that there was one.
int checkContent(const Options& o, std::ostream& out) {
    // Components may read the clocks while their fields are set: give them a run to read.
    engine::Prefs prefs = engine::Prefs::inMemory();
    engine::WallClock clock = engine::WallClock::fixed(0, 0);
    engine::Log log;
    // Not named again below, yet it must exist before the first check and live until the last,
    // because the components being loaded read its clocks.
    const engine::Engine run(GameApp::registry(), engine::Device{prefs, clock, log});
    engine::SceneLoader loader(GameApp::registry(), o.content);
    bool good = true;
    if (!o.files.empty()) {
        const scenario::Runner runner(scenario::RunOptions{std::nullopt, o.content});
        for (const std::string& file : o.files) {
            // A script is loaded here for its errors, not run.
            const std::vector<std::string> errors =
                isScript(file) ? runner.load(file).errors : checkSceneFile(loader, file);
            // report stands on the left of && so that it runs even when `good` is already false;
            // the other way round, the first failure would silence the files after it.
            good = report(file, errors, out) && good;
        }
        return good ? exitOk : exitFailed;
    }
    std::string error;
    // An error here is printed and counted, and the pass goes on with whatever scenes came back.
    const std::vector<std::string> scenes = loader.loadBuildTable("build.json", &error);
    if (!error.empty()) {
        out << error << "\n";
        good = false;
    }
    for (const std::string& scene : scenes)
        good = report(scene, loader.check(scene), out) && good;
    std::vector<std::filesystem::path> templates;
    // With an error code the iterator does not throw when the folder cannot be opened; the loop
    // then finds no templates.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(o.content) / "templates", ec))
        if (entry.path().extension() == ".json")
            templates.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same output order from run to run.
    std::sort(templates.begin(), templates.end());
    for (const auto& t : templates) {
        // For `templates/Car.json` the report shows that path, while the scratch scene refers to
        // the template by its stem, `Car`.
        const std::string name = (std::filesystem::path("templates") / t.filename()).string();
        good = report(name, checkTemplate(loader, t.stem().string(), name), out) && good;
    }
    // The sound check covers scenes and templates together, so both go into one list of names.
    std::vector<std::string> named = scenes;
    for (const auto& t : templates)
        named.push_back((std::filesystem::path("templates") / t.filename()).string());
    good = report("sounds", checkSounds(o.content, named), out) && good;
    good = report("registry", checkHelp(GameApp::registry()), out) && good;
    return good ? exitOk : exitFailed;
}

// Usage errors are found while the options are built, before a script has run. An empty --prefs
// value leaves prefsFile at its default.
int runScripts(const Options& o, std::ostream& out, std::ostream& err) {
    scenario::RunOptions options;
    options.contentRoot = o.content;
    if (!o.prefs.empty())
        options.prefsFile = o.prefs;
    if (o.traceHash || !o.traceCompare.empty()) {
        scenario::TraceSettings trace;
        // Follows --trace-hash alone: with just --trace-compare, a trace is set up but `print`
        // stays false.
        trace.print = o.traceHash;
        if (!o.traceCompare.empty()) {
            // The expected trace belongs to one script, so two files, or ten, are refused before
            // the trace is read.
            if (o.files.size() != 1) {
                err << "pursuit run: --trace-compare compares one script's trace\n";
                return exitUsage;
            }
            std::string error;
            trace.expected = scenario::readTrace(o.traceCompare, &error);
            if (!trace.expected) {
                err << "pursuit run: " << error << "\n";
                return exitUsage;
            }
            trace.expectedName = o.traceCompare;
        }
        options.trace = std::move(trace);
    }
    scenario::Runner runner(std::move(options));
    return runner.run(o.files, out, err);
}

// The store a person plays on: their own file unless --prefs names another.
std::optional<engine::Prefs> playerStore(const Options& o, std::ostream& err) {
    const std::filesystem::path file =
        o.prefs.empty() ? engine::Prefs::defaultFile() : std::filesystem::path(o.prefs);
    // Opening yields a status, a report and the store. The report is printed whatever the status,
    // so a store that is accepted with a remark still tells the player.
    engine::PrefsOpening opened = engine::Prefs::open(file);
    if (!opened.report.empty())
        err << opened.report << "\n";
    // Play with a store that cannot be written (it is read, and the line says progress is not
    // kept), but not with one that is no store file at all (a mistyped path), nor with one
    // another game is playing: its saves and ours would overwrite each other.
    if (opened.status == engine::PrefsStatus::NotAFile ||
        opened.status == engine::PrefsStatus::InUse)
        return std::nullopt;
    return std::move(opened.prefs);
}

// Options is not const here because the soak's own settings are completed from it: --content
// belongs to the whole command and is stored outside `monkey`.
int monkey(Options& o, std::ostream& out, std::ostream& err) {
    o.monkey.contentRoot = o.content;
    if (o.monkeyScene >= 0)
        o.monkey.scene = o.monkeyScene;
    return runMonkey(o.monkey, out, err) == 0 ? exitOk : exitFailed;
}

// The app a person plays, on their store and the system's clock; none when the store path is
// refused.
std::unique_ptr<GameApp> playerApp(const Options& o, std::ostream& err) {
    // Null tells both callers to return exitUsage; the store is then moved into the app, which
    // owns it from there on.
    std::optional<engine::Prefs> prefs = playerStore(o, err);
    if (!prefs)
        return nullptr;
    AppSettings settings;
    settings.contentRoot = o.content;
    return std::make_unique<GameApp>(std::move(settings), std::move(*prefs),
                                     engine::WallClock::system());
}

// The app is declared before the command table and the console that refer to it, so it is
// destroyed after them. Console::run has already quit the app by then, and the destructor's second
// quit does nothing.
int play(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<GameApp> player = playerApp(o, err);
    if (!player)
        return exitUsage;
    GameApp& app = *player;
    app.log().setEcho(&out, engine::LogLevel::Info);
    const scenario::CommandTable commands = scenario::standardCommands();
    Console console(app, commands, in, out);
    return console.run();
}

// The subcommand exists in either build; without PURSUIT_WINDOW it explains itself and fails.
int playInWindow(const Options& o, std::ostream& out, std::ostream& err) {
#ifdef PURSUIT_WINDOW
    window::WindowOptions w;
    // `1280x720` fills both numbers and passes; `1280` fills one and is refused, as is `100x720`
    // for its width. This comes before playerApp, so a bad size leaves the store unopened.
    if (std::sscanf(o.windowSize.c_str(), "%dx%d", &w.width, &w.height) != 2 || w.width < 160 ||
        w.height < 120 || w.width > 8192 || w.height > 8192) {
        err << "pursuit window: --size needs WIDTHxHEIGHT (160x120 to 8192x8192), got "
            << o.windowSize << "\n";
        return exitUsage;
    }
    w.script = o.windowScript;
    const std::unique_ptr<GameApp> app = playerApp(o, err);
    if (!app)
        return exitUsage;
    app->log().setEcho(&out, engine::LogLevel::Warning);
    return window::runWindow(*app, w, out, err);
#else
    (void)o;
    (void)out;
    err << "pursuit window: this build has no window (SDL2, SDL2_ttf and SDL2_image were not "
           "found when it was configured); play at the console with `pursuit play`\n";
    return exitFailed;
#endif
}

} // namespace

// Declares the options, parses, checks --prefs, then dispatches. Options are bound to `o` by
// reference, so it has to stay in place until the chosen command has returned.
int runCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
    Options o;
    CLI::App cli("Pursuit: the game at a prompt, its scenario scripts and its content checks.",
                 "pursuit");
    // Lets a subcommand hand options it does not know to the parent, so `pursuit play --prefs F`
    // works like `pursuit --prefs F play`. Subcommands inherit the setting when they are created,
    // so it has to come before the first add_subcommand.
    cli.fallthrough();
    cli.require_subcommand(1);
    // The pointer is kept so that an empty --prefs can later be told from none at all.
    CLI::Option* prefsOption =
        cli.add_option("--prefs", o.prefs,
                       "The store file (play: the player's own by default; run: every script's)")
            ->type_name("FILE");
    cli.add_option("--content", o.content, "The content folder: build.json, scenes/, templates/")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
        ->type_name("DIR");

    CLI::App* playCmd =
        cli.add_subcommand("play", "Play at a text prompt: scenario commands, help, quit");
    CLI::App* runCmd = cli.add_subcommand(
        "run", "Run scenario scripts; prints ok or FAIL per script and a summary");
    runCmd->add_option("files", o.files, "Scenario scripts (.scn)")
        ->required()
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    runCmd->add_flag("--trace-hash", o.traceHash,
                     "Print a hash of the world's state each frame: `frame N HASH`, then `final "
                     "HASH`");
    runCmd
        ->add_option("--trace-compare", o.traceCompare,
                     "Fail at the first frame whose hash differs from this earlier --trace-hash "
                     "output")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    CLI::App* monkeyCmd = cli.add_subcommand(
        "monkey", "Soak: random player actions until a crash or a failed check, then the "
                  "script that replays them");
    monkeyCmd->add_option("--seed", o.monkey.seed, "Every draw follows from it")->required();
    // capture_default_str shows the field's present value, 10000, in the help; the range refuses
    // 0.
    monkeyCmd->add_option("--events", o.monkey.events, "How many actions")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000'000}).description(""))
        ->type_name("N");
    monkeyCmd->add_option("--scene", o.monkeyScene, "Stay in this scene (0 to 6)")
        ->check(CLI::Range(0, 6).description(""))
        ->type_name("K");
    monkeyCmd
        ->add_option("--round", o.monkey.round,
                     "Actions per round: each a new app on a new store, and a replayable script")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000}).description(""))
        ->type_name("N");
    monkeyCmd->add_option("--replay", o.monkey.replayFile, "Write the last round's script here")
        ->type_name("FILE");
    CLI::App* autoplayCmd = cli.add_subcommand(
        "autoplay", "The bot plays a level with the touch controls and the dialog buttons; prints "
                    "its game time, shots, hits and health left");
    // Chapters count from 0 but levels from 1, hence the two different ranges.
    autoplayCmd->add_option("chapter", o.autoplay.chapter, "Chapter, as `play` numbers it")
        ->required()
        ->check(CLI::Range(0, 99).description(""));
    autoplayCmd->add_option("level", o.autoplay.level, "Level, from 1")
        ->required()
        ->check(CLI::Range(1, 99).description(""));
    autoplayCmd->add_option("--seed", o.autoplay.seed, "Seeds the run's random draws")
        ->capture_default_str();
    autoplayCmd->add_flag("--trace", o.autoplay.trace,
                          "A line a second of what the bot sees and does, on the error stream");
    CLI::App* windowCmd = cli.add_subcommand(
        "window", "Play in a window, in real time, with keyboard and mouse (F1: the keys)");
    // Bound as plain text; playInWindow reads and checks the numbers.
    windowCmd->add_option("--size", o.windowSize, "The window's size")->type_name("WxH");
    windowCmd
        ->add_option("--script", o.windowScript,
                     "Drive the window from a script of clicks, keys, waits and screenshots")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    CLI::App* checkCmd = cli.add_subcommand(
        "check",
        "Validate content: every scene of build.json and every template, or the FILES given");
    // Not required, unlike the files of `run`: an empty list is what makes checkContent go over
    // the whole content folder.
    checkCmd->add_option("files", o.files, "Scene files (.json) and scenario scripts (.scn)")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help by throwing, with code 0. exit() prints the help or the
        // message, and the library's nonzero codes are folded into exitUsage.
        const int code = cli.exit(e, out, err);
        return code == 0 ? exitOk : exitUsage;
    }
    // playerStore takes an empty name to mean the player's own file, so letting `--prefs ""`
    // through would play on that store unasked.
    if (prefsOption->count() > 0 && o.prefs.empty()) {
        err << "pursuit: --prefs needs a file name; without --prefs the player's own store is "
               "used\n";
        return exitUsage;
    }
    // Applies to whichever subcommand was given, before it starts.
    if (!o.prefs.empty()) {
        if (const std::optional<std::string> refusal = engine::Prefs::notAStoreFile(o.prefs)) {
            err << *refusal << "\n";
            return exitUsage;
        }
    }
    // A subcommand added above needs its own branch here, or it ends as a usage error.
    if (playCmd->parsed())
        return play(o, in, out, err);
    if (runCmd->parsed())
        return runScripts(o, out, err);
    if (monkeyCmd->parsed())
        return monkey(o, out, err);
    if (autoplayCmd->parsed()) {
        o.autoplay.contentRoot = o.content;
        return autoplay::runAutoplay(o.autoplay, out, err);
    }
    if (windowCmd->parsed())
        return playInWindow(o, out, err);
    if (checkCmd->parsed())
        return checkContent(o, out);
    return exitUsage;
}

} // namespace app
