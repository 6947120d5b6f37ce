// Skin: finds the pixels that have the color of human skin.
//
// Red is byte 2, green byte 1, blue byte 0. "sensitivity" (0 ... 100, 50 the usual rules) widens
// or narrows every method's limits by k = (50 + sensitivity) / 100 (0.5 ... 1.5):
// - RGB Rules: R > 95/k, G > 40/k, B > 20/k, max - min > 15/k, |R - G| > 15/k, R > G and R > B;
// - YCbCr Range: Cb within 102 +- 25k and Cr within 153 +- 20k (full-range BT.601 chroma);
// - HSV Range: hue at most 50k degrees, saturation within 0.455 +- 0.225k, value at least 0.35/k.
// Skin pixels are shown as the result type says (the thresholds' presentation); SKIN_PERCENT gets
// their share of the image in percent. List values outside their options leave the image and
// the variable unchanged.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/module_definition.h"
#include "modules/color/color_models.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

enum Method { kRgbRules = 0, kYCbCrRange = 1, kHsvRange = 2 };

bool isSkin(int method, double k, int r, int g, int b) {
    switch (method) {
        case kRgbRules: {
            const int spread = std::max({r, g, b}) - std::min({r, g, b});
            return r > 95 / k && g > 40 / k && b > 20 / k && spread > 15 / k && std::abs(r - g) > 15 / k && r > g && r > b;
        }
        case kYCbCrRange: {
            const color::Chroma c = color::chromaOf(r, g, b);
            return std::abs(c.cb - 102) <= 25 * k && std::abs(c.cr - 153) <= 20 * k;
        }
        default: {
            const color::Hsv hsv = color::hsvOf(r, g, b);
            return hsv.hue <= 50 * k && std::abs(hsv.saturation - 0.455) <= 0.225 * k && hsv.value >= 0.35 / k;
        }
    }
}

// The list's result types as the thresholds number them.
constexpr threshold::ResultType kPresentations[] = {threshold::kWhiteMask, threshold::kForeMasked,
                                                    threshold::kBackMasked};

}  // namespace

class SkinCore final : public virtual ModuleCore {
public:
    SkinCore() {
        declareText("sensitivity", sensitivity_, "50");
        declareInt("method", method_, kRgbRules);
        declareInt("result_type", resultType_, 0);
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1 || method_ < kRgbRules || method_ > kHsvRange || resultType_ < 0 || resultType_ > 2) {
            return 1;
        }
        const double k = (50 + std::clamp(resolveInteger(sensitivity_.c_str()), 0, 100)) / 100.0;
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        std::memcpy(spare, image, bytes);
        auto* mask = static_cast<unsigned char*>(wide);  // one value at the first byte of every triple
        std::size_t skin = 0;
        for (std::size_t i = 0; i < bytes; i += 3) {
            const bool found = isSkin(method_, k, image[i + 2], image[i + 1], image[i]);
            mask[i] = found ? 255 : 0;
            skin += found;
        }
        threshold::applyResultType(kPresentations[resultType_], 128, image, mask, spare, bytes, 0, 255);
        publishFloat("SKIN_PERCENT", static_cast<float>(100.0 * static_cast<double>(skin) / static_cast<double>(bytes / 3)));
        return 1;
    }

private:
    std::string sensitivity_;
    int method_ = kRgbRules;
    int resultType_ = 0;
};

namespace {
constexpr const char* kInputs =
    "sensitivity,int,0;100,Sensitivity,Options,How widely the skin color range is drawn in percent\n"
    "method,list,0:RGB Rules;1:YCbCr Range;2:HSV Range,Method,Options,The color model used to recognize skin\n"
    "result_type,list,0:White Mask;1:Fore Masked;2:Back Masked,Result Type,Results,How the skin pixels are shown\n";
constexpr const char* kOutputs =
    "SKIN_PERCENT,float,,Skin Percent,Results,The share of the image covered by skin in percent\n";
}  // namespace

extern const ModuleDefinition SkinCoreDefinition = {
    "SkinCore", "Colors",
    "Finds the pixels that have the color of human skin.",
    "Skin.php", kInputs, kOutputs, &createModule<SkinCore>};

}  // namespace oc::modules
