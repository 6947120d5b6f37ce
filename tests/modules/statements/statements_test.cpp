/*
 * Exercises the statement modules If_Statement, Exit, Scale_Variable and Set_Variable, together
 * with the time-word and date helpers. Each module test seeds the shared variable store and builds
 * a module with make. make applies text settings and then calls loadParameters. The test then runs
 * one pass with run and reads the results back from the store. Conditions are also checked
 * directly through IfStatementCore::holds, without any module. Latches and once-only assignments
 * keep state inside the module instance, so a test that reconfigures a module calls loadParameters
 * again, and initialize when that state must be forgotten.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "catalog/factory.h"
#include "core/module_registry.h"
#include "modules/statements/if_statement.h"
#include "modules/statements/time_words.h"
#include "vars/variable_store.h"

namespace oc::modules {
namespace {

class StatementTest : public ::testing::Test {
protected:
    // Destroys the modules created through the catalog so none outlives its test. Values in the
    // variable store are not cleared here, so each test uses names of its own.
    void TearDown() override { destroyAllModules(); }

    // setParameter only stores a setting, and loadParameters afterwards makes it take effect. The
    // tests below follow the same order when they change a module later.
    ModuleCore* make(const char* name, std::initializer_list<std::pair<const char*, const char*>> settings) {
        ModuleCore* module = createCatalogModule(name);
        EXPECT_NE(module, nullptr) << name;
        for (const auto& [key, value] : settings) module->setParameter(key, value);
        module->loadParameters();
        return module;
    }
    // Statement modules work on the variable store alone, so the pass gets no image buffers and
    // zero sizes. The return value is the module's pass result, such as 1, -1 or -3 below.
    static int run(ModuleCore* module) { return module->process(nullptr, nullptr, nullptr, 0, 0, 0); }

    static Hashtable& store() { return variableStore(); }
    // The buffer starts zeroed, so a variable that getText leaves untouched reads back as an empty
    // string.
    static std::string text(const char* name) {
        char out[256] = {};
        store().getText(name, out, sizeof out);
        return out;
    }
    // Deleted is the kind the tests expect for a variable that was removed or never written.
    static ValueKind kind(const char* name) { return store().lookup(name).kind; }
};

TEST_F(StatementTest, IfConditionsCompareByTypeAndComparison) {
    store().putInt("ST_COUNT", 5);
    store().putText("ST_TEXT", "Hello World");
    store().putText("ST_HEX", "0x1F");
    store().putText("ST_DATE", "12/31/2025 23:59:59");
    store().putFloat("ST_FLOAT", 2.5f);
    store().putInt("ST_TEN", 10);
    // Removed so the absence row below cannot see a value left by an earlier run.
    store().remove("ST_ABSENT");
    struct Case {
        const char* variable;
        int comparison;
        int type;
        const char* value;
        bool holds;
    };
    // Each row gives a variable, a comparison code, a value type, a value text and whether the
    // condition holds. A "[...]" value is evaluated, so "[ST_TEN/2]" gives 5 and matches ST_COUNT.
    // With type 6, "0x1F" and "1f" read as the same number. With type 5 the texts are dates
    // compared in time order, one second apart in two rows.
    const Case cases[] = {
        {"ST_COUNT", 1, 3, "5.9", true},     // integer form: 5.9 reads as 5
        {"ST_COUNT", 1, 3, "ST_COUNT", true},  // the value names a variable
        {"ST_COUNT", 1, 3, "[ST_TEN/2]", true},
        {"ST_COUNT", 3, 3, "4", true},
        {"ST_COUNT", 5, 3, "4", false},
        {"ST_FLOAT", 3, 4, "2.4", true},
        {"ST_FLOAT", 6, 4, "2.4", false},
        {"ST_TEXT", 1, 1, "hello world", true},
        {"ST_TEXT", 1, 2, "hello world", false},
        {"ST_TEXT", 7, 1, "WORLD", true},
        {"ST_TEXT", 7, 2, "WORLD", false},
        {"ST_TEXT", 8, 2, "WORLD", true},
        {"ST_TEXT", 9, 1, "Say hello world!", true},
        {"ST_TEXT", 10, 1, "hello", true},
        {"ST_TEXT", 11, 1, "WORLD", true},
        {"ST_TEXT", 12, 1, "WORLD", false},
        {"ST_TEXT", 13, 2, "Hell", true},
        {"ST_TEXT", 14, 2, "Hell", false},
        {"ST_TEXT", 7, 3, "World", false},  // text tests need a text type
        {"ST_TEXT", 3, 1, "[ST_HEX]", true},  // "HELLO WORLD" after "0X1F"
        {"ST_HEX", 1, 6, "1f", true},
        {"ST_HEX", 3, 6, "1E", true},
        {"ST_DATE", 5, 5, "01/01/2026 00:00:00", true},
        {"ST_DATE", 3, 5, "12/31/2025 23:59:58", true},
        {"ST_DATE", 1, 5, "12/31/2025 23:59:59", true},
        {"ST_ABSENT", 15, 1, "", true},
        {"ST_COUNT", 16, 1, "", true},
        {"ST_TEN", 17, 3, "5", true},
        {"ST_TEN", 17, 3, "3", false},
        {"ST_TEN", 18, 3, "3", true},
        {"ST_TEN", 17, 3, "0", false},
        {"ST_TEN", 18, 3, "0", true},
        {"ST_HEX", 17, 6, "0F", false},  // 0x1F is no multiple of 15
        {"ST_COUNT", 0, 3, "5", false},  // no comparison
    };
    for (const Case& c : cases) {
        // The Condition is built positionally as variable, comparison, type and value.
        IfStatementCore::Condition condition{c.variable, c.comparison, c.type, c.value};
        // ST_TEN is 10, a multiple of 5 but not of 3. A divisor of 0 makes code 17 fail while 18
        // holds.
        EXPECT_EQ(IfStatementCore::holds(condition), c.holds)
            << c.variable << " " << c.comparison << " " << c.type << " " << c.value;
    }
}

TEST_F(StatementTest, IfComparesWithTimeWords) {
    // now is read once, so both stamps are measured from the same second.
    const std::time_t now = std::time(nullptr);
    // ST_STAMP_OLD is 600 s old and ST_STAMP_NEW is 0 s old. A 60 s word therefore falls between
    // them, while an hour ago and yesterday are earlier than both.
    store().putText("ST_STAMP_OLD", formatTimeAgo(now, 600).c_str());
    store().putText("ST_STAMP_NEW", formatTimeAgo(now, 0).c_str());
    EXPECT_TRUE(IfStatementCore::holds({"ST_STAMP_OLD", 5, 5, "[1 min ago]"}));
    EXPECT_TRUE(IfStatementCore::holds({"ST_STAMP_NEW", 3, 5, "[1 min ago]"}));
    EXPECT_TRUE(IfStatementCore::holds({"ST_STAMP_OLD", 3, 5, "[1 hour ago]"}));
    EXPECT_TRUE(IfStatementCore::holds({"ST_STAMP_OLD", 3, 5, "[yesterday]"}));
}

TEST_F(StatementTest, IfJoinsLeftToRightAndLatches) {
    store().putInt("ST_ONE", 1);
    struct Case {
        const char* join1;
        const char* join2;
        const char* value2;
        const char* value3;
        int result;
    };
    // Condition 1 holds; conditions 2 and 3 hold when their value is 1.
    for (const Case& c : {Case{"1", "0", "0", "1", -3}, Case{"2", "0", "0", "0", 1}, Case{"0", "1", "0", "0", 1},
                          Case{"2", "1", "0", "0", -3}, Case{"1", "2", "0", "1", 1}}) {
        // All three conditions test ST_ONE. Condition 1 always holds and condition 2 never does
        // here, so only value_3 and the two join codes vary. Joins "0" then "1" give 1 even though
        // conditions 2 and 3 both fail. Joins "2" then "1" on true, false, false give -3. Joins
        // "1" then "2" on true, false, true give 1.
        ModuleCore* m = make("If_Statement", {{"variable_1", "ST_ONE"}, {"comparison_type_1", "3"}, {"value_1", "1"},
                                              {"variable_2", "ST_ONE"}, {"comparison_type_2", "3"}, {"value_2", c.value2},
                                              {"variable_3", "ST_ONE"}, {"comparison_type_3", "3"}, {"value_3", c.value3},
                                              {"join_1", c.join1}, {"join_2", c.join2}});
        EXPECT_EQ(run(m), c.result) << c.join1 << c.join2 << c.value2 << c.value3;
    }

    // ST_LATCH is set only inside the loop below. The latch yields 1 only on the pass where the
    // condition becomes true, and -3 while it stays true. It re-arms after the 0 on the fourth
    // pass.
    ModuleCore* latch = make("If_Statement", {{"variable_1", "ST_LATCH"}, {"comparison_type_1", "3"}, {"value_1", "1"},
                                              {"is_latch", "TRUE"}});
    std::vector<int> results;
    for (int value : {1, 1, 1, 0, 1, 1}) {
        store().putInt("ST_LATCH", value);
        results.push_back(run(latch));
    }
    EXPECT_EQ(results, (std::vector<int>{1, -3, -3, -3, 1, -3}));
}

// Exit needs no settings, and its pass returns -1.
TEST_F(StatementTest, ExitEndsThePass) { EXPECT_EQ(run(make("Exit", {})), -1); }

TEST_F(StatementTest, ScaleMapsRangesAndFallsBackForAnAbsentSource) {
    store().putInt("ST_SOURCE", 50);
    store().putInt("ST_QUARTER", 25);
    store().remove("ST_MISSING");
    struct Case {
        const char* source;
        const char* maxSource;
        const char* invert;
        const char* missing;
        float result;  // NaN: nothing written
    };
    // 50 within 0..100 gives 0.5. 25 inverted gives 1 - 0.25 = 0.75. A max_source of 0 gives 0.
    // For an absent source, missing_source codes 1, 2 and 3 give 0, 0.5 and 1 within the
    // destination range 0..1, and code 0 writes nothing.
    for (const Case& c : {Case{"ST_SOURCE", "100", "FALSE", "0", 0.5f}, Case{"ST_QUARTER", "100", "TRUE", "0", 0.75f},
                          Case{"ST_SOURCE", "0", "FALSE", "0", 0.0f}, Case{"ST_MISSING", "100", "FALSE", "1", 0.0f},
                          Case{"ST_MISSING", "100", "FALSE", "2", 0.5f}, Case{"ST_MISSING", "100", "FALSE", "3", 1.0f},
                          Case{"ST_MISSING", "100", "FALSE", "0", -1.0f}}) {
        // Cleared on each row so that a row writing nothing shows as Deleted, not as the previous
        // row's value.
        store().remove("ST_SCALED");
        ModuleCore* m = make("Scale_Variable", {{"source_variable", c.source}, {"dest_variable", "ST_SCALED"},
                                                {"min_source", "0"}, {"max_source", c.maxSource}, {"min_dest", "0"},
                                                {"max_dest", "1"}, {"invert", c.invert}, {"missing_source", c.missing}});
        // The pass result is 1 even when the source is absent.
        EXPECT_EQ(run(m), 1);
        if (c.result < 0) {
            EXPECT_EQ(kind("ST_SCALED"), ValueKind::Deleted) << c.source;
        } else {
            EXPECT_EQ(kind("ST_SCALED"), ValueKind::Float) << c.source;
            EXPECT_FLOAT_EQ(store().getFloat("ST_SCALED"), c.result) << c.source << " " << c.invert;
        }
    }
    // Only source and destination are set, so every range comes from the module's defaults. A
    // float must still be written.
    ModuleCore* m = make("Scale_Variable", {{"source_variable", "ST_SOURCE"}, {"dest_variable", "ST_SCALED2"}});
    run(m);
    ASSERT_EQ(kind("ST_SCALED2"), ValueKind::Float);
    // Reloading with an empty destination and running again leaves ST_SCALED2 Deleted, so the
    // value from the first run is gone.
    m->setParameter("dest_variable", "");
    m->loadParameters();
    run(m);
    EXPECT_EQ(kind("ST_SCALED2"), ValueKind::Deleted);
}

TEST_F(StatementTest, SetAssignsTextsCopiesExpressionsAndTimes) {
    const std::int32_t ints[] = {4, 5, 6};
    const float floats[] = {1.5f, 2.5f};
    const char* const texts[] = {"a", "bc"};
    store().putIntArray("ST_INTS", ints, 3);
    store().putFloatArray("ST_FLOATS", floats, 2);
    store().putTextArray("ST_TEXTS", texts, 2);
    store().putFloat("ST_PI", 3.25f);
    store().remove("ST_OUT_OF_RANGE");
    // Value texts take several forms. Plain text is stored as given. "[NAME]" copies a whole
    // variable, and "[NAME:i]" takes element i counted from 0, so ST_INTS:1 is 5. Other bracketed
    // text is an expression or a time word.
    ModuleCore* m = make("Set_Variable",
                         {{"variable_1", "ST_PLAIN"}, {"value_1", "some text"},
                          {"variable_2", "ST_COPY_INTS"}, {"value_2", "[ST_INTS]"},
                          {"variable_3", "ST_ELEMENT"}, {"value_3", "[ST_INTS:1]"},
                          {"variable_4", "ST_FLOAT_ELEMENT"}, {"value_4", "[ST_FLOATS:1]"},
                          {"variable_5", "ST_OUT_OF_RANGE"}, {"value_5", "[ST_INTS:7]"},
                          {"variable_6", "ST_EXPRESSION"}, {"value_6", "[ST_PI*2]"},
                          {"variable_7", "ST_TIME"}, {"value_7", "[now]"},
                          {"variable_8", "ST_COPY_FLOAT"}, {"value_8", "[ST_PI]"},
                          {"variable_9", "ST_COPY_TEXTS"}, {"value_9", "[ST_TEXTS]"},
                          {"variable_10", "ST_TEXT_ELEMENT"}, {"value_10", "[ST_TEXTS:1]"}});
    EXPECT_EQ(run(m), 1);
    EXPECT_EQ(text("ST_PLAIN"), "some text");
    std::int32_t copied[4] = {};
    // Four slots were offered, but the returned count is the stored length of 3.
    EXPECT_EQ(store().getIntArray("ST_COPY_INTS", copied, 4), 3);
    EXPECT_EQ(copied[2], 6);
    // A single element comes back as text, not as an int.
    EXPECT_EQ(kind("ST_ELEMENT"), ValueKind::Text);
    EXPECT_EQ(text("ST_ELEMENT"), "5");
    // A float element becomes the text " 2.50".
    EXPECT_EQ(text("ST_FLOAT_ELEMENT"), " 2.50");
    // Index 7 is past the three elements, so the destination is left Deleted rather than set.
    EXPECT_EQ(kind("ST_OUT_OF_RANGE"), ValueKind::Deleted);
    EXPECT_EQ(kind("ST_EXPRESSION"), ValueKind::Float);
    // 3.25 * 2 = 6.5, stored as a float.
    EXPECT_FLOAT_EQ(store().getFloat("ST_EXPRESSION"), 6.5f);
    // "[now]" is written in the MM/DD/YYYY hh:mm:ss form that parseDateTime reads.
    EXPECT_TRUE(std::regex_match(text("ST_TIME"), std::regex(R"(\d\d/\d\d/\d\d\d\d \d\d:\d\d:\d\d)"))) << text("ST_TIME");
    EXPECT_EQ(kind("ST_COPY_FLOAT"), ValueKind::Float);
    // "NAME:i" also works as a lookup name on the store, so the copied text array can be read one
    // element at a time.
    EXPECT_EQ(text("ST_COPY_TEXTS:1"), "bc");
    EXPECT_EQ(text("ST_TEXT_ELEMENT"), "bc");
}

TEST_F(StatementTest, SetAssignsArraysByReferenceAndOnceOnlyOnce) {
    // set_N_array turns a comma-separated value into an int, float or text array, following its
    // elements. "x,,yz" gives an empty middle element. set_4_once assigns only once until the
    // module is initialised again.
    ModuleCore* m = make("Set_Variable", {{"variable_1", "ST_ARRAY_I"}, {"value_1", "1,2,3"}, {"set_1_array", "TRUE"},
                                          {"variable_2", "ST_ARRAY_F"}, {"value_2", "1.5,-2"}, {"set_2_array", "TRUE"},
                                          {"variable_3", "ST_ARRAY_T"}, {"value_3", "x,,yz"}, {"set_3_array", "TRUE"},
                                          {"variable_4", "ST_ONCE"}, {"value_4", "first"}, {"set_4_once", "TRUE"}});
    run(m);
    EXPECT_EQ(kind("ST_ARRAY_I"), ValueKind::IntArrayRef);
    EXPECT_EQ(kind("ST_ARRAY_F"), ValueKind::FloatArrayRef);
    EXPECT_EQ(kind("ST_ARRAY_T"), ValueKind::TextArrayRef);
    float values[3] = {};
    // "1.5,-2" gives two floats.
    EXPECT_EQ(store().getFloatArray("ST_ARRAY_F", values, 3), 2);
    EXPECT_FLOAT_EQ(values[1], -2.0f);
    EXPECT_EQ(text("ST_ARRAY_T:2"), "yz");
    EXPECT_EQ(text("ST_ARRAY_T:1"), "");

    // A longer list replaces the earlier array, which now has 5 elements.
    m->setParameter("value_1", "7,8,9,10,11");
    m->setParameter("value_4", "second");
    m->loadParameters();
    run(m);
    std::int32_t ints[8] = {};
    EXPECT_EQ(store().getIntArray("ST_ARRAY_I", ints, 8), 5);
    EXPECT_EQ(ints[4], 11);
    // The once-only assignment ignores the changed value while the module keeps its state.
    EXPECT_EQ(text("ST_ONCE"), "first");

    m->initialize();  // re-initialising forgets the assignments made
    m->loadParameters();
    run(m);
    EXPECT_EQ(text("ST_ONCE"), "second");

    destroyAllModules();  // the arrays outlive their module as copies
    EXPECT_EQ(store().getIntArray("ST_ARRAY_I", ints, 8), 5);
    EXPECT_EQ(text("ST_ARRAY_T:2"), "yz");
}

TEST(TimeWordsTest, WordsAndDates) {
    // Words match regardless of case. "[1 min ago]" is 60 s and "[yesterday]" is 86400 s.
    EXPECT_EQ(timeWordOffset("[1 MIN AGO]"), 60);
    EXPECT_EQ(timeWordOffset("[Yesterday]"), 86400);
    // Only the listed words count, so another number of minutes gives no offset.
    EXPECT_FALSE(timeWordOffset("[2 min ago]").has_value());
    // The date is read with no time-zone offset: ten seconds after 01/01/1970 00:00:00 gives 10.
    EXPECT_EQ(parseDateTime("01/01/1970 00:00:10"), 10);
    // A date without a time means midnight. 29 February 2024 is a real day, one day before 1
    // March.
    EXPECT_EQ(parseDateTime("03/01/2024"), *parseDateTime("02/29/2024 00:00:00") + 86400);
    // The month comes first, and 13 is no month.
    EXPECT_FALSE(parseDateTime("13/01/2024").has_value());
    EXPECT_FALSE(parseDateTime("yesterday").has_value());
    const std::time_t now = std::time(nullptr);
    // formatTimeAgo output parses back. Stamps taken 0 s and 60 s before the same now differ by
    // 60.
    EXPECT_EQ(*parseDateTime(formatTimeAgo(now, 0).c_str()) - *parseDateTime(formatTimeAgo(now, 60).c_str()), 60);
}

}  // namespace
}  // namespace oc::modules
