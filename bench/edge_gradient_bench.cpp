// The gradient edge modules on a 1920 x 1080 frame of a real photograph. Sobel_Edge beside OpenCV
// doing the same work on one thread: per-channel Sobel x and y gradients in 16 bits, their absolute
// values and their sum saturated to 8 bits (saturating each absolute value first gives the same
// bytes, since either one reaching 255 makes the sum 255). Max_Edge has no OpenCV counterpart.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

void BM_SobelEdge(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::SobelEdgeCoreDefinition, "Sobel_Edge", {}, bench::photoFrame());
}
BENCHMARK(BM_SobelEdge)->Unit(benchmark::kMillisecond);

void BM_MaxEdge(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::MaxEdgeCoreDefinition, "Max_Edge", {}, bench::photoFrame());
}
BENCHMARK(BM_MaxEdge)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
void BM_OpenCvSobel(benchmark::State& state) {
    const cv::Size size(bench::kWidth, bench::kHeight);
    cv::Mat gx(size, CV_16SC3), gy(size, CV_16SC3), absX(size, CV_8UC3), absY(size, CV_8UC3);
    bench::runOpenCv(state, [&](const cv::Mat& input, cv::Mat& output) {
        cv::Sobel(input, gx, CV_16S, 1, 0);
        cv::Sobel(input, gy, CV_16S, 0, 1);
        cv::convertScaleAbs(gx, absX);
        cv::convertScaleAbs(gy, absY);
        cv::add(absX, absY, output);
    });
}
BENCHMARK(BM_OpenCvSobel)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
