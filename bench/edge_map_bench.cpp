// The edge-map modules (Canny, LoG_Edge, DoG_Edge, DoB_Edge) on a 1920 x 1080 frame of a real
// photograph; Canny beside OpenCV's Canny pipeline on one thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

void BM_Canny(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::CannyCoreDefinition, "Canny", {}, bench::photoFrame());
}
BENCHMARK(BM_Canny)->Unit(benchmark::kMillisecond);

// Canny without its blur: gradients, suppression and tracing alone.
void BM_CannyWithoutBlur(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::CannyCoreDefinition, "Canny", {{"theta", "0"}}, bench::photoFrame());
}
BENCHMARK(BM_CannyWithoutBlur)->Unit(benchmark::kMillisecond);

void BM_LoGEdge(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::LoGEdgeCoreDefinition, "LoG_Edge", {}, bench::photoFrame());
}
BENCHMARK(BM_LoGEdge)->Unit(benchmark::kMillisecond);

void BM_DoGEdge(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::DoGEdgeCoreDefinition, "DoG_Edge", {}, bench::photoFrame());
}
BENCHMARK(BM_DoGEdge)->Unit(benchmark::kMillisecond);

void BM_DoBEdge(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::DoBEdgeCoreDefinition, "DoB_Edge", {}, bench::photoFrame());
}
BENCHMARK(BM_DoBEdge)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
// From the same colour frame to an edge map, as Canny with its defaults does it: the frame turned
// grey (cv::cvtColor, where Canny takes per pixel the byte with the largest difference), blurred by
// 7 taps of sigma 1 (cv::GaussianBlur; Canny blurs all three bytes), then cv::Canny with the 3 x 3
// Sobel and the L2 magnitude; Sobel scales gradients 4 times Canny's central differences, so the
// thresholds 0 and 30 become 0 and 120. All outputs are allocated before timing.
void BM_OpenCvGreyBlurCanny(benchmark::State& state) {
    const cv::Size size(bench::kWidth, bench::kHeight);
    cv::Mat grey(size, CV_8UC1), blurred(size, CV_8UC1), edges(size, CV_8UC1);
    bench::runOpenCv(state, [&](const cv::Mat& input, cv::Mat&) {
        cv::cvtColor(input, grey, cv::COLOR_BGR2GRAY);
        cv::GaussianBlur(grey, blurred, cv::Size(7, 7), 1.0);
        cv::Canny(blurred, edges, 0, 120, 3, true);
        benchmark::DoNotOptimize(edges.data);
    });
}
BENCHMARK(BM_OpenCvGreyBlurCanny)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
