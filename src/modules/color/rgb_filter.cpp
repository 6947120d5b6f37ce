// RGB_Filter: selects the pixels dominated by chosen colors and shows how strongly they are.
//
// Every chosen colour has a measure c of a pixel (byte 2 = R, byte 1 = G, byte 0 = B); a pixel
// takes part when the colour's value in it exceeds "min_value":
// - Red, Green, Blue (value: the colour's own byte v, others o1, o2): c = floor((2v - o1 - o2) x 255 / 2v).
// - Cyan, Magenta, Yellow (the two bytes x, y of the colour and the third z; value: min(x, y)):
//   c = floor((2 min(x, y) - 2z) x 255 / (x + y)), so an unequal mix of x and y counts less
//   (orange is less yellow than yellow) and a primary counts nothing.
// - Intensity (value: the mean of the three bytes): c = the mean.
// - Gray (value: the largest byte M, smallest m): c = 255 - floor((M - m) x 255 / M), the lack of colour.
// - Color (value: M): c = floor((M - m) x 255 / M), the saturation.
// The scale is the largest c of the pixels that take part (512 when none is positive); a selected
// pixel shows s = floor(c x 255 / scale) (0 when c is negative) in the colour's bytes: its own byte
// for a primary, its two bytes for a secondary, all three for Intensity and Gray, and for Color the
// pixel's colour with its largest byte brought to s. A pixel chosen by several colours keeps the
// larger value of each byte.
// With hysteresis a pixel is strong when c > "hue_value" and weak when it takes part and
// c > "hue_value" - "hysteresis"; the frame pixels do not take part (as if the input's frame were
// black, while the input colours stay whole for Fore and Back Masked).
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "core/module_definition.h"
#include "modules/color/color_selection.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

using threshold::kLevelRange;
using threshold::PixelClass;

constexpr int kNotTakingPart = INT_MIN;
constexpr int kAllChannels = 511;  // the nine colour bits
constexpr int kChannelOrder[] = {128, 256, 1, 2, 4, 8, 16, 32, 64};

constexpr int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

void raise(unsigned char& byte, int value) { byte = static_cast<unsigned char>(std::max<int>(byte, value)); }

// One colour's measure and how its selected pixels are written; `byte` is the colour's own byte
// for a primary and the missing one for a secondary.
struct PrimaryColor {
    int byte;
    int strength(const unsigned char* p, int minValue) const {
        const int v = p[byte];
        if (v <= minValue) return kNotTakingPart;
        return floorDiv((2 * v - p[(byte + 1) % 3] - p[(byte + 2) % 3]) * 255, 2 * v);
    }
    void write(unsigned char* out, const unsigned char*, int s) const { raise(out[byte], s); }
};

struct SecondaryColor {
    int missing;
    int strength(const unsigned char* p, int minValue) const {
        const int x = p[(missing + 1) % 3], y = p[(missing + 2) % 3];
        const int v = std::min(x, y);
        if (v <= minValue) return kNotTakingPart;
        return floorDiv((2 * v - 2 * p[missing]) * 255, x + y);
    }
    void write(unsigned char* out, const unsigned char*, int s) const {
        raise(out[(missing + 1) % 3], s);
        raise(out[(missing + 2) % 3], s);
    }
};

void writeGray(unsigned char* out, int s) {
    for (int k = 0; k < 3; ++k) raise(out[k], s);
}

struct IntensityColor {
    int strength(const unsigned char* p, int minValue) const {
        const int mean = threshold::grayOf(p);
        return mean > minValue ? mean : kNotTakingPart;
    }
    void write(unsigned char* out, const unsigned char*, int s) const { writeGray(out, s); }
};

struct GrayColor {
    int strength(const unsigned char* p, int minValue) const {
        const int high = std::max({p[0], p[1], p[2]});
        if (high <= minValue) return kNotTakingPart;
        return 255 - threshold::saturationOf(p) * 255 / high;
    }
    void write(unsigned char* out, const unsigned char*, int s) const { writeGray(out, s); }
};

