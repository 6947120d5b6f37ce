// Color_Filter: keeps the pixels whose color is close to one of a list of target colors.
//
// Pixels are read with byte 2 = R, byte 1 = G, byte 0 = B; targets are "#RRGGBB" texts separated
// by commas (spaces around them ignored, malformed ones skipped, at most 256). A pixel whose mean
// byte is below "min_intensity" or whose largest byte minus smallest is below "min_color" is not
// kept. Otherwise the difference d = pixel - target is split into its mean (the intensity part)
// and the rest (the colour part): distance^2 = |colour part|^2 + (1 - color_bias) x 3 x mean^2, so
// a bias of 1 compares colour only and a bias of 0 gives the plain RGB distance. The pixel is kept
// when its distance to the nearest target is at most "match_distance". With "adjust_lighting" the
// targets and pixels are first brought to a mean of 128 (each byte x 128 / mean); these values may
// exceed 255 and are kept wide, never wrapped into a byte.
// Results: "RGB Scale" shows the nearest target dimmed by closeness s = 255 - floor(255 d /
// (match_distance + 1)) (255 when exact, never 0 for a kept pixel), "RGB Mask" the nearest target
// itself, "Grayscale" s in all three bytes; the masks as the thresholds draw them.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/module_definition.h"
#include "modules/color/color_selection.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr std::size_t kMaxTargets = 256;

using Rgb = std::array<int, 3>;  // bytes 0, 1, 2 (blue, green, red), wide enough for lit values

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// "#RRGGBB" as pixel bytes; false for anything else.
bool parseTarget(std::string_view text, Rgb& color) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (int k = 0; k < 3; ++k) {
        const int high = hexDigit(text[1 + 2 * k]), low = hexDigit(text[2 + 2 * k]);
        if (high < 0 || low < 0) return false;
        color[2 - k] = high * 16 + low;
    }
    return true;
}

std::vector<Rgb> parseTargets(std::string_view text) {
    std::vector<Rgb> targets;
    while (!text.empty() && targets.size() < kMaxTargets) {
        const std::size_t comma = text.find(',');
        Rgb color;
        if (parseTarget(trimmed(text.substr(0, comma)), color)) targets.push_back(color);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return targets;
}

// Each byte x 128 / mean of the three, or the colour itself when the mean is 0.
Rgb litTo128(const Rgb& color) {
    const int mean = (color[0] + color[1] + color[2]) / 3;
    if (mean == 0) return color;
    return {color[0] * 128 / mean, color[1] * 128 / mean, color[2] * 128 / mean};
}

struct Match {
    std::size_t target;
    double distance;
};

}  // namespace

class ColorFilterCore final : public virtual ModuleCore {
public:
    ColorFilterCore() {
        declareText("colors", colors_, "");
        declareText("min_intensity", minIntensity_, "100");
        declareText("min_color", minColor_, "100");
        declareText("color_bias", colorBias_, "1.0");
        declareText("match_distance", matchDistance_, "80");
        declareBool("adjust_lighting", adjustLighting_, false);
        declareInt("result_type", resultType_, 0);
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1 || !color::isSelectionResult(resultType_)) return 1;
        const std::vector<Rgb> targets = parseTargets(colors_);
        std::vector<Rgb> compared = targets;
        if (adjustLighting_) std::transform(targets.begin(), targets.end(), compared.begin(), litTo128);
        const Settings settings{threshold::kLevelRange.clamp(resolveInteger(minIntensity_.c_str())),
                                threshold::kLevelRange.clamp(resolveInteger(minColor_.c_str())),
                                std::clamp(static_cast<double>(resolveFloat(colorBias_.c_str())), 0.0, 1.0),
                                resolveInteger(matchDistance_.c_str())};
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        std::memcpy(spare, image, bytes);
        auto* mask = static_cast<unsigned char*>(wide);  // one value at the first byte of every triple
        for (std::size_t i = 0; i < bytes; i += 3) {
            const Match match = nearestTarget(spare + i, compared, settings);
            const bool kept = match.distance <= settings.matchDistance;
            mask[i] = kept ? 255 : 0;
            drawPixel(image + i, kept, targets, match, settings.matchDistance);
        }
        if (color::isMaskPresentation(resultType_)) color::drawSelectionMask(resultType_, image, mask, spare, bytes);
        return 1;
    }

private:
    struct Settings {
        int minIntensity, minColor;
        double colorBias;
        int matchDistance;
    };

    Match nearestTarget(const unsigned char* p, const std::vector<Rgb>& targets, const Settings& settings) const {
        Match best{0, HUGE_VAL};
        if (threshold::grayOf(p) < settings.minIntensity || threshold::saturationOf(p) < settings.minColor) {
            return best;
        }
        Rgb pixel{p[0], p[1], p[2]};
        if (adjustLighting_) pixel = litTo128(pixel);
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const double distance = distanceOf(pixel, targets[t], settings.colorBias);
            if (distance < best.distance) best = {t, distance};
        }
        return best;
    }

    static double distanceOf(const Rgb& pixel, const Rgb& target, double colorBias) {
        const double d[3] = {double(pixel[0] - target[0]), double(pixel[1] - target[1]),
                             double(pixel[2] - target[2])};
        const double mean = (d[0] + d[1] + d[2]) / 3;
        double colour = 0;
        for (const double v : d) colour += (v - mean) * (v - mean);
        return std::sqrt(colour + (1 - colorBias) * 3 * mean * mean);
    }

    // The pixel as Scale, Mask and Grayscale show it (the masks are drawn afterwards).
    void drawPixel(unsigned char* out, bool kept, const std::vector<Rgb>& targets, const Match& match,
                   int matchDistance) const {
        if (!kept) {
            std::memset(out, 0, 3);
            return;
        }
        const int closeness = 255 - static_cast<int>(255 * match.distance / (matchDistance + 1.0));
        const Rgb& target = targets[match.target];
        for (int k = 0; k < 3; ++k) {
            int value = target[k] * closeness / 255;
            if (resultType_ == color::kColorMask) value = target[k];
            if (resultType_ == color::kGrayscale) value = closeness;
            out[k] = static_cast<unsigned char>(value);
        }
    }

    std::string colors_, minIntensity_, minColor_, colorBias_, matchDistance_;
    bool adjustLighting_ = false;
    int resultType_ = 0;
};

namespace {
constexpr const char* kInputs =
    "colors,text,,Colors,Options,The target colors separated by commas, each a # followed by six hexadecimal digits (RRGGBB)\n"
    "min_intensity,int,0;255,Min Intensity,Options,Pixels darker than this are ignored\n"
    "min_color,int,0;255,Min Color,Options,Pixels with less color (saturation) than this are ignored\n"
    "color_bias,float,0.0;1.0,Color Bias,Options,How much color counts against intensity in the distance to a target color\n"
    "match_distance,int,,Match Distance,Options,The largest distance from a target color at which a pixel is kept\n"
    "adjust_lighting,bool,0:no;1:yes,Adjust Lighting,Options,Bring the targets and every pixel to the same mean intensity before comparing them\n"
    "result_type,list,0:RGB Scale;1:RGB Mask;2:White Mask;3:Grayscale;4:Black Mask;5:Fore Masked;6:Back Masked,Result Type,Results,How the kept pixels are presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorFilterCoreDefinition = {
    "ColorFilterCore", "Colors",
    "Keeps the pixels whose color is close to one of a list of target colors.",
    "Color_Filter.php", kInputs, kOutputs, &createModule<ColorFilterCore>};

}  // namespace oc::modules
