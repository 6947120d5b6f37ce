// Blob labelling on a 1920 x 1080 binary mask with a few thousand blobs, beside OpenCV's
// connected components with 8-connectivity.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/definitions.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// White rectangles of 3 ... 17 pixels on black; overlapping ones merge, about 4000 blobs remain.
std::vector<unsigned char> blobMask() {
    std::vector<unsigned char> mask(kPixels * 3, 0);
    std::mt19937 random(11);
    for (int i = 0; i < 5000; ++i) {
        const int w = 3 + static_cast<int>(random() % 15), h = 3 + static_cast<int>(random() % 15);
        const int x0 = static_cast<int>(random() % (kWidth - w)), y0 = static_cast<int>(random() % (kHeight - h));
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) std::fill_n(mask.begin() + (static_cast<std::size_t>(y) * kWidth + x) * 3, 3, 255);
    }
    return mask;
}

void BM_LabelBlobs(benchmark::State& state) {
    std::vector<unsigned char> image = blobMask();
    std::vector<std::uint32_t> keys(kPixels), labels(kPixels);
    oc::blob::LabelTable table;
    std::uint32_t next = 0;
    for (auto _ : state) {
        next = oc::blob::labelBlobs(image.data(), kWidth, kHeight, keys.data(), labels.data(), 57600, false, true,
                                    table);
        benchmark::DoNotOptimize(labels.data());
    }
    state.counters["labels"] = next - 1;
}
BENCHMARK(BM_LabelBlobs)->Unit(benchmark::kMillisecond);

// Painting the blobs changes their colours but not their shapes, so every run does the same work.
void BM_BlobLabelModule(benchmark::State& state) {
    std::vector<unsigned char> image = blobMask();
    std::vector<std::uint32_t> wide(kPixels * 3);
    std::vector<unsigned char> spare(kPixels * 3);
    std::unique_ptr<oc::ModuleCore> module(oc::modules::BlobLabelCoreDefinition.create());
    oc::attachAndInitialize(module.get(), "Blob_Label");
    for (auto _ : state) {
        module->process(image.data(), wide.data(), spare.data(), kWidth, kHeight, 0);
        benchmark::DoNotOptimize(image.data());
    }
    module->release();
}
BENCHMARK(BM_BlobLabelModule)->Unit(benchmark::kMillisecond);

#ifdef OCULANE_WITH_OPENCV
void BM_OpenCvConnectedComponents(benchmark::State& state) {
    const std::vector<unsigned char> image = blobMask();
    cv::Mat mask(kHeight, kWidth, CV_8UC1);
    for (std::size_t i = 0; i < kPixels; ++i) mask.data[i] = image[3 * i];
    cv::Mat labels;
    int count = 0;
    cv::setNumThreads(1);  // our labelling runs on one thread; so does OpenCV here
    for (auto _ : state) {
        count = cv::connectedComponents(mask, labels, 8, CV_32S);
        benchmark::DoNotOptimize(labels.data);
    }
    state.counters["labels"] = count - 1;
}
BENCHMARK(BM_OpenCvConnectedComponents)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
