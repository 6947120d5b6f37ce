// Reduce_Colors: reduces the image to a small palette of its most representative colors.
//
// "colors" (clamped to 2 ... 256) is the largest palette; colours are bytes 0, 1, 2 of the pixels.
// - Median Cut: starting from one box holding every pixel, the box with the widest channel range
//   (first of ties) is split at the median of that channel (pixels sorted by it, then by the
//   following channels; the lower half keeps floor(n / 2) pixels) until there are "colors" boxes or no box has two different colours;
//   each box gives the truncated mean of its pixels.
// - K Means: the median-cut palette refined by 5 rounds of assigning every sampled pixel (every
//   pixel of images up to 65536 pixels, else evenly spaced ones) to its nearest colour and moving
//   each colour to the truncated mean of its pixels (a colour without pixels stays).
// - Uniform: levels spread evenly over 0 ... 255 per channel (one level is 128), the counts raised
//   in the order byte 1, byte 2, byte 0 while their product stays within "colors".
// Every pixel then becomes its nearest palette colour (squared distance, first of ties), with
// "dither" through Floyd-Steinberg error diffusion. REDUCED_PALETTE gets the palette as packed
// byte 2 << 16 | byte 1 << 8 | byte 0 (0xRRGGBB). A method outside the list leaves the image and
// the variable unchanged.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/module_definition.h"
#include "modules/color/error_diffusion.h"
#include "modules/definitions.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

enum Method { kMedianCut = 0, kKMeans = 1, kUniform = 2 };

using Rgb = std::array<int, 3>;  // bytes 0, 1, 2
using Palette = std::vector<Rgb>;

constexpr std::size_t kMaxSamples = 65536;
constexpr int kKMeansRounds = 5;

Rgb colorAt(const unsigned char* p) { return {p[0], p[1], p[2]}; }

int squaredDistance(const Rgb& a, const int* b) {
    int sum = 0;
    for (int k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

std::size_t nearestIndex(const Palette& palette, const int* wanted) {
    std::size_t best = 0;
    int bestDistance = INT_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int d = squaredDistance(palette[i], wanted);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Rgb meanOf(std::vector<Rgb>::const_iterator first, std::vector<Rgb>::const_iterator last) {
    std::array<std::int64_t, 3> sum{};
    for (auto it = first; it != last; ++it) {
        for (int k = 0; k < 3; ++k) sum[k] += (*it)[k];
    }
    const std::int64_t n = last - first;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

struct Box {
    std::size_t first, last;  // a range of the pixel list
    int channel, range;       // the widest channel and its range
};

Box measuredBox(const std::vector<Rgb>& pixels, std::size_t first, std::size_t last) {
    Box box{first, last, 0, -1};
    for (int k = 0; k < 3; ++k) {
        int low = 255, high = 0;
        for (std::size_t i = first; i < last; ++i) {
            low = std::min(low, pixels[i][k]);
            high = std::max(high, pixels[i][k]);
        }
        if (high - low > box.range) box = {first, last, k, high - low};
    }
    return box;
}

Palette medianCut(std::vector<Rgb> pixels, std::size_t colors) {
    std::vector<Box> boxes = {measuredBox(pixels, 0, pixels.size())};
    while (boxes.size() < colors) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(),
                                             [](const Box& a, const Box& b) { return a.range < b.range; });
        if (widest->range <= 0) break;
        const Box box = *widest;
        const std::size_t middle = box.first + (box.last - box.first) / 2;
        const int c = box.channel;
        std::sort(pixels.begin() + box.first, pixels.begin() + box.last, [c](const Rgb& a, const Rgb& b) {
            return std::tie(a[c], a[(c + 1) % 3], a[(c + 2) % 3]) < std::tie(b[c], b[(c + 1) % 3], b[(c + 2) % 3]);
        });
        *widest = measuredBox(pixels, box.first, middle);
        boxes.push_back(measuredBox(pixels, middle, box.last));
    }
    Palette palette;
    for (const Box& box : boxes) palette.push_back(meanOf(pixels.begin() + box.first, pixels.begin() + box.last));
    return palette;
}

Palette kMeans(const std::vector<Rgb>& pixels, std::size_t colors) {
    Palette palette = medianCut(pixels, colors);
    for (int round = 0; round < kKMeansRounds; ++round) {
        std::vector<std::array<std::int64_t, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Rgb& p : pixels) {
            auto& sum = sums[nearestIndex(palette, p.data())];
            for (int k = 0; k < 3; ++k) sum[k] += p[k];
            ++sum[3];
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (sums[i][3] == 0) continue;
            for (int k = 0; k < 3; ++k) palette[i][k] = static_cast<int>(sums[i][k] / sums[i][3]);
        }
    }
    return palette;
}

std::vector<int> evenLevels(int count) {
    if (count == 1) return {128};
    std::vector<int> levels;
    for (int i = 0; i < count; ++i) levels.push_back(i * 255 / (count - 1));
    return levels;
}

Palette uniform(std::size_t colors) {
    std::array<std::size_t, 3> counts = {1, 1, 1};
    for (bool grown = true; grown;) {
        grown = false;
        for (const int k : {1, 2, 0}) {
            std::array<std::size_t, 3> next = counts;
            ++next[k];
            if (next[0] * next[1] * next[2] > colors) continue;
            counts = next;
            grown = true;
        }
    }
    Palette palette;
    for (const int b0 : evenLevels(static_cast<int>(counts[0]))) {
        for (const int b1 : evenLevels(static_cast<int>(counts[1]))) {
            for (const int b2 : evenLevels(static_cast<int>(counts[2]))) palette.push_back({b0, b1, b2});
        }
    }
    return palette;
}

// Every pixel, or evenly spaced ones beyond kMaxSamples.
std::vector<Rgb> sampledPixels(const unsigned char* image, std::size_t count, bool sample) {
    const std::size_t step = sample && count > kMaxSamples ? (count + kMaxSamples - 1) / kMaxSamples : 1;
    std::vector<Rgb> pixels;
    for (std::size_t i = 0; i < count; i += step) pixels.push_back(colorAt(image + 3 * i));
    return pixels;
}

}  // namespace

