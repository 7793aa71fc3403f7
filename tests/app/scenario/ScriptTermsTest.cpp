/*
 * Checks how the words of a script turn into numbers, times, queries and operands, and how those
 * are printed back. Number and time readers run against tables where an empty optional marks text
 * that must be refused. readQuery and readOperand return an optional and explain a refusal through
 * an error string: the query helper wraps the first for words expected to parse, while the table
 * of malformed words compares the messages themselves. describe and formatNumber cover the way
 * back from parsed value to script text.
 */
#include "app/scenario/ScriptTerms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app::scenario {
namespace {

// The whole text has to be a number, so a trailing blank as in "1 " is refused and not trimmed.
// Digits are needed on both sides of the point: "0.25" passes, ".5" and "5." do not. Exponents,
// hexadecimal, "inf" and "nan" are refused too, although strtod would take them.
TEST(ScriptTerms, NumbersAreDecimalWithOptionalSignAndFraction) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases{
        {"12", 12.0},  {"-3", -3.0}, {"+4", 4.0}, {"0.25", 0.25}, {"-0.5", -0.5},
        {"007", 7.0},  {"1e5", {}},  {"1E5", {}}, {".5", {}},     {"5.", {}},
        {"1.2.3", {}}, {"-", {}},    {"", {}},    {"0x10", {}},   {"inf", {}},
        {"nan", {}},   {"1,5", {}},  {"--1", {}}, {"1 ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
}

// Both readers are tried on each side of their limits: 18446744073709551615 is the largest 64-bit
// unsigned value and one more gives nullopt instead of wrapping to 0. parseWhole takes no sign at
// all, not even "+1", while parseInteger takes either sign but needs digits after it.
TEST(ScriptTerms, WholeNumbersAndIntegersRefuseFractionsAndOverflow) {
    EXPECT_EQ(parseWhole("0"), 0u);
    EXPECT_EQ(parseWhole("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parseWhole("18446744073709551616"), std::nullopt);
    EXPECT_EQ(parseWhole("+1"), std::nullopt);
    EXPECT_EQ(parseWhole("-1"), std::nullopt);
    EXPECT_EQ(parseWhole("1.0"), std::nullopt);
    EXPECT_EQ(parseInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseInteger("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseInteger("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseInteger("+12"), 12);
    EXPECT_EQ(parseInteger("-"), std::nullopt);
}

// The sign tells the two forms apart: a duration has none, a clock shift must have one. So "2.5s"
// is only a duration, "-1s" only a shift, and "25h" neither. "+25h" is 25 * 3600 = 90000 seconds
// and "300ms" is 300 / 1000 = 0.3. Milliseconds belong to durations alone, so "+1ms" is refused by
// both, and units are lower case, so "+25H" is too.
TEST(ScriptTerms, DurationsAndClockShiftsConvertToSeconds) {
    struct Case {
        std::string text;
        std::optional<double> duration;
        std::optional<double> shift;
    };
    const std::vector<Case> cases{
        {"2.5s", 2.5, {}},   {"300ms", 0.3, {}},  {"0s", 0.0, {}},   {"1.5ms", 0.0015, {}},
        {"+25h", {}, 90000}, {"-30m", {}, -1800}, {"+10s", {}, 10},  {"+2d", {}, 172800},
        {"+0.5h", {}, 1800}, {"2.5", {}, {}},     {"s", {}, {}},     {"-1s", {}, -1},
        {"+1ms", {}, {}},    {"10sec", {}, {}},   {"1e3ms", {}, {}}, {"+25H", {}, {}},
        {"25h", {}, {}},     {"+h", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> d = parseDuration(c.text);
        // Presence is compared first, and fatally, because the code below dereferences both
        // optionals once the parsed one holds a value.
        ASSERT_EQ(d.has_value(), c.duration.has_value());
        if (d) {
            // Scaling by a unit may round in the last bits, so this comparison allows a few units
            // in the last place, unlike the exact one for plain numbers.
            EXPECT_DOUBLE_EQ(*d, *c.duration);
        }
        const std::optional<double> s = parseClockShift(c.text);
        ASSERT_EQ(s.has_value(), c.shift.has_value());
        if (s) {
            EXPECT_DOUBLE_EQ(*s, *c.shift);
        }
    }
}

// Parses a word that is expected to be valid. A failure is recorded with the parser's message and
// a default Query is returned, so the caller runs on; ASSERT_TRUE cannot be used here because it
// returns without a value. Callers therefore check the number of segments before they index into
// them.
Query query(const std::string& word) {
    std::string error;
    std::optional<Query> q = readQuery(word, error);
    EXPECT_TRUE(q.has_value()) << word << ": " << error;
    return q.value_or(Query{});
}

// std::get throws if the operand holds the other alternative, which ends the test as a failure.
// The result refers into the operand, so the query that owns it has to outlive the reference.
const Query& asQuery(const Operand& operand) {
    return std::get<Query>(operand.value);
}
const Literal& asLiteral(const Operand& operand) {
    return std::get<Literal>(operand.value);
}

// A query is a root followed by segments. A root without a leading '/' is a name that ends at the
// first dot, and a segment made of digits is an index: "Levels.0" gives the member Levels, then
// index 0.
TEST(ScriptTerms, QueryRootsAndSegments) {
    const Query byType = query("LevelManager.Levels.0.isSniper");
    EXPECT_EQ(byType.root, Query::Root::Name);
    EXPECT_EQ(byType.name, "LevelManager");
    ASSERT_EQ(byType.segments.size(), 3u);
    EXPECT_EQ(byType.segments[0].kind, Segment::Kind::Member);
    EXPECT_EQ(byType.segments[0].name, "Levels");
    EXPECT_EQ(byType.segments[1].kind, Segment::Kind::Index);
    EXPECT_EQ(byType.segments[1].index, 0u);
    EXPECT_EQ(byType.segments[2].name, "isSniper");

    // After ':' the dot separates again: the component is "Text" and ".text" is its member,
    // whereas a dot before the ':' would still belong to the object's name.
    const Query path = query("/Canvas/Panel:Text.text");
    EXPECT_EQ(path.root, Query::Root::Path);
    EXPECT_EQ(path.path, "/Canvas/Panel");
    EXPECT_EQ(path.component, "Text");
    ASSERT_EQ(path.segments.size(), 1u);
    EXPECT_EQ(path.segments[0].name, "text");

    // Unquoted object names keep dots and parentheses; only '/' and ':' end them.
    const Query clone = query("/Level/Car(Clone).001:CarController");
    EXPECT_EQ(clone.path, "/Level/Car(Clone).001");
    EXPECT_EQ(clone.component, "CarController");
    EXPECT_TRUE(clone.segments.empty());
    EXPECT_EQ(query("/Player.position").path, "/Player.position");

    // A quoted path may hold blanks, and members of the object itself can follow it.
    const Query quoted = query(R"("/Canvas/Main Menu/Title":Text.text)");
    EXPECT_EQ(quoted.path, "/Canvas/Main Menu/Title");
    EXPECT_EQ(quoted.component, "Text");
    const Query objectMember = query(R"("/Level/Player".activeSelf)");
    EXPECT_EQ(objectMember.path, "/Level/Player");
    EXPECT_EQ(objectMember.component, "");
    ASSERT_EQ(objectMember.segments.size(), 1u);
    EXPECT_EQ(objectMember.segments[0].name, "activeSelf");
}

TEST(ScriptTerms, CallArgumentsNestLiteralsAndQueries) {
    // The raw string needs the ~ delimiter because the text itself contains )" after "b, c".
    // Commas and parentheses inside quotes or nested brackets must not split the outer list, which
    // leaves seven arguments.
    const Query q = query(
        R"~(GameData.Op(1, "b, c)", Other.Get(pref "k k", /A/B(1):T.x), ( 1 ,-2 ), Car, null, true))~");
    // Fatal, since back() on an empty list of segments is undefined.
    ASSERT_TRUE(q.endsWithCall());
    const Segment& call = q.segments.back();
    EXPECT_EQ(call.name, "Op");
    ASSERT_EQ(call.args.size(), 7u);
    EXPECT_EQ(std::get<double>(asLiteral(call.args[0]).value), 1.0);
    EXPECT_EQ(std::get<std::string>(asLiteral(call.args[1]).value), "b, c)");

    const Query& nested = asQuery(call.args[2]);
    EXPECT_EQ(nested.name, "Other");
    ASSERT_TRUE(nested.endsWithCall());
    const std::vector<Operand>& inner = nested.segments[0].args;
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(asQuery(inner[0]).root, Query::Root::Pref);
    EXPECT_EQ(asQuery(inner[0]).name, "k k");
    // The parentheses of "B(1)" are balanced and stay in the object name; the one after "T.x" has
    // no partner inside the path and closes Get.
    EXPECT_EQ(asQuery(inner[1]).path, "/A/B(1)");
    EXPECT_EQ(asQuery(inner[1]).component, "T");
    EXPECT_EQ(asQuery(inner[1]).segments.at(0).name, "x");

    EXPECT_EQ(std::get<Vector>(asLiteral(call.args[3]).value).components,
              (std::vector<double>{1, -2}));
    EXPECT_EQ(std::get<Word>(asLiteral(call.args[4]).value).name, "Car");
    EXPECT_TRUE(std::holds_alternative<Null>(asLiteral(call.args[5]).value));
    EXPECT_EQ(std::get<bool>(asLiteral(call.args[6]).value), true);

    // Empty brackets and brackets holding only a blank both mean no arguments, not one empty
    // argument.
    EXPECT_TRUE(query("LevelManager.PauseGame()").segments.back().args.empty());
    EXPECT_TRUE(query("LevelManager.PauseGame( )").segments.back().args.empty());
}

// A lone name such as Car stays a literal word, while a dot, a leading '/' or a call makes a
// query. Quotes alone do not make a path: it takes something after the closing quote, as in "/Main
// Menu".active. Each word here is already in printed form, so describe must return it unchanged.
TEST(ScriptTerms, OperandsTellLiteralsFromQueries) {
    struct Case {
        std::string word;
        bool isQuery;
        std::string printed;
    };
    const std::vector<Case> cases{
        {"3", false, "3"},
        {"-0.25", false, "-0.25"},
        {R"("text")", false, R"("text")"},
        {R"("/not/a/path")", false, R"("/not/a/path")"}, // a whole quoted word is a text
        {"(1, 2, 3, 4)", false, "(1, 2, 3, 4)"},
        {"true", false, "true"},
        {"null", false, "null"},
        {"Car", false, "Car"}, // an enum value or a type: binding decides
        {"absent", false, "absent"},
        {"LevelManager.cars.1", true, "LevelManager.cars.1"},
        {"/Level/Car", true, "/Level/Car"},
        {R"("/Main Menu".active)", true, R"("/Main Menu".active)"},
        {"Time.Now()", true, "Time.Now()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string error;
        const std::optional<Operand> op = readOperand(c.word, error);
        ASSERT_TRUE(op.has_value()) << error;
        EXPECT_EQ(std::holds_alternative<Query>(op->value), c.isQuery);
        EXPECT_EQ(describe(*op), c.printed);
    }
}

// The messages are compared in full, so changing their wording breaks this table. Many quote the
// text read up to the fault: "/A//B" unquoted is reported as "/A/", but a quoted path is reported
// whole. In "A.Op(B.Op2(x)" the single ")" closes Op2, so the missing one is charged to Op.
TEST(ScriptTerms, RefusesMalformedQueriesAndValuesSayingWhy) {
    struct Case {
        std::string word;
        bool asQuery;
        std::string error;
    };
    const std::vector<Case> cases{
        {"1e5", false, R"("1e5" is not a number, numbers are written like 12, -3 or 0.25)"},
        {"(1)", false, "a vector is 2 to 4 numbers, like (1, 2, 3)"},
        {"(1, 2, 3, 4, 5)", false, "a vector is 2 to 4 numbers, like (1, 2, 3)"},
        {"(1, x)", false, "a vector is 2 to 4 numbers, like (1, 2, 3)"},
        {"(1, 2,)", false, "a vector is 2 to 4 numbers, like (1, 2, 3)"},
        {"()", false, "a vector is 2 to 4 numbers, like (1, 2, 3)"},
        {"Op(1)", false, "a call needs a target, like Type.Op(...)"},
        {"Op(1)", true, "a call needs a target, like Type.Op(...)"},
        {"LevelManager..x", true,
         R"(expected a member name, an index or a call after "LevelManager.")"},
        {"LevelManager.", true,
         R"(expected a member name, an index or a call after "LevelManager.")"},
        {"LevelManager.x-y", true, R"(unexpected "-y" after "LevelManager.x")"},
        {"Levels.0x", true, R"(unexpected "x" after "Levels.0")"},
        {"A.Op(1,)", true, "expected a value"},
        {"A.Op(,1)", true, "expected a value"},
        {"A.Op(1 2)", true, R"~(expected "," or ")" after argument 1 of Op, got "2")~"},
        {"A.Op(1e5)", true, R"("1e5" is not a number, numbers are written like 12, -3 or 0.25)"},
        {"A.Op(pref )", true, "pref expects a key"},
        {"A.Op(B.Op2(x)", true, R"~(missing ")" after the arguments of Op)~"},
        {"/A//B", true, R"(empty object name in the path "/A/")"},
        {"/A/", true, R"(empty object name in the path "/A/")"},
        {R"("/A//B".x)", true, R"(empty object name in the path "/A//B")"},
        {"/A/B:", true, R"(expected a component type after ":" in "/A/B:")"},
        {"/A/B:Text:Other", true, R"(unexpected ":Other" after "/A/B:Text")"},
        {R"("Title")", true, R"(a quoted target must be a path like "/Root/Child")"},
        {R"("Title".text)", false, R"(a quoted target must be a path like "/Root/Child")"},
        {R"("a"b)", false, R"(unexpected "b" after a quoted text)"},
        {"3", true, "expected a type name, a path like /Root/Child or pref KEY"},
        {"=<", false, R"(unexpected "=<", expected a value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string error;
        // The flag picks the reader, as some words are wrong for one only: "3" is a valid operand
        // but no query. "Op(1)" is listed twice because both must refuse it alike.
        const bool ok = c.asQuery ? readQuery(c.word, error).has_value()
                                  : readOperand(c.word, error).has_value();
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
    }
}

// Blanks around arguments are normalised and quotes kept only where the path needs them.
// "/Plain/Path" loses its quotes; "/Canvas/Panel".activeSelf keeps them, since without them the
// dot would join the object name. "/Level/a)b" keeps them for its unpaired parenthesis, while the
// balanced "Enemy(Clone)" needs none.
TEST(ScriptTerms, DescribePrintsQueriesBackInScriptSyntax) {
    struct Case {
        std::string word;
        std::string printed;
    };
    const std::vector<Case> cases{
        {"GameData.GetUnlockedLevels(3)", "GameData.GetUnlockedLevels(3)"},
        {"A.Op( 1 ,\"x\\\"y\",B.c )", R"(A.Op(1, "x\"y", B.c))"},
        {"A.Op(pref coins, pref \"a, b\")", R"(A.Op(pref coins, pref "a, b"))"},
        {"/Canvas/Panel:Text.text", "/Canvas/Panel:Text.text"},
        {R"("/Canvas/Panel".activeSelf)", R"("/Canvas/Panel".activeSelf)"},
        {R"("/Main Menu/Play")", R"("/Main Menu/Play")"},
        {R"("/Plain/Path")", "/Plain/Path"},
        {"/A/B.c", "/A/B.c"},
        {"/Level/Enemy(Clone):Enemy", "/Level/Enemy(Clone):Enemy"},
        {R"("/Level/a)b")", R"("/Level/a)b")"},
        {R"("/Level/a,b")", R"("/Level/a,b")"},
        {"A.Op(0.1, -0, 1000000000000)", "A.Op(0.1, -0, 1000000000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(describe(query(c.word)), c.printed);
    }
}

// parseNumber refuses exponents, so a printed "1e+21" could not be read back.
TEST(ScriptTerms, FormatNumberNeverUsesAnExponent) {
    EXPECT_EQ(formatNumber(3), "3");
    EXPECT_EQ(formatNumber(0.1), "0.1");
    EXPECT_EQ(formatNumber(-2.5), "-2.5");
    EXPECT_EQ(formatNumber(1e21), "1000000000000000000000");
    EXPECT_EQ(formatNumber(1e-7), "0.0000001");
    // Exact equality: enough digits must be printed for the same double to come back.
    EXPECT_EQ(parseNumber(formatNumber(1.0 / 3)), 1.0 / 3);
}

} // namespace
} // namespace app::scenario