struct SaturatedColor {
    int strength(const unsigned char* p, int minValue) const {
        const int high = std::max({p[0], p[1], p[2]});
        if (high <= minValue) return kNotTakingPart;
        return threshold::saturationOf(p) * 255 / high;
    }
    void write(unsigned char* out, const unsigned char* p, int s) const {
        const int high = std::max({p[0], p[1], p[2]});
        for (int k = 0; k < 3; ++k) raise(out[k], p[k] * s / high);
    }
};

// The settings of one run and the image it works on.
struct Selection {
    unsigned char* image;
    const unsigned char* input;
    int width, height;
    int minValue, hueValue, hysteresis;
};

// The largest strength of the pixels that take part, or 512 when none is positive.
template <class Color>
int scaleOf(const Color& color, const Selection& run, bool skipFrame) {
    int scale = 0;
    for (int y = 0; y < run.height; ++y) {
        if (skipFrame && (y == 0 || y == run.height - 1)) continue;
        const int from = skipFrame ? 1 : 0, to = skipFrame ? run.width - 1 : run.width;
        const unsigned char* row = run.input + static_cast<std::size_t>(y) * run.width * 3;
        for (int x = from; x < to; ++x) scale = std::max(scale, color.strength(row + 3 * x, run.minValue));
    }
    return scale > 0 ? scale : 512;
}

template <class Color>
void writeSelected(const Color& color, const Selection& run, std::size_t i, int c, int scale) {
    color.write(run.image + 3 * i, run.input + 3 * i, std::max(c, 0) * 255 / scale);
}

template <class Color>
void selectPlain(const Color& color, const Selection& run) {
    const int scale = scaleOf(color, run, false);
    const std::size_t count = static_cast<std::size_t>(run.width) * run.height;
    for (std::size_t i = 0; i < count; ++i) {
        const int c = color.strength(run.input + 3 * i, run.minValue);
        if (c > run.hueValue) writeSelected(color, run, i, c, scale);
    }
}

// Strong and weak pixels classified into the work buffer (classes, then the weak positions) and
// joined by the thresholds' weak-pixel linking.
template <class Color>
void selectWithHysteresis(const Color& color, const Selection& run, void* wide, std::uint16_t* links) {
    const int scale = scaleOf(color, run, true);
    const std::size_t count = static_cast<std::size_t>(run.width) * run.height;
    auto* classes = static_cast<PixelClass*>(wide);
    const std::size_t classBytes = (count * sizeof(PixelClass) + 3) / 4 * 4;
    auto* weak = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(wide) + classBytes);
    std::size_t weakCount = 0;
    const int weakAbove = run.hueValue - run.hysteresis;
    for (int y = 0; y < run.height; ++y) {
        for (int x = 0; x < run.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * run.width + x;
            const bool inside = x > 0 && y > 0 && x < run.width - 1 && y < run.height - 1;
            const int c = inside ? color.strength(run.input + 3 * i, run.minValue) : kNotTakingPart;
            if (c == kNotTakingPart || c <= weakAbove) {
                classes[i] = {0, threshold::kNoLink, 0};
            } else if (c > run.hueValue) {
                classes[i] = {1, threshold::kStrongLabel, 0};
            } else {
                classes[i] = {2, threshold::kNoLink, 0};
                weak[weakCount++] = static_cast<std::uint32_t>(i);
            }
        }
    }
    threshold::linkWeakPixels(classes, weak, weakCount, run.width, links, threshold::kLinkLabels);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t label = classes[i].label;
        if (label == threshold::kNoLink || links[label] != threshold::kStrongLabel) continue;
        writeSelected(color, run, i, color.strength(run.input + 3 * i, run.minValue), scale);
    }
}

// Color Mask: every non-zero byte becomes 255; with "Color" chosen, pixels that already hold a 255
// keep their colour.
void drawColorMask(unsigned char* image, std::size_t bytes, bool keepFullPixels) {
    for (std::size_t i = 0; i < bytes; i += 3) {
        unsigned char* p = image + i;
        if (keepFullPixels && (p[0] == 255 || p[1] == 255 || p[2] == 255)) continue;
        for (int k = 0; k < 3; ++k) p[k] = p[k] != 0 ? 255 : 0;
    }
}

