/*
 * Reads one table holding every value kind through getInt, getFloat, getText, getFlag, isTrue and
 * copyEntry, and checks how each kind converts. A name may end in ":n" to select an array element.
 * The text helper also checks getText's returned length and that it never writes past the given
 * size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vars/value_conversions.h"

namespace oc {
namespace {

// One table holding every kind of value; the tests below read it through each conversion.
class ConversionsTest : public ::testing::Test {
protected:
    // "Threshold:2" is stored as a whole name next to an array called Threshold, to test which one
    // a selector reaches.
    void SetUp() override {
        table.putInt("I", 42);
        table.putFloat("F", 2.75f);
        table.putFloat("FNEG", -1.5f);
        table.putFloat("FNEGZERO", -0.0f);
        for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
                 {"T_NUM", "  42abc"}, {"T_TRUE", "true"}, {"T_YES", "yes"}, {"T_DEC", "1.9"}, {"T_MINUS", "-7"},
                 {"T_ONLINE", "online"}, {"T_EXP", "2.5e2"}, {"T_LETTERS", "letters"}, {"T_OFF", "Off"},
                 {"T_ZERO", "0"}, {"T_EMPTY", ""}, {"T_DISABLED", "DISABLED now"}})
            table.putText(name, text);
        // Bool values travel in the number argument, with no data.
        table.putValue("B_TRUE", nullptr, 1, 0, ValueKind::Bool);
        table.putValue("B_FALSE", nullptr, 0, 0, ValueKind::Bool);
        const std::int32_t x[] = {5, 6, 7};
        table.putIntArray("X", x, 3);
        const float fa[] = {1.5f, -2.25f};
        table.putFloatArray("FA", fa, 2);
        const char* ta[] = {"10", "x", "-4.5"};
        table.putTextArray("TA", ta, 3);
        table.putIntArray("EMPTY_ARRAY", nullptr, 0);
        // References point at the fixture's count-then-values structs, so changing them after
        // SetUp changes what the table reads.
        table.putReference("REF", &twoValues, ValueKind::IntArrayRef);
        table.putReference("REF_ZERO", &oneZero, ValueKind::IntArrayRef);
        table.putReference("REF_NULL", nullptr, ValueKind::IntArrayRef);
        table.putValue("BYTES", "ab", 0, 2, ValueKind::Bytes);
        table.putValue("BYTES_ZERO", "0", 0, 1, ValueKind::Bytes);
        table.putInt("Threshold:2", 9);
        const std::int32_t thresholds[] = {1, 2, 3};
        table.putIntArray("Threshold", thresholds, 3);
    }

    std::string text(const char* name, int size = 128) {
        // Eight guard bytes of '#' follow size, and the byte at index size must stay '#'.
        std::vector<char> buffer(static_cast<std::size_t>(size) + 8, '#');
        const int length = table.getText(name, buffer.data(), size);
        EXPECT_EQ(length, static_cast<int>(std::string(buffer.data()).size())) << name;
        EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << name << ": wrote past the buffer";
        return buffer.data();
    }

    // Each struct is laid out as these tests read an IntArrayRef: a 32-bit count followed by the
    // values.
    struct {
        std::uint32_t count = 2;
        std::int32_t values[2] = {9, 8};
    } twoValues;
    struct {
        std::uint32_t count = 1;
        std::int32_t values[1] = {0};
    } oneZero;
    Hashtable table;
};

// Floats convert to int toward zero and print with six decimals. "true" and "online" read as int 1
// but float 0, while "yes" reads as 0. A selector past the end gives 0 as a number but the whole
// array as text.
TEST_F(ConversionsTest, IntegerFloatAndTextReadings) {
    struct Case {
        const char* name;
        std::int32_t asInt;
        float asFloat;
        const char* asText;
    };
    const Case cases[] = {
        {"I", 42, 42.0f, "42"},
        {"F", 2, 2.75f, "2.750000"},
        {"FNEG", -1, -1.5f, "-1.500000"},
        {"T_NUM", 42, 42.0f, "  42abc"},
        {"T_TRUE", 1, 0.0f, "true"},
        {"T_YES", 0, 0.0f, "yes"},
        {"T_DEC", 1, 1.9f, "1.9"},
        {"T_MINUS", -7, -7.0f, "-7"},
        {"T_ONLINE", 1, 0.0f, "online"},
        {"T_EXP", 2, 250.0f, "2.5e2"},
        {"T_LETTERS", 0, 0.0f, "letters"},
        {"B_TRUE", 1, 1.0f, "true"},
        {"B_FALSE", 0, 0.0f, "false"},
        {"X", 5, 5.0f, "5, 6, 7"},
        {"X:2", 7, 7.0f, "7"},
        {"X:3", 0, 0.0f, "5, 6, 7"},  // outside the array: 0, or the whole array as text
        {"X:1", 6, 6.0f, "6"},
        {"FA:1", -2, -2.25f, "-2.250000"},
        {"FA", 1, 1.5f, "1.5000, -2.2500"},
        {"TA", 10, 10.0f, "10, x, -4.5"},
        {"TA:2", -4, -4.5f, "-4.5"},
        {"TA:1", 0, 0.0f, "x"},
        {"EMPTY_ARRAY", 0, 0.0f, ""},
        {"REF", 9, 9.0f, "9, 8"},
        {"REF:1", 8, 8.0f, "8"},
        {"REF_NULL", 0, 0.0f, ""},
        {"BYTES", 0, 0.0f, ""},
        {"Threshold:2", 9, 9.0f, "9"},  // the whole stored name wins over the selector
        {"Threshold:1", 2, 2.0f, "2"},
        {"threshold:0", 1, 1.0f, "1"},
        {":5", 0, 0.0f, ""},
        {"ABSENT", 0, 0.0f, ""},
        {"ABSENT:1", 0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.getInt(c.name), c.asInt) << c.name;
        EXPECT_FLOAT_EQ(table.getFloat(c.name), c.asFloat) << c.name;
        EXPECT_EQ(text(c.name), c.asText) << c.name;
    }
    EXPECT_EQ(table.getInt(nullptr), 0);
    EXPECT_EQ(text(""), "");
}

// "Off", "0" and "DISABLED now" are false flags, but only "0" is also untrue. Empty text is a true
// flag yet untrue, and -0.0 is a false flag yet true. A one-element reference or byte value
// holding 0 is untrue. Missing or empty names are false for both.
TEST_F(ConversionsTest, FlagAndConditionReadings) {
    struct Case {
        const char* name;
        bool flag;
        bool truth;
    };
    const Case cases[] = {
        {"I", true, true},          {"F", true, true},           {"FNEGZERO", false, true},
        {"T_TRUE", true, true},     {"T_OFF", false, true},       {"T_ZERO", false, false},
        {"T_EMPTY", true, false},   {"T_DISABLED", false, true},  {"T_LETTERS", true, true},
        {"B_TRUE", true, true},     {"B_FALSE", false, false},    {"X", true, true},
        {"EMPTY_ARRAY", true, false}, {"REF", true, true},        {"REF_ZERO", true, false},
        {"REF_NULL", false, false}, {"BYTES", true, true},        {"BYTES_ZERO", true, false},
        {"ABSENT", false, false},   {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.getFlag(c.name), c.flag) << c.name;
        EXPECT_EQ(table.isTrue(c.name), c.truth) << c.name;
    }
}

// For X at size 22, "5, 6" is 4 characters, and 4 + 2 = 6 is not below 22 - 16 = 6, so 7 is left
// out. At size 23 the limit becomes 7, so it fits. Plain text is cut to size - 1 characters, and
// size 0 writes nothing and returns 0.
TEST_F(ConversionsTest, TextReadingsRespectTheBufferSize) {
    struct Case {
        const char* name;
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {"X", 20, "5, 6"},  // a number is begun only while position + 2 is below size - 16
        {"X", 22, "5, 6"},
        {"X", 23, "5, 6, 7"},
        {"X", 10, ""},
        {"T_NUM", 4, "  4"},
        {"TA", 6, "10, x"},  // texts only whole, with separator and NUL
        {"TA", 5, "10"},
        {"I", 2, "4"},
        {"F", 5, "2.75"},
        {"TA:1", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.name, c.size), c.expected) << c.name << " in " << c.size;
    char untouched = '#';
    EXPECT_EQ(table.getText("I", &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
}

// Referenced arrays are read at call time, so changes to the struct, its count included, show at
// once.
TEST_F(ConversionsTest, ReferencedArraysShowTheWritersLatestValues) {
    twoValues.values[1] = 80;
    EXPECT_EQ(table.getInt("REF:1"), 80);
    twoValues.count = 1;
    EXPECT_EQ(text("REF"), "9");
}

// copyEntry turns an IntArrayRef into an inline IntArray and keeps other kinds as they are. An
// absent entry fails and adds nothing.
TEST_F(ConversionsTest, CopiesHoldReferencedArraysInlineAndOtherKindsAsTheyAre) {
    Hashtable target;
    for (const char* name : {"REF", "TA", "FA", "T_NUM", "F", "B_TRUE", "BYTES"})
        EXPECT_TRUE(copyEntry(table.lookup(name), target)) << name;
    EXPECT_FALSE(copyEntry(table.lookup("ABSENT"), target));
    EXPECT_EQ(target.count(), 7u);
    twoValues.values[0] = 100;  // the copy no longer follows the writer's block
    EXPECT_EQ(target.lookup("REF").kind, ValueKind::IntArray);
    std::vector<char> buffer(64);
    const auto copied = [&](const char* name) {
        target.getText(name, buffer.data(), static_cast<int>(buffer.size()));
        return std::string(buffer.data());
    };
    EXPECT_EQ(copied("REF"), "9, 8");
    EXPECT_EQ(target.lookup("TA").kind, ValueKind::TextArray);
    EXPECT_EQ(copied("TA"), "10, x, -4.5");
    EXPECT_EQ(copied("FA"), "1.5000, -2.2500");
    EXPECT_EQ(copied("T_NUM"), "  42abc");
    EXPECT_FLOAT_EQ(target.getFloat("F"), 2.75f);
    EXPECT_EQ(target.lookup("B_TRUE").kind, ValueKind::Bool);
    EXPECT_TRUE(target.isTrue("BYTES"));
}

// A writer that frees its block first turns the variable into a copy of itself, in the same table.
TEST_F(ConversionsTest, AReferenceCopiedOverItselfBecomesItsOwnInlineCopy) {
    // Copying into the same table replaces the entry, so the count is unchanged and later writes
    // to the struct no longer show.
    const std::uint32_t count = table.count();
    ASSERT_TRUE(copyEntry(table.lookup("REF"), table));
    twoValues.values[1] = 80;
    EXPECT_EQ(table.count(), count);  // replaced, not added
    EXPECT_EQ(table.lookup("REF").kind, ValueKind::IntArray);
    EXPECT_EQ(text("REF"), "9, 8");
    ASSERT_TRUE(copyEntry(table.lookup("TA"), table));  // texts read from the arena they are copied into
    EXPECT_EQ(text("TA"), "10, x, -4.5");
}

}  // namespace
}  // namespace oc
