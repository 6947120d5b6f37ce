// Threshold: turns the image into a black-and-white mask between two intensity or saturation bounds.
#include <algorithm>
#include <cstring>
#include <memory>

// Byte shuffles (SSSE3) are chosen at run time, so the library still runs on any x86-64.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OC_SSSE3_DISPATCH 1
#include <immintrin.h>
#else
#define OC_SSSE3_DISPATCH 0
#endif

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

using threshold::PixelClass;

// The value compared with the band: the sum of the three bytes (Intensity, bounds in sum units)
// or the largest byte minus the smallest (Saturation).
inline int intensityOf(const unsigned char* p) { return p[0] + p[1] + p[2]; }
inline int saturationOf(const unsigned char* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}

// Scalar pass from byte `from` on: a pixel is white when its value lies in [low, high].
template <class Value>
void drawBandFrom(unsigned char* image, std::size_t from, std::size_t bytes, int low, int high, Value value) {
    const unsigned span = static_cast<unsigned>(high - low);
    for (std::size_t i = from; i + 2 < bytes; i += 3) {
        unsigned char* p = image + i;
        const unsigned char out = static_cast<unsigned>(value(p) - low) <= span ? 255 : 0;
        p[0] = out;
        p[1] = out;
        p[2] = out;
    }
}

#if OC_SSSE3_DISPATCH
// Sixteen pixels (48 bytes) at a time: byte shuffles split them into planes of bytes 0, 1 and 2,
// the band gives one mask byte per pixel, and a shuffle per 16 output bytes repeats it three times.
// A value v lies in [low, high] when v - low, wrapped around as an unsigned lane, is at most the
// span high - low: values below low wrap to more than any span the lane can hold.
struct IntensityBand {
    __m128i low, span;
    IntensityBand(int l, int h)
        : low(_mm_set1_epi16(static_cast<short>(l))), span(_mm_set1_epi16(static_cast<short>(h - l))) {}
    __m128i inBand(__m128i sum) const {
        return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(sum, low), span), _mm_setzero_si128());
    }
    __m128i operator()(__m128i a, __m128i b, __m128i c) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i sumLow = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                             _mm_unpacklo_epi8(c, zero));
        const __m128i sumHigh = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                                              _mm_unpackhi_epi8(c, zero));
        return _mm_packs_epi16(inBand(sumLow), inBand(sumHigh));
    }
};

struct SaturationBand {
    __m128i low, span;
    SaturationBand(int l, int h)
        : low(_mm_set1_epi8(static_cast<char>(l))), span(_mm_set1_epi8(static_cast<char>(h - l))) {}
    __m128i operator()(__m128i a, __m128i b, __m128i c) const {
        const __m128i spread =
            _mm_subs_epu8(_mm_max_epu8(_mm_max_epu8(a, b), c), _mm_min_epu8(_mm_min_epu8(a, b), c));
        return _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(spread, low), span), _mm_setzero_si128());
    }
};

// Shuffle indices: plane[p][c] picks byte p of the pixels whose byte p lies in chunk c of a
// 48-byte block (0x80 clears the other lanes); spread[c] repeats each pixel's mask over chunk c.
struct BlockShuffles {
    __m128i plane[3][3];
    __m128i spread[3];
    BlockShuffles() {
        alignas(16) unsigned char lanes[16];
        for (int p = 0; p < 3; ++p) {
            for (int c = 0; c < 3; ++c) {
                for (int k = 0; k < 16; ++k) {
                    const int source = 3 * k + p;
                    lanes[k] = static_cast<unsigned char>(source / 16 == c ? source % 16 : 0x80);
                }
                plane[p][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
            }
        }
        for (int c = 0; c < 3; ++c) {
            for (int j = 0; j < 16; ++j) lanes[j] = static_cast<unsigned char>((16 * c + j) / 3);
            spread[c] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
        }
    }
};

// Returns the first byte left for the scalar pass.
template <class Band>
__attribute__((target("ssse3"))) std::size_t drawBandBlocks(unsigned char* image, std::size_t bytes,
                                                             const Band& band) {
    static const BlockShuffles shuffles;
    std::size_t o = 0;
    for (; o + 48 <= bytes; o += 48) {
        __m128i chunk[3];
        for (int c = 0; c < 3; ++c) chunk[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + o + 16 * c));
        __m128i plane[3];
        for (int p = 0; p < 3; ++p) {
            plane[p] = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(chunk[0], shuffles.plane[p][0]),
                                                 _mm_shuffle_epi8(chunk[1], shuffles.plane[p][1])),
                                    _mm_shuffle_epi8(chunk[2], shuffles.plane[p][2]));
        }
        const __m128i mask = band(plane[0], plane[1], plane[2]);
        for (int c = 0; c < 3; ++c) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(image + o + 16 * c), _mm_shuffle_epi8(mask, shuffles.spread[c]));
        }
    }
    return o;
}
#endif

