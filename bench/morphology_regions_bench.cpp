// Clean and Fill on the photograph thresholded at 128 into black and white, beside OpenCV doing the
// same work: connected components with their statistics, then a lookup table over the labels that
// blackens (Clean) or whitens (Fill) the small regions away from the border (OpenCV on one thread,
// like the modules). Skeleton alone: OpenCV's core has no thinning.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr const char* kSmallRegion = "200";  // pixels

// The photograph with every pixel black, or white where byte 0 + byte 1 + byte 2 >= 3 x 128.
std::vector<unsigned char> thresholdedFrame() {
    std::vector<unsigned char> frame = bench::photoFrame();
    for (std::size_t i = 0; i + 2 < frame.size(); i += 3) {
        const unsigned char v = frame[i] + frame[i + 1] + frame[i + 2] >= 3 * 128 ? 255 : 0;
        frame[i] = frame[i + 1] = frame[i + 2] = v;
    }
    return frame;
}

void BM_Clean(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::CleanCoreDefinition, "Clean", {{"blob_size", kSmallRegion}},
                            thresholdedFrame());
}
BENCHMARK(BM_Clean)->Unit(benchmark::kMillisecond);

void BM_Fill(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::FillCoreDefinition, "Fill", {{"size", kSmallRegion}},
                            thresholdedFrame());
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_Skeleton(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::SkeletonCoreDefinition, "Skeleton", {}, thresholdedFrame());
}
BENCHMARK(BM_Skeleton)->Unit(benchmark::kMillisecond);

void BM_SkeletonPruned(benchmark::State& state) {
    bench::runModuleOnFrame(state, oc::modules::SkeletonCoreDefinition, "Skeleton", {{"prune", "TRUE"}},
                            thresholdedFrame());
}
BENCHMARK(BM_SkeletonPruned)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
// From the black-and-white frame: the region mask (objects, or background for holes), its 8-connected
// components with statistics, a table of the labels to paint, and the painting into the frame.
void removeSmallRegionsWithOpenCv(benchmark::State& state, bool holes) {
    const std::vector<unsigned char> frame = thresholdedFrame();
    if (frame.size() != bench::kBytes) {
        state.SkipWithError("no 1920 x 1080 frame");
        return;
    }
    std::vector<unsigned char> image(bench::kBytes);
    cv::Mat mask(bench::kHeight, bench::kWidth, CV_8UC1), labels, stats, centroids;
    cv::setNumThreads(1);
    const int limit = std::atoi(kSmallRegion);
    const unsigned char paint = holes ? 255 : 0;
    std::vector<unsigned char> painted;
    for (auto _ : state) {
        state.PauseTiming();
        image = frame;
        state.ResumeTiming();
        const cv::Mat colour(bench::kHeight, bench::kWidth, CV_8UC3, image.data());
        cv::cvtColor(colour, mask, cv::COLOR_BGR2GRAY);
        if (holes) cv::bitwise_not(mask, mask);
        const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
        painted.assign(static_cast<std::size_t>(count), 0);
        for (int l = 1; l < count; ++l) {
            const int* s = stats.ptr<int>(l);
            const bool border = s[cv::CC_STAT_LEFT] == 0 || s[cv::CC_STAT_TOP] == 0 ||
                                s[cv::CC_STAT_LEFT] + s[cv::CC_STAT_WIDTH] == bench::kWidth ||
                                s[cv::CC_STAT_TOP] + s[cv::CC_STAT_HEIGHT] == bench::kHeight;
            painted[static_cast<std::size_t>(l)] = !border && s[cv::CC_STAT_AREA] < limit;
        }
        for (int y = 0; y < bench::kHeight; ++y) {
            const int* row = labels.ptr<int>(y);
            unsigned char* pixel = image.data() + static_cast<std::size_t>(y) * bench::kWidth * 3;
            for (int x = 0; x < bench::kWidth; ++x, pixel += 3) {
                if (painted[static_cast<std::size_t>(row[x])]) pixel[0] = pixel[1] = pixel[2] = paint;
            }
        }
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_OpenCvClean(benchmark::State& state) { removeSmallRegionsWithOpenCv(state, false); }
BENCHMARK(BM_OpenCvClean)->Unit(benchmark::kMillisecond);

void BM_OpenCvFill(benchmark::State& state) { removeSmallRegionsWithOpenCv(state, true); }
BENCHMARK(BM_OpenCvFill)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
