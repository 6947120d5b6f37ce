/*
 * Exercises the variable store through its public calls: setting a name to an int, float, text or
 * array, reading it back as any of those kinds, reading array elements and whole arrays, and
 * listing every variable as "NAME;value" lines. Names match without regard to case, and each
 * setter replaces whatever kind was stored before. The store is shared by every test in this
 * program, so each test uses names of its own. The helpers prefill their outputs with sentinels,
 * so a getter that writes nothing can be told apart from one that writes zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oculane/oculane.h"

namespace {

// The store is shared by every test of this program: each test uses names of its own.
std::string textOf(const char* name, int size = 256) {
    // The size is passed as the limit. With size 20 the text of the three-element array API_X
    // comes back as "5, 6".
    std::vector<char> buffer(static_cast<std::size_t>(size));
    oc_getVariable(name, buffer.data(), size);
    return buffer.data();
}

int intOf(const char* name) {
    // -12345 is a sentinel: any other result shows the getter wrote.
    int value = -12345;
    oc_getVariable(name, &value);
    return value;
}

float floatOf(const char* name) {
    float value = -12345.0f;
    oc_getVariable(name, &value);
    return value;
}

std::string allVariables() {
    // A 1 MiB buffer holds the whole listing. The returned count must equal the text length plus
    // its terminator.
    std::vector<char> buffer(1 << 20);
    const int used = oc_getAllVariables(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(used, static_cast<int>(std::string(buffer.data()).size()) + 1);
    return buffer.data();
}

TEST(ApiVariablesTest, NamesIgnoreCase) {
    oc_setVariable("Api_Blob_Count", 5);
    EXPECT_EQ(intOf("API_BLOB_COUNT"), 5);
    oc_setVariable("API_BLOB_COUNT", 6);
    EXPECT_EQ(intOf("api_blob_count"), 6);
}

TEST(ApiVariablesTest, EachSetterReplacesWhateverKindWasThere) {
    oc_setVariable("API_KIND", 2.5f);
    // The float 2.5 read as an int gives 2, a single float reads as text with six decimals
    // ("1.250000"), and a null text reads back as empty.
    EXPECT_EQ(intOf("API_KIND"), 2);
    oc_setVariable("API_KIND", 3);
    EXPECT_EQ(textOf("API_KIND"), "3");
    oc_setVariable("API_KIND", "text now");
    EXPECT_EQ(textOf("API_KIND"), "text now");
    oc_setVariable("API_KIND", 1.25f);
    EXPECT_EQ(textOf("API_KIND"), "1.250000");
    const int values[] = {1, 2};
    oc_setArrayVariable("API_KIND", values, 2);
    EXPECT_EQ(textOf("API_KIND"), "1, 2");
    oc_setVariable("API_KIND", static_cast<const char*>(nullptr));
    EXPECT_EQ(textOf("API_KIND"), "");
}

TEST(ApiVariablesTest, TextsReadAsNumbers) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    };
    // Integer reading skips leading spaces and stops at the first non-digit ("  42abc" gives 42,
    // "2.5e2" gives 2). "true" and "Enabled" read as int 1 but float 0, while "yes" gives 0 for
    // both.
    const Case cases[] = {
        {"  42abc", 42, 42.0f}, {"true", 1, 0.0f}, {"yes", 0, 0.0f},     {"1.9", 1, 1.9f},
        {"-7", -7, -7.0f},      {"2.5e2", 2, 250.0f}, {"letters", 0, 0.0f}, {"Enabled", 1, 0.0f},
    };
    for (const Case& c : cases) {
        oc_setVariable("API_TEXT_NUMBER", c.text);
        EXPECT_EQ(intOf("API_TEXT_NUMBER"), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(floatOf("API_TEXT_NUMBER"), c.asFloat) << c.text;
    }
}

TEST(ApiVariablesTest, ArrayElementsAndWholeArrays) {
    const int values[] = {5, 6, 7};
    oc_setArrayVariable("API_X", values, 3);
    // Element selectors count from 0, and an element past the end reads as 0. The whole array read
    // as an int gives its first element, and the listing shows only that first element
    // ("API_X;5").
    EXPECT_EQ(intOf("API_X:2"), 7);
    EXPECT_EQ(intOf("API_X:3"), 0);
    EXPECT_EQ(intOf("API_X"), 5);
    EXPECT_EQ(textOf("API_X"), "5, 6, 7");
    EXPECT_EQ(textOf("API_X:1"), "6");
    EXPECT_EQ(textOf("API_X", 20), "5, 6");
    EXPECT_NE(allVariables().find("API_X;5\n"), std::string::npos);

    const float floats[] = {0.5f, -1.25f};
    oc_setArrayVariable("API_FLOATS", floats, 2);
    EXPECT_FLOAT_EQ(floatOf("API_FLOATS:1"), -1.25f);
    // Float arrays print four decimals, not the six used for a single float.
    EXPECT_EQ(textOf("API_FLOATS"), "0.5000, -1.2500");
}

TEST(ApiVariablesTest, ArrayReads) {
    const int values[] = {5, 6, 7};
    oc_setArrayVariable("API_READ_INTS", values, 3);
    const float floats[] = {0.5f, 2.75f};
    oc_setArrayVariable("API_READ_FLOATS", floats, 2);
    oc_setArrayVariable("API_READ_EMPTY", values, 0);
    oc_setVariable("API_READ_LIST", "10,20;30");
    oc_setVariable("API_READ_SIGNS", "-3, 4");
    oc_setVariable("API_READ_INT", 9);
    oc_setVariable("API_READ_FLOAT", 1.75f);
    oc_setVariable("API_READ_NONE", "no digits");

    struct Case {
        const char* name;
        int max;
        std::vector<int> ints;
        std::vector<float> floats;
    };
    // Ints are truncated from floats (2.75 gives 2). List texts split on ',' or ';', and "-3, 4"
    // gives 3 and 4 with no sign. An unknown name gives one 0, while a text with no digits gives
    // nothing.
    const Case cases[] = {
        {"API_READ_INTS", 8, {5, 6, 7}, {5, 6, 7}},
        {"API_READ_INTS", 2, {5, 6}, {5, 6}},
        {"API_READ_INTS:1", 8, {6}, {6}},
        {"API_READ_INTS:9", 8, {}, {}},  // an element beyond the array: nothing
        {"API_READ_FLOATS", 8, {0, 2}, {0.5f, 2.75f}},
        {"API_READ_EMPTY", 8, {}, {}},
        {"API_READ_LIST", 8, {10, 20, 30}, {10, 20, 30}},
        {"API_READ_LIST", 2, {10, 20}, {10, 20}},
        {"API_READ_SIGNS", 8, {3, 4}, {3, 4}},
        {"API_READ_INT", 8, {9}, {9}},
        {"API_READ_FLOAT", 8, {1}, {1.75f}},
        {"API_READ_NONE", 8, {}, {}},
        {"17", 8, {17}, {17}},  // no such variable: the name is evaluated as a value text
        {"[API_READ_INT]", 8, {9}, {9}},
        // Here a selector needs a digit; the name is then read as a value text, whose variable
        // reading takes the text after ':' as an index (0 for "x").
        {"API_READ_INTS:x", 8, {5}, {5}},
        {"API_NO_SUCH_NAME", 8, {0}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<int> ints(8, -1);
        const int n = oc_getArrayVariable(c.name, ints.data(), c.max);
        EXPECT_EQ(std::vector<int>(ints.begin(), ints.begin() + (n > 0 ? n : 0)), c.ints) << c.name;
        // Every slot starts at -1, so the slot just past the returned count must still hold -1.
        if (n >= 0 && n < 8) {
            EXPECT_EQ(ints[static_cast<std::size_t>(n)], -1) << c.name << ": wrote past the count";
        }
        std::vector<float> floats(8, -1.0f);
        const int m = oc_getArrayVariable(c.name, floats.data(), c.max);
        EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + (m > 0 ? m : 0)), c.floats) << c.name;
    }
}

TEST(ApiVariablesTest, ArraysOfTheSameLengthAreRewritten) {
    const int first[] = {1, 2, 3};
    const float second[] = {0.5f, 1.5f, 2.5f};
    oc_setArrayVariable("API_REWRITE", first, 3);
    oc_setArrayVariable("API_REWRITE", second, 3);
    // Three floats over three ints leave only the float text, and a shorter array also replaces
    // the whole value.
    EXPECT_EQ(textOf("API_REWRITE"), "0.5000, 1.5000, 2.5000");
    oc_setArrayVariable("API_REWRITE", first, 1);
    EXPECT_EQ(textOf("API_REWRITE"), "1");
}

TEST(ApiVariablesTest, ListingShowsEveryVariableOnce) {
    oc_setVariable("API_LIST_COUNT", 3);
    oc_setVariable("API_LIST_NAME", "abc");
    const std::string all = allVariables();
    EXPECT_NE(all.find("API_LIST_COUNT;3\n"), std::string::npos);
    EXPECT_NE(all.find("API_LIST_NAME;abc\n"), std::string::npos);
    // The first and last places where the line is found must match, so the variable appears in the
    // listing exactly once.
    EXPECT_EQ(all.find("API_LIST_COUNT;3\n"), all.rfind("API_LIST_COUNT;3\n"));

    char tiny[1] = {'#'};
    // With one byte there is only room for the terminator, and the count 1 includes it.
    EXPECT_EQ(oc_getAllVariables(tiny, 1), 1);
    EXPECT_EQ(tiny[0], '\0');
    char small[16];
    std::fill(std::begin(small), std::end(small), '#');
    // A 12-byte limit stops the listing early. The count stays within 12, and byte 12 is never
    // written.
    const int used = oc_getAllVariables(small, 12);
    EXPECT_EQ(used, static_cast<int>(std::string(small).size()) + 1);
    EXPECT_LE(used, 12);
    EXPECT_EQ(small[12], '#');
}

TEST(ApiVariablesTest, BadArgumentsAreHarmless) {
    oc_setVariable(nullptr, "x");
    oc_setVariable(nullptr, 1);
    oc_setVariable(nullptr, 1.0f);
    oc_setVariable("", "empty name");
    oc_setVariable("", 3);
    const int values[] = {1, 2};
    oc_setArrayVariable(nullptr, values, 2);
    oc_setArrayVariable("", values, 2);
    oc_setArrayVariable("API_BAD_COUNT", values, -1);
    oc_setArrayVariable("API_BAD_VALUES", static_cast<const int*>(nullptr), 3);
    oc_setArrayVariable("API_BAD_FLOATS", static_cast<const float*>(nullptr), 3);
    const std::string all = allVariables();
    EXPECT_EQ(all.find("\n;"), std::string::npos);
    // rfind from position 0 only tests the very start, so the listing must not begin with ';' (an
    // empty name).
    EXPECT_NE(all.rfind(";", 0), 0u);  // no line for the empty name
    EXPECT_EQ(all.find("API_BAD_"), std::string::npos);

    oc_getVariable(nullptr, static_cast<int*>(nullptr));
    oc_getVariable("API_BAD", static_cast<float*>(nullptr));
    // A null name reads as 0, overwriting the sentinel.
    EXPECT_EQ(intOf(nullptr), 0);
    char text[4] = "abc";
    // A size of 0 leaves the text untouched, while a null name with room empties it.
    oc_getVariable("API_BAD", text, 0);
    EXPECT_STREQ(text, "abc");
    oc_getVariable(nullptr, text, 4);
    EXPECT_STREQ(text, "");

    int out[2] = {-1, -1};
    // A limit of zero or less, a null name or null output returns 0 and writes nothing.
    EXPECT_EQ(oc_getArrayVariable("17", out, 0), 0);
    EXPECT_EQ(oc_getArrayVariable("17", out, -3), 0);
    EXPECT_EQ(oc_getArrayVariable(nullptr, out, 2), 0);
    EXPECT_EQ(oc_getArrayVariable("17", static_cast<int*>(nullptr), 2), 0);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(oc_getAllVariables(nullptr, 100), 0);
    char listing[4] = "abc";
    EXPECT_EQ(oc_getAllVariables(listing, 0), 0);
    EXPECT_STREQ(listing, "abc");
}

}  // namespace
