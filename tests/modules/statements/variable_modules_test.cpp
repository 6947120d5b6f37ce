/*
 * Tests Filter_Variables, Sort_Variables and State_Machine, modules that read and write only the
 * shared variable store. Each module is built from its catalog name, given text settings and
 * loaded. It is then run for passes that must each return 1. Results are read back from the store,
 * and array<T> copies up to 16 elements of an array variable into a vector.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "catalog/factory.h"
#include "core/module_registry.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

class VariableModuleTest : public ::testing::Test {
protected:
    // Removes the modules left by the test; the store keeps its values, so names carry a per-test
    // prefix.
    void TearDown() override { destroyAllModules(); }

    // Settings are std::string so that rows can pass numbers built with std::to_string.
    // loadParameters runs after all of them.
    static ModuleCore* make(const char* name, std::initializer_list<std::pair<const char*, std::string>> settings) {
        ModuleCore* module = createCatalogModule(name);
        EXPECT_NE(module, nullptr) << name;
        for (const auto& [key, value] : settings) module->setParameter(key, value.c_str());
        module->loadParameters();
        return module;
    }
    static void run(ModuleCore* module) { EXPECT_EQ(module->process(nullptr, nullptr, nullptr, 0, 0, 0), 1); }
    static Hashtable& store() { return variableStore(); }
    template <class T>
    static std::vector<T> array(const char* name);
};

template <>
std::vector<int> VariableModuleTest::array<int>(const char* name) {
    // At most 16 elements are read. A negative count from the store becomes an empty vector.
    std::vector<int> out(16);
    const int n = store().getIntArray(name, out.data(), 16);
    out.resize(n < 0 ? 0 : n);
    return out;
}

template <>
std::vector<float> VariableModuleTest::array<float>(const char* name) {
    std::vector<float> out(16);
    const int n = store().getFloatArray(name, out.data(), 16);
    out.resize(n < 0 ? 0 : n);
    return out;
}

TEST_F(VariableModuleTest, FilterAppliesEachFilterToTheRecentValues) {
    struct Case {
        int type;
        float result;  // after the values 5, 1, 4, 2
    };
    for (const Case& c : {Case{0, 3.0f}, Case{1, 3.0f}, Case{2, 2.0f}, Case{3, 1.5f}, Case{4, 5.0f}, Case{5, 1.0f},
                          Case{6, 3.0f}, Case{7, 1.0f}, Case{8, 0.0f}, Case{9, 1.0f}, Case{10, 2.1f}, Case{11, -2.0f}}) {
        // variables_to_process lists one name per line. VF_ABSENT is listed but never written.
        ModuleCore* m = make("Filter_Variables", {{"variables_to_process", "VF_A\nVF_ABSENT"},
                                                  {"filter_type", std::to_string(c.type)},
                                                  {"bilateral_threshold", "1.5"},
                                                  {"past_memory_size", "5"}});
        store().remove("VF_ABSENT");
        // With past_memory_size 5, all four values stay in memory. For type 0 the expected 3 is (5
        // + 1 + 4 + 2) / 4. Types 4 and 5 expect 5 and 1, the largest and smallest inputs.
        for (float v : {5.0f, 1.0f, 4.0f, 2.0f}) {
            store().putFloat("VF_A", v);
            run(m);
        }
        EXPECT_NEAR(store().getFloat("VF_A"), c.result, 1e-5) << c.type;
        // A listed variable that is absent stays Deleted, so the filter does not create it.
        EXPECT_EQ(store().lookup("VF_ABSENT").kind, ValueKind::Deleted);
        // Ends this row's module, so the next type starts with a new module and an empty history.
        destroyAllModules();
    }
}

TEST_F(VariableModuleTest, FilterMemoryIsBoundedAndItsOwnResultIsNoNewValue) {
    // With a memory of 2, the value 10 pushes out the first value 2. The results therefore run 2,
    // then (2 + 4) / 2 = 3, then (4 + 10) / 2 = 7.
    ModuleCore* m = make("Filter_Variables", {{"variables_to_process", "VF_B"}, {"past_memory_size", "2"}});
    std::vector<float> results;
    for (float v : {2.0f, 4.0f, 10.0f}) {
        store().putFloat("VF_B", v);
        run(m);
        results.push_back(store().getFloat("VF_B"));
    }
    run(m);  // nothing new arrived: the mean of 4 and 10 again
    results.push_back(store().getFloat("VF_B"));
    EXPECT_EQ(results, (std::vector<float>{2.0f, 3.0f, 7.0f, 7.0f}));
}

TEST_F(VariableModuleTest, SortOrdersRecordsByKeysAndReordersOtherArrays) {
    const std::int32_t keys[] = {1, 1, 0, 2};
    const float second[] = {5.0f, 4.0f, 9.0f, 1.0f};
    const char* const names[] = {"b", "a", "c", "d"};
    const float records[] = {10, 3, 20, 1, 30, 2};  // pairs sorted by their second element
    const std::int32_t uneven[] = {1, 2, 3};
    store().putIntArray("VS_KEYS", keys, 4);
    store().putFloatArray("VS_SECOND", second, 4);
    store().putTextArray("VS_NAMES", names, 4);
    store().putFloatArray("VS_RECORDS", records, 6);
    store().putIntArray("VS_UNEVEN", uneven, 3);
    // Records are ordered by VS_KEYS and then by VS_SECOND: (0, 9), (1, 4), (1, 5), (2, 1), from
    // original positions 2, 1, 0, 3. VS_NAMES follows the same order and becomes "c, a, b, d".
    // VS_UNEVEN has 3 elements against 4 keys and is left as it was.
    run(make("Sort_Variables", {{"primary_sort", "VS_KEYS"}, {"secondary_sort", "VS_SECOND"},
                                {"also_order_variables", "VS_NAMES\nVS_UNEVEN"}}));
    EXPECT_EQ(array<int>("VS_KEYS"), (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(array<float>("VS_SECOND"), (std::vector<float>{9, 4, 5, 1}));
    char text[64] = {};
    store().getText("VS_NAMES", text, sizeof text);
    // A text array read as a single text joins its elements with ", ".
    EXPECT_STREQ(text, "c, a, b, d");
    EXPECT_EQ(array<int>("VS_UNEVEN"), (std::vector<int>{1, 2, 3}));

    // With record size 2 and field offset 1, the pairs (10, 3), (20, 1) and (30, 2) are sorted by
    // their second element and move as whole pairs.
    run(make("Sort_Variables", {{"primary_sort", "VS_RECORDS"}, {"primary_record_size", "2"}, {"primary_field_offset", "1"}}));
    EXPECT_EQ(array<float>("VS_RECORDS"), (std::vector<float>{20, 1, 30, 2, 10, 3}));
}

TEST_F(VariableModuleTest, StateMachineMovesOnConditionsAndTimeLimits) {
    store().putInt("VM_GO", 0);
    // State 0 moves to state 1 when VM_GO holds. State 1 returns to state 0 after a limit of 1 in
    // time unit 4, which the sleep below treats as 1 ms. Each state writes VM_ENTERED through its
    // variable_set.
    ModuleCore* m = make("State_Machine", {{"state_count", "2"}, {"state_variable", "VM_STATE"},
                                           {"state_0_condition", "VM_GO"}, {"state_0_next_state", "1"},
                                           {"state_0_variable_set_1", "VM_ENTERED"}, {"state_0_value_set_1", "zero"},
                                           {"state_1_variable_set_1", "VM_ENTERED"}, {"state_1_value_set_1", "[VM_GO*10]"},
                                           {"state_1_time_limit", "1"}, {"state_1_time_unit", "4"},
                                           {"state_1_timeout_state", "0"}});
    run(m);
    // VM_GO is 0, so two passes stay in state 0, and state 0's assignment writes "zero".
    EXPECT_EQ(store().getInt("VM_STATE"), 0);
    run(m);
    EXPECT_EQ(store().getInt("VM_STATE"), 0);
    char text[32] = {};
    store().getText("VM_ENTERED", text, sizeof text);
    EXPECT_STREQ(text, "zero");
    store().putInt("VM_GO", 3);
    // Once VM_GO is 3, the machine enters state 1 and evaluates "[VM_GO*10]" to 30, stored as a
    // float.
    run(m);
    EXPECT_EQ(store().getInt("VM_STATE"), 1);
    EXPECT_FLOAT_EQ(store().getFloat("VM_ENTERED"), 30.0f);
    // Waiting lets the state 1 time limit pass, so the next pass falls back to the timeout state
    // 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // longer than the 1 ms limit
    run(m);
    EXPECT_EQ(store().getInt("VM_STATE"), 0);
}

}  // namespace
}  // namespace oc
