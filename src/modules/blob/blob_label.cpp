// Blob_Label: paints every blob in its own color and counts them.
#include <algorithm>
#include <array>
#include <vector>

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/definitions.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {
constexpr std::uint16_t kNoLabel = 32767;       // labels 1 ... 32766
constexpr std::size_t kPaletteColors = 8192;

// Blackens the outer one-pixel frame of an image of any size.
void blackenFrame(unsigned char* image, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        unsigned char* line = image + y * row;
        if (y == 0 || y == height - 1) {
            std::fill(line, line + row, 0);
        } else {
            std::fill(line, line + 3, 0);
            std::fill(line + row - 3, line + row, 0);
        }
    }
}
}  // namespace

class BlobLabelCore final : public virtual ModuleCore {
public:
    bool initialize() override {
        blob::buildLabelPalette(palette_.data(), palette_.size());
        return ModuleCore::initialize();
    }

    void release() override { deleteVariable("BLOB_COUNT"); }

    // The wide buffer holds the labels (16 bits each) followed by the colour keys of two rows.
    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        blackenFrame(image, width, height);
        const std::size_t count = static_cast<std::size_t>(width) * height;
        auto* labels = static_cast<std::uint16_t*>(wide);
        auto* keys = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(wide) + (count + 1) / 2 * 4);
        const blob::LabelRules rules{kNoLabel, kNoLabel, false, false};
        const std::uint32_t next = blob::labelColorRows(image, width, height, keys, labels, rules, table_);
        const int blobs = assignSlots(next);
        paint(image, labels, count);
        publishInt("BLOB_COUNT", blobs);
        return 1;
    }

private:
    // Roots take palette slots in label order (the order of the blobs' first pixels), wrapping
    // after the last; other labels take their root's slot. Returns the number of roots. When the
    // labels run out, the regions left unlabelled are neither painted nor counted.
    int assignSlots(std::uint32_t next) {
        int roots = 0;
        for (std::uint32_t label = 1; label < next; ++label) {
            const std::uint32_t parent = table_.parent[label];
            if (parent == label) {
                slot_[label] = static_cast<std::uint16_t>(roots++ % kPaletteColors);
            } else {
                slot_[label] = slot_[parent];  // the parent is smaller, its slot is its root's
            }
        }
        return roots;
    }

    // Runs of unlabelled pixels are skipped; they keep their colour.
    void paint(unsigned char* image, const std::uint16_t* labels, std::size_t count) const {
        std::size_t i = 0;
        while (i < count) {
            i = blob::endOfRun(labels, i, count, kNoLabel);
            for (; i < count && labels[i] != kNoLabel; ++i) {
                const unsigned char* color = palette_.data() + 3 * slot_[labels[i]];
                unsigned char* pixel = image + 3 * i;
                pixel[0] = color[0];
                pixel[1] = color[1];
                pixel[2] = color[2];
            }
        }
    }

    std::array<unsigned char, kPaletteColors * 3> palette_{};
    std::array<std::uint16_t, kNoLabel> slot_{};
    blob::LabelTable table_;
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs =
    "BLOB_COUNT,int,,Blob Count,Results,The number of blobs labeled by the module\n";
}  // namespace

extern const ModuleDefinition BlobLabelCoreDefinition = {
    "BlobLabelCore", "Blobs",
    "Identifies each detected blob by coloring them with different colors",
    "Blob_Label.php", kInputs, kOutputs, &createModule<BlobLabelCore>};

}  // namespace oc::modules
