// The colour selectors and colour tools on a 1920 x 1080 frame of a real photograph, beside the
// OpenCV operations that do the same work where there is one (OpenCV on one thread).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

// Each benchmark builds its own tiled photograph here, once, before any timing. If the photograph
// is missing, the frame is empty and runModuleOnFrame skips the benchmark with an error instead of
// running on it.
void onPhoto(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name,
             const Settings& settings) {
    bench::runModuleOnFrame(state, definition, name, settings, bench::photoFrame());
}

void BM_RGBFilterRed(benchmark::State& state) {
    // With no settings, RGB_Filter runs with whatever values loadParameters gives it after
    // attachAndInitialize.
    onPhoto(state, oc::modules::RGBFilterCoreDefinition, "RGB_Filter", {});
}
BENCHMARK(BM_RGBFilterRed)->Unit(benchmark::kMillisecond);

void BM_RGBFilterAllHysteresis(benchmark::State& state) {
    // The pairs are passed as strings to setParameter, in order, and only then does loadParameters
    // read them.
    onPhoto(state, oc::modules::RGBFilterCoreDefinition, "RGB_Filter", {{"channel", "511"}, {"hysteresis", "20"}});
}
BENCHMARK(BM_RGBFilterAllHysteresis)->Unit(benchmark::kMillisecond);

void BM_Normalize(benchmark::State& state) { onPhoto(state, oc::modules::NormalizeCoreDefinition, "Normalize", {}); }
BENCHMARK(BM_Normalize)->Unit(benchmark::kMillisecond);

void BM_PseudoColorJet(benchmark::State& state) {
    onPhoto(state, oc::modules::PseudoColorCoreDefinition, "Pseudo_Color", {{"palette", "2"}});
}
BENCHMARK(BM_PseudoColorJet)->Unit(benchmark::kMillisecond);

void BM_FloodFill(benchmark::State& state) {
    // Pixel 960, 540 is the centre of the 1920 x 1080 frame. The tolerance of 40 and the
    // 4-connectivity match the range and flags given to cv::floodFill below.
    onPhoto(state, oc::modules::FloodFillCoreDefinition, "Flood_Fill",
            {{"x", "960"}, {"y", "540"}, {"tolerance", "40"}, {"connectivity", "4"}});
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);

void BM_BayerBilinear(benchmark::State& state) {
    onPhoto(state, oc::modules::BayerCoreDefinition, "Bayer_Filter", {{"method", "1"}});
}
BENCHMARK(BM_BayerBilinear)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
using bench::runOpenCv;

void BM_OpenCvNormalizeMinMax(benchmark::State& state) {
    // With NORM_MINMAX over a three-channel Mat, OpenCV finds one minimum and one maximum across
    // all bytes and maps them to 0 and 255.
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::normalize(in, out, 0, 255, cv::NORM_MINMAX); });
}
BENCHMARK(BM_OpenCvNormalizeMinMax)->Unit(benchmark::kMillisecond);

void BM_OpenCvApplyColorMapJet(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::applyColorMap(in, out, cv::COLORMAP_JET); });
}
BENCHMARK(BM_OpenCvApplyColorMapJet)->Unit(benchmark::kMillisecond);

// cv::floodFill works in place: the fresh copy is made outside the timing, as for the modules.
void BM_OpenCvFloodFill(benchmark::State& state) {
    std::vector<unsigned char> frame = bench::photoFrame();
    // Returning the void result of SkipWithError is legal in a void function, and it stops the
    // benchmark before cv::setNumThreads and the loop.
    if (frame.size() != bench::kBytes) return state.SkipWithError("no 1920 x 1080 frame");
    std::vector<unsigned char> image(bench::kBytes);
    cv::setNumThreads(1);
    // This range is used as both the lower and the upper difference. With FLOODFILL_FIXED_RANGE,
    // each pixel is compared with the seed pixel rather than with its filled neighbour, so a seed
    // byte of 100 accepts 60 ... 140 in that channel.
    const cv::Scalar range(40, 40, 40);
    for (auto _ : state) {
        state.PauseTiming();
        // The copy restores the bytes painted by the previous fill. Without it, every later
        // iteration would start on a region already set to the new colour.
        image = frame;
        state.ResumeTiming();
        // The Mat only wraps image's buffer, so building it inside the loop costs a header, not a
        // copy.
        cv::Mat mat(bench::kHeight, bench::kWidth, CV_8UC3, image.data());
        // The nullptr is the optional rectangle output, not a mask. The flags carry the
        // connectivity 4 in their low bits together with the fixed-range flag.
        cv::floodFill(mat, cv::Point(960, 540), cv::Scalar(0, 0, 255), nullptr, range, range,
                      4 | cv::FLOODFILL_FIXED_RANGE);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_OpenCvFloodFill)->Unit(benchmark::kMillisecond);

// The raw values are the green bytes, as Bayer_Filter reads them; taken out before timing.
void BM_OpenCvBayerBilinear(benchmark::State& state) {
    std::vector<unsigned char> frame = bench::photoFrame();
    if (frame.size() != bench::kBytes) return state.SkipWithError("no 1920 x 1080 frame");
    const cv::Mat input(bench::kHeight, bench::kWidth, CV_8UC3, frame.data());
    cv::Mat raw, output(input.size(), input.type());
    // extractChannel makes the single-channel 8-bit Mat that a Bayer conversion needs. Its
    // three-channel result has the size and type of output, so the loop does not reallocate.
    cv::extractChannel(input, raw, 1);
    cv::setNumThreads(1);
    for (auto _ : state) {
        cv::cvtColor(raw, output, cv::COLOR_BayerBG2BGR);
        benchmark::DoNotOptimize(output.data);
    }
}
BENCHMARK(BM_OpenCvBayerBilinear)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
