// The variable report in text and JSON. JSON is read back with a strict reader, so the tests check
// validity and content rather than spacing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner.h"
#include "tools/json_reader.h"

namespace {

using host_test::JsonValue;
using host_test::readJson;
using Kind = JsonValue::Kind;

struct Member {
    std::string name;
    Kind kind;
    std::string text;
};

void expectMembers(const JsonValue& object, const std::vector<Member>& expected) {
    ASSERT_EQ(object.kind, Kind::Object);
    ASSERT_EQ(object.members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, value] = object.members[i];
        EXPECT_EQ(name, expected[i].name);
        EXPECT_EQ(value.kind, expected[i].kind) << name;
        EXPECT_EQ(value.text, expected[i].text) << name;
    }
}

// The checks below are only as strict as the reader.
TEST(JsonReader, RefusesWhatIsNotJson) {
    for (const char* text : {"", "007", "+5", ".5", "5.", "nan", "{\"a\": 1,}", "{\"a\" 1}", "[1 2]", "\"tab\there\"",
                             "\"\\q\"", "{} {}", "\"open"})
        EXPECT_FALSE(readJson(text).has_value()) << text;
    const std::optional<JsonValue> valid = readJson(" [ {\"a\": -0.5e+2, \"b\": \"\\u0041\\n\"}, [] ] ");
    ASSERT_TRUE(valid.has_value());
    ASSERT_EQ(valid->elements.size(), 2u);
    expectMembers(valid->elements[0], {{"a", Kind::Number, "-0.5e+2"}, {"b", Kind::String, "A\n"}});
}

TEST(ListingAsJson, NumbersStayNumbersTextsAreEscapedStrings) {
    struct Case {
        std::string listing;
        std::vector<Member> members;
    };
    const Case cases[] = {
        {"", {}},
        {"BLOB_COUNT;24\nCOG_X;-12.5\nSMALL;2.5e-3\nZERO;0\n",
         {{"BLOB_COUNT", Kind::Number, "24"}, {"COG_X", Kind::Number, "-12.5"}, {"SMALL", Kind::Number, "2.5e-3"},
          {"ZERO", Kind::Number, "0"}}},
        // Texts strtod would read in part or as hexadecimal, infinity or not-a-number stay texts.
        {"NAME;coins\nEMPTY;\nHEX;0x1F\nNAN;nan\nINF;-inf\nWORDS;12 apples\n",
         {{"NAME", Kind::String, "coins"}, {"EMPTY", Kind::String, ""}, {"HEX", Kind::String, "0x1F"},
          {"NAN", Kind::String, "nan"}, {"INF", Kind::String, "-inf"}, {"WORDS", Kind::String, "12 apples"}}},
        // The first ';' ends the name; quotes, backslashes and control characters are escaped.
        {"EXPR;a;b\nPATH;C:\\dir \"x\"\nTABS;a\tb\rc\nQUO\"TE;1\n",
         {{"EXPR", Kind::String, "a;b"}, {"PATH", Kind::String, "C:\\dir \"x\""},
          {"TABS", Kind::String, "a\tb\rc"}, {"QUO\"TE", Kind::Number, "1"}}},
        // Lines without ';' are no variables; the last line needs no line end.
        {"no separator\nK;v", {{"K", Kind::String, "v"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        const std::string json = oculane_host::listingAsJson(c.listing);
        const std::optional<JsonValue> object = readJson(json);
        ASSERT_TRUE(object.has_value()) << json;
        expectMembers(*object, c.members);
    }
}

TEST(VariablesReport, JsonPartsFormOneArrayOfImages) {
    const std::string report = oculane_host::variablesReport(true, "in/a.png", "out/a.png", "A;1\n", true) +
                               oculane_host::variablesReport(true, "in/b.png", "out/b.png", "A;2\nB;x\n", false) +
                               oculane_host::reportEnd(true, true);
    const std::optional<JsonValue> array = readJson(report);
    ASSERT_TRUE(array.has_value()) << report;
    ASSERT_EQ(array->kind, Kind::Array);
    ASSERT_EQ(array->elements.size(), 2u);
    expectMembers(array->elements[0], {{"image", Kind::String, "in/a.png"},
                                       {"output", Kind::String, "out/a.png"},
                                       {"variables", Kind::Object, ""}});
    expectMembers(*array->elements[1].find("variables"), {{"A", Kind::Number, "2"}, {"B", Kind::String, "x"}});

    const std::optional<JsonValue> none = readJson(oculane_host::reportEnd(true, false));
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->kind, Kind::Array);
    EXPECT_TRUE(none->elements.empty());
}

TEST(VariablesReport, TextNamesImageAndOutputAboveTheListing) {
    const std::string report = oculane_host::variablesReport(false, "in/a.png", "out/a.png", "A;1\nB;x\n", true) +
                               oculane_host::variablesReport(false, "in/b.png", "out/b.png", "A;2\n", false) +
                               oculane_host::reportEnd(false, true);
    EXPECT_EQ(report, "== in/a.png -> out/a.png\nA;1\nB;x\n\n== in/b.png -> out/b.png\nA;2\n\n");
}

}  // namespace
