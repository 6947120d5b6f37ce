// Criteria rated from the pixels of a named image under each blob.
//
// Each criterion reads the image named by the filter's "image" parameter ("Source" when absent);
// when that image is missing or of another size, the criterion's message is reported once per
// module instance and no blob is rated. Per-blob sums are gathered for all blobs at once, in full
// passes over the image, into buffers that only grow (so later runs on similar images allocate
// nothing). One criterion runs at a time, so each measurement keeps its buffers as statics.
//
// Directions ("orientation", in degrees) turn counter-clockwise from the x axis (increasing column)
// towards increasing row, which is upwards in the picture: 90 points up, 180 left.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"

namespace oc::blob {

namespace {

// ---- Messages for a missing image or one of another size ----------------------------------------

constexpr char kEdgeVarianceMessage[] =
    "Error - The specified image's dimension used to calculate edge variance is not the same as the current image!";
constexpr char kStrengthMessage[] =
    "Error - The specified image's dimension used to calculate edge strength is not the same as the current image!";
constexpr char kTextureMessage[] =
    "Error - The specified image's dimension used to calculate texture is not the same as the current image!";
constexpr char kGradientMessage[] =
    "Error - The specified image's dimension used to calculate gradient is not the same as the current image!";
constexpr char kVarianceMessage[] =
    "Error - The specified image's dimension used to calculate variance is not the same as the current image!";
constexpr char kSaturationMessage[] =
    "Error - The specified image's dimension used to calculate saturation is not the same as the current image!";
constexpr char kColorVarianceMessage[] =
    "Error - The specified image's dimension used to calculate color variance is not the same as the current image!";
constexpr char kCenterMeanRatioMessage[] =
    "Error - The specified image's dimension used to calculate center-mean-ratio is not the same as the current "
    "image!";
constexpr char kOrientationMessage[] =
    "Error - The specified image's dimention used to calculate texture is not the same as the current image!";
constexpr char kContrastMessage[] =
    "Error - The specified image's dimension used to calculate texture contrast is not the same as the current "
    "image!";
constexpr char kHistogramMessage[] =
    "Error - The specified image's dimension used to calculate color histgram is not the same as the current image!";

// Blobs of at most this many pixels do not set the scale of "Roughest" and "Smoothest".
constexpr std::uint32_t kTextureScaleArea = 64;

// ---- Pixels and passes --------------------------------------------------------------------------

int intensitySum(const unsigned char* image, std::size_t i) {
    const unsigned char* p = image + 3 * i;
    return p[0] + p[1] + p[2];
}

int gray(const unsigned char* image, std::size_t i) { return intensitySum(image, i) / 3; }

// Zeroes one entry per label of the run. The buffers are per thread (filters on different threads
// never share one) and only grow, so a later run with no more labels allocates nothing.
template <class T>
void resetPerLabel(std::vector<T>& buffer, const FilterRun& run) {
    buffer.assign(run.nextLabel(), T{});
}

// Calls visit(label, i) for every pixel i of a blob (i indexes the labels; the pixel's bytes are at
// 3 * i in the image). Blob pixels lie inside the black one-pixel frame, so all 8 neighbours of i
// are inside the image.
template <class Visit>
void forEachBlobPixel(const FilterRun& run, Visit&& visit) {
    const std::uint32_t* labels = run.labels();
    const auto width = static_cast<std::size_t>(run.width());
    const auto height = static_cast<std::size_t>(run.height());
    for (std::size_t y = 1; y + 1 < height; ++y) {
        const std::size_t end = y * width + width - 1;
        for (std::size_t i = y * width + 1; i < end; ++i) {
            if (labels[i] != 0) visit(labels[i], i);
        }
    }
}

// Calls visit(label, i, j) for every blob pixel i and each of its neighbours j to the left,
// up-left, up and up-right ("up" being the previous row) that belongs to the same blob, so every
// pair of 8-neighbours within a blob is visited once.
template <class Visit>
void forEachNeighbourPair(const FilterRun& run, Visit&& visit) {
    const std::uint32_t* labels = run.labels();
    const auto width = static_cast<std::size_t>(run.width());
    const std::size_t backwards[] = {1, width + 1, width, width - 1};
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        for (std::size_t back : backwards) {
            if (labels[i - back] == label) visit(label, i, i - back);
        }
    });
}

