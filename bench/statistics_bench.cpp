// The neighbourhood statistics (Median, Mode, Bilateral, Kuwahara, Convolution_Filter) on a
// 1920 x 1080 frame of a real photograph, beside the OpenCV operations closest to them (OpenCV on
// one thread, like the modules). cv::medianBlur takes the median of each byte on its own where
// Median takes the whole colour of the pixel of median intensity: the same kind of work, not the
// same result. cv::bilateralFilter weighs by distance and difference where Bilateral takes a plain
// mean of similar values, so Bilateral runs alone.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

void runOnPhoto(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name, const Settings& settings) {
    bench::runModuleOnFrame(state, definition, name, settings, bench::photoFrame());
}

void BM_Median3(benchmark::State& state) { runOnPhoto(state, oc::modules::MedianCoreDefinition, "Median", {{"filter_size", "3"}}); }
BENCHMARK(BM_Median3)->Unit(benchmark::kMillisecond);

void BM_Median9(benchmark::State& state) { runOnPhoto(state, oc::modules::MedianCoreDefinition, "Median", {{"filter_size", "9"}}); }
BENCHMARK(BM_Median9)->Unit(benchmark::kMillisecond);

void BM_Mode3(benchmark::State& state) { runOnPhoto(state, oc::modules::ModeCoreDefinition, "Mode", {{"filter_size", "3"}}); }
BENCHMARK(BM_Mode3)->Unit(benchmark::kMillisecond);

void BM_Bilateral3(benchmark::State& state) {
    runOnPhoto(state, oc::modules::BilateralCoreDefinition, "Bilateral", {{"filter_size", "3"}, {"similarity_threshold", "60"}});
}
BENCHMARK(BM_Bilateral3)->Unit(benchmark::kMillisecond);

void BM_Bilateral15(benchmark::State& state) {
    runOnPhoto(state, oc::modules::BilateralCoreDefinition, "Bilateral", {{"filter_size", "15"}, {"similarity_threshold", "60"}});
}
BENCHMARK(BM_Bilateral15)->Unit(benchmark::kMillisecond);

void BM_Kuwahara(benchmark::State& state) { runOnPhoto(state, oc::modules::KuwaharaCoreDefinition, "Kuwahara", {}); }
BENCHMARK(BM_Kuwahara)->Unit(benchmark::kMillisecond);

// A 3 x 3 sharpening kernel (centre 9, the rest -1), whose sum 1 is the factor.
const Settings kSharpen = {{"filter_width", "3"}, {"filter_height", "3"}, {"auto_factor", "1"},
                           {"filter1", "-1"},     {"filter2", "-1"},      {"filter3", "-1"},
                           {"filter4", "-1"},     {"filter5", "9"},       {"filter6", "-1"},
                           {"filter7", "-1"},     {"filter8", "-1"},      {"filter9", "-1"}};

void BM_Convolution3x3(benchmark::State& state) {
    runOnPhoto(state, oc::modules::ConvolutionCoreDefinition, "Convolution_Filter", kSharpen);
}
BENCHMARK(BM_Convolution3x3)->Unit(benchmark::kMillisecond);

// A 3 x 3 box (all 1) divided by its sum, 9: the sums need a real division.
const Settings kBox = {{"filter_width", "3"}, {"filter_height", "3"}, {"auto_factor", "1"}, {"filter1", "1"},
                       {"filter2", "1"},      {"filter3", "1"},       {"filter4", "1"},     {"filter5", "1"},
                       {"filter6", "1"},      {"filter7", "1"},       {"filter8", "1"},     {"filter9", "1"}};

void BM_Convolution3x3Box(benchmark::State& state) {
    runOnPhoto(state, oc::modules::ConvolutionCoreDefinition, "Convolution_Filter", kBox);
}
BENCHMARK(BM_Convolution3x3Box)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
// OpenCV writes into a separate output allocated before timing, so the input needs no fresh copy.
template <class Operation>
void runOpenCv(benchmark::State& state, Operation operation) {
    std::vector<unsigned char> frame = bench::photoFrame();
    if (frame.size() != bench::kBytes) {
        state.SkipWithError("no 1920 x 1080 frame");
        return;
    }
    const cv::Mat input(bench::kHeight, bench::kWidth, CV_8UC3, frame.data());
    cv::Mat output(input.size(), input.type());
    cv::setNumThreads(1);
    for (auto _ : state) {
        operation(input, output);
        benchmark::DoNotOptimize(output.data);
    }
}

void BM_OpenCvMedianBlur3(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 3); });
}
BENCHMARK(BM_OpenCvMedianBlur3)->Unit(benchmark::kMillisecond);

void BM_OpenCvMedianBlur9(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 9); });
}
BENCHMARK(BM_OpenCvMedianBlur9)->Unit(benchmark::kMillisecond);

// The same kernels as the Convolution_Filter rows, edges repeated as Convolution_Filter does.
void filter2D3x3(benchmark::State& state, float centre, float other, float scale) {
    cv::Mat kernel(3, 3, CV_32F, cv::Scalar(other * scale));
    kernel.at<float>(1, 1) = centre * scale;
    runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) {
        cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    });
}

void BM_OpenCvFilter2D3x3(benchmark::State& state) { filter2D3x3(state, 9.0f, -1.0f, 1.0f); }
BENCHMARK(BM_OpenCvFilter2D3x3)->Unit(benchmark::kMillisecond);

void BM_OpenCvFilter2D3x3Box(benchmark::State& state) { filter2D3x3(state, 1.0f, 1.0f, 1.0f / 9.0f); }
BENCHMARK(BM_OpenCvFilter2D3x3Box)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
