// Blob_Filter on a 1920 x 1080 frame with about 3000 blobs of several colours, some with holes,
// through a chain of five filters (size, colour, location, holes, neighbours).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/module_definition.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"
#include "modules/definitions.h"
#include "vars/variable_store.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// Rectangles of 3 ... 22 pixels in eight grey levels on a grid, so they seldom merge; every fifth
// one is hollow (a ring with one hole).
std::vector<unsigned char> blobFrame() {
    std::vector<unsigned char> frame(kPixels * 3, 0);
    std::mt19937 random(5);
    const int cell = 24;
    for (int gy = 0; gy + cell <= kHeight; gy += cell) {
        for (int gx = 0; gx + cell <= kWidth; gx += cell) {
            if (random() % 8 == 0) continue;
            const int w = 3 + static_cast<int>(random() % 20), h = 3 + static_cast<int>(random() % 20);
            const auto level = static_cast<unsigned char>(60 + 25 * (random() % 8));
            const bool hollow = random() % 5 == 0 && w > 4 && h > 4;
            for (int y = gy + 1; y < gy + 1 + h; ++y) {
                for (int x = gx + 1; x < gx + 1 + w; ++x) {
                    const bool inside = y > gy + 1 && y < gy + h && x > gx + 1 && x < gx + w;
                    if (hollow && inside) continue;
                    std::fill_n(frame.begin() + (static_cast<std::size_t>(y) * kWidth + x) * 3, 3, level);
                }
            }
        }
    }
    return frame;
}

void setFilter(oc::ModuleCore& module, int number, int criterion, const char* key, const char* value,
               const char* weightThreshold, const char* countThreshold) {
    std::string base = "filters/tab/filter";
    if (number > 1) base.append(":").append(std::to_string(number));
    base.append("/");
    module.setParameter((base + "filter_id").c_str(), criterion);
    if (key != nullptr) module.setParameter((base + key).c_str(), value);
    module.setParameter((base + "weight_threshold").c_str(), weightThreshold);
    module.setParameter((base + "count_threshold").c_str(), countThreshold);
}

void BM_CopyFrame(benchmark::State& state) {
    const std::vector<unsigned char> original = blobFrame();
    std::vector<unsigned char> image(original.size());
    for (auto _ : state) {
        std::memcpy(image.data(), original.data(), original.size());
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

// Each iteration copies the frame (the filter blackens what it drops) and runs the module; the copy
// alone is BM_CopyFrame.
void BM_BlobFilterFiveFilters(benchmark::State& state) {
    const std::vector<unsigned char> original = blobFrame();
    std::vector<unsigned char> image(original.size());
    std::vector<std::uint32_t> wide(kPixels * 3);
    std::vector<unsigned char> spare(kPixels * 3);
    std::unique_ptr<oc::ModuleCore> module(oc::modules::BlobFilterCoreDefinition.create());
    oc::attachAndInitialize(module.get(), "Blob_Filter");
    setFilter(*module, 1, 8, "minimum_size", "30", "1.0", "0");   // Bigger Than
    setFilter(*module, 2, 64, "intensity", "80", "1.0", "0");     // Brighter Than
    setFilter(*module, 3, 11, nullptr, nullptr, "0.2", "0");       // Center
    setFilter(*module, 4, 50, nullptr, nullptr, "0", "0");         // Least Holes
    setFilter(*module, 5, 47, nullptr, nullptr, "0", "1500");      // Most Neighbors
    module->loadParameters();
    for (auto _ : state) {
        std::memcpy(image.data(), original.data(), original.size());
        module->process(image.data(), wide.data(), spare.data(), kWidth, kHeight, 0);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["blobs"] = oc::variableStore().getInt("BLOB_FILTER_START_COUNT");
    state.counters["kept"] = oc::variableStore().getInt("BLOB_COUNT");
}
BENCHMARK(BM_BlobFilterFiveFilters)->Unit(benchmark::kMillisecond);

// The start of a run alone: labelling, resolving the labels and gathering the sums.
void BM_BlobFilterStartRun(benchmark::State& state) {
    const std::vector<unsigned char> original = blobFrame();
    std::vector<unsigned char> image(original.size());
    oc::blob::FilterRun run;
    for (auto _ : state) {
        std::memcpy(image.data(), original.data(), original.size());
        run.start(image.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(run.labels());
    }
}
BENCHMARK(BM_BlobFilterStartRun)->Unit(benchmark::kMillisecond);

// The neighbour zones and contacts of every blob, made anew at each iteration.
void BM_BlobFilterNeighbourZones(benchmark::State& state) {
    std::vector<unsigned char> image = blobFrame();
    oc::blob::FilterRun run;
    run.start(image.data(), kWidth, kHeight);
    for (auto _ : state) {
        run.regions().findNeighbours(run);
        benchmark::DoNotOptimize(run.regions().neighboursOf(1).data());
    }
}
BENCHMARK(BM_BlobFilterNeighbourZones)->Unit(benchmark::kMillisecond);

// The thickness and ridge pass (chamfer distances to black), made anew at each iteration: the
// blobs' records keep the largest thickness already found, which gives the same values again.
void BM_BlobFilterThickness(benchmark::State& state) {
    std::vector<unsigned char> image = blobFrame();
    oc::blob::FilterRun run;
    run.start(image.data(), kWidth, kHeight);
    for (auto _ : state) {
        run.regions().invalidate();
        run.regions().ensureThickness(run);
        benchmark::DoNotOptimize(run.record(run.blobs().front()).thickness);
    }
}
BENCHMARK(BM_BlobFilterThickness)->Unit(benchmark::kMillisecond);

}  // namespace
