// Setting and reading variables by name with 1000 other variables present: the keyed table itself,
// the exported functions (which add the lock and argument checks), and std::unordered_map as a
// reference line.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "oculane/oculane.h"
#include "vars/hashtable.h"

namespace {

constexpr int kPresent = 1000;

std::vector<std::string> names() {
    std::vector<std::string> all;
    // The names run from BENCH_VARIABLE_0 to BENCH_VARIABLE_999.
    for (int i = 0; i < kPresent; ++i) all.push_back("BENCH_VARIABLE_" + std::to_string(i));
    return all;
}

const std::vector<std::string>& benchNames() {
    // This is built once on the first call and never changed, so the c_str() pointers handed out
    // by nameAt stay valid for the whole run.
    static const std::vector<std::string> all = names();
    return all;
}

oc::Hashtable& filledTable() {
    // The table is created once and kept for the whole process, so the get row reads whatever
    // values the put row left in it.
    static oc::Hashtable* table = [] {
        auto* t = new oc::Hashtable;
        for (const std::string& name : benchNames()) t->putInt(name.c_str(), 1);
        return t;
    }();
    return *table;
}

void fillStore() {
    // The static initializer runs once per process, so the global store is filled only by the
    // first Api row to run; later rows find whatever type the earlier rows left under each name.
    static const bool filled = [] {
        for (const std::string& name : benchNames()) oc_setVariable(name.c_str(), 1);
        return true;
    }();
    (void)filled;
}

// Cycles through the names so that lookups do not hit one cached slot only.
const char* nameAt(std::size_t i) { return benchNames()[i % kPresent].c_str(); }

void BM_TablePutInt(benchmark::State& state) {
    oc::Hashtable& table = filledTable();
    std::size_t i = 0;
    for (auto _ : state) {
        // k picks the name modulo 1000 and also serves as the value, so each write stores a value
        // that changes.
        const std::size_t k = i++;
        benchmark::DoNotOptimize(table.putInt(nameAt(k), static_cast<int>(k)));
    }
}
BENCHMARK(BM_TablePutInt);

void BM_TableGetInt(benchmark::State& state) {
    oc::Hashtable& table = filledTable();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(table.getInt(nameAt(i++)));
}
BENCHMARK(BM_TableGetInt);

void BM_TableGetIntElement(benchmark::State& state) {
    // A local table keeps the array entry out of the shared table used by the other rows.
    oc::Hashtable table;
    for (const std::string& name : benchNames()) table.putInt(name.c_str(), 1);
    const std::int32_t values[] = {1, 2, 3, 4};
    table.putIntArray("BENCH_ARRAY", values, 4);
    // Every iteration looks up the same key, the array's name with the suffix ':3'.
    for (auto _ : state) benchmark::DoNotOptimize(table.getInt("BENCH_ARRAY:3"));
}
BENCHMARK(BM_TableGetIntElement);

void BM_ApiSetInt(benchmark::State& state) {
    // fillStore makes all 1000 names exist before timing; only the first call does any work.
    fillStore();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        // The argument's type selects which form of oc_setVariable runs; here it is an int.
        oc_setVariable(nameAt(k), static_cast<int>(k));
    }
}
BENCHMARK(BM_ApiSetInt);

void BM_ApiGetInt(benchmark::State& state) {
    fillStore();
    std::size_t i = 0;
    int value = 0;
    for (auto _ : state) {
        oc_getVariable(nameAt(i++), &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ApiGetInt);

void BM_ApiSetFloat(benchmark::State& state) {
    fillStore();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        // The values are k × 0.5, so, for example, k = 3 stores 1.5 and half of the values are not
        // whole numbers.
        oc_setVariable(nameAt(k), static_cast<float>(k) * 0.5f);
    }
}
BENCHMARK(BM_ApiSetFloat);

void BM_ApiGetFloat(benchmark::State& state) {
    fillStore();
    std::size_t i = 0;
    float value = 0;
    for (auto _ : state) {
        oc_getVariable(nameAt(i++), &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ApiGetFloat);

// A text replacement appends a new entry; dead entries are reclaimed when the arena fills.
void BM_ApiSetText(benchmark::State& state) {
    fillStore();
    std::size_t i = 0;
    // Each name is rewritten once every 1000 iterations, with the same text each time.
    for (auto _ : state) oc_setVariable(nameAt(i++), "a short text value");
}
BENCHMARK(BM_ApiSetText);

void BM_ApiGetText(benchmark::State& state) {
    fillStore();
    // All names are set to text before timing, so every timed read finds a text, whatever earlier
    // rows stored there.
    for (int i = 0; i < kPresent; ++i) oc_setVariable(nameAt(static_cast<std::size_t>(i)), "a short text value");
    std::size_t i = 0;
    // 64 bytes hold the 18-character value and its terminator.
    char buffer[64];
    for (auto _ : state) {
        // Passing the buffer size bounds how much the call may write.
        oc_getVariable(nameAt(i++), buffer, sizeof buffer);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_ApiGetText);

// Reference: a standard map of the same names (case-sensitive, no conversions, no lock).
void BM_UnorderedMapSetInt(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (const std::string& name : benchNames()) map[name] = 1;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        // Indexing with a const char* builds a std::string key on every iteration.
        map[nameAt(k)] = static_cast<int>(k);
    }
    // Observing the whole map after the loop keeps the timed writes from being removed.
    benchmark::DoNotOptimize(map);
}
BENCHMARK(BM_UnorderedMapSetInt);

void BM_UnorderedMapGetInt(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (const std::string& name : benchNames()) map[name] = 1;
    std::size_t i = 0;
    // find always hits, because every name was inserted above; ->second is used without any check
    // on that basis.
    for (auto _ : state) benchmark::DoNotOptimize(map.find(nameAt(i++))->second);
}
BENCHMARK(BM_UnorderedMapGetInt);

void BM_UnorderedMapSetText(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map;
    // Inserting "x" first means the timed assignments only replace existing values and never
    // insert.
    for (const std::string& name : benchNames()) map.emplace(name, "x");
    const std::string value = "a short text value";
    std::size_t i = 0;
    for (auto _ : state) map[nameAt(i++)] = value;
    benchmark::DoNotOptimize(map);
}
BENCHMARK(BM_UnorderedMapSetText);

}  // namespace
