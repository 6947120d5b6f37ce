// The cost of running a module through the frame on a 1920 x 1080 image: the call itself, the
// grayscale expansion, and cutting and putting back regions of interest.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/module_core.h"
#include "oculane/oculane.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Touches one byte so the call cannot be optimised away.
class TouchModule : public virtual oc::ModuleCore {
public:
    // The buffer pointer, spare buffer and sizes are ignored. Flipping the lowest bit of the first
    // byte costs next to nothing, so the time left is the frame's own work around the call.
    int process(unsigned char* image, void*, unsigned char*, int, int, int) override {
        image[0] ^= 1;
        return 1;
    }
};

// The buffer is filled with 128 once and reused. execute receives the addresses of image, width
// and height, so these are set again before every call.
void runExecute(benchmark::State& state, oc::ModuleCore& module, void (*execute)(void*, unsigned char**, int*, int*)) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3, 128);
    for (auto _ : state) {
        unsigned char* image = pixels.data();
        int width = kWidth, height = kHeight;
        execute(static_cast<oc::ModuleCore*>(&module), &image, &width, &height);
        benchmark::DoNotOptimize(image);
    }
    // oc_cleanup runs once, after the timed loop, so its cost is not measured.
    oc_cleanup();
}

void BM_ExecuteWholeImage(benchmark::State& state) {
    TouchModule module;
    runExecute(state, module, oc_execute);
}
BENCHMARK(BM_ExecuteWholeImage);

void BM_ExecuteGrayscaleWholeImage(benchmark::State& state) {
    TouchModule module;
    runExecute(state, module, oc_executeGrayscale);
}
BENCHMARK(BM_ExecuteGrayscaleWholeImage);

void BM_ExecuteOneCentralRegion(benchmark::State& state) {
    TouchModule module;
    // These arguments are 480, 270, 959 and 539 for the 1920 x 1080 frame. The cast to
    // oc::ModuleCore* lets the compiler adjust the pointer for the virtual base before it becomes
    // void*.
    oc_addROI(static_cast<oc::ModuleCore*>(&module), kWidth / 4, kHeight / 4, kWidth / 2 - 1, kHeight / 2 - 1);
    runExecute(state, module, oc_execute);
}
BENCHMARK(BM_ExecuteOneCentralRegion);

void BM_ExecuteEightRegions(benchmark::State& state) {
    TouchModule module;
    // Each region starts 200 pixels right of and 100 pixels below the previous one, with extents
    // 199 and 99, so their x ranges never overlap.
    for (int i = 0; i < oc::kMaxRegions; ++i)
        oc_addROI(static_cast<oc::ModuleCore*>(&module), i * 200, i * 100, 199, 99);
    runExecute(state, module, oc_execute);
}
BENCHMARK(BM_ExecuteEightRegions);

void BM_ExecuteGrayscaleOneCentralRegion(benchmark::State& state) {
    TouchModule module;
    oc_addROI(static_cast<oc::ModuleCore*>(&module), kWidth / 4, kHeight / 4, kWidth / 2 - 1, kHeight / 2 - 1);
    runExecute(state, module, oc_executeGrayscale);
}
BENCHMARK(BM_ExecuteGrayscaleOneCentralRegion);

void BM_ConvertRGBToFBGR(benchmark::State& state) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3, 77);
    // The conversion runs again on the same buffer, so each iteration after the first converts the
    // previous iteration's output. ClobberMemory keeps those writes from being dropped.
    for (auto _ : state) {
        oc_convertRGBToFBGR(pixels.data(), kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    // The throughput counts 1920 × 1080 × 3 = 6,220,800 bytes per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels.size()));
}
BENCHMARK(BM_ConvertRGBToFBGR);

}  // namespace