// Grayscale: the largest byte of every pixel in all three.
void drawLargestByte(unsigned char* image, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 3) {
        unsigned char* p = image + i;
        std::memset(p, std::max({p[0], p[1], p[2]}), 3);
    }
}

}  // namespace

class RGBFilterCore final : public virtual ModuleCore {
public:
    RGBFilterCore() {
        declareInt("channel", channel_, 1);
        declareText("min_value", minValue_, "100");
        declareText("hue_value", hueValue_, "50");
        declareText("hysteresis", hysteresis_, "0");
        declareInt("result_type", resultType_, 0);
    }

    void release() override { links_.reset(); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        if (channel_ < 1 || channel_ > kAllChannels || !color::isSelectionResult(resultType_)) return 1;
        const Selection run{image,
                            spare,
                            width,
                            height,
                            kLevelRange.clamp(resolveInteger(minValue_.c_str())),
                            kLevelRange.clamp(resolveInteger(hueValue_.c_str())),
                            kLevelRange.clamp(resolveInteger(hysteresis_.c_str()))};
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        std::memcpy(spare, image, bytes);
        std::memset(image, 0, bytes);
        if (run.hysteresis != 0) {
            if (!links_) links_ = std::make_unique<std::uint16_t[]>(threshold::kLinkLabels);
            if (width <= 2 || height <= 2) return 1;  // no inside for the frame to leave
        }
        for (const int bit : kChannelOrder) {
            if ((channel_ & bit) != 0) selectColor(bit, run, wide);
        }
        present(image, spare, bytes);
        return 1;
    }

private:
    void selectColor(int bit, const Selection& run, void* wide) {
        switch (bit) {
            case 1: return select(PrimaryColor{2}, run, wide);
            case 2: return select(PrimaryColor{1}, run, wide);
            case 4: return select(PrimaryColor{0}, run, wide);
            case 8: return select(IntensityColor{}, run, wide);
            case 16: return select(SecondaryColor{2}, run, wide);
            case 32: return select(SecondaryColor{1}, run, wide);
            case 64: return select(SecondaryColor{0}, run, wide);
            case 128: return select(SaturatedColor{}, run, wide);
            default: return select(GrayColor{}, run, wide);
        }
    }

    template <class Color>
    void select(const Color& color, const Selection& run, void* wide) {
        if (run.hysteresis == 0) {
            selectPlain(color, run);
        } else {
            selectWithHysteresis(color, run, wide, links_.get());
        }
    }

    void present(unsigned char* image, const unsigned char* input, std::size_t bytes) const {
        if (resultType_ == color::kScale) return;
        if (resultType_ == color::kColorMask) return drawColorMask(image, bytes, (channel_ & 128) != 0);
        drawLargestByte(image, bytes);
        if (color::isMaskPresentation(resultType_)) color::drawSelectionMask(resultType_, image, image, input, bytes);
    }

    int channel_ = 1;
    std::string minValue_, hueValue_, hysteresis_;
    int resultType_ = 0;
    std::unique_ptr<std::uint16_t[]> links_;  // label links, allocated on the first run with hysteresis
};

namespace {
constexpr const char* kInputs =
    "channel,mask,1:Red;2:Green;4:Blue;8:Intensity;16:Cyan;32:Magenta;64:Yellow;128:Color;256:Gray,Color Channel,Colors,The color channel you want to identify\n"
    "min_value,int,0;255,Min Value,Options,The value the selected channel must exceed for a pixel to take part\n"
    "hue_value,int,0;255,Hue Value,Options,How strongly a pixel must be dominated by the color to be selected\n"
    "hysteresis,int,0;255,Hysteresis,Options,Also select weaker pixels connected to selected pixels, 0 for none\n"
    "result_type,list,0:Color Scale;1:Color Mask;2:White Mask;3:Grayscale;4:Black Mask;5:Fore Masked;6:Back Masked,Result Type,Results,How the selected pixels are presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RGBFilterCoreDefinition = {
    "RGBFilterCore", "Colors",
    "Highlights the pixels dominated by the chosen colors such as red, green or blue.",
    "RGB_Filter.php", kInputs, kOutputs, &createModule<RGBFilterCore>};

}  // namespace oc::modules
