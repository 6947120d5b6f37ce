// Border: draws a border of a given width along the sides of the image.
// The outermost "width" (0 ... 500) rows or columns on each chosen side (the picture's top is the
// last row in memory) are overwritten, inside the image: with "color" (a colour name or #RRGGBB;
// black when it names none), with the pixel just inside the border on that side ("Extend Edge"), or
// with the pixel as far inside the border line as it lies outside it ("Mirror"); sources beyond
// the image are taken at its far edge. Top and bottom are drawn first, so the corners of the left
// and right sides repeat them. Other modes leave the image unchanged.
#include <algorithm>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {
constexpr IntRange kBorderWidthRange{0, 500};
}  // namespace

class BorderCore final : public virtual ModuleCore {
public:
    BorderCore() {
        declareInt("width", width_, 10);
        declareColor("color", color_, "white");
        declareInt("sides", sides_, kTop | kBottom | kLeft | kRight);
        declareInt("mode", mode_, kSolid);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || mode_ < kSolid || mode_ > kMirror) return 1;
        const int border = kBorderWidthRange.clamp(width_);
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        const auto pixel = [&](int x, int y) { return image + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3; };
        // Draws the outermost rows (columns) of one side: d is the distance from the edge, and
        // at(d) the row (column) at that distance.
        const auto drawSide = [&](int length, auto at, auto copyLine, auto paintLine) {
            for (int d = 0; d < std::min(border, length); ++d) {
                if (mode_ == kSolid) {
                    paintLine(at(d));
                } else {
                    const int source = mode_ == kExtendEdge ? border : 2 * border - 1 - d;
                    copyLine(at(std::min(source, length - 1)), at(d));
                }
            }
        };
        const unsigned char solid[3] = {color_.blue, color_.green, color_.red};
        const auto copyRow = [&](int from, int to) { std::memmove(pixel(0, to), pixel(0, from), row); };
        const auto paintRow = [&](int y) {
            for (int x = 0; x < width; ++x) std::memcpy(pixel(x, y), solid, 3);
        };
        const auto copyColumn = [&](int from, int to) {
            for (int y = 0; y < height; ++y) std::memcpy(pixel(to, y), pixel(from, y), 3);
        };
        const auto paintColumn = [&](int x) {
            for (int y = 0; y < height; ++y) std::memcpy(pixel(x, y), solid, 3);
        };
        if (sides_ & kTop) drawSide(height, [&](int d) { return height - 1 - d; }, copyRow, paintRow);
        if (sides_ & kBottom) drawSide(height, [](int d) { return d; }, copyRow, paintRow);
        if (sides_ & kLeft) drawSide(width, [](int d) { return d; }, copyColumn, paintColumn);
        if (sides_ & kRight) drawSide(width, [&](int d) { return width - 1 - d; }, copyColumn, paintColumn);
        return 1;
    }

private:
    enum Side { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };
    enum Mode { kSolid = 0, kExtendEdge = 1, kMirror = 2 };
    int width_ = 10;
    Color color_;
    int sides_ = kTop | kBottom | kLeft | kRight;
    int mode_ = kSolid;
};

namespace {
constexpr const char* kInputs =
    "width,int,0;500,Width,Options,The border width in pixels\n"
    "color,text,,Color,Options,The border color as a color name or #RRGGBB\n"
    "sides,mask,1:Top;2:Bottom;4:Left;8:Right,Sides,Options,The sides of the image that receive the border\n"
    "mode,list,0:Solid Color;1:Extend Edge;2:Mirror,Mode,Options,How the border pixels are filled\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BorderCoreDefinition = {
    "BorderCore", "Morphology",
    "Draws a border of a given width along the sides of the image.",
    "Border.php", kInputs, kOutputs, &createModule<BorderCore>};

}  // namespace oc::modules
