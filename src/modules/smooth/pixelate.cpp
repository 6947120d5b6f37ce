// Pixelate: divides the image into blocks and fills each block with a single color.
//
// Blocks of "block_width" x "block_height" pixels (each clamped to 1 ... 1000) are laid from the
// first pixel in memory; the last blocks of a row or column are cut at the image edge. A block
// takes the colour of its first pixel (lowest column, first row in memory) or, with "average", the
// mean of each byte over its pixels inside the image, rounded to the nearest integer. With "grid"
// the first column and the first row of every block that does not start at the image edge are
// then drawn black, so black lines separate the blocks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class PixelateCore final : public virtual ModuleCore {
public:
    PixelateCore() {
        declareInt("block_width", blockWidth_, kDefaultBlock);
        declareInt("block_height", blockHeight_, kDefaultBlock);
        declareBool("average", average_, false);
        declareBool("grid", grid_, false);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int blockWidth = kBlockRange.clamp(blockWidth_), blockHeight = kBlockRange.clamp(blockHeight_);
        for (int y = 0; y < height; y += blockHeight) {
            for (int x = 0; x < width; x += blockWidth) {
                const Block block{
                    image, width, x, y, std::min(blockWidth, width - x), std::min(blockHeight, height - y)};
                fill(block, average_ ? meanColor(block) : firstColor(block));
                if (grid_) drawGridLines(block);
            }
        }
        return 1;
    }

private:
    static constexpr IntRange kBlockRange{1, 1000};
    static constexpr int kDefaultBlock = 8;

    using Color3 = std::array<unsigned char, 3>;

    // A block of the image: its first pixel (x, y) and its size inside the image.
    struct Block {
        unsigned char* image;
        int imageWidth, x, y, width, height;

        unsigned char* pixel(int column, int row) const {
            return image + ((static_cast<std::size_t>(y) + row) * imageWidth + x + column) * 3;
        }
    };

    static Color3 firstColor(const Block& block) {
        const unsigned char* p = block.pixel(0, 0);
        return {p[0], p[1], p[2]};
    }

    static Color3 meanColor(const Block& block) {
        std::array<std::uint64_t, 3> sums{};
        for (int row = 0; row < block.height; ++row) {
            const unsigned char* p = block.pixel(0, row);
            for (int i = 0; i < block.width * 3; i += 3) {
                for (int c = 0; c < 3; ++c) sums[c] += p[i + c];
            }
        }
        const std::uint64_t pixels = static_cast<std::uint64_t>(block.width) * block.height;
        Color3 mean;
        for (int c = 0; c < 3; ++c) mean[c] = static_cast<unsigned char>((sums[c] + pixels / 2) / pixels);
        return mean;
    }

    // Fills the block's first row pixel by pixel and copies it to the other rows.
    static void fill(const Block& block, const Color3& color) {
        unsigned char* first = block.pixel(0, 0);
        for (int column = 0; column < block.width; ++column) std::copy(color.begin(), color.end(), first + column * 3);
        for (int row = 1; row < block.height; ++row) std::copy(first, first + block.width * 3, block.pixel(0, row));
    }

    static void drawGridLines(const Block& block) {
        const Color3 black{0, 0, 0};
        if (block.x > 0) {
            for (int row = 0; row < block.height; ++row) std::copy(black.begin(), black.end(), block.pixel(0, row));
        }
        if (block.y > 0) {
            for (int column = 0; column < block.width; ++column)
                std::copy(black.begin(), black.end(), block.pixel(column, 0));
        }
    }

    int blockWidth_ = kDefaultBlock;
    int blockHeight_ = kDefaultBlock;
    bool average_ = false;
    bool grid_ = false;
};

namespace {
constexpr const char* kInputs =
    "block_width,int,1;1000,Block Width,Options,The width of each block in pixels\n"
    "block_height,int,1;1000,Block Height,Options,The height of each block in pixels\n"
    "average,bool,0:Pixelated;1:Average,Fill,Options,Whether a block takes the color of its first pixel or the average of its pixels\n"
    "grid,bool,0:Off;1:On,Grid Lines,Options,Whether lines are drawn between the blocks\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PixelateCoreDefinition = {
    "PixelateCore", "Filters",
    "Divides the image into blocks and fills each block with a single color.",
    "Pixelate.php", kInputs, kOutputs, &createModule<PixelateCore>};

}  // namespace oc::modules