// ---- Weights ------------------------------------------------------------------------------------

// The weight held within 0 ... 1 (0 for a value that is not a number).
float unitWeight(double weight) { return weight > 0.0 ? static_cast<float>(std::min(weight, 1.0)) : 0.0f; }

// a ÷ b, 0 when b is 0.
double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// min(a, b) ÷ max(a, b): 1 when equal (so two zeros give 1, unlike similarityOfPositives), towards 0
// as they part; 0 when either is negative (or not a number).
double similarityOfNonNegatives(double a, double b) {
    if (!(a >= 0.0 && b >= 0.0)) return 0.0;
    if (a == b) return 1.0;
    return std::min(a, b) / std::max(a, b);
}

// Graded criteria: each kept blob gets its score (>= 0) divided by the best score of the kept
// blobs, so the best blob gets 1; when no kept blob scores above 0, every kept blob gets 0.
template <class Score>
void rateRelativeToBest(FilterRun& run, Score&& score) {
    const std::vector<std::uint32_t>& kept = run.keptBlobs();
    double best = 0.0;
    for (std::uint32_t label : kept) best = std::max(best, score(label));
    for (std::uint32_t label : kept) run.setWeight(label, unitWeight(ratio(score(label), best)));
}

// ---- Saturation ---------------------------------------------------------------------------------

// The mean over the blob's pixels of (max - min) ÷ (max + min) of the pixel's three bytes. A black
// pixel (all bytes 0) has no colour at all and adds 0, as a grey pixel does.
void rateSaturation(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kSaturationMessage);
    if (image == nullptr) return;
    thread_local std::vector<double> sums;
    resetPerLabel(sums, run);
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        const unsigned char* p = image + 3 * i;
        const int high = std::max({p[0], p[1], p[2]});
        const int low = std::min({p[0], p[1], p[2]});
        if (high != 0) sums[label] += static_cast<double>(high - low) / (high + low);
    });
    for (std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, unitWeight(ratio(sums[label], run.record(label).area)));
    }
}

// ---- Variance and colour variance ---------------------------------------------------------------

// For every blob, the sum over its pixels of |v_c - m_c| over the N values v = values(image, i) of
// each pixel, m_c being the blob's mean of value c by integer division (its sum ÷ its area). Two
// passes: the sums, then the deviations from the means.
template <std::size_t N, class Values>
const std::vector<std::uint64_t>& absoluteDeviations(const FilterRun& run, const unsigned char* image, Values values) {
    thread_local std::vector<std::array<std::uint64_t, N>> means;
    thread_local std::vector<std::uint64_t> deviations;
    resetPerLabel(means, run);
    resetPerLabel(deviations, run);
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        const std::array<int, N> v = values(image, i);
        for (std::size_t c = 0; c < N; ++c) means[label][c] += static_cast<std::uint64_t>(v[c]);
    });
    for (std::uint32_t label = 1; label < run.nextLabel(); ++label) {
        const std::uint32_t area = run.record(label).area;
        for (std::uint64_t& mean : means[label]) mean = area != 0 ? mean / area : 0;
    }
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        const std::array<int, N> v = values(image, i);
        for (std::size_t c = 0; c < N; ++c) {
            deviations[label] += static_cast<std::uint64_t>(std::abs(v[c] - static_cast<int>(means[label][c])));
        }
    });
    return deviations;
}

