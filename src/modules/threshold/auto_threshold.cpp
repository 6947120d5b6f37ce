// Auto_Threshold: thresholds the image at a level found from its histogram by one of eleven methods.
// "ignore_black" (Mean Level leaves black pixels out) is kept in the parameter table without a
// catalog line.
//
// Each method finds a level T, which is published as AUTO_THRESHOLD. Cluster (Otsu) and Entropy
// (Kapur) split the histogram into levels 0 ... T and T + 1 ... 255, so T is the last level of the
// dark class: their masks make every level up to T background. The other methods' levels are the
// first level of the foreground (pixels below T are background).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

using Histogram = std::array<std::int64_t, 256>;

enum Method : int {
    kTwoPeaks, kMeanLevel, kBlackPercent, kEdgePercent, kEntropy, kCluster, kIterative, kSymmetry, kTriangle,
    kSinglePeak, kClip
};

int clampTo(int v, int low, int high) { return std::min(std::max(v, low), high); }

// The histogram smoothed over 7 bins for i = 3 ... 251; s[0 ... 2] are 0 and s[252 ... 255] keep
// their counts.
Histogram smoothed(const Histogram& h) {
    Histogram s{};
    for (int i = 3; i <= 251; ++i) {
        std::int64_t sum = 0;
        for (int j = i - 3; j <= i + 3; ++j) sum += h[j];
        s[i] = sum / 7;
    }
    for (int i = 252; i < 256; ++i) s[i] = h[i];
    return s;
}

// The first index of the largest smoothed count among 3 ... 251.
int peakOf(const Histogram& s) {
    int peak = 3;
    for (int i = 4; i <= 251; ++i)
        if (s[i] > s[peak]) peak = i;
    return peak;
}

int firstNonZero(const Histogram& h, int fallback) {
    for (int i = 0; i < 256; ++i)
        if (h[i] != 0) return i;
    return fallback;
}

int lastNonZero(const Histogram& h, int fallback) {
    for (int i = 255; i >= 0; --i)
        if (h[i] != 0) return i;
    return fallback;
}

// The smallest i with h[0] + ... + h[i - 1] >= target (0 when the target is not positive).
template <class Counts>
int cumulativeLevel(const Counts& h, std::int64_t target) {
    if (target <= 0) return 0;
    std::int64_t sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += h[i];
        if (sum >= target) return i + 1;
    }
    return 256;
}

int twoPeaks(const Histogram& h, int distance) {
    const Histogram s = smoothed(h);
    const int p = peakOf(s);
    int q = 255;
    std::int64_t best = 0;
    auto consider = [&](int i) {
        if (s[i] >= s[i - 1] && s[i] >= s[i + 1] && s[i] > best) {
            best = s[i];
            q = i;
        }
    };
    for (int i = p - distance - 1; i >= 1; --i) consider(i);
    for (int i = p + distance + 1; i <= 254; ++i) consider(i);
    int t = std::min(p, q);
    for (int i = std::min(p, q); i < std::max(p, q); ++i)
        if (s[i] < s[t]) t = i;
    return t;
}

