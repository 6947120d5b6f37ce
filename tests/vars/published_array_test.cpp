/*
 * Checks PublishedArray and PublishedTexts, containers that publish their storage under names in
 * the global variableStore. While alive, a variable refers to the container's block and follows
 * its writes, growth and clearing. On destruction, each published name becomes an inline copy of
 * the last contents. A move hands the publication to the target, so the variable stays a reference
 * after the source is gone.
 */
#include "vars/published_array.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace oc {
namespace {

// Reads a global variable as text through a 256-byte buffer.
std::string storeText(const char* name) {
    char buffer[256];
    variableStore().getText(name, buffer, sizeof buffer);
    return buffer;
}

// Writes made after publishing, by index or by append, show through both published names.
TEST(PublishedArrayTest, VariableShowsLatestValuesAndSurvivesTheArray) {
    {
        PublishedArray<std::int32_t> values;
        ASSERT_TRUE(values.append(1));
        ASSERT_TRUE(values.append(2));
        ASSERT_TRUE(values.publish("PA_INTS"));
        ASSERT_TRUE(values.publish("PA_INTS_TOO"));
        values[0] = 10;
        ASSERT_TRUE(values.append(3));
        EXPECT_EQ(storeText("PA_INTS"), "10, 2, 3");
        EXPECT_EQ(variableStore().lookup("PA_INTS").kind, ValueKind::IntArrayRef);
    }
    // Destroyed: both variables became inline copies of the last contents.
    for (const char* name : {"PA_INTS", "PA_INTS_TOO"}) {
        EXPECT_EQ(variableStore().lookup(name).kind, ValueKind::IntArray) << name;
        EXPECT_EQ(storeText(name), "10, 2, 3") << name;
    }
}

// Publishing an empty array gives empty text. The reference word must equal block() after appends
// and after resize, so growth repoints the variable.
TEST(PublishedArrayTest, GrowingMovesTheVariableToTheNewBlock) {
    PublishedArray<float> values;
    ASSERT_TRUE(values.publish("PA_FLOATS"));
    EXPECT_EQ(storeText("PA_FLOATS"), "");
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(values.append(static_cast<float>(i) / 2));
    EXPECT_EQ(variableStore().lookup("PA_FLOATS").word(), reinterpret_cast<std::uintptr_t>(values.block()));
    EXPECT_FLOAT_EQ(variableStore().getFloat("PA_FLOATS:999"), 499.5f);
    ASSERT_TRUE(values.resize(2000));
    // Elements added by resize read as 0.
    EXPECT_FLOAT_EQ(variableStore().getFloat("PA_FLOATS:1999"), 0.0f);
    EXPECT_EQ(variableStore().lookup("PA_FLOATS").word(), reinterpret_cast<std::uintptr_t>(values.block()));
    values.clear();
    EXPECT_EQ(storeText("PA_FLOATS"), "");
}

// source is destroyed inside the inner block, yet the variable stays a reference, and a write
// through target shows up.
TEST(PublishedArrayTest, MovingKeepsTheBlockPublished) {
    PublishedArray<std::int32_t> target;
    {
        PublishedArray<std::int32_t> source;
        source.append(42);
        source.publish("PA_MOVED");
        target = std::move(source);
    }
    EXPECT_EQ(variableStore().lookup("PA_MOVED").kind, ValueKind::IntArrayRef);
    target[0] = 43;
    EXPECT_EQ(variableStore().getInt("PA_MOVED"), 43);
}

// PublishedTexts copies each text on append and set. On destruction its variable becomes an inline
// TextArray.
TEST(PublishedTextsTest, OwnsItsTextsAndDetachesThem) {
    {
        PublishedTexts texts;
        std::string temporary = "first";
        texts.append(temporary.c_str());
        temporary = "changed";  // the array keeps its own copy
        texts.append("second");
        texts.publish("PA_TEXTS");
        texts.set(1, "replaced");
        EXPECT_EQ(storeText("PA_TEXTS"), "first, replaced");
        EXPECT_STREQ(texts[0], "first");
    }
    EXPECT_EQ(variableStore().lookup("PA_TEXTS").kind, ValueKind::TextArray);
    EXPECT_EQ(storeText("PA_TEXTS:1"), "replaced");
}

}  // namespace
}  // namespace oc
