#include "modules/morphology/chamfer.h"

#include <algorithm>
#include <cstring>

#include "modules/morphology/object_masks_ssse3.h"
#include "modules/morphology/object_pixels.h"
#include "modules/smooth/box_filters.h"
#include "platform/cpu_features.h"

namespace oc::morphology {

namespace {

// A neighbour at (dx, dy) and the weight of the step to it.
struct Step {
    int dx, dy;
    std::uint32_t weight;
};

struct Steps {
    std::array<Step, 8> at{};
    int count = 0;

    void add(int dx, int dy, std::uint32_t weight) { at[count++] = {dx, dy, weight}; }
    const Step* begin() const { return at.data(); }
    const Step* end() const { return at.data() + count; }
};

// The neighbours a forward pass looks at, in the order their candidates are taken: left, upper,
// upper-left, upper-right, then (with `knights`, for a shape that has them) the four earlier
// knight's positions. Horizontal and vertical steps look only along the row or the column.
Steps forwardSteps(const KernelShape& shape, int direction, bool knights) {
    Steps steps;
    if (direction == kHorizontal) {
        steps.add(-1, 0, shape.axial);
    } else if (direction == kVertical) {
        steps.add(0, -1, shape.axial);
    } else {
        steps.add(-1, 0, shape.axial);
        steps.add(0, -1, shape.axial);
        steps.add(-1, -1, shape.diagonal);
        steps.add(1, -1, shape.diagonal);
        if (knights && shape.knight != 0) {
            steps.add(-1, -2, shape.knight);
            steps.add(1, -2, shape.knight);
            steps.add(-2, -1, shape.knight);
            steps.add(2, -1, shape.knight);
        }
    }
    return steps;
}

Steps mirrored(const Steps& forward) {
    Steps steps;
    for (const Step& s : forward) steps.add(-s.dx, -s.dy, s.weight);
    return steps;
}

// The neighbours of the single passes: for count 0 the upper-left, upper and left ones (a 2 x 2
// window), for count 1 all eight in raster order; along a row or a column only those on it.
Steps neighbourSteps(int direction, bool allEight) {
    Steps steps;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const bool onLine = direction == kHorizontal ? dy == 0 : direction == kVertical ? dx == 0 : true;
            const bool earlier = dy < 0 || (dy == 0 && dx < 0);
            if ((dx == 0 && dy == 0) || !onLine || (!allEight && (!earlier || (dx > 0)))) continue;
            steps.add(dx, dy, 1);
        }
    }
    return steps;
}

bool inside(int x, int y, int width, int height) { return x >= 0 && y >= 0 && x < width && y < height; }

// One raster pass of the chamfer transform over the interior (forward: top to bottom, left to
// right; backward: the reverse). A pixel above 0 takes the smallest neighbour + step weight that is
// strictly smaller than its value, candidates in the order of `steps`; `onCloser(pixel, neighbour)`
// is told each time a candidate replaces the value.
template <class OnCloser>
void chamferPass(std::uint16_t* map, int width, int height, const Steps& steps, bool backward, OnCloser onCloser) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int row = 1; row < height - 1; ++row) {
        const int y = backward ? height - 1 - row : row;
        for (int column = 1; column < width - 1; ++column) {
            const int x = backward ? width - 1 - column : column;
            const std::size_t i = y * w + x;
            std::uint32_t value = map[i];
            if (value == 0) continue;
            for (const Step& s : steps) {
                if (!inside(x + s.dx, y + s.dy, width, height)) continue;
                const std::size_t n = (y + s.dy) * w + (x + s.dx);
                const std::uint32_t candidate = std::min<std::uint32_t>(map[n] + s.weight, kFarAway);
                if (candidate < value) {
                    value = candidate;
                    onCloser(i, n);
                }
            }
            map[i] = static_cast<std::uint16_t>(value);
        }
    }
}

template <class OnCloser>
void chamferTransform(std::uint16_t* map, int width, int height, const Steps& forward, OnCloser onCloser) {
    chamferPass(map, width, height, forward, false, onCloser);
    chamferPass(map, width, height, mirrored(forward), true, onCloser);
}