// Σ|g - m| ÷ (255 A), g = (byte 0 + byte 1 + byte 2) ÷ 3 and m = Σg ÷ A, both by integer division.
void rateVariance(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kVarianceMessage);
    if (image == nullptr) return;
    const auto grayValue = [](const unsigned char* pixels, std::size_t i) {
        return std::array<int, 1>{gray(pixels, i)};
    };
    const std::vector<std::uint64_t>& deviations = absoluteDeviations<1>(run, image, grayValue);
    for (std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, unitWeight(ratio(static_cast<double>(deviations[label]), 255.0 * run.record(label).area)));
    }
}

// Σ(|b0 - m0| + |b1 - m1| + |b2 - m2|) ÷ (768 A), m_c = Σb_c ÷ A by integer division.
void rateColorVariance(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kColorVarianceMessage);
    if (image == nullptr) return;
    const auto bytes = [](const unsigned char* pixels, std::size_t i) {
        const unsigned char* p = pixels + 3 * i;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::vector<std::uint64_t>& deviations = absoluteDeviations<3>(run, image, bytes);
    for (std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, unitWeight(ratio(static_cast<double>(deviations[label]), 768.0 * run.record(label).area)));
    }
}

// ---- Texture: roughness and smoothness ----------------------------------------------------------

// The texture sum R of every blob: for each pair of 8-neighbours within the blob, the sum of the
// absolute differences of their three bytes.
const std::vector<std::uint64_t>& textureSums(const FilterRun& run, const unsigned char* image) {
    thread_local std::vector<std::uint64_t> sums;
    resetPerLabel(sums, run);
    forEachNeighbourPair(run, [&](std::uint32_t label, std::size_t i, std::size_t j) {
        const unsigned char* p = image + 3 * i;
        const unsigned char* q = image + 3 * j;
        const int difference = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
        sums[label] += static_cast<std::uint64_t>(difference);
    });
    return sums;
}

// R ÷ A by integer division.
std::uint64_t wholeMeanTexture(const FilterRun& run, const std::vector<std::uint64_t>& texture, std::uint32_t label) {
    const std::uint32_t area = run.record(label).area;
    return area != 0 ? texture[label] / area : 0;
}

// The smallest and largest fractional R ÷ A of the kept blobs of more than `minimumArea` pixels.
struct TextureRange {
    double smallest = 100000.0;
    double largest = 0.0;
    bool found = false;
};

TextureRange textureRange(const FilterRun& run, const std::vector<std::uint32_t>& kept,
                          const std::vector<std::uint64_t>& texture, std::uint32_t minimumArea) {
    TextureRange range;
    for (std::uint32_t label : kept) {
        const std::uint32_t area = run.record(label).area;
        if (area <= minimumArea) continue;
        const double mean = static_cast<double>(texture[label]) / area;
        range.smallest = std::min(range.smallest, mean);
        range.largest = std::max(range.largest, mean);
        range.found = true;
    }
    return range;
}

const std::vector<std::uint64_t>* textureOf(FilterRun& run, const FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kTextureMessage);
    return image != nullptr ? &textureSums(run, image) : nullptr;
}

// Roughness: (R ÷ A) ÷ 768. A pixel has up to four pairs of up to 765 each, so a very rough blob
// goes past 768; its weight is held at 1 (and its Smoothness at 0) to stay within 0 ... 1.
void rateRoughness(FilterRun& run, FilterSpec& filter) {
    const std::vector<std::uint64_t>* texture = textureOf(run, filter);
    if (texture == nullptr) return;
    for (std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, unitWeight(static_cast<double>(wholeMeanTexture(run, *texture, label)) / 768.0));
    }
}

void rateSmoothness(FilterRun& run, FilterSpec& filter) {
    const std::vector<std::uint64_t>* texture = textureOf(run, filter);
    if (texture == nullptr) return;
    for (std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, unitWeight(1.0 - static_cast<double>(wholeMeanTexture(run, *texture, label)) / 768.0));
    }
}

