// Colour criteria: rated from the blobs' colour sums (taken from the image before any filtering).
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "modules/blob/filter/criteria_records.h"

namespace oc::blob {

namespace {

std::uint64_t colorSum(const BlobRecord& r) { return r.redSum + r.greenSum + r.blueSum; }

// (sum R + sum G + sum B) / (768 A): just below 1 for a white blob.
double brightness(const BlobRecord& r) { return static_cast<double>(colorSum(r)) / (768.0 * r.area); }

// (|R - G| + |G - B| + |B - R|) / (512 A) over the colour sums.
double colorAmount(const BlobRecord& r) {
    const auto red = static_cast<std::int64_t>(r.redSum);
    const auto green = static_cast<std::int64_t>(r.greenSum);
    const auto blue = static_cast<std::int64_t>(r.blueSum);
    const std::int64_t spread = std::abs(red - green) + std::abs(green - blue) + std::abs(blue - red);
    return static_cast<double>(spread) / (512.0 * r.area);
}

// max(0, 2 sum C - the other two sums) / (512 A), for the channel sum `own`.
double channelAmount(const BlobRecord& r, std::uint64_t own) {
    const auto excess = 2 * static_cast<std::int64_t>(own) - static_cast<std::int64_t>(colorSum(r) - own);
    return excess > 0 ? static_cast<double>(excess) / (512.0 * r.area) : 0.0;
}

void rateBrightness(FilterRun& run, FilterSpec&) { rateKept(run, brightness); }
void rateDarkness(FilterRun& run, FilterSpec&) { rateKept(run, [](const BlobRecord& r) { return 1.0 - brightness(r); }); }
void rateBrightest(FilterRun& run, FilterSpec&) { rateRelativeToLargest(run, brightness); }
void rateDarkest(FilterRun& run, FilterSpec&) {
    rateRelativeToLargest(run, [](const BlobRecord& r) { return 1.0 - brightness(r); });
}

bool brighterThan(const BlobRecord& r, std::int32_t level) {
    return static_cast<std::int64_t>(colorSum(r)) > 3 * static_cast<std::int64_t>(level) * r.area;
}
void rateBrighterThan(FilterRun& run, FilterSpec& filter) {
    const std::int32_t level = filter.integer("intensity");
    rateKept(run, [&](const BlobRecord& r) { return brighterThan(r, level) ? 1.0 : 0.0; });
}
void rateDarkerThan(FilterRun& run, FilterSpec& filter) {
    const std::int32_t level = filter.integer("intensity");
    rateKept(run, [&](const BlobRecord& r) { return brighterThan(r, level) ? 0.0 : 1.0; });
}

void rateColorAmount(FilterRun& run, FilterSpec&) { rateKept(run, colorAmount); }
void rateGrayAmount(FilterRun& run, FilterSpec&) { rateKept(run, [](const BlobRecord& r) { return 1.0 - colorAmount(r); }); }
void rateRedAmount(FilterRun& run, FilterSpec&) {
    rateKept(run, [](const BlobRecord& r) { return channelAmount(r, r.redSum); });
}
void rateGreenAmount(FilterRun& run, FilterSpec&) {
    rateKept(run, [](const BlobRecord& r) { return channelAmount(r, r.greenSum); });
}
void rateBlueAmount(FilterRun& run, FilterSpec&) {
    rateKept(run, [](const BlobRecord& r) { return channelAmount(r, r.blueSum); });
}

// The kept blobs with key(record), in scratch.keyed.
template <class KeyOf>
std::vector<KeyedBlob>& keyedKept(FilterRun& run, KeyOf keyOf) {
    std::vector<KeyedBlob>& keyed = criteriaScratch().keyed;
    keyed.clear();
    for (std::uint32_t label : run.keptBlobs()) keyed.push_back({label, keyOf(run.record(label))});
    return keyed;
}

// "Intensity Similar To Mean": min(J, m) / max(J, m), m the mean intensity of the kept blobs
// (integer division), at least 1.
void rateIntensitySimilarToMean(FilterRun& run, FilterSpec&) {
    const std::vector<std::uint32_t>& kept = run.keptBlobs();
    if (kept.empty()) return;
    std::uint64_t sum = 0;
    for (std::uint32_t label : kept) sum += intensity(run.record(label));
    const double mean = static_cast<double>(std::max<std::uint64_t>(1, sum / kept.size()));
    rateKept(run, [&](const BlobRecord& r) { return similarityOfPositives(intensity(r), mean); });
}

void rateIntensitySimilarToMedian(FilterRun& run, FilterSpec&) {
    const int median = histogramMedian(keyedKept(run, intensity));
    rateKept(run, [&](const BlobRecord& r) { return similarToMedian(intensity(r), median); });
}

// "Color Similar To Median": the mean over the three channels of the blob's mean channel value
// compared with that channel's histogram median.
void rateColorSimilarToMedian(FilterRun& run, FilterSpec&) {
    const int red = histogramMedian(keyedKept(run, meanRed));
    const int green = histogramMedian(keyedKept(run, meanGreen));
    const int blue = histogramMedian(keyedKept(run, meanBlue));
    rateKept(run, [&](const BlobRecord& r) {
        return (similarToMedian(meanRed(r), red) + similarToMedian(meanGreen(r), green) +
                similarToMedian(meanBlue(r), blue)) / 3.0;
    });
}

// "Most Common Intensity": intensities a <= b are close when b - a <= 255 - T, T = threshold x 255.
void rateMostCommonIntensity(FilterRun& run, FilterSpec& filter) {
    const int window = filter.integer("window_size");
    // Worked out in double, so that a threshold of any size cannot overflow an integer.
    const double tolerance = 255.0 - std::trunc(static_cast<double>(filter.number("threshold") * 255.0f));
    rateByWindow(run, keyedKept(run, intensity), window, [&](std::uint32_t a, std::uint32_t b) {
        return static_cast<double>(b) - a <= tolerance;
    });
}

// ---- "Closest RGB" ----------------------------------------------------------------------------

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

int channel(long value) { return static_cast<int>(std::clamp(value, 0L, 255L)); }

// Up to six hexadecimal digits after the '#' (or from the start when there is none), red first.
Rgb readHexColor(const std::string& text) {
    const std::size_t hash = text.find('#');
    std::size_t at = hash == std::string::npos ? 0 : hash + 1;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    unsigned long value = 0;
    for (int digits = 0; digits < 6 && at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++digits) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
        value = value * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return {channel(static_cast<long>((value >> 16) & 255)), channel(static_cast<long>((value >> 8) & 255)),
            channel(static_cast<long>(value & 255))};
}

// Three decimal numbers, red, green, blue, apart by blanks or commas; missing ones read as 0.
Rgb readDecimalTriple(const std::string& text) {
    long values[3] = {0, 0, 0};
    const char* at = text.c_str();
    for (long& value : values) {
        while (*at == ',' || std::isspace(static_cast<unsigned char>(*at))) ++at;
        char* end = nullptr;
        value = std::strtol(at, &end, 10);
        if (end == at) break;
        at = end;
    }
    return {channel(values[0]), channel(values[1]), channel(values[2])};
}

// One decimal number: a grey level when it has at most three digits, else a packed colour with red
// in the low byte, green in the middle byte and blue in the high byte.
Rgb readDecimalColor(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (digits <= 3) return {channel(value), channel(value), channel(value)};
    return {channel(value & 255), channel((value >> 8) & 255), channel((value >> 16) & 255)};
}

// The colour of "rgb_color" (after "[name]" is replaced by the variable's text), read from its
// first 16 characters; an empty text is black. Channels outside 0 ... 255 are clamped.
Rgb readColor(const std::string& whole) {
    const std::string text = whole.substr(0, 16);
    if (text.find('#') != std::string::npos || text.find_first_of("abcdefABCDEF") != std::string::npos) {
        return readHexColor(text);
    }
    if (text.find_first_of(" \t,") != std::string::npos) return readDecimalTriple(text);
    return readDecimalColor(text);
}

// Chromaticity: each channel x 128 / the intensity (integer divisions), all 0 for black.
std::array<std::int64_t, 3> chromaticity(std::int64_t red, std::int64_t green, std::int64_t blue, std::int64_t level) {
    if (level == 0) return {0, 0, 0};
    return {128 * red / level, 128 * green / level, 128 * blue / level};
}

// "Closest RGB": with the target's intensity I and chromaticity t, and the blob's J' and u from its
// mean channels, E is the largest of the squared chromaticity differences and (J' - I)^2; the weight
// is 1 - E / N, N the square of the largest target chromaticity; 0 for a black target.
void rateClosestRgb(FilterRun& run, FilterSpec& filter) {
    const Rgb target = readColor(filter.text("rgb_color"));
    const std::int64_t level = (target.red + target.green + target.blue) / 3;
    const auto t = chromaticity(target.red, target.green, target.blue, level);
    const std::int64_t largest = *std::max_element(t.begin(), t.end());
    const double norm = static_cast<double>(largest * largest);
    rateKept(run, [&](const BlobRecord& r) {
        const std::int64_t red = meanRed(r), green = meanGreen(r), blue = meanBlue(r);
        const std::int64_t blobLevel = (red + green + blue) / 3;
        const auto u = chromaticity(red, green, blue, blobLevel);
        std::int64_t worst = (blobLevel - level) * (blobLevel - level);
        for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, (u[c] - t[c]) * (u[c] - t[c]));
        const double w = norm > 0.0 ? 1.0 - static_cast<double>(worst) / norm : 0.0;
        return w > 0.0 ? w : 0.0;
    });
}

constexpr CriterionRate kColor[] = {
    {146, rateColorSimilarToMedian}, {27, rateClosestRgb},        {10, rateBrightest},
    {124, rateBrightness},           {12, rateDarkest},           {125, rateDarkness},
    {64, rateBrighterThan},          {65, rateDarkerThan},        {87, rateColorAmount},
    {128, rateRedAmount},            {129, rateGreenAmount},      {130, rateBlueAmount},
    {88, rateGrayAmount},            {138, rateMostCommonIntensity}, {140, rateIntensitySimilarToMean},
    {147, rateIntensitySimilarToMedian},
};

}  // namespace

std::span<const CriterionRate> colorCriteria() { return kColor; }

}  // namespace oc::blob