int entropy(const Histogram& h, std::int64_t pixels) {
    std::array<float, 256> p{}, c{}, d{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<float>(h[i]) / static_cast<float>(pixels);
    float sum = 0.0f;
    for (int i = 0; i < 256; ++i) c[i] = sum += p[i];
    sum = 0.0f;
    for (int i = 255; i >= 0; --i) d[i] = sum += p[i];
    auto part = [&](int from, int to, float total) {
        float e = 0.0f;
        for (int i = from; i <= to; ++i) {
            if (p[i] == 0.0f) continue;
            const float q = p[i] / total;
            e += q * std::log(q);
        }
        return e;
    };
    int t = 0;
    float best = -2147483648.0f;
    for (int level = 0; level < 256; ++level) {
        const float dark = c[level] != 0.0f ? part(0, level - 1, c[level]) : 0.0f;
        const float bright = level < 255 && d[level + 1] != 0.0f ? part(level + 1, 255, d[level + 1]) : 0.0f;
        const float score = -dark - bright;
        if (score > best) {
            best = score;
            t = level;
        }
    }
    return t;
}

int cluster(const Histogram& h, std::int64_t pixels) {
    std::array<double, 256> p{};
    double mean = 0.0;
    for (int i = 0; i < 256; ++i) {
        p[i] = static_cast<double>(h[i]) / static_cast<double>(pixels);
        mean += i * p[i];
    }
    int t = 0;
    double best = -1.0;
    for (int level = 0; level < 256; ++level) {
        double w0 = 0.0, s0 = 0.0, w1 = 0.0, s1 = 0.0;
        for (int i = 0; i <= level; ++i) {
            w0 += p[i];
            s0 += i * p[i];
        }
        for (int i = level + 1; i < 256; ++i) {
            w1 += p[i];
            s1 += i * p[i];
        }
        const double m0 = w0 > 0.0 ? s0 / w0 : 1000000.0;
        const double m1 = w1 > 0.0 ? s1 / w1 : 1000000.0;
        const double score = w0 * (m0 - mean) * (m0 - mean) + w1 * (m1 - mean) * (m1 - mean);
        if (score > best) {
            best = score;
            t = level;
        }
    }
    return t;
}

int iterative(Histogram h) {
    h[0] = h[255] = 0;
    const int lo = firstNonZero(h, 256), hi = lastNonZero(h, -1);
    if (lo >= hi) return 128;
    auto meanOver = [&](int from, int to) {
        std::int64_t weighted = 0, count = 0;
        for (int j = from; j <= to; ++j) {
            weighted += j * h[j];
            count += h[j];
        }
        return weighted / count;  // from and to bound non-empty bins on one side
    };
    for (int t = lo; t <= hi; ++t)
        if ((meanOver(lo, t) + meanOver(t, hi)) / 2 <= t) return t;
    return hi + 1;
}

// When the smoothed histogram is empty (a tiny image), its first and last entries are taken as 0 and 255.
int symmetry(const Histogram& h, int percent, std::int64_t pixels) {
    const Histogram s = smoothed(h);
    const int p = peakOf(s);
    const int lo = firstNonZero(s, 0), hi = lastNonZero(s, 255);
    std::int64_t remaining = percent * pixels / 100;
    int i = 0;
    if ((lo + hi) / 2 < p) {
        for (i = hi; remaining > 0 && i >= 0; --i) remaining -= s[i];
    } else {
        for (i = lo; remaining > 0 && i <= 255; ++i) remaining -= s[i];
    }
    return 2 * p - i;
}

// Without a bin to score on either side, the peak itself.
int triangle(const Histogram& h) {
    const Histogram s = smoothed(h);
    const int p = peakOf(s);
    const int a = firstNonZero(s, p), b = lastNonZero(s, p);
    int t = p;
    double best = -1.0;
    // Scores i = from ... to by the distance of (i, s[i]) to the line from (x0, s[x0]) to (x1, s[x1]).
    auto scoreSide = [&](int from, int to, int x0, int x1) {
        const double dx = x1 - x0, dy = static_cast<double>(s[x0] - s[x1]);
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0.0) return;
        for (int i = from; i <= to; ++i) {
            const double distance = std::fabs(static_cast<double>(s[x0] - s[i]) * dx - (i - x0) * dy) / length;
            if (distance > best) {
                best = distance;
                t = i;
            }
        }
    };
    scoreSide(a, p - 1, a, p);
    scoreSide(p, b, p, b);
    return t;
}

// The histogram of grey values floor((b0 + b1 + b2) / 3), from the counts of pixel sums, so that
// no pixel needs a division.
Histogram grayHistogram(const unsigned char* image, std::size_t bytes) {
    const threshold::PixelSumCounts sums = threshold::countPixelSums(image, bytes);
    Histogram h{};
    for (std::size_t sum = 0; sum < sums.size(); ++sum) h[sum / 3] += sums[sum];
    return h;
}

using threshold::kLevelRange;
using threshold::kPercentRange;

std::int64_t clampPercent(int v) { return kPercentRange.clamp(v); }

}  // namespace

class AutoThresholdCore final : public virtual ModuleCore {
public:
    AutoThresholdCore() {
        declareInt("method", method_, kCluster);
        declareInt("result_type", resultType_, 0);
        declareText("min_range", minRange_, "0");
        declareText("max_range", maxRange_, "255");
        declareText("percent", percent_, "50");
        declareText("distance", distance_, "10");
        declareText("symmetry_percent", symmetryPercent_, "10");
        declareText("clip_percent", clipPercent_, "70");
        declareText("single_range", singleRange_, "10");
        declareBool("ignore_black", ignoreBlack_, false);
    }

    bool initialize() override {
        method_ = kCluster;
        return ModuleCore::initialize();
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        Run run{image, wide, spare, width, height, static_cast<std::size_t>(width) * height * 3,
                kLevelRange.clamp(resolveInteger(minRange_.c_str())), kLevelRange.clamp(resolveInteger(maxRange_.c_str()))};
        publishInt("AUTO_THRESHOLD", dispatch(run));
        return 1;
    }

private:
    struct Run {
        unsigned char* image;
        void* wide;
        unsigned char* spare;
        int width, height;
        std::size_t bytes;
        int minRange, maxRange;
        std::int64_t pixels() const { return static_cast<std::int64_t>(width) * height; }
    };