// Roughest: (R ÷ A, integer) ÷ M_max, M_max the largest fractional R ÷ A of the kept blobs of more
// than 64 pixels. When that is 0 (no such blob, or none of them textured) M_max is taken over all
// kept blobs instead, and when that is 0 too no blob is rough and all get 0. A small blob rougher
// than M_max is held at 1.
void rateRoughest(FilterRun& run, FilterSpec& filter) {
    const std::vector<std::uint64_t>* texture = textureOf(run, filter);
    if (texture == nullptr) return;
    const std::vector<std::uint32_t>& kept = run.keptBlobs();
    double largest = textureRange(run, kept, *texture, kTextureScaleArea).largest;
    if (largest == 0.0) largest = textureRange(run, kept, *texture, 0).largest;
    for (std::uint32_t label : kept) {
        run.setWeight(label, unitWeight(ratio(static_cast<double>(wholeMeanTexture(run, *texture, label)), largest)));
    }
}

// Smoothest: M_min ÷ (R ÷ A, integer), M_min the smallest fractional R ÷ A of the kept blobs of more
// than 64 pixels, or of all kept blobs when none has more. A blob whose R ÷ A is 0 is as smooth as
// can be and gets 1; a weight above 1 (a blob smoother than M_min, or the fraction dropped by the
// integer division) is held at 1.
void rateSmoothest(FilterRun& run, FilterSpec& filter) {
    const std::vector<std::uint64_t>* texture = textureOf(run, filter);
    if (texture == nullptr) return;
    const std::vector<std::uint32_t>& kept = run.keptBlobs();
    TextureRange range = textureRange(run, kept, *texture, kTextureScaleArea);
    if (!range.found) range = textureRange(run, kept, *texture, 0);
    for (std::uint32_t label : kept) {
        const std::uint64_t mean = wholeMeanTexture(run, *texture, label);
        run.setWeight(label, mean == 0 ? 1.0f : unitWeight(range.smallest / static_cast<double>(mean)));
    }
}

// ---- Texture contrast ---------------------------------------------------------------------------

// Contrast: the mean of (g_p - g_q)² over the pairs of 8-neighbours p, q within the blob, g being
// the grey level (byte 0 + byte 1 + byte 2) ÷ 3 (the contrast of the grey-level co-occurrences in
// the four directions); relative to the best kept blob. A blob without pairs scores 0.
void rateContrast(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kContrastMessage);
    if (image == nullptr) return;
    struct Sums {
        std::uint64_t squares = 0;
        std::uint64_t pairs = 0;
    };
    thread_local std::vector<Sums> sums;
    resetPerLabel(sums, run);
    forEachNeighbourPair(run, [&](std::uint32_t label, std::size_t i, std::size_t j) {
        const int step = gray(image, i) - gray(image, j);
        sums[label].squares += static_cast<std::uint64_t>(step * step);
        ++sums[label].pairs;
    });
    rateRelativeToBest(run, [&](std::uint32_t label) {
        return ratio(static_cast<double>(sums[label].squares), static_cast<double>(sums[label].pairs));
    });
}

// ---- Intensity steps: gradient and orientation --------------------------------------------------

// The unit vector at `degrees`. Components within rounding of 0 are made 0, so that right angles
// (cos 90 is not exactly 0 in floating point) give exactly 0.
std::array<double, 2> unitVector(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto exact = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
    return {exact(std::cos(radians)), exact(std::sin(radians))};
}

// The unit vector of the filter's "orientation".
std::array<double, 2> direction(const FilterSpec& filter) { return unitVector(filter.number("orientation")); }

// The blob's mean intensity step: the mean, over the blob pixels whose left neighbour belongs to the
// blob, of the intensity (byte 0 + byte 1 + byte 2) minus the left neighbour's, and likewise
// against the neighbour in the previous row. It points where the blob grows brighter.
struct MeanStep {
    double x = 0.0;
    double y = 0.0;
};

