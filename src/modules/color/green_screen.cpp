// Green_Screen: replaces a colored backdrop behind the subject with black or a stored image.
//
// A pixel's difference from "key_color" (any colour text; one that names no colour counts as
// green) is the largest difference of its three bytes from the key's. Up to "tolerance" the pixel
// is backdrop and shows the background; from tolerance + "softness" on it is subject and is kept;
// between, it is blended linearly: (pixel x (d - tolerance) + background x (tolerance + softness
// - d)) / softness, truncated. The background is the stored image named by "background_image"
// when it exists and has the frame's size, else black. "spill_removal" lowers, in every pixel that
// is not pure backdrop, the byte of the key's strongest channel to the larger of the other two when
// it lies above it, taking away the key colour reflected onto the subject.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/marked_images.h"
#include "core/module_definition.h"
#include "core/parameters.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

int differenceFrom(const unsigned char* p, const unsigned char* key) {
    return std::max({std::abs(p[0] - key[0]), std::abs(p[1] - key[1]), std::abs(p[2] - key[2])});
}

// Lowers byte `strongest` to the larger of the other two when it lies above it.
void removeSpill(unsigned char* p, int strongest) {
    const unsigned char others = std::max(p[(strongest + 1) % 3], p[(strongest + 2) % 3]);
    p[strongest] = std::min(p[strongest], others);
}

}  // namespace

class GreenScreenCore final : public virtual ModuleCore {
public:
    GreenScreenCore() {
        declareText("key_color", keyColor_, "green");
        declareText("tolerance", tolerance_, "60");
        declareText("softness", softness_, "20");
        declareText("background_image", backgroundImage_, "");
        declareBool("spill_removal", spillRemoval_, false);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        Color key = parseColor(keyColor_.c_str());
        if (!key.valid) key = Color{0, 255, 0, true};
        const unsigned char keyBytes[3] = {key.blue, key.green, key.red};
        const int strongest = static_cast<int>(std::max_element(keyBytes, keyBytes + 3) - keyBytes);
        const int tolerance = std::clamp(resolveInteger(tolerance_.c_str()), 0, 255);
        const int softness = std::clamp(resolveInteger(softness_.c_str()), 0, 255);
        const unsigned char* background = backgroundOf(width, height);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        for (std::size_t i = 0; i < bytes; i += 3) {
            unsigned char* p = image + i;
            const int d = differenceFrom(p, keyBytes);
            const unsigned char black[3] = {0, 0, 0};
            const unsigned char* behind = background ? background + i : black;
            if (d <= tolerance) {
                std::memcpy(p, behind, 3);
                continue;
            }
            if (spillRemoval_) removeSpill(p, strongest);
            if (d >= tolerance + softness) continue;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((p[k] * (d - tolerance) + behind[k] * (tolerance + softness - d)) / softness);
        }
        return 1;
    }

private:
    // The stored background's pixels when it exists and has the frame's size.
    const unsigned char* backgroundOf(int width, int height) const {
        if (backgroundImage_.empty()) return nullptr;
        const StoredImage stored = markedImageStore().find(backgroundImage_.c_str());
        return stored.pixels && stored.width == width && stored.height == height ? stored.pixels : nullptr;
    }

    std::string keyColor_, tolerance_, softness_, backgroundImage_;
    bool spillRemoval_ = false;
};

namespace {
constexpr const char* kInputs =
    "key_color,text,,Key Color,Options,The backdrop color that is removed\n"
    "tolerance,int,0;255,Tolerance,Options,The largest color difference from the key that counts as backdrop\n"
    "softness,int,0;255,Softness,Options,The width of the blend between kept and removed pixels\n"
    "background_image,text,,Background Image,Options,The stored image shown where the backdrop was; black when empty\n"
    "spill_removal,bool,0:Off;1:On,Spill Removal,Options,Whether the key color reflected onto the subject is reduced\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GreenScreenCoreDefinition = {
    "GreenScreenCore", "Other",
    "",
    "Green_Screen.php", kInputs, kOutputs, &createModule<GreenScreenCore>};

}  // namespace oc::modules
