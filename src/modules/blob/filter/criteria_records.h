// Shared pieces of the criteria rated from the blob records alone (colour sums, area, bounding
// box, perimeter, centre of gravity). recordCriteria() gathers the groups declared here.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"

namespace oc::blob {

std::span<const CriterionRate> colorCriteria();      // criteria_color.cpp
std::span<const CriterionRate> locationCriteria();   // criteria_location.cpp: position in the image, borders
std::span<const CriterionRate> relationCriteria();   // criteria_relations.cpp: other blobs' centres, other tabs
std::span<const CriterionRate> sizeCriteria();       // criteria_size.cpp: area, box and perimeter

// A blob's key for the criteria that sort or count blobs (area, intensity, a mean channel value).
struct KeyedBlob {
    std::uint32_t label;
    std::uint32_t key;
};

// A blob's centre of gravity with its label.
struct BlobPoint {
    float x;
    float y;
    std::uint32_t label;
};

// Buffers of the criteria, kept between runs so that rating allocates nothing once they have grown.
struct CriteriaScratch {
    std::vector<KeyedBlob> keyed;
    std::vector<BlobPoint> points;
    std::vector<BlobPoint> others;
};
CriteriaScratch& criteriaScratch();

// Writes weight(record) for every blob kept on the current tab.
template <class WeightOf>
void rateKept(FilterRun& run, WeightOf weightOf) {
    for (std::uint32_t label : run.keptBlobs()) run.setWeight(label, static_cast<float>(weightOf(run.record(label))));
}

// min(a, b) / max(a, b): 1 for equal values, towards 0 as they part; 0 when either is not positive
// (so two zeros give 0; criteria_image.cpp's similarityOfNonNegatives gives 1 for them).
double similarityOfPositives(double a, double b);

// Rates the kept blobs for which rated(record) holds by value(record) scaled into 0 ... 1 over
// them: (v - min) / (max - min), or 1 - that with `smallestBest`; all get 1 when max equals min.
template <class ValueOf, class Rated>
void rateNormalised(FilterRun& run, bool smallestBest, ValueOf valueOf, Rated rated) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (std::uint32_t label : run.keptBlobs()) {
        if (!rated(run.record(label))) continue;
        const double v = valueOf(run.record(label));
        low = std::min(low, v);
        high = std::max(high, v);
    }
    for (std::uint32_t label : run.keptBlobs()) {
        if (!rated(run.record(label))) continue;
        double w = high > low ? (valueOf(run.record(label)) - low) / (high - low) : 1.0;
        if (smallestBest && high > low) w = 1.0 - w;
        run.setWeight(label, static_cast<float>(w));
    }
}

template <class ValueOf>
void rateNormalised(FilterRun& run, bool smallestBest, ValueOf valueOf) {
    rateNormalised(run, smallestBest, valueOf, [](const BlobRecord&) { return true; });
}

// Rates value(record) / the largest value among the kept blobs (0 for all when that is 0).
template <class ValueOf>
void rateRelativeToLargest(FilterRun& run, ValueOf valueOf) {
    double high = 0.0;
    for (std::uint32_t label : run.keptBlobs()) high = std::max(high, static_cast<double>(valueOf(run.record(label))));
    rateKept(run, [&](const BlobRecord& r) { return high > 0.0 ? valueOf(r) / high : 0.0; });
}

// The window rule of "Most Common Size" and "Most Common Intensity": `blobs` (sorted here by key)
// rank 1 ... n; the blob at rank p widens lo = p - 1 downwards while lo > 1 and the keys at lo and
// p are close, and hi = p + 1 upwards while hi <= n and the keys at p and hi are close; it gets 1
// when hi - lo + 1 >= window, else 0. A lone blob therefore gets 1 for a window up to 3.
// close(a, b) is asked with a <= b and must hold for any pair inside a close pair.
//
// Both bounds only move up as p grows (keys grow, so what is far from one key is far from the next),
// which makes the rule one sweep instead of a scan around every blob: hi is carried over, and the
// ranks below p that are not close to its key are always the ranks 1 ... far.
template <class Close>
void rateByWindow(FilterRun& run, std::vector<KeyedBlob>& blobs, int window, Close close) {
    std::sort(blobs.begin(), blobs.end(), [](const KeyedBlob& a, const KeyedBlob& b) { return a.key < b.key; });
    const long n = static_cast<long>(blobs.size());
    auto keyAt = [&](long rank) { return blobs[static_cast<std::size_t>(rank - 1)].key; };
    long far = 0;
    long hi = 1;
    for (long p = 1; p <= n; ++p) {
        hi = std::max(hi, p + 1);
        while (hi <= n && close(keyAt(p), keyAt(hi))) ++hi;
        while (far + 1 < p && !close(keyAt(far + 1), keyAt(p))) ++far;
        const long lo = p - 1 <= 1 ? p - 1 : std::max(far, 1L);
        run.setWeight(blobs[static_cast<std::size_t>(p - 1)].label, hi - lo + 1 >= window ? 1.0f : 0.0f);
    }
}

// The histogram median of keys 0 ... 255: the smallest k (0 ... 256) for which at least n / 2 of
// the n keys lie below k; 0 when n <= 1.
int histogramMedian(std::span<const KeyedBlob> blobs);
// key / median when key <= median, median / key above it; 0 when the median is 0.
double similarToMedian(std::uint32_t key, int median);

// The mean channel values and the intensity of a blob (unsigned integer divisions, 0 ... 255).
std::uint32_t meanRed(const BlobRecord& r);
std::uint32_t meanGreen(const BlobRecord& r);
std::uint32_t meanBlue(const BlobRecord& r);
std::uint32_t intensity(const BlobRecord& r);

inline double square(double v) { return v * v; }

// Box extents: largest minus smallest column / row.
inline int boxWidth(const BlobRecord& r) { return r.maxColumn - r.minColumn; }
inline int boxHeight(const BlobRecord& r) { return r.maxRow - r.minRow; }

}  // namespace oc::blob