const std::vector<MeanStep>& meanSteps(const FilterRun& run, const unsigned char* image) {
    struct Sums {
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::uint64_t countX = 0;
        std::uint64_t countY = 0;
    };
    thread_local std::vector<Sums> sums;
    thread_local std::vector<MeanStep> means;
    resetPerLabel(sums, run);
    resetPerLabel(means, run);
    const std::uint32_t* labels = run.labels();
    const auto width = static_cast<std::size_t>(run.width());
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        const int here = intensitySum(image, i);
        if (labels[i - 1] == label) {
            sums[label].x += here - intensitySum(image, i - 1);
            ++sums[label].countX;
        }
        if (labels[i - width] == label) {
            sums[label].y += here - intensitySum(image, i - width);
            ++sums[label].countY;
        }
    });
    for (std::uint32_t label = 1; label < run.nextLabel(); ++label) {
        means[label] = {ratio(static_cast<double>(sums[label].x), static_cast<double>(sums[label].countX)),
                        ratio(static_cast<double>(sums[label].y), static_cast<double>(sums[label].countY))};
    }
    return means;
}

// Gradient: how well the direction in which the blob grows brighter matches "orientation": the
// cosine of the angle between the blob's mean intensity step and that direction, 0 from a right
// angle on and for a blob of even intensity; relative to the best kept blob.
void rateGradient(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kGradientMessage);
    if (image == nullptr) return;
    const std::vector<MeanStep>& steps = meanSteps(run, image);
    const std::array<double, 2> d = direction(filter);
    rateRelativeToBest(run, [&](std::uint32_t label) {
        const MeanStep& step = steps[label];
        return std::max(0.0, ratio(step.x * d[0] + step.y * d[1], std::hypot(step.x, step.y)));
    });
}

// Gradient Strength: how much the blob grows brighter per pixel towards "orientation": the part of
// its mean intensity step along that direction (0 when it grows darker); relative to the best kept
// blob.
void rateGradientStrength(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kGradientMessage);
    if (image == nullptr) return;
    const std::vector<MeanStep>& steps = meanSteps(run, image);
    const std::array<double, 2> d = direction(filter);
    rateRelativeToBest(run, [&](std::uint32_t label) {
        return std::max(0.0, steps[label].x * d[0] + steps[label].y * d[1]);
    });
}

// The structure tensor of every blob: over the blob pixels whose left neighbour and neighbour in the
// previous row both belong to the blob, the sums of gx², gy² and gx·gy of the intensity steps
// (byte 0 + byte 1 + byte 2) towards those two neighbours.
struct Tensor {
    std::int64_t xx = 0;
    std::int64_t yy = 0;
    std::int64_t xy = 0;
};

const std::vector<Tensor>& structureTensors(const FilterRun& run, const unsigned char* image) {
    thread_local std::vector<Tensor> tensors;
    resetPerLabel(tensors, run);
    const std::uint32_t* labels = run.labels();
    const auto width = static_cast<std::size_t>(run.width());
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        if (labels[i - 1] != label || labels[i - width] != label) return;
        const std::int64_t here = intensitySum(image, i);
        const std::int64_t gx = here - intensitySum(image, i - 1);
        const std::int64_t gy = here - intensitySum(image, i - width);
        tensors[label].xx += gx * gx;
        tensors[label].yy += gy * gy;
        tensors[label].xy += gx * gy;
    });
    return tensors;
}

const std::vector<Tensor>* tensorsOf(FilterRun& run, const FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kOrientationMessage);
    return image != nullptr ? &structureTensors(run, image) : nullptr;
}

// Orientation: how closely the blob's dominant stripe direction (across its dominant intensity
// step) follows "orientation", as (1 + cos 2(θ - o)) ÷ 2: 1 along it, 0 across it; a blob with no
// dominant direction (no texture, or steps equally strong every way) scores 0. Relative to the best
// kept blob.
void rateOrientation(FilterRun& run, FilterSpec& filter) {
    const std::vector<Tensor>* tensors = tensorsOf(run, filter);
    if (tensors == nullptr) return;
    const std::array<double, 2> doubled = unitVector(2.0 * filter.number("orientation"));
    rateRelativeToBest(run, [&](std::uint32_t label) {
        const Tensor& t = (*tensors)[label];
        const auto spread = static_cast<double>(t.xx - t.yy);
        const double skew = 2.0 * static_cast<double>(t.xy);
        const double dominance = std::hypot(spread, skew);
        // cos 2(φ - o) for the dominant step direction φ; the stripes run at φ + 90 degrees.
        return dominance > 0.0 ? 0.5 * (1.0 - (spread * doubled[0] + skew * doubled[1]) / dominance) : 0.0;
    });
}

