// The smoothing modules on a 1920 x 1080 frame of a real photograph, beside the OpenCV operations
// that do the same work (OpenCV on one thread, like the modules).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"
#include "modules/smooth/gaussian_kernel.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Each smoothing row differs only in module, name and window: the window goes in as the text value
// of filter_size, and the module name is passed on to runModuleOnFrame with its definition.
void smoothing(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name,
               const char* size) {
    // bench::photoFrame() is evaluated as an argument before runModuleOnFrame starts, so building
    // the frame is never inside the timed loop.
    bench::runModuleOnFrame(state, definition, name, {{"filter_size", size}}, bench::photoFrame());
}

void BM_GaussianBlur7(benchmark::State& state) {
    // Filter size 7 is matched below by the two OpenCV rows that use a 7-tap kernel with sigma
    // 1.5.
    smoothing(state, oc::modules::GaussianCoreDefinition, "Gaussian_Blur", "7");
}
BENCHMARK(BM_GaussianBlur7)->Unit(benchmark::kMillisecond);

// Mean at 3 and 15 is paired with cv::blur of the same window sizes.
void BM_Mean3(benchmark::State& state) { smoothing(state, oc::modules::MeanCoreDefinition, "Mean", "3"); }
BENCHMARK(BM_Mean3)->Unit(benchmark::kMillisecond);

void BM_Mean15(benchmark::State& state) { smoothing(state, oc::modules::MeanCoreDefinition, "Mean", "15"); }
BENCHMARK(BM_Mean15)->Unit(benchmark::kMillisecond);

// Max is paired with cv::dilate over a full square of the same side.
void BM_Max3(benchmark::State& state) { smoothing(state, oc::modules::MaxCoreDefinition, "Max", "3"); }
BENCHMARK(BM_Max3)->Unit(benchmark::kMillisecond);

void BM_Max15(benchmark::State& state) { smoothing(state, oc::modules::MaxCoreDefinition, "Max", "15"); }
BENCHMARK(BM_Max15)->Unit(benchmark::kMillisecond);

// Min is timed only at 15, paired with cv::erode over a 15 x 15 square.
void BM_Min15(benchmark::State& state) { smoothing(state, oc::modules::MinCoreDefinition, "Min", "15"); }
BENCHMARK(BM_Min15)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
using bench::runOpenCv;

// The same 7 taps as Gaussian_Blur (filter_size 7, theta 1.5), applied by cv::sepFilter2D in floating point.
void BM_OpenCvSepFilter7(benchmark::State& state) {
    std::vector<float> taps;
    // Dividing each integer weight by 1024 turns it into a fraction, so a weight of 256 becomes
    // the tap 0.25.
    for (std::int32_t w : oc::smooth::gaussianWeights(3, 1.5f)) taps.push_back(static_cast<float>(w) / 1024.0f);
    // This cv::Mat wraps taps.data() without copying, so taps must stay alive until runOpenCv
    // returns; the lambda captures kernel by reference.
    const cv::Mat kernel(1, static_cast<int>(taps.size()), CV_32F, taps.data());
    // The same kernel is applied along rows and then columns, and a depth of -1 keeps the output
    // in 8-bit bytes like the input.
    runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) { cv::sepFilter2D(in, out, -1, kernel, kernel); });
}
BENCHMARK(BM_OpenCvSepFilter7)->Unit(benchmark::kMillisecond);

void BM_OpenCvGaussianBlur7(benchmark::State& state) {
    // cv::GaussianBlur builds its own kernel from the size and sigma 1.5, so its taps may differ
    // slightly from the integer weights above.
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::GaussianBlur(in, out, cv::Size(7, 7), 1.5); });
}
BENCHMARK(BM_OpenCvGaussianBlur7)->Unit(benchmark::kMillisecond);

void BM_OpenCvBlur3(benchmark::State& state) {
    // cv::blur is a normalised box filter, so each output byte is the mean of its 3 x 3 window.
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::blur(in, out, cv::Size(3, 3)); });
}
BENCHMARK(BM_OpenCvBlur3)->Unit(benchmark::kMillisecond);

void BM_OpenCvBlur15(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::blur(in, out, cv::Size(15, 15)); });
}
BENCHMARK(BM_OpenCvBlur15)->Unit(benchmark::kMillisecond);

void BM_OpenCvDilate3(benchmark::State& state) {
    // With a full rectangle, dilate takes the largest value of each channel in the window.
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) { cv::dilate(in, out, square); });
}
BENCHMARK(BM_OpenCvDilate3)->Unit(benchmark::kMillisecond);

void BM_OpenCvDilate15(benchmark::State& state) {
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(15, 15));
    runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) { cv::dilate(in, out, square); });
}
BENCHMARK(BM_OpenCvDilate15)->Unit(benchmark::kMillisecond);

void BM_OpenCvErode15(benchmark::State& state) {
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(15, 15));
    // Erode takes the smallest value of each channel in the 15 x 15 window.
    runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) { cv::erode(in, out, square); });
}
BENCHMARK(BM_OpenCvErode15)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