// One pass over the interior on the map as it was before the pass: a pixel at kFarAway with a
// neighbour at 0 among `steps` is set to 1, and `onReach(pixel, neighbour)` is told the first such
// neighbour.
template <class OnReach>
void neighbourPass(std::uint16_t* map, int width, int height, const Steps& steps, OnReach onReach) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = y * w + x;
            if (map[i] != kFarAway) continue;
            for (const Step& s : steps) {
                const std::size_t n = (y + s.dy) * w + (x + s.dx);
                if (map[n] != 0) continue;
                map[i] = 1;
                onReach(i, n);
                break;
            }
        }
    }
}

void ignore(std::size_t, std::size_t) {}

// Measures the map up to the step's distance limit: limits 0 and 1 by a single pass over the
// neighbours (telling onReach), larger ones by transform(shape). Returns the largest value a
// reached pixel holds.
template <class OnReach, class Transform>
std::uint32_t measure(std::uint16_t* map, int width, int height, const MorphologyStep& step, OnReach onReach,
                      Transform transform) {
    const KernelShape& shape = kKernelShapes[step.shape];
    const std::uint32_t limit = distanceLimit(step.count, shape);
    if (limit <= 1) {
        neighbourPass(map, width, height, neighbourSteps(step.direction, limit == 1), onReach);
        return 1;
    }
    transform(shape);
    return limit;
}

// The map of an image: `object` at object pixels, `background` at the others, and the frame by the
// borders flag.
void buildMap(const unsigned char* image, std::uint16_t* map, int width, int height, std::uint16_t object,
              std::uint16_t background, bool borders) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < pixels; ++i) map[i] = isObject(image + 3 * i) ? object : background;
    const std::uint16_t frame = borders ? 0 : kFarAway;
    const std::size_t w = static_cast<std::size_t>(width);
    std::fill(map, map + w, frame);
    std::fill(map + (height - 1) * w, map + height * w, frame);
    for (int y = 1; y < height - 1; ++y) map[y * w] = map[y * w + w - 1] = frame;
}

void blacken(unsigned char* pixel) { pixel[0] = pixel[1] = pixel[2] = 0; }

struct Planes {
    std::uint16_t* map;
    std::uint16_t* labels;
    std::uint32_t* keys;
};

Planes planesOf(void* work, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    auto* words = static_cast<std::uint16_t*>(work);
    return {words, words + pixels, reinterpret_cast<std::uint32_t*>(words + 2 * pixels)};
}

// Labels the eight-connected objects (labels 1 ... 65535, roots resolved); the frame gets 0.
void labelObjects(const unsigned char* image, const Planes& planes, int width, int height, blob::LabelTable& table) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < pixels; ++i) planes.keys[i] = isObject(image + 3 * i) ? 1 : 0;
    const blob::LabelRules rules{0, 65536, true, false};
    blob::scanLabels(planes.keys, planes.labels, width, height, rules, table);
    for (std::size_t i = 0; i < pixels; ++i) {
        if (planes.labels[i] != 0) planes.labels[i] = static_cast<std::uint16_t>(blob::findRoot(table, planes.labels[i]));
    }
}

// With avoid-connection: grown pixels next to a different non-zero label (as grown) become black.
void separateBlobs(unsigned char* image, const Planes& planes, int width, int height, std::uint32_t reach) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = y * w + x;
            if (planes.map[i] == 0 || planes.map[i] > reach) continue;
            const std::uint16_t own = planes.labels[i];
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::uint16_t other = planes.labels[(y + dy) * w + (x + dx)];
                    if (other != 0 && other != own) touches = true;
                }
            }
            if (touches) blacken(image + 3 * i);
        }
    }
}

// The square shape and the horizontal and vertical steps reach exactly the pixels of a window: of
// side 2 r + 1 around the pixel for a reach of r pixels, and for count 0 of side 2 (the pixel and
// those left of and above it). Returns that side, or 0 when the step has no such window.
int windowSide(const MorphologyStep& step, int width, int height) {
    if (step.direction == kAllDirections && step.shape != kSquareShape) return 0;
    const KernelShape& shape = kKernelShapes[step.shape];
    const std::uint32_t reach = std::min<std::uint32_t>(distanceLimit(step.count, shape) / shape.axial, std::max(width, height));
    return reach == 0 ? 2 : static_cast<int>(2 * reach + 1);
}

smooth::WindowShape windowShape(int direction) {
    return direction == kHorizontal ? smooth::WindowShape::kHorizontal
           : direction == kVertical ? smooth::WindowShape::kVertical
                                    : smooth::WindowShape::kSquare;
}