// Orientation Strength: the share of the blob's intensity-step energy that lies across stripes of
// direction "orientation" (n·J·n ÷ trace J, n the normal of that direction): 1 for stripes exactly
// along it, 0.5 for a texture without direction, 0 for stripes across it or no texture. Relative
// to the best kept blob.
void rateOrientationStrength(FilterRun& run, FilterSpec& filter) {
    const std::vector<Tensor>* tensors = tensorsOf(run, filter);
    if (tensors == nullptr) return;
    const std::array<double, 2> d = direction(filter);
    rateRelativeToBest(run, [&](std::uint32_t label) {
        const Tensor& t = (*tensors)[label];
        const double across = static_cast<double>(t.xx) * d[1] * d[1] - 2.0 * static_cast<double>(t.xy) * d[0] * d[1] +
                              static_cast<double>(t.yy) * d[0] * d[0];
        return std::max(0.0, ratio(across, static_cast<double>(t.xx + t.yy)));
    });
}

// ---- Edge strength and edge variance ------------------------------------------------------------

// The contrasts along every blob's edge: for each blob pixel and each of its neighbours to the left,
// right, in the previous and in the next row that does not belong to the blob, d = |g_p - g_q| with
// g the grey level (byte 0 + byte 1 + byte 2) ÷ 3; their count, sum and sum of squares.
struct EdgeContrasts {
    std::uint64_t count = 0;
    std::uint64_t sum = 0;
    std::uint64_t squares = 0;
};

const std::vector<EdgeContrasts>& edgeContrasts(const FilterRun& run, const unsigned char* image) {
    thread_local std::vector<EdgeContrasts> edges;
    resetPerLabel(edges, run);
    const std::uint32_t* labels = run.labels();
    const auto width = static_cast<std::size_t>(run.width());
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        const int here = gray(image, i);
        for (const std::size_t j : {i - 1, i + 1, i - width, i + width}) {
            if (labels[j] == label) continue;
            const auto d = static_cast<std::uint64_t>(std::abs(here - gray(image, j)));
            EdgeContrasts& edge = edges[label];
            ++edge.count;
            edge.sum += d;
            edge.squares += d * d;
        }
    });
    return edges;
}

// Strength: the mean contrast across the blob's edge; relative to the best kept blob.
void rateStrength(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kStrengthMessage);
    if (image == nullptr) return;
    const std::vector<EdgeContrasts>& edges = edgeContrasts(run, image);
    rateRelativeToBest(run, [&](std::uint32_t label) {
        return ratio(static_cast<double>(edges[label].sum), static_cast<double>(edges[label].count));
    });
}

// Variance (edge): the standard deviation of the contrasts across the blob's edge, so an edge
// that is sharp in some places and faint in others scores high; relative to the best kept blob.
void rateEdgeVariance(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kEdgeVarianceMessage);
    if (image == nullptr) return;
    const std::vector<EdgeContrasts>& edges = edgeContrasts(run, image);
    rateRelativeToBest(run, [&](std::uint32_t label) {
        const EdgeContrasts& edge = edges[label];
        const auto count = static_cast<double>(edge.count);
        const double mean = ratio(static_cast<double>(edge.sum), count);
        return std::sqrt(std::max(0.0, ratio(static_cast<double>(edge.squares), count) - mean * mean));
    });
}

// ---- Average histogram --------------------------------------------------------------------------