    int dispatch(Run& run) {
        switch (method_) {
            case kMeanLevel: return meanLevel(run);
            case kBlackPercent: return blackPercent(run);
            case kEdgePercent: return edgePercent(run);
            case kSinglePeak: return singlePeak(run);
            case kClip: return clip(run);
            default: break;
        }
        saveColors(run);
        const Histogram h = grayHistogram(run.image, run.bytes);
        int t = 0;
        bool lastOfDarkClass = false;
        switch (method_) {
            case kTwoPeaks: t = twoPeaks(h, kLevelRange.clamp(resolveInteger(distance_.c_str()))); break;
            case kEntropy: t = entropy(h, run.pixels()); lastOfDarkClass = true; break;
            case kIterative: t = iterative(h); break;
            case kSymmetry:
                t = symmetry(h, static_cast<int>(clampPercent(resolveInteger(symmetryPercent_.c_str()))), run.pixels());
                break;
            case kTriangle: t = triangle(h); break;
            default: t = cluster(h, run.pixels()); lastOfDarkClass = true; break;
        }
        // The level drawn is kept inside the range; a class that ends at T puts T into the background.
        // A pixel's grey value floor(sum / 3) reaches the level exactly when its sum reaches three
        // times the level, so the mask is drawn from the sums in one pass.
        const int applied = clampTo(t, run.minRange, run.maxRange) + (lastOfDarkClass ? 1 : 0);
        threshold::drawBand(resultType_, run.image, run.spare, run.bytes, 3 * applied, 765,
                            threshold::BandValue::kIntensity);
        return t;
    }

    void saveColors(const Run& run) const {
        if (threshold::needsInputColors(resultType_)) std::memcpy(run.spare, run.image, run.bytes);
    }

    // Grey values into the first word of each triple of the work buffer; the image keeps its colours.
    std::uint16_t* grayWords(Run& run, Histogram& h) const {
        auto* words = static_cast<std::uint16_t*>(run.wide);
        for (std::size_t i = 0; i < run.bytes; i += 3) {
            const unsigned char g = threshold::grayOf(run.image + i);
            words[i] = g;
            ++h[g];
        }
        return words;
    }

    void drawFromWords(Run& run, const std::uint16_t* words, int t) const {
        threshold::applyResultType(resultType_, t, run.image, words, run.image, run.bytes, run.minRange, run.maxRange);
    }

    int meanLevel(Run& run) {
        Histogram h{};
        const std::uint16_t* words = grayWords(run, h);
        std::int64_t sum = 0, count = 0;
        for (int g = ignoreBlack_ ? 1 : 0; g < 256; ++g) {
            sum += g * h[g];
            count += h[g];
        }
        if (count == 0) return 0;
        const int t = static_cast<int>(sum / count);
        drawFromWords(run, words, t);
        return t;
    }

    int blackPercent(Run& run) {
        Histogram h{};
        const std::uint16_t* words = grayWords(run, h);
        const std::int64_t target = clampPercent(resolveInteger(percent_.c_str())) * run.pixels() * 3 / 300;
        const int t = cumulativeLevel(h, target);
        drawFromWords(run, words, t);
        return t;
    }

