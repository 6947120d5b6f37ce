/*
 * Holds what the display modules share. DisplayModule picks the pass in which a module draws,
 * optionally clears the image, then calls the module's draw, which takes its colour and thickness
 * from the parameters declareShared declared. readIntArray and readVariableText read variables
 * while holding a VariableLock, and shapeCoordinates uses readIntArray to cut a list variable into
 * shapes. drawTextBlock measures lines of text and places them by one of nine anchors, and
 * imageAnchor turns an anchor into a point near the image's edges.
 */
#include "modules/display/display_common.h"

#include <algorithm>
#include <cstdlib>

#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

// Caps one array read at 65536 values; readIntArray allocates this many before reading.
constexpr int kMaxArrayValues = 1 << 16;

}  // namespace

int DisplayModule::process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height,
                           int flags) {
    ModuleCore::process(image, wide, auxiliary, width, height, flags);
    // In annotation mode nothing is drawn here and annotate draws instead, so each module draws in
    // exactly one of the two passes and clears the image in that same pass.
    if (asAnnotation_) return 1;
    const Canvas canvas{image, width, height};
    if (clearImage_) fillCanvas(canvas, Color{});
    draw(canvas);
    return 1;
}

int DisplayModule::annotate(unsigned char* image, void*, unsigned char*, int width, int height, int) {
    if (!asAnnotation_) return 1;
    const Canvas canvas{image, width, height};
    if (clearImage_) fillCanvas(canvas, Color{});
    draw(canvas);
    return 1;
}

void DisplayModule::declareShared(int defaultColorIndex, bool withThickness) {
    declareInt("color_index", colorIndex_, defaultColorIndex);
    declareBool("display_as_annotation", asAnnotation_, false);
    declareBool("clear_image", clearImage_, false);
    if (withThickness) declareText("thickness", thickness_, "1");
}

Color DisplayModule::color() const {
    return colorOfIndex(colorIndex_);
}

double DisplayModule::thickness() const {
    const double value = std::strtod(thickness_.c_str(), nullptr);
    // Text that is not a number reads as 0 and so gives 1; "1.5" gives 1.5, and "20000" is capped
    // at 10000.
    return value >= 1.0 ? std::min(value, 10000.0) : 1.0;
}

void DisplayModule::drawCorners(const Canvas& canvas, const std::vector<int>& coordinates, bool fill) const {
    std::vector<Point> corners;
    // An odd last value has no partner and is ignored, so {0, 0, 10, 0, 10, 10, 5} gives three
    // corners.
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2)
        corners.push_back({double(coordinates[i]), double(coordinates[i + 1])});
    if (fill)
        fillPolygon(canvas, corners, color());
    else
        drawPolygon(canvas, corners, thickness(), color());
}

std::vector<int> readIntArray(const std::string& name) {
    if (name.empty()) return {};
    std::vector<int> values(kMaxArrayValues);
    int count = -1;
    {
        VariableLock lock("display array");
        // If the lock is not taken, count stays -1, and the result is empty; a negative count from
        // the read also gives an empty result.
        if (lock.taken()) count = variableStore().getIntArray(name.c_str(), values.data(), kMaxArrayValues);
    }
    values.resize(static_cast<std::size_t>(std::max(count, 0)));
    return values;
}

std::string readVariableText(const std::string& name) {
    if (name.empty()) return {};
    char buffer[1024] = {};
    VariableLock lock("display text");
    if (lock.taken()) variableStore().getText(name.c_str(), buffer, sizeof buffer);
    return buffer;
}

void drawTextBlock(const Canvas& canvas, const std::vector<std::string>& lines, const TextPlacement& placement,
                   const TextStyle& style) {
    const FontChoice choice = fontForSize(style.sizeIndex);
    if (!choice.font || lines.empty()) return;
    const Font& font = *choice.font;
    const std::int64_t lineHeight = font.height + choice.lineSpacing;
    std::int64_t blockWidth = 0;
    for (const std::string& line : lines) blockWidth = std::max<std::int64_t>(blockWidth, textWidth(&font, line.c_str(), 0));
    // There is no spacing below the last line: three lines of height 10 with spacing 2 give 12 x 3
    // - 2 = 34.
    const std::int64_t blockHeight = lineHeight * static_cast<std::int64_t>(lines.size()) - choice.lineSpacing;
    const int anchor = placement.anchor >= 1 && placement.anchor <= 9 ? placement.anchor : 7;
    const int column = (anchor - 1) % 3, row = (anchor - 1) / 3;  // row 0 is the picture's top
    const std::int64_t left = placement.x - (blockWidth - 1) * column / 2;
    // Anchor 5 with a 101 x 21 block gives column 1 and row 1, so left = x - 50 and bottom = y -
    // 10; anchor 7 leaves left = x and bottom = y.
    const std::int64_t bottom = placement.y - (blockHeight - 1) * (2 - row) / 2;
    if (style.dimBackground) dimRectangle(canvas, left - 1, bottom - 1, left + blockWidth, bottom + blockHeight);
    // Coordinates far outside the image leave nothing to draw; this also keeps them in int range.
    if (left > canvas.width || bottom > canvas.height || left + blockWidth < 0 || bottom + blockHeight < 0) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int x = static_cast<int>(left);
        const int y = static_cast<int>(bottom + blockHeight - lineHeight * static_cast<std::int64_t>(i + 1) +
                                       choice.lineSpacing) - 1;
        drawOutlinedText(&font, lines[i].c_str(), x, y, 0, style.color, style.border, canvas);
    }
}

// For a 640 x 480 image with margin 4, anchor 3 gives x = 635 and y = 475, so a top-right block
// has its top right corner at that point.
TextPlacement imageAnchor(int anchor, int width, int height, int margin) {
    if (anchor < 1 || anchor > 9) anchor = 7;
    const int column = (anchor - 1) % 3, row = (anchor - 1) / 3;
    const int x = column == 0 ? margin : column == 1 ? width / 2 : width - 1 - margin;
    const int y = row == 0 ? height - 1 - margin : row == 1 ? height / 2 : margin;
    return {x, y, anchor};
}

}  // namespace oc::modules

namespace oc::modules {

std::vector<std::vector<int>> shapeCoordinates(int mode, const std::vector<int>& statics,
                                               const std::vector<std::string>& maps, const std::string& list) {
    if (mode == 1) {
        std::vector<int> values;
        for (const std::string& text : maps) values.push_back(resolveInteger(text.c_str()));
        return {values};
    }
    if (mode == 2) {
        const std::vector<int> all = readIntArray(list);
        std::vector<std::vector<int>> shapes;
        for (std::size_t i = 0; i + statics.size() <= all.size(); i += statics.size()) {
            shapes.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i),
                                all.begin() + static_cast<std::ptrdiff_t>(i + statics.size()));
        }
        return shapes;
    }
    return {statics};
}

}  // namespace oc::modules