// A mask of one byte per pixel (255 object, 0 not) at the start of the work buffer, with scratch
// space for the window extremes after it.
struct WindowMask {
    unsigned char* mask;
    unsigned char* scratch;
};

WindowMask windowMaskOf(void* work, int width, int height) {
    auto* bytes = static_cast<unsigned char*>(work);
    return {bytes, bytes + static_cast<std::size_t>(width) * height};
}

// The SSSE3 kernels do whole blocks of 16 pixels; the plain loops below do the rest, or all.
bool masksInBlocks() {
#if OCULANE_X86_KERNELS
    return canUse(InstructionSet::kSsse3);
#else
    return false;
#endif
}

void buildMask(const unsigned char* image, unsigned char* mask, std::size_t pixels) {
    std::size_t i = masksInBlocks() ? objectMaskSsse3(image, pixels, mask) : 0;
    for (; i < pixels; ++i) mask[i] = isObject(image + 3 * i) ? 255 : 0;
}

void keepMasked(unsigned char* image, const unsigned char* mask, std::size_t pixels) {
    std::size_t i = masksInBlocks() ? keepMaskedSsse3(image, mask, pixels) : 0;
    for (; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) image[3 * i + c] &= mask[i];
    }
}

void paintMasked(unsigned char* image, const unsigned char* mask, std::size_t pixels, const unsigned char* colour) {
    std::size_t i = masksInBlocks() ? paintMaskedSsse3(image, mask, pixels, colour) : 0;
    for (; i < pixels; ++i) {
        if (mask[i] != 0) std::memcpy(image + 3 * i, colour, 3);
    }
}

void setMaskFrame(unsigned char* mask, int width, int height, unsigned char frame) {
    const std::size_t w = static_cast<std::size_t>(width);
    std::memset(mask, frame, w);
    std::memset(mask + (height - 1) * w, frame, w);
    for (int y = 1; y < height - 1; ++y) mask[y * w] = mask[y * w + w - 1] = frame;
}

// Erosion by the smallest mask value of each window: the frame is background with the borders
// flag, and object without it (and then left alone). Each pixel's bytes are then masked.
void erodeByWindow(unsigned char* image, void* work, int width, int height, const MorphologyStep& step, int side) {
    const WindowMask window = windowMaskOf(work, width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    buildMask(image, window.mask, pixels);
    setMaskFrame(window.mask, width, height, step.borders ? 0 : 255);
    smooth::slidingExtreme(smooth::Extreme::kMin, window.mask, window.mask, width, height, side,
                           windowShape(step.direction), window.scratch, 1);
    if (!step.borders) setMaskFrame(window.mask, width, height, 255);
    if (step.restriction != nullptr) {
        for (std::size_t i = 0; i < pixels; ++i) {
            if (isObject(step.restriction + 3 * i)) window.mask[i] = 255;
        }
    }
    keepMasked(image, window.mask, pixels);
}

// Whether a pixel whose mask byte is 255 differs from `colour`.
bool otherColourMasked(const unsigned char* image, const unsigned char* mask, std::size_t pixels,
                       const unsigned char* colour) {
    bool found = false;
    std::size_t i = masksInBlocks() ? findOtherColourSsse3(image, mask, pixels, colour, found) : 0;
    for (; i < pixels && !found; ++i) found = mask[i] != 0 && std::memcmp(image + 3 * i, colour, 3) != 0;
    return found;
}

// Dilation by the largest mask value of each window, when every object pixel inside the frame has
// one colour, the frame is no source (borders off) and no labels are kept: each grown pixel then
// takes that colour whichever object reaches it first. Returns false, changing nothing, otherwise.
bool dilateByWindow(unsigned char* image, void* work, int width, int height, const MorphologyStep& step, int side) {
    if (step.borders || step.avoidConnection) return false;
    const WindowMask window = windowMaskOf(work, width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    buildMask(image, window.mask, pixels);
    setMaskFrame(window.mask, width, height, 0);
    const unsigned char* first = std::find(window.mask, window.mask + pixels, 255);
    if (first == window.mask + pixels) return true;
    const unsigned char* colour = image + 3 * (first - window.mask);
    if (otherColourMasked(image, window.mask, pixels, colour)) return false;
    smooth::slidingExtreme(smooth::Extreme::kMax, window.mask, window.mask, width, height, side,
                           windowShape(step.direction), window.scratch, 1);
    setMaskFrame(window.mask, width, height, 0);
    if (step.restriction != nullptr) {
        for (std::size_t i = 0; i < pixels; ++i) {
            if (!isObject(step.restriction + 3 * i) && !isObject(image + 3 * i)) window.mask[i] = 0;
        }
    }
    const std::array<unsigned char, 3> paint = {colour[0], colour[1], colour[2]};
    paintMasked(image, window.mask, pixels, paint.data());
    return true;
}

}  // namespace

std::uint32_t distanceLimit(long long count, const KernelShape& shape) {
    const long long largestCount = kLargestLimit / shape.multiplier;
    return static_cast<std::uint32_t>(std::clamp(count, 0LL, largestCount)) * shape.multiplier;
}

void chamferDistance(std::uint16_t* map, int width, int height, const KernelShape& shape, int direction) {
    if (width <= 2 || height <= 2) return;
    chamferTransform(map, width, height, forwardSteps(shape, direction, true), ignore);
}

void erode(unsigned char* image, void* work, int width, int height, const MorphologyStep& step) {
    if (!step.valid() || width <= 2 || height <= 2) return;
    if (const int side = windowSide(step, width, height); side != 0) {
        erodeByWindow(image, work, width, height, step, side);
        return;
    }
    const Planes planes = planesOf(work, width, height);
    buildMap(image, planes.map, width, height, kFarAway, 0, step.borders);
    const std::uint32_t reach = measure(planes.map, width, height, step, ignore, [&](const KernelShape& shape) {
        chamferDistance(planes.map, width, height, shape, step.direction);
    });
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (planes.map[i] > reach) continue;
        if (step.restriction != nullptr && isObject(step.restriction + 3 * i)) continue;
        blacken(image + 3 * i);
    }
}

