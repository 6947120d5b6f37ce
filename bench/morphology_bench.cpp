// Erode, Dilate, Open and Close with the square shape on a thresholded 1920 x 1080 photograph,
// beside cv::erode, cv::dilate and cv::morphologyEx with the same rectangle (OpenCV on one thread).
// Count 1 is a 3 x 3 rectangle, count 5 an 11 x 11 one. Disc rows show the chamfer transform.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// photoFrame() thresholded at 128 (mean of the three bytes) into black and white.
std::vector<unsigned char> thresholdedFrame() {
    // An empty photoFrame leaves the loop unrun and the result empty, so runModuleOnFrame and
    // runOpenCv skip the benchmark.
    std::vector<unsigned char> frame = bench::photoFrame();
    for (std::size_t i = 0; i + 2 < frame.size(); i += 3) {
        // The bytes are promoted to int, so the sum reaches at most 765 without wrapping. For
        // example, 100 + 150 + 140 = 390 is at least 384 and gives 255.
        const unsigned char v = frame[i] + frame[i + 1] + frame[i + 2] >= 3 * 128 ? 255 : 0;
        // All three bytes get the same value, so each channel holds the same black-and-white mask
        // for the modules and for OpenCV, which works per channel.
        frame[i] = frame[i + 1] = frame[i + 2] = v;
    }
    return frame;
}

void morphology(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name,
                const std::vector<std::pair<const char*, const char*>>& settings) {
    // Each benchmark thresholds its own frame here, before runModuleOnFrame starts timing.
    bench::runModuleOnFrame(state, definition, name, settings, thresholdedFrame());
}