    // Grey values and edge strengths go to the work buffer, the mask into the image's first bytes.
    // Without two different edge strengths there is nothing to weigh and T is 0.
    int edgePercent(Run& run) {
        const int w = run.width, height = run.height;
        saveColors(run);
        auto* gray = static_cast<unsigned char*>(run.wide);
        auto* strength = reinterpret_cast<std::int16_t*>(gray + (static_cast<std::size_t>(run.pixels()) + 1) / 2 * 2);
        for (std::size_t i = 0; i < static_cast<std::size_t>(run.pixels()); ++i) {
            gray[i] = threshold::grayOf(run.image + 3 * i);
            run.image[3 * i] = gray[i];
        }
        int emin = 0, emax = 0;
        bool any = false;
        for (int y = 1; y < height - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                int around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) around += gray[i + static_cast<std::ptrdiff_t>(dy) * w + dx];
                const int e = 9 * gray[i] - around;
                strength[i] = static_cast<std::int16_t>(e);
                emin = any ? std::min(emin, e) : e;
                emax = any ? std::max(emax, e) : e;
                any = true;
            }
        }
        int t = 0;
        if (emax != 0 && emax > emin) {
            std::array<std::int64_t, 256> weighted{};
            std::int64_t total = 0;
            for (int y = 1; y < height - 1; ++y) {
                for (int x = 1; x < w - 1; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * w + x;
                    const std::int64_t weight = (strength[i] - emin) * 100 / (emax - emin);
                    weighted[gray[i]] += weight;
                    total += weight;
                }
            }
            t = cumulativeLevel(weighted, clampPercent(resolveInteger(percent_.c_str())) * total / 100);
        }
        threshold::applyResultType(resultType_, t, run.image, run.image, run.spare, run.bytes, run.minRange,
                                   run.maxRange);
        return t;
    }

    // The mask is drawn in the spare image; the image keeps its colours until the mask is applied.
    // The mask is 0 or 255, so it is applied at level 128 like every finished mask.
    int singlePeak(Run& run) {
        std::array<Histogram, 3> h{};
        for (std::size_t i = 0; i < run.bytes; i += 3)
            for (int c = 0; c < 3; ++c) ++h[c][run.image[i + c]];
        int peak[3] = {};
        for (int c = 0; c < 3; ++c) {
            std::int64_t best = -1;
            for (int i = 1; i <= 253; ++i) {
                const std::int64_t mean = (h[c][i - 1] + h[c][i] + h[c][i + 1]) / 3;
                if (mean > best) {
                    best = mean;
                    peak[c] = i;
                }
            }
        }
        const int range = kLevelRange.clamp(resolveInteger(singleRange_.c_str()));
        for (std::size_t i = 0; i < run.bytes; i += 3) {
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(run.image[i + c] - peak[c]) <= range;
            run.spare[i] = near ? 255 : 0;
        }
        threshold::applyResultType(resultType_, 128, run.image, run.spare, run.image, run.bytes, 0, 255);
        return (peak[0] + peak[1] + peak[2]) / 3;
    }

    int clip(Run& run) {
        saveColors(run);
        Histogram h{};
        auto* gray = static_cast<unsigned char*>(run.wide);
        for (std::size_t i = 0; i < static_cast<std::size_t>(run.pixels()); ++i) {
            gray[i] = threshold::grayOf(run.image + 3 * i);
            ++h[gray[i]];
        }
        const std::int64_t target = clampPercent(resolveInteger(clipPercent_.c_str())) * run.pixels() / 200;
        int lo = 0, hi = 255;
        if (target > 0) {
            std::int64_t sum = 0;
            for (lo = 0; sum < target && lo < 256; ++lo) sum += h[lo];
            sum = 0;
            for (hi = 255; sum < target && hi >= 0; --hi) sum += h[hi];
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(run.pixels()); ++i)
            run.image[3 * i] = gray[i] >= lo && gray[i] <= hi ? 255 : 0;
        threshold::applyResultType(resultType_, 128, run.image, run.image, run.spare, run.bytes, 0, 255);
        return lo;
    }

    int method_ = kCluster;
    int resultType_ = 0;
    std::string minRange_, maxRange_, percent_, distance_, symmetryPercent_, clipPercent_, singleRange_;
    bool ignoreBlack_ = false;
};

namespace {
constexpr auto kLevels = rangeOptions<kLevelRange>();
constexpr auto kPercents = rangeOptions<kPercentRange>();
constexpr auto kInputs = catalogText(
    "method,list,0:Two Peaks;1:Mean Level;2:Black Percent;3:Edge Percent;4:Entropy (Kapur);5:Cluster (Otsu);6:Iterative (Ridler);7:Symmetry;8:Triangle (Zack);9:Single Peak;10:Clip,Method,Options,The method that finds the threshold\n",
    threshold::kResultTypeLine,
    "min_range,int,", kLevels, ",Min Range,Range,The threshold applied is raised to at least this value\n"
    "max_range,int,", kLevels, ",Max Range,Range,The threshold applied is lowered to at most this value\n"
    "percent,int,", kPercents, ",Percent,Options,The percent of pixels below the threshold for Black Percent and Edge Percent\n"
    "distance,int,", kLevels, ",Distance,Options,The smallest distance between the two peaks for Two Peaks\n"
    "symmetry_percent,int,", kPercents, ",Symmetry Percent,Options,The percent of pixels taken beyond the peak for Symmetry\n"
    "clip_percent,int,", kPercents, ",Clip Percent,Options,The percent of pixels clipped at both ends together for Clip\n"
    "single_range,int,", kLevels, ",Single Range,Options,The half width of the accepted band around each peak for Single Peak\n");
constexpr const char* kOutputs =
    "AUTO_THRESHOLD,int,0:255,Auto Threshold Value,Results,Calculated threshold value\n";
}  // namespace

extern const ModuleDefinition AutoThresholdCoreDefinition = {
    "AutoThresholdCore", "Thresholding",
    "Thresholds an image at a level found automatically from its histogram.",
    "Auto_Threshold.php", kInputs.c_str(), kOutputs, &createModule<AutoThresholdCore>};

}  // namespace oc::modules
