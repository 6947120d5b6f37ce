// What the module benchmarks share: a 1920 x 1080 frame made of a real photograph, and timing a
// module in place on a fresh copy of a frame.
#pragma once
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/module_definition.h"
#include "image/image_file.h"
#include "platform/system.h"

#ifdef OCULANE_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#endif

namespace bench {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;

// The bundled photograph (data/samples/coins.png) tiled over a 1920 x 1080 frame, so the frame
// has a photograph's edges, textures and flat areas rather than noise. Empty when it is missing.
inline std::vector<unsigned char> photoFrame() {
    oc::ImageFile photo;
    const std::string path = oc::findDataFile("samples/coins.png");
    if (path.empty() || photo.load(path) != oc::kLoadDone || photo.width() < 1) return {};
    std::vector<unsigned char> frame(kBytes);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t from = (static_cast<std::size_t>(y % photo.height()) * photo.width() + x % photo.width()) * 3;
            const std::size_t to = (static_cast<std::size_t>(y) * kWidth + x) * 3;
            for (int byte = 0; byte < 3; ++byte) frame[to + byte] = photo.pixels()[from + byte];
        }
    }
    return frame;
}

// Runs a module in place on a fresh copy of `frame` each time; the copy is timed outside.
inline void runModuleOnFrame(benchmark::State& state, const oc::ModuleDefinition& definition, const char* name,
                             const std::vector<std::pair<const char*, const char*>>& settings,
                             const std::vector<unsigned char>& frame) {
    if (frame.size() != kBytes) {
        state.SkipWithError("no 1920 x 1080 frame");
        return;
    }
    std::vector<unsigned char> image(kBytes), spare(kBytes);
    std::vector<std::uint32_t> wide(kBytes);
    std::unique_ptr<oc::ModuleCore> module(definition.create());
    oc::attachAndInitialize(module.get(), name);
    for (auto [key, value] : settings) module->setParameter(key, value);
    module->loadParameters();
    for (auto _ : state) {
        state.PauseTiming();
        image = frame;
        state.ResumeTiming();
        module->process(image.data(), wide.data(), spare.data(), kWidth, kHeight, 0);
        benchmark::DoNotOptimize(image.data());
    }
    module->release();
}

#ifdef OCULANE_WITH_OPENCV
// Runs operation(input, output) on `frame` with OpenCV on one thread. OpenCV writes into a
// separate output allocated before timing, so the input needs no fresh copy.
template <class Operation>
void runOpenCv(benchmark::State& state, std::vector<unsigned char> frame, Operation operation) {
    if (frame.size() != kBytes) {
        state.SkipWithError("no 1920 x 1080 frame");
        return;
    }
    const cv::Mat input(kHeight, kWidth, CV_8UC3, frame.data());
    cv::Mat output(input.size(), input.type());
    cv::setNumThreads(1);
    for (auto _ : state) {
        operation(input, output);
        benchmark::DoNotOptimize(output.data);
    }
}

// The same on photoFrame().
template <class Operation>
void runOpenCv(benchmark::State& state, Operation operation) {
    runOpenCv(state, photoFrame(), operation);
}
#endif

}  // namespace bench
