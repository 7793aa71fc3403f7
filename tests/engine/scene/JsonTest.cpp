// The scene files' JSON documents: what a parse keeps, written back compactly, and what it
// refuses.
#include "engine/scene/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Both outcomes come back as one string, so a single comparison covers documents that parse and
// documents that are refused. The storage is handed to the parse with the root and stays alive
// until the dump has been made.
std::string reparsed(const std::string& text) {
    JsonStorage storage;
    Json root;
    JsonError error;
    if (!parseJson(text, storage, root, error))
        return "error: " + error.reason;
    return root.dump();
}

TEST(Json, ADocumentReadsBackAsTheLoaderHasAlwaysSeenIt) {
    struct Case {
        const char* what;
        std::string text;
        std::string dump;
    };
    // The numbers sit on the edges of their kinds. 18446744073709551615 is the largest unsigned
    // 64-bit value and stays whole; one more becomes a double, written with ".0". -0 is a whole
    // number and loses its sign, while -0e+39 is a double and keeps it. 1.00000000000000011 lies
    // less than half a double's step above 1, so it reads as 1.0.
    const Case cases[] = {
        {"members in key order", R"({ "b": 1, "a": { "z": [], "y": {} }, "c": 3 })",
         R"({"a":{"y":{},"z":[]},"b":1,"c":3})"},
        {"a key written twice in one object refused", R"({ "b": 1, "a": { "b": 2 }, "b": 3 })",
         "error: the key \"b\" is written twice in one object"},
        {"keys repeated in a long object refused too",
         [] {
             // Writes k0 to k99 and then k7 again, so the repeat is the 101st member and stands
             // far from the first one.
             std::string t = "{";
             for (int i = 0; i < 100; ++i)
                 t += "\"k" + std::to_string(i) + "\": 1, ";
             return t + "\"k7\": 2 }";
         }(),
         "error: the key \"k7\" is written twice in one object"},
        {"every kind of number kept apart",
         "[0, -1, 1.5, 2.0, 1e2, 18446744073709551615, -9223372036854775808]",
         "[0,-1,1.5,2.0,100.0,18446744073709551615,-9223372036854775808]"},
        {"a zero with any exponent is zero; beyond a double's precision or range, the nearest",
         "[0e39, -0e+39, 0.000e-400, 1e-400, -0, 0.1, 18446744073709551616, 1.00000000000000011]",
         "[0.0,-0.0,0.0,0.0,0,0.1,18446744073709551616.0,1.0]"},
        {"strings with escapes and UTF-8", R"(["a\"b\\c\n", "\u00e9t\u00e9", "\u0001"])",
         "[\"a\\\"b\\\\c\\n\",\"\xc3\xa9t\xc3\xa9\",\"\\u0001\"]"},
        {"comments of both kinds", "// head\n{ /* in */ \"a\": true, \"b\": null }",
         R"({"a":true,"b":null})"},
        {"deep containers side by side", R"([[1, [2, [3]]], {"k": [4]}])",
         R"([[1,[2,[3]]],{"k":[4]}])"},
        {"invalid UTF-8 refused", "[\"\xff\"]", "error: Invalid encoding in string."},
        {"text after the document refused", "{} {}",
         "error: The document root must not be followed by other values."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reparsed(c.text), c.dump);
    }
}

TEST(Json, LookupsFindMembersAndReadNumbersAsTheirKind) {
    JsonStorage storage;
    Json root;
    JsonError error;
    ASSERT_TRUE(parseJson(R"({ "n": 3, "f": 2.5, "s": "x", "l": [1, 2] })", storage, root, error));
    EXPECT_TRUE(root.contains("n"));
    EXPECT_FALSE(root.contains("m"));
    EXPECT_TRUE(root["missing"].is_null());
    EXPECT_TRUE(root["n"].is_number_unsigned());
    EXPECT_EQ(root["n"].get<int>(), 3);
    EXPECT_TRUE(root["f"].is_number_float());
    EXPECT_FLOAT_EQ(root["f"].get<float>(), 2.5f);
    EXPECT_EQ(root["s"].get<std::string>(), "x");
    EXPECT_EQ(root["l"].size(), 2u);
    EXPECT_EQ(root["l"][1].get<int>(), 2);
    // Counted after the lookup of "missing", so a lookup that added a null member would make this
    // 5.
    EXPECT_EQ(root.size(), 4u);
}

// The offset counts bytes from 0: in "[1, 1e39]" the number starts at 4. The kind does not follow
// from the value alone: 0e400 is numerically zero and still NumberTooBig, though 0e39 is read as
// 0.0 above.
TEST(Json, NumbersBeyondAFloatAreRefusedWhereTheyStart) {
    struct Case {
        std::string text;
        JsonError::Kind kind;
        std::size_t offset;
    };
    const Case cases[] = {
        {"[1, 1e39]", JsonError::Kind::OutsideFloatRange, 4},
        {"[1, -1.8e308]", JsonError::Kind::OutsideFloatRange, 4},
        {"[1, 1e400]", JsonError::Kind::NumberTooBig, 4},
        {"[1, 0e400]", JsonError::Kind::NumberTooBig, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonStorage storage;
        Json root;
        JsonError error;
        // The kind and offset are only worth comparing after a refusal, so a text that parses ends
        // the test here.
        ASSERT_FALSE(parseJson(c.text, storage, root, error));
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.offset, c.offset);
    }
}

} // namespace
} // namespace engine