class ReduceColorsCore final : public virtual ModuleCore {
public:
    ReduceColorsCore() {
        declareText("colors", colors_, "16");
        declareInt("method", method_, kMedianCut);
        declareBool("dither", dither_, false);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || method_ < kMedianCut || method_ > kUniform) return 1;
        const auto colors = static_cast<std::size_t>(std::clamp(resolveInteger(colors_.c_str()), 2, 256));
        const std::size_t count = static_cast<std::size_t>(width) * height;
        Palette palette;
        if (method_ == kMedianCut) palette = medianCut(sampledPixels(image, count, false), colors);
        if (method_ == kKMeans) palette = kMeans(sampledPixels(image, count, true), colors);
        if (method_ == kUniform) palette = uniform(colors);
        const auto nearest = [&](const int* wanted, unsigned char* out) {
            const Rgb& c = palette[nearestIndex(palette, wanted)];
            for (int k = 0; k < 3; ++k) out[k] = static_cast<unsigned char>(c[k]);
        };
        if (dither_) {
            color::diffuseErrors(image, width, height, nearest, errors_);
        } else {
            color::mapPixels(image, width, height, nearest);
        }
        std::vector<std::int32_t> packed;
        for (const Rgb& c : palette) packed.push_back(c[2] << 16 | c[1] << 8 | c[0]);
        publishValue("REDUCED_PALETTE", packed.data(), static_cast<std::uint32_t>(packed.size()), ValueKind::IntArray);
        return 1;
    }

private:
    std::string colors_;
    int method_ = kMedianCut;
    bool dither_ = false;
    std::vector<int> errors_;  // two rows of diffused errors, kept between runs
};

namespace {
constexpr const char* kInputs =
    "colors,int,2;256,Colors,Options,The number of colors kept\n"
    "method,list,0:Median Cut;1:K Means;2:Uniform,Method,Options,How the palette is chosen\n"
    "dither,bool,0:Off;1:On,Dither,Options,Whether error diffusion softens the color steps\n";
constexpr const char* kOutputs =
    "REDUCED_PALETTE,int_array,,Palette,Results,The kept colors as packed 0xRRGGBB values\n";
}  // namespace

extern const ModuleDefinition ReduceColorsCoreDefinition = {
    "ReduceColorsCore", "Colors",
    "Reduces the image to a small palette of its most representative colors.",
    "Reduce_Colors.php", kInputs, kOutputs, &createModule<ReduceColorsCore>};

}  // namespace oc::modules
