// Parameter texts (booleans, colours, font sizes, lists), the exported parameter functions, nested
// paths and the evaluating readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "core/module_core.h"
#include "core/parameters.h"
#include "oculane/oculane.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

// A module as the factory makes it, without declared parameters.
std::unique_ptr<ModuleCore> makePlainModule(const char* name = "Plain") {
    auto module = std::make_unique<ModuleCore>();
    attachAndInitialize(module.get(), name);
    return module;
}

// The buffer is pre-filled with 'x' and measured with strnlen, so a reply without a terminator
// still gives a bounded string.
std::string textParameter(ModuleCore* module, const char* name) {
    char out[256];
    std::memset(out, 'x', sizeof out);
    oc_getParameter(module, name, out, sizeof out);
    return std::string(out, strnlen(out, sizeof out));
}

// ---- Texts ------------------------------------------------------------------------------------

TEST(BooleanText, WordsAndNumbers) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"ON", true},      {"Enabled", true}, {"1", true},        {"7", true},       {"true", true},
        {"Active", true},  {" on ", true},    {"0", false},       {"-1", false},     {"no", false},
        {"inactive", false}, {"off", false},  {"FALSE", false},   {"online", false}, {"", false},
        {"1.9", true},
    };
    // The words on, enabled, true and active count as true in any case and with surrounding
    // spaces, as do positive numbers including 1.9; zero, negatives, off-words, "online" and empty
    // text are false, and so is null.
    for (const auto& c : cases) EXPECT_EQ(parseBoolean(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_FALSE(parseBoolean(nullptr));
}

// Colours come from names ("my gray" reads as mid grey 128), #RRGGBB in either case, three numbers
// split by comma, space or colon and clamped to 0..255, a small number as a table index, or a
// large one as a packed value (16711680 is 0xFF0000, red); "0", two numbers, unknown names, "12px"
// and empty text are invalid.
TEST(ColorText, ReadsEveryForm) {
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"light gray", {192, 192, 192, true}},
        {"Dark Gray", {64, 64, 64, true}},
        {"my gray", {128, 128, 128, true}},
        {"#FF8000", {255, 128, 0, true}},
        {"#ff80aB", {255, 128, 171, true}},
        {"10,20,30", {10, 20, 30, true}},
        {"10 20:30", {10, 20, 30, true}},
        {"300, -5, 20", {255, 0, 20, true}},
        {"6", {255, 0, 0, true}},
        {"4", {255, 180, 0, true}},
        {"16711680", {255, 0, 0, true}},
        {"0", {0, 0, 0, false}},
        {"10,20", {0, 0, 0, false}},
        {"magenta", {0, 0, 0, false}},
        {"12px", {0, 0, 0, false}},
        {"", {0, 0, 0, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseColor(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(parseColor(nullptr), Color{});
}

// Index 0 and index 12 give an empty name, and index 0 gives no colour; every other table index
// round-trips between colour, name and parseColor.
TEST(ColorText, IndexTableNamesReadBackAsTheirColors) {
    EXPECT_EQ(colorIndexName(0), std::string());
    EXPECT_EQ(colorIndexName(12), std::string());
    EXPECT_FALSE(colorOfIndex(0).valid);
    for (int index = 1; index < kColorIndexCount; ++index) {
        const Color color = colorOfIndex(index);
        EXPECT_TRUE(color.valid);
        EXPECT_EQ(parseColor(colorIndexName(index)), color) << colorIndexName(index);
        EXPECT_EQ(colorText(color), colorIndexName(index));
    }
    // A colour not in the table is written as upper-case #RRGGBB, which parseColor reads back; the
    // invalid Color{} gives empty text.
    const Color odd{1, 2, 3, true};
    EXPECT_EQ(colorText(odd), "#010203");
    EXPECT_EQ(parseColor(colorText(odd).c_str()), odd);
    EXPECT_EQ(colorText(Color{}), "");
}

// A bracketed name reads the variable and parses its value as a colour word or index; an absent
// variable, or one whose text names itself, gives an invalid colour instead of endless lookups.
TEST(ColorText, BracketedVariables) {
    variableStore().putText("PT_COLOR_WORD", "blue");
    variableStore().putInt("PT_COLOR_INDEX", 3);
    variableStore().putText("PT_COLOR_RED", "[PT_COLOR_RED]");  // names itself: must not loop forever
    EXPECT_EQ(parseColor("[PT_COLOR_WORD]"), colorOfIndex(2));
    EXPECT_EQ(parseColor("[PT_COLOR_INDEX]"), colorOfIndex(3));
    EXPECT_FALSE(parseColor("[PT_COLOR_ABSENT]").valid);
    EXPECT_FALSE(parseColor("[PT_COLOR_RED]").valid);
    for (const char* name : {"PT_COLOR_WORD", "PT_COLOR_INDEX", "PT_COLOR_RED"}) variableStore().remove(name);
}

// Labels and words pick a size in any case, 0 to 6 are indices, and point sizes such as 24 and 48
// pick their size (4 and 6); negative numbers, empty text, null and unknown words such as "big"
// give 2.
TEST(FontSizeText, WordsLabelsNumbersAndVariables) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"Huge (24pt)", 4}, {"24", 4}, {"20", 2}, {"3", 3},      {"0", 0},   {"6", 6},  {"48", 6},
        {"8", 1},           {"-1", 2}, {"tiny", 0}, {"GINORMOUS", 6}, {"big", 2}, {"", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(parseFontSize(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(parseFontSize(nullptr), 2);

    variableStore().putText("PT_FONT_WORD", "Large");
    variableStore().putText("PT_FONT_ZERO", "0");
    EXPECT_EQ(parseFontSize("[PT_FONT_WORD]"), 3);
    // Through a variable, "0" reads as the default 2, while the literal "0" above gives index 0.
    EXPECT_EQ(parseFontSize("[PT_FONT_ZERO]"), 2);
    EXPECT_EQ(parseFontSize("[PT_FONT_ABSENT]"), 2);
    variableStore().remove("PT_FONT_WORD");
    variableStore().remove("PT_FONT_ZERO");
}

TEST(FontSizeText, LabelsReadBackAsTheirIndex) {
    for (int index = 0; index < kFontSizeCount; ++index) EXPECT_EQ(parseFontSize(fontSizeLabel(index)), index);
    EXPECT_EQ(std::string(fontSizeLabel(4)), "Huge (24pt)");
    EXPECT_EQ(fontSizePoints(6), 48);
    // Indices past the table, such as 7 and -1, give an empty label.
    EXPECT_EQ(std::string(fontSizeLabel(7)), "");
    EXPECT_EQ(std::string(fontSizeLabel(-1)), "");
}

// Empty entries are kept, each entry is cut to 63 characters, an empty text gives one empty entry
// and null gives none.
TEST(StringListText, SplitsCutsAndLimits) {
    const auto list = splitStringList("a,b,,c", ',');
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[3], "c");

    const std::string longEntry(70, 'q');
    const auto cut = splitStringList((longEntry + ",z").c_str(), ',');
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], std::string(63, 'q'));

    EXPECT_EQ(splitStringList("", ','), std::vector<std::string>{""});
    EXPECT_TRUE(splitStringList(nullptr, ',').empty());

    std::string many;
    for (int i = 0; i < 70; ++i) many += std::to_string(i) + ",";
    // 70 entries are given, but only the first 64 (0 to 63) are kept.
    const auto limited = splitStringList(many.c_str(), ',');
    ASSERT_EQ(limited.size(), 64u);
    EXPECT_EQ(limited[63], "63");

    // Splitting at newlines drops the carriage return and leaves commas inside an entry; joining
    // keeps empty entries.
    EXPECT_EQ(splitStringList("x\r\ny,z", '\n'), (std::vector<std::string>{"x", "y,z"}));
    EXPECT_EQ(joinStringList({"x", "", "y"}, ','), "x,,y");
}

// Floats print with ten decimals; saturatingInt turns NaN into 0, clamps to the int32 range and
// truncates toward zero, so -2.7 gives -2.
TEST(NumberText, FloatFormatAndSaturation) {
    EXPECT_EQ(floatText(0.0f), "0.0000000000");
    EXPECT_EQ(floatText(-2.5f), "-2.5000000000");
    EXPECT_EQ(saturatingInt(std::nan("")), 0);
    EXPECT_EQ(saturatingInt(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(saturatingInt(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(saturatingInt(-2.7), -2);
}

// ---- The exported functions -------------------------------------------------------------------

TEST(ExportedParameters, StoredTexts) {
    auto module = makePlainModule();
    // An integer is stored as text and marks the module changed; setting 0 removes the key, which
    // then reads back as empty text.
    oc_setParameter(module.get(), "level", 12);
    EXPECT_EQ(textParameter(module.get(), "level"), "12");
    EXPECT_TRUE(module->changed);

    oc_setParameter(module.get(), "level", 0);  // 0 removes the key
    EXPECT_EQ(textParameter(module.get(), "level"), "");
    EXPECT_FALSE(module->hasParameter("level"));

    // A float 0, unlike an integer 0, is stored, as "0.0000000000".
    oc_setParameter(module.get(), "ratio", 0.0f);
    EXPECT_EQ(textParameter(module.get(), "ratio"), "0.0000000000");
    oc_setParameter(module.get(), "ratio", 2.25f);
    float ratio = 0;
    oc_getParameter(module.get(), "ratio", &ratio);
    EXPECT_FLOAT_EQ(ratio, 2.25f);

    oc_setParameter(module.get(), "label", "12abc");
    int number = 0;
    // Reading text as an integer takes its leading digits, 12 from "12abc".
    oc_getParameter(module.get(), "label", &number);
    EXPECT_EQ(number, 12);
    // Empty and null texts both remove the key.
    oc_setParameter(module.get(), "label", "");
    EXPECT_FALSE(module->hasParameter("label"));
    oc_setParameter(module.get(), "label", "x");
    oc_setParameter(module.get(), "label", static_cast<const char*>(nullptr));
    EXPECT_FALSE(module->hasParameter("label"));
}

TEST(ExportedParameters, TextBufferLimits) {
    auto module = makePlainModule();
    oc_setParameter(module.get(), "path", "abcdef");
    char out[8];
    std::memset(out, '#', sizeof out);
    oc_getParameter(module.get(), "path", out, 4);  // fills the buffer, no terminator
    EXPECT_EQ(std::string(out, 5), "abcd#");

    // With room for seven bytes, the six characters and the terminator fit.
    oc_getParameter(module.get(), "path", out, 7);
    EXPECT_STREQ(out, "abcdef");

    std::memset(out, '#', sizeof out);
    // An unknown key gives empty text, and 0 for integer and float reads.
    oc_getParameter(module.get(), "unknown", out, sizeof out);
    EXPECT_STREQ(out, "");

    int number = 5;
    float ratio = 5;
    oc_getParameter(module.get(), "unknown", &number);
    oc_getParameter(module.get(), "unknown", &ratio);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(ratio, 0.0f);
}

TEST(ExportedParameters, BadArgumentsChangeNothing) {
    auto module = makePlainModule();
    oc_setParameter(module.get(), "kept", "value");
    // changed is cleared so that any write by the bad calls below would show.
    module->changed = false;

    int number = 7;
    float ratio = 7;
    char text[4] = {'s', 0, 0, 0};
    // A null module, a null name, a buffer size of 0 or less and null outputs each leave every
    // output as it was.
    oc_getParameter(nullptr, "kept", &number);
    oc_getParameter(nullptr, "kept", &ratio);
    oc_getParameter(nullptr, "kept", text, sizeof text);
    oc_getParameter(module.get(), nullptr, &number);
    oc_getParameter(module.get(), nullptr, &ratio);
    oc_getParameter(module.get(), nullptr, text, sizeof text);
    oc_getParameter(module.get(), "kept", text, 0);
    oc_getParameter(module.get(), "kept", text, -3);
    oc_getParameter(module.get(), "kept", static_cast<int*>(nullptr));
    oc_getParameter(module.get(), "kept", static_cast<float*>(nullptr));
    oc_getParameter(module.get(), "kept", static_cast<char*>(nullptr), 4);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(ratio, 7.0f);
    EXPECT_EQ(text[0], 's');

    // Sets with a null module or a null name change nothing and leave changed false.
    oc_setParameter(nullptr, "kept", 1);
    oc_setParameter(nullptr, "kept", 1.0f);
    oc_setParameter(nullptr, "kept", "x");
    oc_setParameter(module.get(), nullptr, 1);
    oc_setParameter(module.get(), nullptr, "x");
    EXPECT_FALSE(module->changed);
    EXPECT_EQ(textParameter(module.get(), "kept"), "value");

    // A module without a parameter table ignores sets; reads give 0 and leave texts untouched.
    ModuleCore bare;
    oc_setParameter(&bare, "kept", "x");
    oc_getParameter(&bare, "kept", &number);
    oc_getParameter(&bare, "kept", &ratio);
    oc_getParameter(&bare, "kept", text, sizeof text);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(ratio, 0.0f);
    EXPECT_EQ(text[0], 's');
}

// A name of exactly kMaxParameterNameLength characters is stored; one character longer is ignored
// on set and reads as 0 and empty text.
TEST(ExportedParameters, NamesLongerThanTheLimitAreRefused) {
    auto module = makePlainModule();
    const std::string longest(kMaxParameterNameLength, 'n');
    const std::string tooLong(kMaxParameterNameLength + 1, 'n');
    oc_setParameter(module.get(), longest.c_str(), 5);
    oc_setParameter(module.get(), tooLong.c_str(), 6);
    int number = -1;
    oc_getParameter(module.get(), longest.c_str(), &number);
    EXPECT_EQ(number, 5);
    oc_getParameter(module.get(), tooLong.c_str(), &number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(textParameter(module.get(), tooLong.c_str()), "");
}

// Nine regions are added but the count stops at kMaxRegions; index 7 holds the values of the
// eighth call.
TEST(ExportedParameters, Regions) {
    auto module = makePlainModule();
    for (int i = 0; i < 9; ++i) oc_addROI(module.get(), i, 10 + i, 20 + i, 30 + i);
    ASSERT_EQ(module->regions.count, kMaxRegions);
    EXPECT_EQ(module->regions.x[7], 7);
    EXPECT_EQ(module->regions.y[7], 17);
    EXPECT_EQ(module->regions.width[7], 27);
    EXPECT_EQ(module->regions.height[7], 37);
    oc_clearROI(module.get());
    EXPECT_EQ(module->regions.count, 0);
    oc_addROI(nullptr, 1, 2, 3, 4);
    oc_clearROI(nullptr);
}

// ---- Nested paths -----------------------------------------------------------------------------

TEST(NestedParameters, PathsCreateAndReadGroups) {
    auto module = makePlainModule();
    // Each slash in a path descends into a nested table made on the first set, and the full path
    // then reads like a flat key.
    oc_setParameter(module.get(), "filters/tab:2/filter:3/filter_id", 21);
    oc_setParameter(module.get(), "filters/tab:2/filter:3/weight_threshold", "0.5");
    int id = 0;
    oc_getParameter(module.get(), "filters/tab:2/filter:3/filter_id", &id);
    EXPECT_EQ(id, 21);
    EXPECT_EQ(textParameter(module.get(), "filters/tab:2/filter:3/weight_threshold"), "0.5");

    // parameterGroup returns the innermost table holding the two leaf keys; the top key is a table
    // reference, a path never set gives null, and a group reads as empty text.
    Hashtable* filter = module->parameterGroup("filters/tab:2/filter:3");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->count(), 2u);
    EXPECT_EQ(module->parameters->lookup("filters").kind, ValueKind::TableRef);
    EXPECT_EQ(module->parameterGroup("filters/tab:3"), nullptr);
    EXPECT_EQ(textParameter(module.get(), "filters"), "");  // a group has no text

    // Removing one leaf keeps its sibling, and a path that continues past a leaf finds nothing.
    oc_setParameter(module.get(), "filters/tab:2/filter:3/filter_id", 0);
    EXPECT_FALSE(module->hasParameter("filters/tab:2/filter:3/filter_id"));
    EXPECT_TRUE(module->hasParameter("filters/tab:2/filter:3/weight_threshold"));
    EXPECT_FALSE(module->hasParameter("filters/tab:2/filter:3/weight_threshold/x"));
}

TEST(NestedParameters, MalformedPathsAndValuesInTheWayAreRefused) {
    auto module = makePlainModule();
    oc_setParameter(module.get(), "mode", "fast");
    // A path through an existing text value, or one with an empty segment, is refused, leaving
    // only "mode" in the table.
    for (const char* path : {"mode/level", "a//b", "/a", "a/", "/"}) {
        oc_setParameter(module.get(), path, 4);
        EXPECT_FALSE(module->hasParameter(path)) << path;
    }
    EXPECT_EQ(textParameter(module.get(), "mode"), "fast");
    EXPECT_EQ(module->parameters->count(), 1u);
}

// ---- Readers ----------------------------------------------------------------------------------

TEST(ParameterReaders, DefaultsForMissingKeys) {
    // Missing keys give the caller's default, an empty list, an invalid colour or font size 2.
    auto module = makePlainModule();
    EXPECT_EQ(module->readInt("absent", 9), 9);
    EXPECT_EQ(module->readFloat("absent", 1.5f), 1.5f);
    EXPECT_TRUE(module->readBool("absent", true));
    EXPECT_EQ(module->readText("absent", "dflt"), "dflt");
    EXPECT_TRUE(module->readStringList("absent").empty());
    EXPECT_FALSE(module->readColor("absent").valid);
    EXPECT_EQ(module->readFontSize("absent"), 2);

    // Without a parameter table the readers give 0, false and empty text, not the defaults passed
    // in.
    ModuleCore bare;
    EXPECT_EQ(bare.readInt("absent", 9), 0);
    EXPECT_FALSE(bare.readBool("absent", true));
    EXPECT_EQ(bare.readText("absent", "dflt"), "");
}

TEST(ParameterReaders, TypedTexts) {
    auto module = makePlainModule();
    module->setParameter("on", "Enabled");
    module->setParameter("words", "a,b,,c");
    module->setParameter("color", "Dark Gray");
    module->setParameter("font", "Huge (24pt)");
    // readFloat skips leading spaces and stops at the first character that cannot continue the
    // number, so "  -2.5e1x" gives -25.
    module->setParameter("ratio", "  -2.5e1x");
    EXPECT_TRUE(module->readBool("on"));
    EXPECT_EQ(module->readStringList("words").size(), 4u);
    // "Dark Gray" is table colour 11.
    EXPECT_EQ(module->readColor("color"), colorOfIndex(11));
    EXPECT_EQ(module->readFontSize("font"), 4);
    EXPECT_FLOAT_EQ(module->readFloat("ratio"), -25.0f);
}

TEST(ParameterReaders, EvaluatingReadersResolveVariables) {
    variableStore().putInt("THRESHOLD", 77);
    variableStore().putInt("PT_A", 4);
    variableStore().putText("PT_NAME", "hello");
    auto module = makePlainModule();
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {{"[THRESHOLD]", 77}, {"THRESHOLD", 77}, {"12abc", 12}, {"-3", -3}, {"", 0}};
    // Integers come from a bracketed or bare variable name, otherwise from the leading digits;
    // empty text gives 0.
    for (const auto& c : cases) {
        module->setParameter("value", c.text);
        EXPECT_EQ(module->evaluateInt("value"), c.expected) << c.text;
    }
    module->setParameter("value", "[PT_A]");
    EXPECT_FLOAT_EQ(module->evaluateFloat("value"), 4.0f);
    module->setParameter("value", "[PT_NAME]");
    EXPECT_EQ(module->evaluateText("value"), "hello");
    module->setParameter("value", "plain words");
    EXPECT_EQ(module->evaluateText("value"), "plain words");
    // When the key is absent, the second argument is evaluated instead, here giving 77.
    EXPECT_EQ(module->evaluateInt("absent", "[THRESHOLD]"), 77);
    for (const char* name : {"THRESHOLD", "PT_A", "PT_NAME"}) variableStore().remove(name);
}

}  // namespace
}  // namespace oc
