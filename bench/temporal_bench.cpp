// Pixelate and Flatten on a 1920 x 1080 frame of a real photograph, beside the OpenCV operations
// that do the same work (OpenCV on one thread, like the modules): block means by an area
// reduction and a nearest enlargement; the lighting by a box blur removed with a level added.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

void BM_PixelateAverage8(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::PixelateCoreDefinition, "Pixelate",
                            {{"block_width", "8"}, {"block_height", "8"}, {"average", "1"}}, bench::photoFrame());
}
BENCHMARK(BM_PixelateAverage8)->Unit(benchmark::kMillisecond);

void BM_FlattenSubtract15(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::FlattenCoreDefinition, "Flatten", {{"radius", "15"}},
                            bench::photoFrame());
}
BENCHMARK(BM_FlattenSubtract15)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
void BM_OpenCvPixelateAverage8(benchmark::State& state) {
    cv::Mat blocks(bench::kHeight / 8, bench::kWidth / 8, CV_8UC3);
    bench::runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) {
        cv::resize(in, blocks, blocks.size(), 0, 0, cv::INTER_AREA);
        cv::resize(blocks, out, out.size(), 0, 0, cv::INTER_NEAREST);
    });
}
BENCHMARK(BM_OpenCvPixelateAverage8)->Unit(benchmark::kMillisecond);

void BM_OpenCvFlattenSubtract15(benchmark::State& state) {
    cv::Mat lighting(bench::kHeight, bench::kWidth, CV_8UC3);
    bench::runOpenCv(state, [&](const cv::Mat& in, cv::Mat& out) {
        cv::blur(in, lighting, cv::Size(31, 31));
        cv::addWeighted(in, 1.0, lighting, -1.0, cv::mean(in)[0], out);
    });
}
BENCHMARK(BM_OpenCvFlattenSubtract15)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