void BM_Erode3x3(benchmark::State& state) {
    // The key is spelled kernal_shape, as these modules read it. Counts 1 and 5 giving sides 3 and
    // 11 both fit side = 2 × count + 1.
    morphology(state, oc::modules::ErodeCoreDefinition, "Erode", {{"count", "1"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Erode3x3)->Unit(benchmark::kMillisecond);

void BM_Erode11x11(benchmark::State& state) {
    morphology(state, oc::modules::ErodeCoreDefinition, "Erode", {{"count", "5"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Erode11x11)->Unit(benchmark::kMillisecond);

void BM_Dilate3x3(benchmark::State& state) {
    morphology(state, oc::modules::DilateCoreDefinition, "Dilate", {{"count", "1"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Dilate3x3)->Unit(benchmark::kMillisecond);

void BM_Dilate11x11(benchmark::State& state) {
    morphology(state, oc::modules::DilateCoreDefinition, "Dilate", {{"count", "5"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Dilate11x11)->Unit(benchmark::kMillisecond);

void BM_Open3x3(benchmark::State& state) {
    // Open is given only erode_count and Close only dilate_count. Any other count they have keeps
    // its loaded value.
    morphology(state, oc::modules::OpenMorphCoreDefinition, "Open", {{"erode_count", "1"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Open3x3)->Unit(benchmark::kMillisecond);

void BM_Open11x11(benchmark::State& state) {
    morphology(state, oc::modules::OpenMorphCoreDefinition, "Open", {{"erode_count", "5"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Open11x11)->Unit(benchmark::kMillisecond);

void BM_Close3x3(benchmark::State& state) {
    morphology(state, oc::modules::CloseMorphCoreDefinition, "Close", {{"dilate_count", "1"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Close3x3)->Unit(benchmark::kMillisecond);

void BM_Close11x11(benchmark::State& state) {
    morphology(state, oc::modules::CloseMorphCoreDefinition, "Close", {{"dilate_count", "5"}, {"kernal_shape", "0"}});
}
BENCHMARK(BM_Close11x11)->Unit(benchmark::kMillisecond);

// The disc shape through the chamfer transform: one transform whatever the count.
void BM_ErodeDisc5(benchmark::State& state) {
    // Shape 4 is the disc. Timing counts 5 and 50 side by side shows whether the chamfer path's
    // cost grows with the count.
    morphology(state, oc::modules::ErodeCoreDefinition, "Erode", {{"count", "5"}, {"kernal_shape", "4"}});
}
BENCHMARK(BM_ErodeDisc5)->Unit(benchmark::kMillisecond);

void BM_ErodeDisc50(benchmark::State& state) {
    morphology(state, oc::modules::ErodeCoreDefinition, "Erode", {{"count", "50"}, {"kernal_shape", "4"}});
}
BENCHMARK(BM_ErodeDisc50)->Unit(benchmark::kMillisecond);

void BM_DilateDisc5(benchmark::State& state) {
    morphology(state, oc::modules::DilateCoreDefinition, "Dilate", {{"count", "5"}, {"kernal_shape", "4"}});
}
BENCHMARK(BM_DilateDisc5)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
// The kernel is captured by reference, and the lambda runs only inside this runOpenCv call, while
// kernel still exists. The thresholded frame is moved into runOpenCv's by-value parameter, which
// the input Mat wraps.
void openCv(benchmark::State& state, int operation, int side) {
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side));
    bench::runOpenCv(state, thresholdedFrame(), [&](const cv::Mat& in, cv::Mat& out) {
        cv::morphologyEx(in, out, operation, kernel);
    });
}

void BM_OpenCvErode3x3(benchmark::State& state) {
    // Erode and dilate call cv::erode and cv::dilate directly. The openCv helper, through
    // cv::morphologyEx, serves only the open and close rows.
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    bench::runOpenCv(state, thresholdedFrame(), [&](const cv::Mat& in, cv::Mat& out) { cv::erode(in, out, kernel); });
}
BENCHMARK(BM_OpenCvErode3x3)->Unit(benchmark::kMillisecond);

void BM_OpenCvErode11x11(benchmark::State& state) {
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(11, 11));
    bench::runOpenCv(state, thresholdedFrame(), [&](const cv::Mat& in, cv::Mat& out) { cv::erode(in, out, kernel); });
}
BENCHMARK(BM_OpenCvErode11x11)->Unit(benchmark::kMillisecond);

void BM_OpenCvDilate3x3(benchmark::State& state) {
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    bench::runOpenCv(state, thresholdedFrame(), [&](const cv::Mat& in, cv::Mat& out) { cv::dilate(in, out, kernel); });
}
BENCHMARK(BM_OpenCvDilate3x3)->Unit(benchmark::kMillisecond);

void BM_OpenCvDilate11x11(benchmark::State& state) {
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(11, 11));
    bench::runOpenCv(state, thresholdedFrame(), [&](const cv::Mat& in, cv::Mat& out) { cv::dilate(in, out, kernel); });
}
BENCHMARK(BM_OpenCvDilate11x11)->Unit(benchmark::kMillisecond);

// MORPH_OPEN erodes and then dilates with the same rectangle, and MORPH_CLOSE does the reverse.
// Each row therefore does two passes, like the Open and Close modules it sits beside.
void BM_OpenCvOpen3x3(benchmark::State& state) { openCv(state, cv::MORPH_OPEN, 3); }
BENCHMARK(BM_OpenCvOpen3x3)->Unit(benchmark::kMillisecond);

void BM_OpenCvOpen11x11(benchmark::State& state) { openCv(state, cv::MORPH_OPEN, 11); }
BENCHMARK(BM_OpenCvOpen11x11)->Unit(benchmark::kMillisecond);

void BM_OpenCvClose3x3(benchmark::State& state) { openCv(state, cv::MORPH_CLOSE, 3); }
BENCHMARK(BM_OpenCvClose3x3)->Unit(benchmark::kMillisecond);

void BM_OpenCvClose11x11(benchmark::State& state) { openCv(state, cv::MORPH_CLOSE, 11); }
BENCHMARK(BM_OpenCvClose11x11)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
