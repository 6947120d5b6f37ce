// Erosion and dilation shared by the morphology modules, on an object map of 16-bit distances.
//
// The work buffer (12 bytes per pixel) holds planes of one value per pixel: the map (16-bit), the
// blob labels that dilation carries with `avoid_connection` (16-bit) and the label keys (32-bit).
// The square shape and the horizontal and vertical steps reach exactly the pixels of a window, so
// they run as window minima (erosion) and maxima (dilation of one-coloured objects) of a one-byte
// object mask in the same space; other cases take the distance map.
//
// The map holds 0 at the pixels distances are measured from (background for erosion, object for
// dilation) and kFarAway at the others. Its one-pixel frame is set by the borders flag: on, the
// frame is 0 (the image edge is background for erosion and, carrying the frame pixels' colours, a
// source for dilation); off, it is kFarAway, a value no count reaches, and the frame pixels of the
// image are left as they are. Distances are summed in 32 bits and saturate at kFarAway.
#pragma once
#include <array>
#include <cstdint>

#include "modules/blob/labeling.h"

namespace oc::morphology {

// A chamfer metric: the weights of an axial, a diagonal and (when non-zero) a knight's step, and
// the multiplier that turns a count of iterations into a distance limit.
struct KernelShape {
    std::uint32_t axial, diagonal, knight, multiplier;
};

// The "kernal_shape" options "1 - 1 Square", "1 - 2", "3 - 4", "5 - 7", "5 - 7 - 11 Disc".
inline constexpr std::array<KernelShape, 5> kKernelShapes = {{
    {1, 1, 0, 1},
    {1, 2, 0, 1},
    {3, 4, 0, 3},
    {5, 7, 0, 5},
    {5, 7, 11, 5},
}};
inline constexpr int kSquareShape = 0;
inline constexpr int kDiscShape = 4;

// The "direction" options: the chamfer step, or one-dimensional steps along rows or columns.
enum Direction : int { kAllDirections = 0, kHorizontal = 1, kVertical = 2 };
inline constexpr int kDirectionCount = 3;

inline constexpr std::uint16_t kFarAway = 65535;
// The largest distance limit: below kFarAway, so that far-away pixels are never within reach.
inline constexpr std::uint32_t kLargestLimit = kFarAway - 1;

// count x the shape's multiplier; negative counts act as 0, the product is capped at kLargestLimit.
std::uint32_t distanceLimit(long long count, const KernelShape& shape);

// One erosion or dilation.
struct MorphologyStep {
    long long count = 1;
    int shape = kDiscShape;
    int direction = kAllDirections;
    bool borders = false;
    // A 3-byte image or null. Erosion spares its object pixels; dilation blackens the pixels it
    // grows where it is background.
    const unsigned char* restriction = nullptr;
    // Dilation only: labels the objects first and keeps a black line between different blobs.
    bool avoidConnection = false;

    // Whether the shape and direction name options (other values leave the image unchanged).
    bool valid() const {
        return shape >= 0 && shape < static_cast<int>(kKernelShapes.size()) && direction >= 0 &&
               direction < kDirectionCount;
    }
};

// Pixels of `map` inside its frame that are not 0 get their distance to the nearest 0 in the shape's
// metric (along rows or columns only for kHorizontal and kVertical), in two raster passes: a pixel
// is lowered to a neighbour's value + the step's weight when that is smaller. The frame keeps its
// values; steps that would leave the image are skipped. Small counts need no transform: erosion and
// dilation by a limit of 0 or 1 are single passes over the neighbours.
void chamferDistance(std::uint16_t* map, int width, int height, const KernelShape& shape,
                     int direction = kAllDirections);

// Erodes the image (3 bytes per pixel) in place: object pixels within the distance limit of the
// background become black. Images of width or height 2 or less are left unchanged; an invalid step
// changes nothing.
void erode(unsigned char* image, void* work, int width, int height, const MorphologyStep& step);

// Dilates the image in place: background pixels within the distance limit of an object take the
// colour of the nearest one (the first candidate on ties). `labels` is kept between runs.
void dilate(unsigned char* image, void* work, int width, int height, const MorphologyStep& step,
            blob::LabelTable& labels);

// The pixels an opening removes (`kTop`: erode then dilate) or a closing adds (`kBottom`: dilate
// then erode), by `count` with the square shape and the borders flag on: 255 in all three bytes
// where the object rule of the input and of the opened or closed image differ that way, else 0.
// `spare` (3 bytes per pixel) keeps the input's mask.
enum class Hat { kTop, kBottom };
void hatTransform(Hat hat, unsigned char* image, void* work, unsigned char* spare, int width, int height,
                  long long count, blob::LabelTable& labels);

}  // namespace oc::morphology
