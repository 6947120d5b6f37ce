// What the display modules share: the colour, annotation-pass, clear-image and thickness
// parameters and their catalog lines, the choice of pass, reading coordinate lists from variables,
// and laying out blocks of text.
#pragma once
#include <string>
#include <vector>

#include "core/catalog_text.h"
#include "core/module_core.h"
#include "core/option_tables.h"
#include "image/draw.h"
#include "image/font.h"

namespace oc::modules {

// The catalog lines of the parameters DisplayModule::declareShared declares, for the modules whose
// inputs text lists them with these captions and tips.
inline constexpr auto kColorIndexLine =
    catalogText("color_index,list,", kColorOptions, ",Color,Display,The color to draw with\n");
inline constexpr auto kThicknessLine =
    catalogText("thickness,list,", kThicknessOptions, ",Thickness,Display,The thickness of the lines in pixels\n");
inline constexpr auto kDisplayAsAnnotationLine = catalogText(
    "display_as_annotation,bool,0:Draw into image;1:Annotation only,Display as Annotation,Display,Draw only when "
    "the image is annotated instead of into the processed image\n");
inline constexpr auto kClearImageLine = catalogText(
    "clear_image,bool,0:Keep image;1:Clear image,Clear Image,Display,Clear the image to black before drawing\n");

// Base of the display modules: draws into the processed image, or only in the annotation pass
// when "display_as_annotation" is on; "clear_image" blacks the image out first, in the same pass.
class DisplayModule : public virtual ModuleCore {
public:
    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height,
                int flags) override;
    int annotate(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height,
                 int flags) override;

protected:
    // Declares "color_index" (with its default), "display_as_annotation", "clear_image" and,
    // when asked, "thickness".
    void declareShared(int defaultColorIndex, bool withThickness);
    virtual void draw(const Canvas& canvas) = 0;

    Color color() const;
    // The "thickness" text read as pixels ("1.5" is 1.5 pixels); below 1, or not a number: 1.
    double thickness() const;
    // Draws the polygon whose corners are the (x, y) pairs of `coordinates`, filled or outlined in
    // the module's colour and thickness.
    void drawCorners(const Canvas& canvas, const std::vector<int>& coordinates, bool fill) const;

    int colorIndex_ = 0;
    bool asAnnotation_ = false;
    bool clearImage_ = false;
    std::string thickness_;
};

// The values of an array variable as integers (the exported array read); empty when absent.
std::vector<int> readIntArray(const std::string& name);
// The text of a variable, or the empty text.
std::string readVariableText(const std::string& name);

// Where a block of text goes: the point and which of its nine points sits there
// (1 top left, 2 top centre, 3 top right, 4 middle left, 5 centre, 6 middle right, 7 bottom left,
// 8 bottom centre, 9 bottom right; top and bottom as the picture is seen). Other anchors: bottom left.
struct TextPlacement {
    int x = 0;
    int y = 0;
    int anchor = 7;
};

struct TextStyle {
    int sizeIndex = 2;
    Color color;
    Color border;          // the colour of the characters' outline when valid (else dark)
    bool dimBackground = false;
};

// Draws the lines one under the other (as the picture is seen), left aligned, the block placed
// by `placement`. Nothing happens without a font (its loading reports the missing file).
void drawTextBlock(const Canvas& canvas, const std::vector<std::string>& lines, const TextPlacement& placement,
                   const TextStyle& style);
// The point of the image for an anchor 1 ... 9, `margin` pixels inside the edges, with the
// same anchor for the text block, so a "top right" block sits in the image's top right corner.
TextPlacement imageAnchor(int anchor, int width, int height, int margin);

}  // namespace oc::modules

namespace oc::modules {

// The coordinates of the shapes a geometric display module draws, `statics.size()` values each:
// mode 1 resolves the "_map" texts (numbers, variable names or expressions), mode 2 cuts the
// named array variable into shapes (an incomplete last shape is left out), any other mode uses
// the static values.
std::vector<std::vector<int>> shapeCoordinates(int mode, const std::vector<int>& statics,
                                               const std::vector<std::string>& maps, const std::string& list);

}  // namespace oc::modules
