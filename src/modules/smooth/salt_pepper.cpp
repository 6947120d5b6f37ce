// Salt_Pepper: removes isolated black and white noise pixels.
//
// Works per byte. A speck of salt is a group of 8-connected bytes brighter than every byte around
// it; one of at most "max_size" pixels (clamped to 1 ... 100) is lowered to the level of its
// surroundings (an area opening): each byte becomes the highest level t at or below its value for
// which the 8-connected region of bytes >= t around it holds more than "max_size" pixels (the
// image's lowest value when even the whole image holds no more). Pepper, dark specks, is raised
// the same way with the order of values reversed. "remove" chooses salt and pepper (salt first),
// salt only or pepper only; another choice leaves the image as it is. On a black-and-white image
// this blackens white specks and whitens black holes of up to "max_size" pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SaltPepperCore final : public virtual ModuleCore {
public:
    SaltPepperCore() {
        declareInt("max_size", maxSize_, 1);
        declareInt("remove", remove_, kSaltAndPepper);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || remove_ < kSaltAndPepper || remove_ > kPepperOnly) return 1;
        width_ = width;
        height_ = height;
        // A speck is removed when its region holds fewer than this many pixels.
        const int keptArea = kMaxSizeRange.clamp(maxSize_) + 1;
        for (int c = 0; c < 3; ++c) {
            gather(image, c);
            if (remove_ != kPepperOnly) openByArea(keptArea);
            if (remove_ != kSaltOnly) {
                invert();
                openByArea(keptArea);
                invert();
            }
            scatter(image, c);
        }
        return 1;
    }

    void release() override {
        values_ = {};
        order_ = {};
        parent_ = {};
        area_ = {};
        ModuleCore::release();
    }

private:
    enum Remove { kSaltAndPepper = 0, kSaltOnly = 1, kPepperOnly = 2 };
    static constexpr IntRange kMaxSizeRange{1, 100};
    static constexpr std::int32_t kUnvisited = -1;

    void gather(const unsigned char* image, int c) {
        values_.resize(static_cast<std::size_t>(width_) * height_);
        for (std::size_t p = 0; p < values_.size(); ++p) values_[p] = image[p * 3 + c];
    }

    void scatter(unsigned char* image, int c) const {
        for (std::size_t p = 0; p < values_.size(); ++p) image[p * 3 + c] = values_[p];
    }

    void invert() {
        for (unsigned char& value : values_) value = static_cast<unsigned char>(255 - value);
    }

    // The area opening of values_ (union-find over the pixels from the brightest down): a region
    // merges into the level below it while it holds fewer than keptArea pixels, and every merged
    // pixel finally takes the value of the pixel its region merged into.
    void openByArea(int keptArea) {
        sortBrightestFirst();
        parent_.assign(values_.size(), kUnvisited);
        area_.assign(values_.size(), 0);
        for (const std::int32_t p : order_) {
            parent_[p] = p;
            area_[p] = 1;
            const int x = p % width_, y = p / width_;
            for (int v = std::max(y - 1, 0); v <= std::min(y + 1, height_ - 1); ++v) {
                for (int u = std::max(x - 1, 0); u <= std::min(x + 1, width_ - 1); ++u) {
                    const std::int32_t q = v * width_ + u;
                    if (parent_[q] != kUnvisited) meet(p, rootOf(q), keptArea);
                }
            }
        }
        // Parents come later in order_ than their children: resolve from the last one back.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) values_[*it] = values_[parent_[*it]];
    }

    // Pixel p, being visited, meets the region of root r (visited earlier, so at least as bright).
    void meet(std::int32_t p, std::int32_t r, int keptArea) {
        if (r == p) return;
        if (values_[r] == values_[p] || area_[r] < keptArea) {
            parent_[r] = p;
            area_[p] = static_cast<std::uint8_t>(std::min(area_[p] + area_[r], keptArea));
        } else {
            area_[p] = static_cast<std::uint8_t>(keptArea);  // p joins a region that is kept: p is kept too
        }
    }

    std::int32_t rootOf(std::int32_t p) {
        std::int32_t root = p;
        while (parent_[root] != root) root = parent_[root];
        while (parent_[p] != root) p = std::exchange(parent_[p], root);
        return root;
    }

    // order_: every pixel, the brightest first, equal values in memory order (a counting sort).
    void sortBrightestFirst() {
        std::vector<std::size_t> start(257, 0);
        for (unsigned char value : values_) ++start[256 - value];
        for (std::size_t level = 1; level < start.size(); ++level) start[level] += start[level - 1];
        order_.resize(values_.size());
        for (std::size_t p = 0; p < values_.size(); ++p)
            order_[start[255 - values_[p]]++] = static_cast<std::int32_t>(p);
    }

    int maxSize_ = 1;
    int remove_ = kSaltAndPepper;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> values_;  // one byte of every pixel
    std::vector<std::int32_t> order_;  // the pixels, brightest first
    std::vector<std::int32_t> parent_;  // union-find parents; kUnvisited before a pixel's turn
    std::vector<std::uint8_t> area_;  // a root's region size, up to keptArea
};

namespace {
constexpr const char* kInputs =
    "max_size,int,1;100,Maximum Size,Options,The largest noise speck in pixels that is removed\n"
    "remove,list,0:Salt And Pepper;1:Salt Only;2:Pepper Only,Remove,Options,Whether white specks, black specks or both are removed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SaltPepperCoreDefinition = {
    "SaltPepperCore", "Filters",
    "Removes isolated black and white noise pixels.",
    "Salt_Pepper.php", kInputs, kOutputs, &createModule<SaltPepperCore>};

}  // namespace oc::modules
