#include "vars/value_text.h"

#include <gtest/gtest.h>

#include <string>

#include "vars/variable_store.h"

namespace oc {
namespace {

class ValueTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        publishInt("VT_A", 7);
        publishFloat("VT_F", 2.5f);
        publishText("VT_T", "some text");
        const std::int32_t values[] = {1, 2, 3};
        variableStore().putIntArray("VT_ARR", values, 3);
        publishInt("VT Spaced", 4);
    }
};

TEST_F(ValueTextTest, IntegerAndFloatResolution) {
    struct Case {
        const char* text;
        std::int32_t asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"", 0, 0.0f},
        {"42", 42, 42.0f},
        {"-5", -5, -5.0f},
        {".5", 0, 0.5f},          // a number by its first characters, read by each reader
        {"3.75", 3, 3.75f},
        {"VT_A", 7, 7.0f},         // a variable name
        {"vt_f", 2, 2.5f},
        {"[VT_A]", 7, 7.0f},       // bracketed
        {"[VT_A", 7, 7.0f},        // no closing bracket: the rest is taken
        {"VT_ARR:2", 3, 3.0f},     // with element selector
        {"[VT_ARR:1]", 2, 2.0f},
        {"VT Spaced", 4, 4.0f},    // blanks belong to the name
        {"NO_SUCH_NAME", 0, 0.0f},
        {"-x", 0, 0.0f},           // not a number, and no valid expression
        {"VT_A $ 1", 0, 0.0f},     // a failed expression yields 0
        {"[VT_A $ 1]", 0, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveInteger(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(resolveFloat(c.text), c.asFloat) << '"' << c.text << '"';
    }
    EXPECT_EQ(resolveInteger(nullptr), 0);
    EXPECT_EQ(resolveFloat(nullptr), 0.0f);
}

TEST_F(ValueTextTest, NamesAreCutToTheReadersLimits) {
    // 63 characters for floats, 127 for integers: a longer name is cut and so not found.
    const std::string name(100, 'Q');
    publishInt(name.c_str(), 9);
    EXPECT_EQ(resolveInteger(name.c_str()), 9);
    EXPECT_EQ(resolveFloat(name.c_str()), 0.0f);
    publishInt(name.substr(0, 63).c_str(), 5);
    EXPECT_EQ(resolveFloat(name.c_str()), 5.0f);
}

TEST_F(ValueTextTest, TextResolution) {
    struct Case {
        const char* text;
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {"[VT_T]", 64, "some text"},
        {"[VT_ARR]", 64, "1, 2, 3"},
        {"[VT_ARR:1]", 64, "2"},
        {"[VT_A]", 64, "7"},
        {"[NO_SUCH_NAME]", 64, ""},
        {"plain words", 64, "plain words"},
        {"[VT_T] and more", 64, "[VT_T] and more"},
        {"plain words", 6, "plain"},
        {"[VT_T]", 5, "some"},
    };
    for (const Case& c : cases) {
        char out[64];
        resolveText(c.text, out, c.size);
        EXPECT_STREQ(out, c.expected) << '"' << c.text << '"';
    }
    char out[8] = "keep";
    resolveText(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "");
    resolveText("x", out, 0);
}

}  // namespace
}  // namespace oc