// One streaming pass; the same result with or without the 16-pixel path.
void drawBand(unsigned char* image, std::size_t bytes, int low, int high, bool saturation) {
    if (low > high) {
        std::memset(image, 0, bytes);
        return;
    }
    std::size_t from = 0;
#if OC_SSSE3_DISPATCH
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        from = saturation ? drawBandBlocks(image, bytes, SaturationBand(low, high))
                          : drawBandBlocks(image, bytes, IntensityBand(low, high));
    }
#endif
    if (saturation) {
        drawBandFrom(image, from, bytes, low, high, saturationOf);
    } else {
        drawBandFrom(image, from, bytes, low, high, intensityOf);
    }
}

int clampByte(int v) { return std::min(std::max(v, 0), 255); }

}  // namespace

class ThresholdCore final : public virtual ModuleCore {
public:
    ThresholdCore() {
        declareText("start", start_, "0");
        declareText("end", end_, "255");
        declareText("hysteresis", hysteresis_, "0");
        declareInt("channel", channel_, 0);
        declareInt("result_type", resultType_, 0);
    }

    void release() override { links_.reset(); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int start = clampByte(resolveInteger(start_.c_str()));
        const int end = clampByte(resolveInteger(end_.c_str()));
        const int hysteresis = clampByte(resolveInteger(hysteresis_.c_str()));
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        if (threshold::needsInputColours(resultType_)) std::memcpy(spare, image, bytes);
        const int scale = channel_ == 1 ? 1 : 3;
        if (hysteresis == 0) {
            drawBand(image, bytes, start * scale, end * scale, channel_ == 1);
        } else {
            if (!links_) links_ = std::make_unique<std::uint16_t[]>(threshold::kLinkLabels);
            if (!blob::clearImageBorder(1, 1, width, height, image)) return 1;
            const Band band{start * scale, end * scale, (start - hysteresis) * scale, (end + hysteresis) * scale};
            drawWithHysteresis(image, wide, width, height, band);
        }
        if (resultType_ != threshold::kWhiteMask) {
            threshold::applyResultType(resultType_, 128, image, image, spare, bytes, 0, 255);
        }
        return 1;
    }

private:
    struct Band {
        int low, high, weakLow, weakHigh;
    };

    int valueOf(const unsigned char* p) const { return channel_ == 1 ? saturationOf(p) : intensityOf(p); }

    // The work buffer holds the pixel classes followed by the positions of the weak pixels.
    void drawWithHysteresis(unsigned char* image, void* wide, int width, int height, const Band& band) {
        const std::size_t count = static_cast<std::size_t>(width) * height;
        auto* classes = static_cast<PixelClass*>(wide);
        const std::size_t classBytes = (count * sizeof(PixelClass) + 3) / 4 * 4;
        auto* weak = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(wide) + classBytes);
        std::size_t weakCount = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                const int v = valueOf(image + 3 * i);
                const bool inside = x > 0 && y > 0 && x < width - 1 && y < height - 1;
                if (v >= band.low && v <= band.high) {
                    classes[i] = {1, threshold::kStrongLabel, 0};
                } else if (inside && v >= band.weakLow && v <= band.weakHigh) {
                    classes[i] = {2, threshold::kNoLink, 0};
                    weak[weakCount++] = static_cast<std::uint32_t>(i);
                } else {
                    classes[i] = {0, threshold::kNoLink, 0};
                }
            }
        }
        threshold::linkWeakPixels(classes, weak, weakCount, width, links_.get(), threshold::kLinkLabels);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint16_t label = classes[i].label;
            const bool kept = label != threshold::kNoLink && links_[label] == threshold::kStrongLabel;
            std::memset(image + 3 * i, kept ? 255 : 0, 3);
        }
    }

    std::string start_, end_, hysteresis_;
    int channel_ = 0;
    int resultType_ = 0;
    std::unique_ptr<std::uint16_t[]> links_;  // label links, allocated on the first run with hysteresis
};

namespace {
constexpr const char* kInputs =
    "start,int,,Start,Histogram,The lower threshold bound below which pixels are removed\n"
    "end,int,,End,Histogram,The upper threshold bound above which pixels are removed\n"
    "hysteresis,int,0;255,Hysteresis,Options,The allowed hysteresis (touching) value\n"
    "channel,list,0:Intensity;1:Saturation,Histogram,Select if you want to threshold the image using intensity or saturation amounts\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ThresholdCoreDefinition = {
    "ThresholdCore", "Thresholding",
    "Thresholds an image by removing values above and below the specified pixel intensities.",
    "Threshold.php", kInputs, kOutputs, &createModule<ThresholdCore>};

}  // namespace oc::modules
