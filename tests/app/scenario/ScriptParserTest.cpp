/*
 * Checks how script text becomes typed commands, or messages exact enough to correct the line
 * from. parseLine takes one line plus the file name and line number to report, while parseScript
 * takes a whole text and numbers its lines itself. Both return a list of commands and a list of
 * errors, and a bad line adds to the errors without stopping the rest. The helpers parseOne, as
 * and kind unwrap the single action of a valid line, so the tests can compare its type and fields.
 * No test depends on another.
 */
#include "app/scenario/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::scenario {
namespace {

// Returns a plain function pointer that tells whether an action holds a T. The lambda captures
// nothing, which is what lets it convert to a pointer, and so a table row can name its expected
// type as a value, as in kind<Seed>().
template <class T> bool (*kind())(const Action&) {
    return [](const Action& a) { return a.is<T>(); };
}

// The command struct a line parsed into.
template <class T> T as(const Action& action) {
    // The lookup gives a null pointer when the action holds another type. The failure is recorded
    // and a default T is returned, so the caller's field checks still run without reading through
    // null.
    const T* value = action.get<T>();
    EXPECT_TRUE(value) << "another kind of command";
    return value ? *value : T{};
}

// Parses a line that must be valid and hands back its action. Errors or a wrong number of commands
// are recorded as failures with the line in the message.
Action parseOne(const std::string& line) {
    const ParseResult result = parseLine(line, "t.scn", 1);
    // The streamed part is evaluated only when the check fails, that is when there is at least one
    // error, so at(0) always has an element to read.
    EXPECT_TRUE(result.errors.empty()) << line << ": " << result.errors.at(0);
    EXPECT_EQ(result.commands.size(), 1u) << line;
    // An empty action stands in when nothing was parsed, because calling front() on an empty
    // vector is undefined. The kind and field checks of the caller then fail in the ordinary way.
    return result.commands.empty() ? Action{} : result.commands.front().action;
}

// Every command of the language, in each of its forms.
TEST(ScriptParser, ParsesEveryCommandIntoItsKind) {
    struct Case {
        std::string line;
        // Points to an instance of the kind helper above, one per expected command type.
        bool (*kind)(const Action&);
    };
    // Some rows sit on a limit. 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit
    // number, and the error table below refuses the next one. "frames 0" is valid although "fps 0"
    // is not. Negated checks give the same type as their plain form, so "expect no event" is an
    // ExpectEvent and "expect inactive" an ExpectActive. A new command or form needs a row here,
    // since nothing else makes the table complete.
    const std::vector<Case> cases{
        {"seed 42", kind<Seed>()},
        {"seed 18446744073709551615", kind<Seed>()},
        {"clock 2026-12-23T09:00:00+02:00", kind<ClockSet>()},
        {"clock 2026-12-23T09:00:00Z", kind<ClockSet>()},
        {"clock +25h", kind<ClockShift>()},
        {"clock -30m", kind<ClockShift>()},
        {"clock +10s", kind<ClockShift>()},
        {"clock +2d", kind<ClockShift>()},
        {"pref int coins 250", kind<PrefSet>()},
        {"pref int coins -3", kind<PrefSet>()},
        {"pref float volume 0.25", kind<PrefSet>()},
        {R"(pref string name "Be the dirty cop.")", kind<PrefSet>()},
        {R"(pref string "odd key" plain)", kind<PrefSet>()},
        {"pref delete coins", kind<PrefDelete>()},
        {"platform android", kind<Platform>()},
        {"platform desktop", kind<Platform>()},
        {"fps 30", kind<Fps>()},
        {"boot", kind<Boot>()},
        {"restart", kind<Restart>()},
        {"load 3", kind<Load>()},
        {"load-file tests/data/scenes/probe.json", kind<LoadFile>()},
        {"frames 0", kind<Frames>()},
        {"frames 120", kind<Frames>()},
        {"wait 2.5s", kind<Wait>()},
        {"wait 300ms", kind<Wait>()},
        {"wait-until LevelManager.isWin == true within 10s", kind<WaitUntil>()},
        {"wait-until pref coins >= 100 within 2500ms", kind<WaitUntil>()},
        {"press Play", kind<Press>()},
        {"press /Canvas/Play", kind<Press>()},
        {R"(press "/Canvas/Main Menu/Play")", kind<Press>()},
        {"call GameData.GetUnlockedLevels(3)", kind<Call>()},
        {"call LevelManager.PauseGame()", kind<Call>()},
        {R"(call /Canvas/Shop:ShopMenu.Buy(2, "red car"))", kind<Call>()},
        {R"(call GameData.Op( Other.Get(1) ,pref coins,"a b"))", kind<Call>()},
        {"set /Canvas/Volume:Slider.value 0.5", kind<Set>()},
        {"set LevelManager.Levels.0.isSniper false", kind<Set>()},
        {"set LevelManager.playerType Bike", kind<Set>()},
        {R"(touch button "Fire" down)", kind<TouchButton>()},
        {"touch button Fire up", kind<TouchButton>()},
        {R"(touch axis "Joystick Move Y" 0.6)", kind<TouchAxis>()},
        {"pointer down", kind<PointerDown>()},
        {"pointer up", kind<PointerUp>()},
        {"pointer move 10 -4.5", kind<PointerMove>()},
        {"key back", kind<KeyBack>()},
        {"move Player 1 2.5 -3", kind<Move>()},
        {"move /Level/Car near /Level/Garage", kind<Move>()},
        {"trigger enter Player /Level/Finish:BoxCollider", kind<Trigger>()},
        {"trigger stay Player /Level/Zone", kind<Trigger>()},
        {"trigger exit Player /Level/Zone", kind<Trigger>()},
        {"kill /Level/Enemies/Enemy(Clone)", kind<Kill>()},
        {R"(kill "/Level/Enemy 1")", kind<Kill>()},
        {"damage Player 25", kind<Damage>()},
        {"ad rewarded ready", kind<AdRewarded>()},
        {"ad rewarded none", kind<AdRewarded>()},
        {"ad rewarded complete", kind<AdRewarded>()},
        {"expect LevelManager.cars.0 == LevelManager.cars.1", kind<Expect>()},
        {"expect Time.timeScale ~= 0.5", kind<Expect>()},
        {R"(expect /Canvas/Panel:Text.text contains "Level")", kind<Expect>()},
        {R"(expect "/Level/Player".position ~= (1, 2, 3))", kind<Expect>()},
        {"expect pref coins == absent", kind<Expect>()},
        {"expect pref coins == pref best", kind<Expect>()},
        {"expect GameData.GetUnlockedLevels(3) != null", kind<Expect>()},
        {"expect LevelManager.playerType == Car", kind<Expect>()},
        {"expect LevelManager.Levels.count > 5", kind<Expect>()},
        {"expect LevelManager.x <= -1", kind<Expect>()},
        {"expect LevelManager.x < 1", kind<Expect>()},
        {"expect LevelManager.x >= 1", kind<Expect>()},
        {R"(expect "/Main Menu/Title":Text.text == "a b")", kind<Expect>()},
        {"expect LevelManager.spawn == ( 1 ,2 , +3 )", kind<Expect>()},
        {"expect scene 2", kind<ExpectScene>()},
        {"expect active LevelManager.currentLevel", kind<ExpectActive>()},
        {"expect inactive /Canvas/Pause", kind<ExpectActive>()},
        {R"(expect active "/Canvas/Main Menu")", kind<ExpectActive>()},
        {R"(expect text /Canvas/Title "Be the dirty cop.")", kind<ExpectText>()},
        {R"(expect event "level_start")", kind<ExpectEvent>()},
        {"expect no event level_fail", kind<ExpectEvent>()},
        {R"(expect events "a" "b c" d)", kind<ExpectEvents>()},
        {"expect ad interstitial 6", kind<ExpectAd>()},
        {"expect ad banner 0", kind<ExpectAd>()},
        {"expect ad rewarded", kind<ExpectAd>()},
        {"expect ad native-hidden", kind<ExpectAd>()},
        {"expect no ad interstitial", kind<ExpectAd>()},
        {"expect no ad rewarded-load 2", kind<ExpectAd>()},
        {"expect ad init true", kind<ExpectAd>()},
        {"expect ad init false", kind<ExpectAd>()},
        {"expect ad rewarded-load 2", kind<ExpectAd>()},
        {"expect ads interstitial 6 6 0", kind<ExpectAds>()},
        {"expect ads banner", kind<ExpectAds>()},
        {"expect sound click", kind<ExpectSound>()},
        {R"(expect log "saved")", kind<ExpectLog>()},
        {R"(expect url "play.google.com")", kind<ExpectUrl>()},
        {R"(expect toast "Press again")", kind<ExpectToast>()},
        {"expect exit-dialog", kind<ExpectExitDialog>()},
        {"expect quit", kind<ExpectQuit>()},
        {"clear", kind<Clear>()},
        {"print LevelManager.Levels.count", kind<Print>()},
        {R"(print pref "high score")", kind<Print>()},
        {"screen", kind<Screen>()},
        {"  frames   10\t  # ten frames", kind<Frames>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Only the type is compared here. The next test covers the values, so a row that parses
        // into the right type with wrong fields passes this one.
        EXPECT_TRUE(c.kind(parseOne(c.line)));
    }
}

// Takes a few lines per command and checks what ends up in the struct: units converted, quotes
// decoded, optional parts left empty when they were not written.
TEST(ScriptParser, KeepsTheFieldsOfEachCommand) {
    // The line has a query, a comparison, a value and a time limit, and each must land in its own
    // field. The word pref turns the query into a stored-key lookup, with k as the key and not as
    // a type name.
    const auto waitUntil = as<WaitUntil>(parseOne("wait-until pref k ~= (1, 2) within 300ms"));
    EXPECT_EQ(waitUntil.query.root, Query::Root::Pref);
    EXPECT_EQ(waitUntil.query.name, "k");
    EXPECT_EQ(waitUntil.op, Comparison::Near);
    // The value is nested: the operand holds a literal, and the literal holds a vector. std::get
    // throws when another alternative is stored, so a wrong kind of operand fails the test here.
    EXPECT_EQ(std::get<Vector>(std::get<Literal>(waitUntil.operand.value).value).components,
              (std::vector<double>{1, 2}));
    // Limits are kept in seconds whatever unit was written, so 300ms becomes 300 / 1000 = 0.3.
    EXPECT_DOUBLE_EQ(waitUntil.limitSeconds, 0.3);

    EXPECT_DOUBLE_EQ(as<Wait>(parseOne("wait 2.5s")).seconds, 2.5);
    // The sign belongs to the shift: -30m is -30 * 60 = -1800 seconds.
    EXPECT_DOUBLE_EQ(as<ClockShift>(parseOne("clock -30m")).seconds, -1800);
    // The date-time is kept as written, with its +02:00 offset, and is not converted to UTC.
    EXPECT_EQ(as<ClockSet>(parseOne("clock 2026-12-23T09:00:00+02:00")).iso,
              "2026-12-23T09:00:00+02:00");

    // The declared type picks the alternative that is stored: int gives a 64-bit integer, float a
    // double and string a text.
    const auto prefInt = as<PrefSet>(parseOne("pref int coins -3"));
    EXPECT_EQ(prefInt.type, PrefType::Int);
    EXPECT_EQ(std::get<std::int64_t>(prefInt.value), -3);
    // The 2 looks like a whole number, yet the word float decides, so it must be held as the
    // double 2.0.
    const auto prefFloat = as<PrefSet>(parseOne("pref float v 2"));
    EXPECT_EQ(prefFloat.type, PrefType::Float);
    EXPECT_EQ(std::get<double>(prefFloat.value), 2.0);
    // Key and value are both decoded: the outer quotes go and each \" becomes a plain quote, while
    // the blank inside the key stays.
    const auto prefString = as<PrefSet>(parseOne(R"(pref string "a key" "x \"y\"")"));
    EXPECT_EQ(prefString.key, "a key");
    EXPECT_EQ(std::get<std::string>(prefString.value), R"(x "y")");

    // The struct serves both forms of the command. With coordinates, near stays empty and position
    // counts.
    const auto move = as<Move>(parseOne("move Player 1 2.5 -3"));
    EXPECT_FALSE(move.near.has_value());
    EXPECT_EQ(move.position, (std::array<double, 3>{1, 2.5, -3}));
    const auto moveNear = as<Move>(parseOne("move /Car near Garage"));
    // The next line reads through the optional, so the test must stop here if it is empty.
    ASSERT_TRUE(moveNear.near.has_value());
    EXPECT_EQ(moveNear.near->name, "Garage");

    // The order of the two targets matters: first the collider that enters or leaves, then the
    // trigger that it meets. The part after the colon goes into component and is not left in the
    // name.
    const auto trigger = as<Trigger>(parseOne("trigger exit Player /Zone:BoxCollider"));
    EXPECT_EQ(trigger.phase, TriggerPhase::Exit);
    EXPECT_EQ(trigger.collider.name, "Player");
    EXPECT_EQ(trigger.trigger.component, "BoxCollider");

    // These commands have opposite words that share one struct, so the difference survives only in
    // a flag or an enum value.
    EXPECT_FALSE(as<TouchButton>(parseOne("touch button Fire up")).down);
    EXPECT_FALSE(as<ExpectActive>(parseOne("expect inactive /A")).active);
    EXPECT_TRUE(as<ExpectEvent>(parseOne("expect no event x")).negated);
    EXPECT_EQ(as<AdRewarded>(parseOne("ad rewarded none")).state, RewardedState::None);
    // A quoted path loses its quotes but keeps the blank in "Main Menu".
    EXPECT_EQ(as<Press>(parseOne(R"(press "/Main Menu/Play")")).nameOrPath, "/Main Menu/Play");

    // Placement and consent are both optional, and a line fills at most the one that suits its ad
    // kind: interstitial takes a number, init takes true or false.
    const auto noAd = as<ExpectAd>(parseOne("expect no ad interstitial 6"));
    EXPECT_TRUE(noAd.negated);
    EXPECT_EQ(noAd.kind, AdKind::Interstitial);
    EXPECT_EQ(noAd.placement, 6);
    EXPECT_FALSE(noAd.consent.has_value());
    const auto init = as<ExpectAd>(parseOne("expect ad init false"));
    // An empty optional does not equal false, so this also proves that the value was stored and
    // not merely left unset.
    EXPECT_EQ(init.consent, false);
    EXPECT_FALSE(init.placement.has_value());
    // The list keeps its order and its repeats, 6 6 0, because it describes a sequence and not a
    // set.
    EXPECT_EQ(as<ExpectAds>(parseOne("expect ads interstitial 6 6 0")).placements,
              (std::vector<int>{6, 6, 0}));

    const auto text = as<ExpectText>(parseOne(R"(expect text /T "a # b \\ \"c\"")"));
    EXPECT_EQ(text.text, R"(a # b \ "c")");
}

// Pins the exact wording of the messages. A change to a message in the parser has to be made here
// as well, since the whole text is compared.
TEST(ScriptParser, ReportsEachBadLineWithWhatWasExpected) {
    struct Case {
        std::string line;
        // The message without its file and line prefix, which the loop below adds.
        std::string error;
    };
    // Suggestions need a close match: fram offers frames, jump offers nothing. Numbers are judged
    // by value and range: 000 counts as zero for fps, 99999999999 is too large for a 32-bit scene
    // number, and 1e39 exceeds the largest float, about 3.4e38. Forty nines cross the same limit
    // without an exponent. In an expect value, though, 1e5 is refused because of its form. Vectors
    // need 2 to 4 numbers, so both (1) and a group of five fail. Quoting matters too: "2s" in
    // quotes is no duration.
    const std::vector<Case> cases{
        {"fram 10", R"(unknown command "fram", did you mean "frames"?)"},
        {"jump", R"(unknown command "jump")"},
        {R"("boot")", R"(a command starts with a bare word, got "boot")"},
        {"frames ten", R"(frames expects a whole number, got "ten")"},
        {"frames", "frames expects a whole number"},
        {"frames -1", R"(frames expects a whole number, got "-1")"},
        {"frames 2.0", R"(frames expects a whole number, got "2.0")"},
        {"frames 10 20", R"(frames: unexpected argument "20")"},
        {"boot now", R"(boot: unexpected argument "now")"},
        {"seed -1", R"(seed expects a whole number, got "-1")"},
        {"seed 18446744073709551616", R"(seed expects a whole number, got "18446744073709551616")"},
        {"wait", "wait expects a duration like 2.5s or 300ms"},
        {"wait 2.5", R"(wait expects a duration like 2.5s or 300ms, got "2.5")"},
        {"wait -1s", R"(wait expects a duration like 2.5s or 300ms, got "-1s")"},
        {R"(wait "2s")", R"(wait expects a duration like 2.5s or 300ms, got "2s")"},
        {"clock tomorrow", "clock expects a date-time like 2026-12-23T09:00:00+02:00 or a shift "
                           R"(like +25h, got "tomorrow")"},
        {"clock 2026-13-01T00:00:00Z", "clock expects a date-time like 2026-12-23T09:00:00+02:00 "
                                       R"(or a shift like +25h, got "2026-13-01T00:00:00Z")"},
        {"clock +25x", "clock expects a date-time like 2026-12-23T09:00:00+02:00 or a shift like "
                       R"(+25h, got "+25x")"},
        {"pref bool x 1", R"(pref expects int, float, string or delete, got "bool")"},
        {"pref float", "pref float expects a key"},
        {"pref int coins 2.5", R"(pref int expects a whole number, got "2.5")"},
        {"pref float v ten", R"(pref float expects a number, got "ten")"},
        {"pref float F 1e39",
         "pref float F: 1e39 is out of the range of a stored float (about -3.4e38 to 3.4e38)"},
        {"pref float F -" + std::string(40, '9'),
         "pref float F: -" + std::string(40, '9') +
             " is out of the range of a stored float (about -3.4e38 to 3.4e38)"},
        {"pref string s", "pref string expects a text"},
        {"platform ios", R"(platform expects android or desktop, got "ios")"},
        {"fps 0", R"(fps expects a whole number above 0, got "0")"},
        {"fps 000", R"(fps expects a whole number above 0, got "000")"},
        {"load 99999999999", R"(load expects a scene number, got "99999999999")"},
        {"press /Canvas//Play", R"(press: empty object name in the path "/Canvas//Play")"},
        {"call GameData.Levels", R"(call expects TARGET.Op(args), got "GameData.Levels")"},
        {"call", "call expects TARGET.Op(args)"},
        {"call Op(1)", R"~(call: bad target "Op(1)": a call needs a target, like Type.Op(...))~"},
        {"call GameData.Op(1,)", R"~(call: bad target "GameData.Op(1,)": expected a value)~"},
        {"call GameData.Op(1, (1, 2, 3, 4, 5))",
         R"~(call: bad target "GameData.Op(1, (1, 2, 3, 4, 5))": a vector is 2 to 4 numbers, like (1, 2, 3))~"},
        {"set LevelManager 3", R"(set expects TARGET.member and a value, got "LevelManager")"},
        {"set LevelManager.Reset() 3",
         R"~(set expects TARGET.member and a value, got "LevelManager.Reset()")~"},
        {"set LevelManager.x", "set expects a value after LevelManager.x"},
        {"touch pad x", R"(touch expects button or axis, got "pad")"},
        {"touch button Fire sideways", R"(touch button expects down or up, got "sideways")"},
        {"touch axis Move", "touch axis expects an axis value like 0.6"},
        {"pointer click", R"(pointer expects down, up or move, got "click")"},
        {"pointer move 1", "pointer move expects a DY number after DX"},
        {"key home", R"(key expects back, got "home")"},
        {"move Player 1 2", "move expects three numbers X Y Z"},
        {"move Player", "move expects X Y Z numbers or near TARGET"},
        {"move Player near", R"(move expects a target after "near")"},
        {"trigger enter Player", "trigger enter expects a trigger target after the collider"},
        {"trigger touch A B", R"(trigger expects enter, stay or exit, got "touch")"},
        {"kill", "kill expects a target"},
        {"damage Player lots", R"(damage expects an amount after the target, got "lots")"},
        {"ad rewarded maybe", R"(ad rewarded expects ready, none or complete, got "maybe")"},
        {"ad banner ready", R"(ad expects rewarded, got "banner")"},
        {"expect", R"(expect: missing check, like QUERY == VALUE, scene N or event "NAME")"},
        {"expect LevelManager.x =< 3",
         R"(expect: unknown comparison "=<", expected ==, !=, <, <=, >, >=, ~= or contains)"},
        {"expect LevelManager.x",
         R"(expect: missing comparison after "LevelManager.x", expected ==, !=, <, <=, >, >=, ~= or contains)"},
        {"expect LevelManager.x ==", R"(expect: missing value after "==")"},
        {"expect LevelManager.x == 1e5",
         R"(expect: bad value "1e5": "1e5" is not a number, numbers are written like 12, -3 or 0.25)"},
        {"expect LevelManager.x == 1 2", R"(expect: unexpected argument "2")"},
        {"expect LevelManager..x == 1",
         R"(expect: bad query "LevelManager..x": expected a member name, an index or a call after "LevelManager.")"},
        {"expect /A//B:Text.text == 1",
         R"(expect: bad query "/A//B:Text.text": empty object name in the path "/A/")"},
        {"expect LevelManager.x == pref", "expect: pref expects a key"},
        {"expect LevelManager.x == (1)",
         R"~(expect: bad value "(1)": a vector is 2 to 4 numbers, like (1, 2, 3))~"},
        {"expect scene one", R"(expect scene expects a scene number, got "one")"},
        {R"(expect active "Title")",
         R"(expect active: bad target "Title": a quoted target must be a path like "/Root/Child")"},
        {"expect text /A", "expect text expects a text after the target"},
        {R"(expect text /A "x" "y")", R"(expect text: unexpected argument "y")"},
        {"expect no x", R"(expect no expects sound, ad or event, got "x")"},
        {"expect events", "expect events expects event names"},
        {"expect ad popup",
         R"(expect ad expects interstitial, banner, rewarded, native-hidden, init or rewarded-load, got "popup")"},
        {"expect ad init maybe", R"(expect ad init expects true or false, got "maybe")"},
        {"expect ad interstitial six",
         R"(expect ad interstitial expects a placement number, got "six")"},
        {"expect ad native-hidden 3", R"(expect ad native-hidden: unexpected argument "3")"},
        {"expect ads init",
         R"(expect ads expects interstitial, banner, rewarded or rewarded-load, got "init")"},
        {"expect ads interstitial 6 x",
         R"(expect ads interstitial expects placement numbers, got "x")"},
        {"expect exit-dialog now", R"(expect exit-dialog: unexpected argument "now")"},
        {"wait-until LevelManager.x == 1",
         R"(wait-until expects "within" and a time limit like 10s after the value)"},
        {"wait-until LevelManager.x == 1 within soon",
         R"(wait-until expects a time limit like 10s after "within", got "soon")"},
        {"wait-until LevelManager.x = 1 within 1s",
         R"(wait-until: unknown comparison "=", expected ==, !=, <, <=, >, >=, ~= or contains)"},
        {"print", "print expects a query"},
        {"help", "help is for the console prompt, not scripts"},
        {R"(expect log "open)", "unterminated string"},
        {R"(expect log "a\n")", R"(unknown escape "\n" in a string, expected \" or \\)"},
        {"call GameData.Op(1", R"(unclosed "(" in "GameData.Op(1")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Uses parseScript and not parseLine, because help is refused in a script but accepted at
        // the console, as the last test shows.
        const ParseResult result = parseScript(c.line, "tests/x.scn");
        // A bad line must not leave a half-filled command behind next to its error.
        EXPECT_TRUE(result.commands.empty());
        // Exactly one error per line, and the test stops otherwise because the next check reads
        // errors[0].
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_EQ(result.errors[0], "tests/x.scn:1: " + c.error);
    }
}

// Mixes good and bad lines to show that parsing goes on after an error, so the author of a script
// sees all of its faults in one run.
TEST(ScriptParser, CollectsEveryErrorOfAFileWithItsLine) {
    const std::string script = "\xEF\xBB\xBF" // a byte-order mark is not part of line 1
                               "# a scenario\r\n"
                               "seed 7\r\n"
                               "fram 10\r\n"
                               "\r\n"
                               "  expect scene 0   # after boot\r\n"
                               "wait 2.5\n"
                               "expect log \"open\n"
                               "boot";
    const ParseResult result = parseScript(script, "tests/x.scn");
    EXPECT_EQ(result.errors,
              (std::vector<std::string>{
                  R"(tests/x.scn:3: unknown command "fram", did you mean "frames"?)",
                  R"(tests/x.scn:6: wait expects a duration like 2.5s or 300ms, got "2.5")",
                  "tests/x.scn:7: unterminated string",
              }));
    // The three valid lines survive between the bad ones. The count must hold before they are
    // indexed.
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].line, 2);
    // The stored text has no trailing \r, which would otherwise show up wherever the command is
    // printed.
    EXPECT_EQ(result.commands[0].text, "seed 7");
    EXPECT_EQ(result.commands[0].file, "tests/x.scn");
    EXPECT_EQ(result.commands[1].line, 5);
    // Leading blanks, the comment and the blanks before it are cut off, so the text is the command
    // alone.
    EXPECT_EQ(result.commands[1].text, "expect scene 0");
    EXPECT_EQ(result.commands[2].line, 8);
    EXPECT_TRUE(result.commands[2].action.is<Boot>());
}

// A script with nothing to do is valid: it gives no commands and no errors. The last text has only
// blanks and a carriage return, which must not be taken for a word.
TEST(ScriptParser, EmptyTextsAndCommentOnlyScriptsHaveNoCommands) {
    for (const std::string text : {"", "\n\n", "# only\n   # comments\n", "\t \r\n"}) {
        const ParseResult result = parseScript(text, "x.scn");
        EXPECT_TRUE(result.commands.empty());
        EXPECT_TRUE(result.errors.empty());
    }
}

// Covers single-line parsing, where the caller supplies the file name and line number, here
// "console" and 4.
TEST(ScriptParser, AConsoleLineYieldsOneCommandOneErrorOrNothing) {
    // Empty input is neither a command nor an error, so callers must expect both lists to be
    // empty.
    EXPECT_TRUE(parseLine("", "console", 4).commands.empty());
    EXPECT_TRUE(parseLine("   # note", "console", 4).commands.empty());
    EXPECT_TRUE(parseLine("   # note", "console", 4).errors.empty());

    const ParseResult bad = parseLine("frames x", "console", 4);
    EXPECT_TRUE(bad.commands.empty());
    // The message has the same file:line: prefix as in a script, built from the caller's name and
    // number.
    EXPECT_EQ(bad.errors,
              (std::vector<std::string>{R"(console:4: frames expects a whole number, got "x")"}));

    // A trailing newline is accepted and does not become part of the stored text.
    const ParseResult good = parseLine("frames 3\n", "console", 4);
    ASSERT_EQ(good.commands.size(), 1u);
    // The number passed in is kept as it is. It is not restarted at 1 for each line.
    EXPECT_EQ(good.commands[0].line, 4);
    EXPECT_EQ(good.commands[0].text, "frames 3");

    // The topic is optional, and an empty text means that none was given.
    EXPECT_EQ(as<Help>(parseOne("help")).topic, "");
    EXPECT_EQ(as<Help>(parseOne("help expect")).topic, "expect");
}

} // namespace
} // namespace app::scenario
