// The variable report in text and JSON. JSON is read back with nlohmann::json (a strict RFC 8259
// parser that keeps member order), so the tests check validity and content rather than spacing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "runner.h"

namespace {

using Json = nlohmann::ordered_json;
using Members = std::vector<std::pair<std::string, Json>>;

// The object holds exactly these members, in this order; numbers stay numbers and texts texts.
void expectMembers(const Json& object, const Members& expected) {
    ASSERT_TRUE(object.is_object()) << object.dump();
    ASSERT_EQ(object.size(), expected.size()) << object.dump();
    std::size_t i = 0;
    for (const auto& [name, value] : object.items()) {
        EXPECT_EQ(name, expected[i].first);
        EXPECT_EQ(value.is_number(), expected[i].second.is_number()) << name;
        EXPECT_EQ(value, expected[i].second) << name;
        ++i;
    }
}

Json parsed(const std::string& text) {
    EXPECT_TRUE(Json::accept(text)) << text;
    return Json::accept(text) ? Json::parse(text) : Json();
}

TEST(ListingAsJson, NumbersStayNumbersTextsAreEscapedStrings) {
    struct Case {
        std::string listing;
        Members members;
    };
    const Case cases[] = {
        {"", {}},
        {"BLOB_COUNT;24\nCOG_X;-12.5\nSMALL;2.5e-3\nZERO;0\n",
         {{"BLOB_COUNT", 24}, {"COG_X", -12.5}, {"SMALL", 2.5e-3}, {"ZERO", 0}}},
        // Texts strtod would read in part or as hexadecimal, infinity or not-a-number stay texts.
        {"NAME;coins\nEMPTY;\nHEX;0x1F\nNAN;nan\nINF;-inf\nWORDS;12 apples\n",
         {{"NAME", "coins"}, {"EMPTY", ""}, {"HEX", "0x1F"}, {"NAN", "nan"}, {"INF", "-inf"}, {"WORDS", "12 apples"}}},
        // The first ';' ends the name; quotes, backslashes and control characters are escaped.
        {"EXPR;a;b\nPATH;C:\\dir \"x\"\nTABS;a\tb\rc\nQUO\"TE;1\n",
         {{"EXPR", "a;b"}, {"PATH", "C:\\dir \"x\""}, {"TABS", "a\tb\rc"}, {"QUO\"TE", 1}}},
        // Lines without ';' are no variables; the last line needs no line end.
        {"no separator\nK;v", {{"K", "v"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        expectMembers(parsed(oculane_host::listingAsJson(c.listing)), c.members);
    }
}

TEST(VariablesReport, JsonPartsFormOneArrayOfImages) {
    const std::string report = oculane_host::variablesReport(true, "in/a.png", "out/a.png", "A;1\n", true) +
                               oculane_host::variablesReport(true, "in/b.png", "out/b.png", "A;2\nB;x\n", false) +
                               oculane_host::reportEnd(true, true);
    const Json array = parsed(report);
    ASSERT_TRUE(array.is_array()) << report;
    ASSERT_EQ(array.size(), 2u);
    expectMembers(array[0], {{"image", "in/a.png"}, {"output", "out/a.png"}, {"variables", Json{{"A", 1}}}});
    expectMembers(array[1].at("variables"), {{"A", 2}, {"B", "x"}});

    const Json none = parsed(oculane_host::reportEnd(true, false));
    EXPECT_TRUE(none.is_array());
    EXPECT_TRUE(none.empty());
}
TEST(VariablesReport, TextNamesImageAndOutputAboveTheListing) {
    const std::string report = oculane_host::variablesReport(false, "in/a.png", "out/a.png", "A;1\nB;x\n", true) +
                               oculane_host::variablesReport(false, "in/b.png", "out/b.png", "A;2\n", false) +
                               oculane_host::reportEnd(false, true);
    EXPECT_EQ(report, "== in/a.png -> out/a.png\nA;1\nB;x\n\n== in/b.png -> out/b.png\nA;2\n\n");
}

}  // namespace
