// Marker shapes and the indicator helper through which modules draw their result markers.
#pragma once
#include <array>
#include <string_view>

#include "core/catalog_text.h"
#include "core/parameters.h"
#include "image/draw.h"

namespace oc {

// Shape numbers 1 ... 13; others draw nothing.
enum MarkerShape : int {
    kMarkerDot = 1,
    kMarkerCrosshair,
    kMarkerXMark,
    kMarkerFilledSquare,
    kMarkerSquare,
    kMarkerFilledCircle,
    kMarkerCircle,
    kMarkerFilledTriangle,
    kMarkerTriangle,
    kMarkerFilledStar,
    kMarkerStar,
    kMarkerFilledDiamond,
    kMarkerDiamond,
};
constexpr int kMarkerShapeCount = 13;

// The names of the shapes 1 ... 13, as texts and list options show them.
inline constexpr std::array<const char*, kMarkerShapeCount> kMarkerShapeNames = {
    "dot",      "crosshair",   "x-mark", "filled square",  "square", "filled circle", "circle", "filled triangle",
    "triangle", "filled star", "star",   "filled diamond", "diamond"};

constexpr std::string_view markerShapeCaption(int shape) { return kMarkerShapeNames[shape - 1]; }

// "1:dot;2:crosshair;...;13:diamond"
inline constexpr auto kMarkerShapeOptions = indexedOptions<kMarkerDot, kMarkerShapeCount, markerShapeCaption>();
// The same behind "0:none;", for markers that may be switched off.
inline constexpr auto kMarkerShapeOptionsWithNone = catalogText("0:none;", kMarkerShapeOptions);

// The shape number of a name ("dot" ... "diamond", any case), or of a text read as a number.
int markerShapeFromText(const char* text);
const char* markerShapeName(int shape);  // the empty text outside 1 ... 13

// Draws the shape centred at (x, y) with size s and outline thickness t (below 1: 1).
//  dot        the pixel (x, y)
//  crosshair  horizontal and vertical lines of half-length s, each 2*(s/4) + 1 pixels thick
//  x-mark     the diagonals of the square (x-s, y-s) ... (x+s, y+s), each a run of max(1, s/2) pixels
//             per row starting (s/2)/2 pixels left of the diagonal; for even s of 4 or more the
//             first diagonal (through (x-s, y-s)) is moved one pixel right
//  square     the square (x-s, y-s) ... (x+s, y+s), both corners included (the far corner
//             x+s+1, y+s+1 taken as the end past the square), so it is centred
// A size below 0 counts as 0.
//  circle     radius s
//  triangle   apex (x, y+s) (up in the picture), base corners (x-s, y-s) and (x+s, y-s)
//  star       five points of radius s/2, one pointing up, inner radius 0.4 of it
//  diamond    corners (x, y-s), (x+s, y), (x, y+s), (x-s, y)
void marker(int shape, int x, int y, int size, int thickness, const Color& color, const Canvas& canvas);

// The marker size of a size index: below 0 -> 0, 0 ... 15 themselves, 16 ... 21 -> 5 x index - 60,
// 22 and above -> (index - 21) x 100.
int indicatorSize(int sizeIndex);
// The colour of a colour index of the table (a negative index counts as 3, green).
Color indicatorColor(int colorIndex);
// Draws the marker of `shapeIndex` at (x, y) with the indexed size and colour and thickness 1.
void indicator(int colorIndex, int sizeIndex, int shapeIndex, int x, int y, unsigned char* image, int width,
               int height);

}  // namespace oc
