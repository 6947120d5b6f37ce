// Compile-time catalog texts: joining parts, numbered and plain option lists, ranges.
#include "core/catalog_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace oc {
namespace {

constexpr std::string_view kWords[] = {"minus two", "minus one", "zero", "one", "two"};
// Maps -2..2 onto kWords indices 0..4, so wordOf(-2) is "minus two"; only values in -2..2 are
// valid arguments.
constexpr std::string_view wordOf(int value) { return kWords[value + 2]; }

// Each text keeps static storage, so the catalog may hand out its c_str().
constexpr auto kJoined = catalogText("a,list,", indexedOptions<-2, 0, wordOf>(), ",A\n", "b,int,",
                                     rangeOptions<IntRange{-100, 100}>(), ",B\n");

TEST(CatalogText, JoinsLiteralsAndGeneratedParts) {
    // Template bounds are inclusive: <-2, 0> gives three entries, -2, -1 and 0, each written as
    // value:word.
    EXPECT_EQ(kJoined.view(), "a,list,-2:minus two;-1:minus one;0:zero,A\nb,int,-100;100,B\n");
    EXPECT_EQ(kJoined.length(), kJoined.view().size());
    // A terminating zero follows the last character, so c_str() can go wherever a C string is
    // expected.
    EXPECT_EQ(kJoined.c_str()[kJoined.length()], '\0');
    // An empty part gives an empty text.
    EXPECT_EQ(catalogText("").view(), "");
}

// indexedOptions prefixes each value, captionOptions lists only the words, and rangeOptions writes
// the two bounds separated by ';'.
TEST(CatalogText, OptionListsAndRanges) {
    const struct {
        std::string generated;  // a copy: some generated texts here are temporaries
        std::string_view expected;
    } cases[] = {
        {std::string(indexedOptions<1, 2, wordOf>().view()), "1:one;2:two"},
        {std::string(indexedOptions<0, 0, wordOf>().view()), "0:zero"},
        {std::string(captionOptions<-2, 2, wordOf>().view()), "minus two;minus one;zero;one;two"},
        {std::string(rangeOptions<IntRange{0, 255}>().view()), "0;255"},
        {std::string(rangeOptions<IntRange{1, 100000}>().view()), "1;100000"},
        {std::string(rangeOptions<IntRange{-2147483647, 9}>().view()), "-2147483647;9"},
        {std::string(rangeOptions<IntRange{-5, -5}>().view()), "-5;-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.generated, c.expected);
}

TEST(CatalogText, RangesClampToTheirBounds) {
    constexpr IntRange range{-100, 100};
    EXPECT_EQ(range.clamp(-101), -100);
    EXPECT_EQ(range.clamp(-100), -100);
    EXPECT_EQ(range.clamp(7), 7);
    EXPECT_EQ(range.clamp(100), 100);
    // The largest int clamps to the upper bound 100.
    EXPECT_EQ(range.clamp(2147483647), 100);
}

}  // namespace
}  // namespace oc