void dilate(unsigned char* image, void* work, int width, int height, const MorphologyStep& step,
            blob::LabelTable& labels) {
    if (!step.valid() || width <= 2 || height <= 2) return;
    if (const int side = windowSide(step, width, height); side != 0 && dilateByWindow(image, work, width, height, step, side)) {
        return;
    }
    const Planes planes = planesOf(work, width, height);
    if (step.avoidConnection) labelObjects(image, planes, width, height, labels);
    buildMap(image, planes.map, width, height, 0, kFarAway, step.borders);
    // Dilation steps have no knight's steps: colours spread over the eight-neighbourhood only.
    const auto carry = [&](std::size_t pixel, std::size_t from) {
        std::memcpy(image + 3 * pixel, image + 3 * from, 3);
        if (step.avoidConnection) planes.labels[pixel] = planes.labels[from];
    };
    const std::uint32_t reach = measure(planes.map, width, height, step, carry, [&](const KernelShape& shape) {
        chamferTransform(planes.map, width, height, forwardSteps(shape, step.direction, false), carry);
    });
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 1; y < height - 1; ++y) {
        for (std::size_t i = y * w + 1; i < y * w + w - 1; ++i) {
            if (planes.map[i] <= reach) continue;
            blacken(image + 3 * i);
            if (step.avoidConnection) planes.labels[i] = 0;
        }
    }
    if (step.avoidConnection) separateBlobs(image, planes, width, height, reach);
    if (step.restriction == nullptr) return;
    for (int y = 1; y < height - 1; ++y) {
        for (std::size_t i = y * w + 1; i < y * w + w - 1; ++i) {
            if (planes.map[i] != 0 && planes.map[i] <= reach && !isObject(step.restriction + 3 * i)) {
                blacken(image + 3 * i);
            }
        }
    }
}

void hatTransform(Hat hat, unsigned char* image, void* work, unsigned char* spare, int width, int height,
                  long long count, blob::LabelTable& labels) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < pixels; ++i) spare[3 * i] = isObject(image + 3 * i) ? 255 : 0;
    const MorphologyStep step{.count = count, .shape = kSquareShape, .borders = true};
    if (hat == Hat::kTop) {
        erode(image, work, width, height, step);
        dilate(image, work, width, height, step, labels);
    } else {
        dilate(image, work, width, height, step, labels);
        erode(image, work, width, height, step);
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        const int mask = spare[3 * i];
        const int changed = isObject(image + 3 * i) ? 255 : 0;
        const int difference = std::clamp(hat == Hat::kTop ? mask - changed : changed - mask, 0, 255);
        std::memset(image + 3 * i, difference, 3);
    }
}

}  // namespace oc::morphology
