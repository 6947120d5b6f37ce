// The colour-space, grey and negative modules on a 1920 x 1080 frame of a real photograph, beside
// the OpenCV conversions that do the same work (OpenCV on one thread, like the modules). The
// channel modules run their full conversion written into the three bytes, as cv::cvtColor does.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

void colorModule(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name, const char* key,
                 const char* value) {
    bench::runModuleOnFrame(state, definition, name, {{key, value}}, bench::photoFrame());
}

// Byte 0 is red in HSV_Channel and HLS_Channel: the OpenCV rows convert from RGB.
void BM_HsvChannelAsRgb(benchmark::State& state) { colorModule(state, oc::modules::HSVCoreDefinition, "HSV_Channel", "channel", "3"); }
BENCHMARK(BM_HsvChannelAsRgb)->Unit(benchmark::kMillisecond);

void BM_HlsChannelAsRgb(benchmark::State& state) { colorModule(state, oc::modules::HLSCoreDefinition, "HLS_Channel", "channel", "3"); }
BENCHMARK(BM_HlsChannelAsRgb)->Unit(benchmark::kMillisecond);

// Byte 2 is red in the others: the OpenCV rows convert from BGR.
void BM_YCbCrChannelAsRgb(benchmark::State& state) {
    colorModule(state, oc::modules::YCbCrCoreDefinition, "YCbCr_Channel", "channel", "4");
}
BENCHMARK(BM_YCbCrChannelAsRgb)->Unit(benchmark::kMillisecond);

void BM_LabChannelAsRgb(benchmark::State& state) { colorModule(state, oc::modules::LabCoreDefinition, "Lab_Channel", "channel", "3"); }
BENCHMARK(BM_LabChannelAsRgb)->Unit(benchmark::kMillisecond);

void BM_GrayscaleWeighted(benchmark::State& state) {
    colorModule(state, oc::modules::GrayscaleCoreDefinition, "Grayscale", "method", "1");
}
BENCHMARK(BM_GrayscaleWeighted)->Unit(benchmark::kMillisecond);

void BM_Negative(benchmark::State& state) {
    colorModule(state, oc::modules::NegativeCoreDefinition, "Negative", "invert_luminance", "0");
}
BENCHMARK(BM_Negative)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
using bench::runOpenCv;

void BM_OpenCvRgbToHsv(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_RGB2HSV_FULL); });
}
BENCHMARK(BM_OpenCvRgbToHsv)->Unit(benchmark::kMillisecond);

void BM_OpenCvRgbToHls(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_RGB2HLS_FULL); });
}
BENCHMARK(BM_OpenCvRgbToHls)->Unit(benchmark::kMillisecond);

void BM_OpenCvBgrToYCrCb(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_BGR2YCrCb); });
}
BENCHMARK(BM_OpenCvBgrToYCrCb)->Unit(benchmark::kMillisecond);

void BM_OpenCvBgrToLab(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_BGR2Lab); });
}
BENCHMARK(BM_OpenCvBgrToLab)->Unit(benchmark::kMillisecond);

void BM_OpenCvBgrToGray(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_BGR2GRAY); });
}
BENCHMARK(BM_OpenCvBgrToGray)->Unit(benchmark::kMillisecond);

void BM_OpenCvBitwiseNot(benchmark::State& state) {
    runOpenCv(state, [](const cv::Mat& in, cv::Mat& out) { cv::bitwise_not(in, out); });
}
BENCHMARK(BM_OpenCvBitwiseNot)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