// Colour bins of 16 levels per byte, 4096 in all.
std::size_t colorBin(const unsigned char* image, std::size_t i) {
    const unsigned char* p = image + 3 * i;
    return (static_cast<std::size_t>(p[0] >> 4) << 8) | (static_cast<std::size_t>(p[1] >> 4) << 4) | (p[2] >> 4);
}

// Average Histogram: how typical the blob's colours are of the kept blobs. The average histogram is
// the mean of the kept blobs' colour histograms (16 levels per byte, each histogram divided by its
// blob's area so every blob counts alike); a blob scores the mean, over its pixels, of the average
// histogram's share of the pixel's bin (the dot product of its histogram with the average).
// Relative to the best kept blob.
void rateAverageHistogram(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kHistogramMessage);
    if (image == nullptr) return;
    thread_local std::vector<double> share;   // 1 ÷ area for a kept blob, else 0
    thread_local std::vector<double> scores;
    thread_local std::array<double, 4096> average;
    resetPerLabel(share, run);
    resetPerLabel(scores, run);
    average.fill(0.0);
    const std::vector<std::uint32_t>& kept = run.keptBlobs();
    for (std::uint32_t label : kept) share[label] = ratio(1.0, run.record(label).area);
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) { average[colorBin(image, i)] += share[label]; });
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) { scores[label] += average[colorBin(image, i)]; });
    rateRelativeToBest(run, [&](std::uint32_t label) { return ratio(scores[label], run.record(label).area); });
}

// ---- Centre mean ratio --------------------------------------------------------------------------

// Center Mean Ratio: q = the mean intensity of the 3 x 3 pixels around the blob's centre of gravity
// (rounded; whichever blob they belong to, so a ring measures its hole) ÷ the blob's mean
// intensity, compared with "ratio" as min(q, ratio) ÷ max(q, ratio). A blob whose pixels are all
// black has q = 1 when its centre is black too and scores 0 otherwise. Relative to the best kept
// blob.
void rateCenterMeanRatio(FilterRun& run, FilterSpec& filter) {
    const unsigned char* image = run.namedImage(filter, kCenterMeanRatioMessage);
    if (image == nullptr) return;
    thread_local std::vector<std::uint64_t> sums;
    resetPerLabel(sums, run);
    forEachBlobPixel(run, [&](std::uint32_t label, std::size_t i) {
        sums[label] += static_cast<std::uint64_t>(intensitySum(image, i));
    });
    run.ensureCenters();
    const double wanted = filter.number("ratio");
    const auto width = static_cast<std::size_t>(run.width());
    rateRelativeToBest(run, [&](std::uint32_t label) {
        const BlobRecord& record = run.record(label);
        // The centre of gravity of pixels inside the frame lies inside it too, so the window fits.
        const auto x = static_cast<std::size_t>(std::lround(record.centerX));
        const auto y = static_cast<std::size_t>(std::lround(record.centerY));
        int window = 0;
        for (std::size_t row = y - 1; row <= y + 1; ++row) {
            for (std::size_t column = x - 1; column <= x + 1; ++column) {
                window += intensitySum(image, row * width + column);
            }
        }
        const double center = window / 9.0;
        const double mean = ratio(static_cast<double>(sums[label]), record.area);
        if (mean == 0.0) return center == 0.0 ? similarityOfNonNegatives(1.0, wanted) : 0.0;
        return similarityOfNonNegatives(center / mean, wanted);
    });
}

constexpr CriterionRate kImageCriteria[] = {
    {120, rateSaturation},     {119, rateVariance},         {121, rateColorVariance},
    {116, rateRoughness},      {117, rateSmoothness},       {78, rateRoughest},
    {79, rateSmoothest},       {123, rateContrast},         {80, rateGradient},
    {118, rateGradientStrength}, {122, rateOrientation},    {126, rateOrientationStrength},
    {77, rateStrength},        {104, rateEdgeVariance},     {145, rateAverageHistogram},
    {127, rateCenterMeanRatio},
};

}  // namespace

std::span<const CriterionRate> imageCriteria() { return kImageCriteria; }

}  // namespace oc::blob
