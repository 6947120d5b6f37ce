// The thresholding modules on a 1920 x 1080 colour frame, beside the OpenCV operations that do the
// same job (a grey conversion followed by the threshold).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench_support.h"
#include "core/module_definition.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using bench::kBytes;
using bench::kHeight;
using bench::kWidth;

// Gradients with noise, so that every band and window sees varied values.
std::vector<unsigned char> colorFrame() {
    // kBytes holds three bytes per pixel, and every one of them is written below.
    std::vector<unsigned char> frame(kBytes);
    // The fixed seed 5 makes every call draw the same frame, so the module rows and the OpenCV
    // rows see identical input.
    std::mt19937 random(5);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = frame.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
            // Byte 0 rises by one every 8 columns, with 0 ... 31 of noise added, and & 255 wraps
            // the sum: at x = 1919 with noise 31, 239 + 31 = 270 becomes 14.
            p[0] = static_cast<unsigned char>((x / 8 + random() % 32) & 255);
            // Byte 1 rises every 5 rows, reaching 215 plus noise at y = 1079.
            p[1] = static_cast<unsigned char>((y / 5 + random() % 32) & 255);
            // Byte 2 follows the diagonal, rising once per 12 steps of x + y.
            p[2] = static_cast<unsigned char>(((x + y) / 12 + random() % 32) & 255);
        }
    }
    return frame;
}

void runModule(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name,
               const std::vector<std::pair<const char*, const char*>>& settings) {
    // colorFrame() runs before runModuleOnFrame, so its 6,220,800 random draws are never timed,
    // and each row restarts the generator at seed 5.
    bench::runModuleOnFrame(state, definition, name, settings, colorFrame());
}

void BM_Threshold(benchmark::State& state) {
    runModule(state, oc::modules::ThresholdCoreDefinition, "Threshold", {{"start", "100"}, {"end", "200"}});
}
BENCHMARK(BM_Threshold)->Unit(benchmark::kMillisecond);

void BM_ThresholdHysteresis(benchmark::State& state) {
    // This is the previous row's module with hysteresis 20 added, so comparing the two rows shows
    // what that setting costs.
    runModule(state, oc::modules::ThresholdCoreDefinition, "Threshold",
              {{"start", "120"}, {"end", "200"}, {"hysteresis", "20"}});
}
BENCHMARK(BM_ThresholdHysteresis)->Unit(benchmark::kMillisecond);

void BM_AutoThresholdOtsu(benchmark::State& state) {
    // Empty settings leave the module's defaults in force.
    runModule(state, oc::modules::AutoThresholdCoreDefinition, "Auto_Threshold", {});
}
BENCHMARK(BM_AutoThresholdOtsu)->Unit(benchmark::kMillisecond);

void BM_AdaptiveThreshold15(benchmark::State& state) {
    runModule(state, oc::modules::AdaptiveThresholdCoreDefinition, "Adaptive_Threshold", {{"filter_size", "15"}});
}
BENCHMARK(BM_AdaptiveThreshold15)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
// OpenCV writes into separate outputs, so it needs no fresh copy; it is timed the same way, on one
// thread as our modules run.
template <class Operation>
void runOpenCv(benchmark::State& state, Operation operation) {
    // The frame must outlive input, because input wraps frame.data() without copying.
    std::vector<unsigned char> frame = colorFrame();
    const cv::Mat input(kHeight, kWidth, CV_8UC3, frame.data());
    // gray and mask start empty; OpenCV allocates them on the first iteration and reuses them
    // afterwards, because their size and type stay the same.
    cv::Mat gray, mask;
    // cv::setNumThreads sets a process-wide value, so it also applies to the OpenCV rows that run
    // later.
    cv::setNumThreads(1);
    for (auto _ : state) {
        operation(input, gray, mask);
        benchmark::DoNotOptimize(mask.data);
    }
}

void BM_OpenCvThresholdColorFrame(benchmark::State& state) {
    // With no grey conversion, the threshold applies to each of the three bytes and mask gets
    // three channels; the gray argument is unused.
    runOpenCv(state, [](const cv::Mat& in, cv::Mat&, cv::Mat& mask) { cv::threshold(in, mask, 100, 255, cv::THRESH_BINARY); });
}
BENCHMARK(BM_OpenCvThresholdColorFrame)->Unit(benchmark::kMillisecond);

void BM_OpenCvGrayThreshold(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& gray, cv::Mat& mask) {
        // COLOR_BGR2GRAY weighs bytes 0, 1 and 2 as blue, green and red.
        cv::cvtColor(in, gray, cv::COLOR_BGR2GRAY);
        cv::threshold(gray, mask, 100, 255, cv::THRESH_BINARY);
    });
}
BENCHMARK(BM_OpenCvGrayThreshold)->Unit(benchmark::kMillisecond);

void BM_OpenCvOtsu(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& gray, cv::Mat& mask) {
        cv::cvtColor(in, gray, cv::COLOR_BGR2GRAY);
        // With THRESH_OTSU, the given threshold of 0 is ignored and the level is chosen from the
        // histogram; this requires a single 8-bit channel, which is why the grey conversion comes
        // first.
        cv::threshold(gray, mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    });
}
BENCHMARK(BM_OpenCvOtsu)->Unit(benchmark::kMillisecond);

void BM_OpenCvAdaptive15(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& gray, cv::Mat& mask) {
        cv::cvtColor(in, gray, cv::COLOR_BGR2GRAY);
        // A pixel becomes 255 when it exceeds the mean of its 15 x 15 neighbourhood minus the
        // constant 0.
        cv::adaptiveThreshold(gray, mask, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 15, 0);
    });
}
BENCHMARK(BM_OpenCvAdaptive15)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
