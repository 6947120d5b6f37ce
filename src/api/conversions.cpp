// Pixel layout conversions, all in place on width x height pixels.
//
// The library's colour image (FBGR) keeps blue in byte 0 and the picture's bottom row first; a
// host's RGB image keeps red in byte 0 and the top row first. RGB <-> FBGR exchanges bytes 0 and 2
// of every pixel and reverses the rows; RGBA packs to or expands from 4-byte pixels (alpha dropped,
// or written as 255) around the same row reversal.
//
// Monochrome: 8 pixels a byte, the first pixel of each group in bit 0, the bits of all pixels one
// after another (rows are not padded to whole bytes). Like the other host layouts it keeps the top
// row first, so the conversions reverse the rows of the grayscale image (width bytes a row) on the
// gray side: grayscale -> monochrome reverses the gray rows and then packs, monochrome ->
// grayscale unpacks and then reverses the gray rows. A round trip restores a 0/255 image. Only the
// width x height gray bytes are touched; when width x height is not a multiple of 8 the last byte
// holds the remaining pixels in its low bits.
//
// Row reversal swaps rows in place, so there is no limit on the row length.
#include <algorithm>
#include <cstddef>

#include "core/frame.h"
#include "oculane/oculane.h"
#include "platform/report.h"

namespace oc {
namespace {

bool validImage(const char* function, const unsigned char* image, int width, int height, int bytesPerPixel) {
    if (image == nullptr) {
        reportError("%s: no image given.", function);
        return false;
    }
    if (imageBytes(width, height, bytesPerPixel) == 0) {
        reportError("%s: an image of %d x %d pixels is not valid.", function, width, height);
        return false;
    }
    return true;
}

std::size_t pixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Swaps row r with row rows - 1 - r for every r below rows / 2.
void reverseRows(unsigned char* image, std::size_t rowBytes, int rows) {
    for (int r = 0; r < rows / 2; ++r) {
        unsigned char* top = image + static_cast<std::size_t>(r) * rowBytes;
        std::swap_ranges(top, top + rowBytes, image + static_cast<std::size_t>(rows - 1 - r) * rowBytes);
    }
}

void exchangeRedAndBlue(const char* function, unsigned char* image, int width, int height) {
    if (!validImage(function, image, width, height, 3)) return;
    const std::size_t count = pixelCount(width, height);
    for (std::size_t i = 0; i < count; ++i) std::swap(image[3 * i], image[3 * i + 2]);
    reverseRows(image, 3 * static_cast<std::size_t>(width), height);
}

}  // namespace
}  // namespace oc

void oc_convertRGBToFBGR(unsigned char* image, int width, int height) {
    oc::exchangeRedAndBlue("oc_convertRGBToFBGR", image, width, height);
}

void oc_convertFBGRToRGB(unsigned char* image, int width, int height) {
    oc::exchangeRedAndBlue("oc_convertFBGRToRGB", image, width, height);
}

void oc_convertToBGR(unsigned char* image, int width, int height) {
    oc::exchangeRedAndBlue("oc_convertToBGR", image, width, height);
}

void oc_convertFromBGR(unsigned char* image, int width, int height) {
    oc::exchangeRedAndBlue("oc_convertFromBGR", image, width, height);
}

// The buffer holds width x height x 4 bytes on entry.
void oc_convertRGBAToFBGR(unsigned char* image, int width, int height) {
    if (!oc::validImage("oc_convertRGBAToFBGR", image, width, height, 4)) return;
    const std::size_t count = oc::pixelCount(width, height);
    for (std::size_t i = 0; i < count; ++i) {
        image[3 * i] = image[4 * i];
        image[3 * i + 1] = image[4 * i + 1];
        image[3 * i + 2] = image[4 * i + 2];
    }
    oc::reverseRows(image, 3 * static_cast<std::size_t>(width), height);
}

// The buffer must hold width x height x 4 bytes.
void oc_convertFBGRToRGBA(unsigned char* image, int width, int height) {
    if (!oc::validImage("oc_convertFBGRToRGBA", image, width, height, 4)) return;
    oc::reverseRows(image, 3 * static_cast<std::size_t>(width), height);
    for (std::size_t i = oc::pixelCount(width, height); i-- > 0;) {
        const unsigned char first = image[3 * i], second = image[3 * i + 1], third = image[3 * i + 2];
        image[4 * i] = first;
        image[4 * i + 1] = second;
        image[4 * i + 2] = third;
        image[4 * i + 3] = 255;
    }
}

void oc_convertGrayscaleToMonochrome(unsigned char* image, int width, int height) {
    if (!oc::validImage("oc_convertGrayscaleToMonochrome", image, width, height, 1)) return;
    oc::reverseRows(image, static_cast<std::size_t>(width), height);
    const std::size_t count = oc::pixelCount(width, height);
    for (std::size_t group = 0; group * 8 < count; ++group) {
        unsigned char bits = 0;
        for (std::size_t k = 0; k < 8 && group * 8 + k < count; ++k)
            if (image[group * 8 + k] != 0) bits |= static_cast<unsigned char>(1u << k);
        image[group] = bits;
    }
}

void oc_convertMonochromeToGrayscale(void*, unsigned char* image, int width, int height) {
    if (!oc::validImage("oc_convertMonochromeToGrayscale", image, width, height, 1)) return;
    const std::size_t count = oc::pixelCount(width, height);
    for (std::size_t group = (count + 7) / 8; group-- > 0;) {
        const unsigned char bits = image[group];
        for (std::size_t k = std::min<std::size_t>(8, count - group * 8); k-- > 0;)
            image[group * 8 + k] = (bits >> k) & 1 ? 255 : 0;
    }
    oc::reverseRows(image, static_cast<std::size_t>(width), height);
}
