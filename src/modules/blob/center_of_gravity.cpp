// Center_of_Gravity: finds the intensity-weighted center of the non-black pixels and the square box
// around it that holds a chosen share of the weight.
//
// The graphics go to the image "overlay_image" names: "Current" (or empty) the processed image,
// "Source" the stored source image, any other name a stored image (created at the current size
// when it does not exist yet).
//
// Moments and the summed-area table are kept in 64 bits: 32-bit accumulators overflow within one
// row of a wide bright image (and the table beyond 16 million bright pixels), which would move the
// center. Results are the same as with 32-bit partial sums wherever those do not overflow. The
// published weight saturates at the largest 32-bit integer. A `box_size` outside 0 ... 10 is read
// as the nearest end of that range.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "core/frame.h"
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/draw.h"
#include "image/font.h"
#include "image/markers.h"
#include "modules/definitions.h"
#include "vars/published_array.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

constexpr std::uint64_t kBiasWeight = 128;
constexpr const char* kVariables[] = {"COG_BOUNDING_COORDINATES", "COG_DENSITY", "COG_AREA", "COG_BOX_SIZE",
                                      "COG_WEIGHT", "COG_X", "COG_Y"};

// The summed-area table in the wide buffer: one 64-bit value in the first eight bytes of each
// pixel's twelve-byte slot (written unaligned through memcpy).
class SummedAreaTable {
public:
    SummedAreaTable(void* wide, int width, int height)
        : base_(static_cast<unsigned char*>(wide)), width_(width), height_(height) {}
    void set(int x, int y, std::uint64_t value) { std::memcpy(slot(x, y), &value, sizeof value); }
    // S(x, y); coordinates outside the image read the nearest edge row or column.
    std::uint64_t at(int x, int y) const {
        std::uint64_t value;
        std::memcpy(&value, slot(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)), sizeof value);
        return value;
    }
    // The weight of rows y - r + 1 ... y + r and columns x - r + 1 ... x + r.
    std::uint64_t box(int x, int y, int r) const {
        return at(x + r, y + r) - at(x - r, y + r) - at(x + r, y - r) + at(x - r, y - r);
    }

private:
    unsigned char* slot(int x, int y) const {
        return base_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 12;
    }
    unsigned char* base_;
    int width_;
    int height_;
};

struct Moments {
    std::uint64_t weight = 0;
    std::uint64_t count = 0;
    double x = 0.0;
    double y = 0.0;
};

// Weights, moments (with the bias at the image centre) and the summed-area table in one scan.
Moments scan(const unsigned char* image, int width, int height, SummedAreaTable& table) {
    Moments m;
    std::uint64_t xMoment = 64ull * static_cast<std::uint64_t>(width);
    std::uint64_t yMoment = 64ull * static_cast<std::uint64_t>(height);
    m.weight = kBiasWeight;
    std::vector<std::uint64_t> column(static_cast<std::size_t>(width), 0);
    const unsigned char* pixel = image;
    for (int y = 0; y < height; ++y) {
        std::uint64_t rowSum = 0;
        for (int x = 0; x < width; ++x, pixel += 3) {
            const std::uint64_t g = (static_cast<unsigned>(pixel[0]) + pixel[1] + pixel[2]) / 3;
            if (g > 0) {
                m.weight += g;
                xMoment += g * static_cast<std::uint64_t>(x);
                yMoment += g * static_cast<std::uint64_t>(y);
                ++m.count;
            }
            column[static_cast<std::size_t>(x)] += g;
            rowSum += column[static_cast<std::size_t>(x)];
            table.set(x, y, rowSum);
        }
    }
    m.x = static_cast<double>(xMoment) / static_cast<double>(m.weight);
    m.y = static_cast<double>(yMoment) / static_cast<double>(m.weight);
    return m;
}

// Grows the box from r = 1 until it holds the target share of the weight or r reaches width / 2.
int boxHalfSize(const SummedAreaTable& table, int width, int x, int y, std::uint64_t total, int boxSize) {
    if (width / 2 <= 1) return 1;
    const double share = boxSize <= 0 ? 0.05 : std::min(boxSize, 10) / 10.0;
    const auto target = static_cast<std::uint64_t>(static_cast<double>(total) * share);
    std::uint64_t sum = 0;
    int r = 1;
    while (sum < target) {
        sum = kBiasWeight + table.box(x, y, r);
        ++r;
        if (r >= width / 2) break;
    }
    return r;
}

std::int32_t saturated(std::uint64_t value) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

class COGCore final : public virtual ModuleCore {
public:
    COGCore() {
        declareInt("threshold", threshold_, -1);
        declareInt("density", density_, -1);
        declareInt("box_size", boxSize_, 9);
        declareBool("show_box", showBox_, true);
        declareBool("connect_line", connectLine_, false);
        declareBool("show_coord", showCoord_, true);
        declareBool("show_cog", showCog_, true);
        declareInt("shape_index", shapeIndex_, 0);
        declareInt("color_index", colorIndex_, 2);
        declareInt("size_index", sizeIndex_, 5);
        declareBool("use_subpixel", useSubpixel_, false);
        declareBool("display_as_annotation", displayAsAnnotation_, false);
        declareText("overlay_image", overlayImage_, "Current");
        corners_.resize(8);
    }

    void release() override {
        deleteVariables();
        ModuleCore::release();
    }

    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        noResult_ = true;
        if (image == nullptr || wide == nullptr || width < 1 || height < 1) {
            deleteVariables();
            return 1;
        }
        SummedAreaTable table(wide, width, height);
        const Moments m = scan(image, width, height, table);
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        const bool tooFew = threshold_ > 0 && m.count * 1000 / pixels < static_cast<std::uint64_t>(threshold_);
        if (tooFew || m.weight == kBiasWeight) {
            deleteVariables();
            return 1;
        }
        centerX_ = m.x;
        centerY_ = m.y;
        x_ = static_cast<int>(m.x + 0.5);
        y_ = static_cast<int>(m.y + 0.5);
        r_ = boxHalfSize(table, width, x_, y_, m.weight, boxSize_);
        const double side = 2.0 * r_;
        if (density_ > 0 && static_cast<float>(static_cast<double>(m.count) * 10.0 / (side * side)) < static_cast<float>(density_)) {
            deleteVariables();
            return 1;
        }
        publish(m, side);
        noResult_ = false;
        if (!displayAsAnnotation_) drawGraphics(image, width, height);
        return 1;
    }

    int annotate(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (displayAsAnnotation_ && !noResult_) drawGraphics(image, width, height);
        return 1;
    }

private:
    void publish(const Moments& m, double side) {
        const std::int32_t corners[8] = {x_ - r_, y_ - r_, x_ + r_ + 1, y_ - r_, x_ + r_ + 1, y_ + r_ + 1, x_ - r_, y_ + r_ + 1};
        std::copy(std::begin(corners), std::end(corners), corners_.data());
        corners_.publish("COG_BOUNDING_COORDINATES");
        publishFloat("COG_DENSITY", static_cast<float>(static_cast<double>(m.count) * 100.0 / (side * side)));
        publishInt("COG_AREA", saturated(m.count));
        publishInt("COG_BOX_SIZE", 2 * r_);
        publishInt("COG_WEIGHT", saturated(m.weight));
        if (useSubpixel_) {
            publishFloat("COG_X", static_cast<float>(centerX_));
            publishFloat("COG_Y", static_cast<float>(centerY_));
        } else {
            publishInt("COG_X", x_);
            publishInt("COG_Y", y_);
        }
    }

    void drawGraphics(unsigned char* image, int width, int height) {
        // A number that matches no numbered rule, so the name alone picks the image.
        constexpr int kImageByName = 4;
        const std::string name = overlayImage_.empty() ? std::string("Current") : overlayImage_;
        const SelectedImage target = selectImage(kImageByName, name.c_str(), image, width, height, false);
        const Canvas canvas{target.pixels, target.width, target.height};
        const Color color = indicatorColor(colorIndex_);
        if (connectLine_) drawLine(canvas, width / 2, height / 2, x_, y_, 1.0, color);
        if (showBox_) drawRectangle(canvas, x_ - r_, y_ - r_, x_ + r_ + 1, y_ + r_ + 1, 1, color);
        if (showCoord_) drawCoordinates(canvas, color);
        if (showCog_ && shapeIndex_ > 0)
            indicator(colorIndex_, sizeIndex_, shapeIndex_, x_, y_, target.pixels, target.width, target.height);
    }

    // The coordinates in white above and left of the box, framed, with a line to the box.
    void drawCoordinates(const Canvas& canvas, const Color& color) {
        char text[96];
        if (useSubpixel_) {
            std::snprintf(text, sizeof text, "X:%.2f Y:%.2f", centerX_, centerY_);
        } else {
            std::snprintf(text, sizeof text, "X:%d Y:%d", x_, y_);
        }
        const int tx = std::max(2, x_ - r_ - 83);
        const int ty = std::max(2, y_ - r_ - 32);
        const int end = drawText(fontForSize(kDefaultFontSize).font, text, tx, ty, 1, Color{255, 255, 255, true}, canvas);
        drawRectangle(canvas, tx - 2, ty - 1, end, ty + 17, 1, color);
        drawLine(canvas, end, ty + 7, x_, y_ - r_, 1.0, color);
    }

    void deleteVariables() {
        noResult_ = true;
        for (const char* name : kVariables) deleteVariable(name);
    }

    int threshold_ = -1;
    int density_ = -1;
    int boxSize_ = 9;
    bool showBox_ = true;
    bool connectLine_ = false;
    bool showCoord_ = true;
    bool showCog_ = true;
    int shapeIndex_ = 0;
    int colorIndex_ = 2;
    int sizeIndex_ = 5;
    bool useSubpixel_ = false;
    bool displayAsAnnotation_ = false;
    std::string overlayImage_;

    double centerX_ = 0.0;
    double centerY_ = 0.0;
    int x_ = 0;
    int y_ = 0;
    int r_ = 1;
    PublishedArray<std::int32_t> corners_;
    bool noResult_ = true;
};

namespace {
constexpr auto kInputs = catalogText(
    "threshold,int,,Threshold,Tests,The lowest share of non-black pixels in the image in tenths of a percent; 0 or below switches the test off\n"
    "density,int,,Density,Tests,The lowest share of non-black pixels in the box in tenths (10 means full); 0 or below switches the test off\n"
    "box_size,list,0:5%;1:10%;2:20%;3:30%;4:40%;5:50%;6:60%;7:70%;8:80%;9:90%;10:100%,Box Size,Options,The share of the total weight the box around the center must hold\n"
    "use_subpixel,bool,0:no;1:yes,Use Subpixel,Options,Publish the center as decimal values instead of whole pixels\n"
    "show_box,bool,0:no;1:yes,Show Box,Display,Draw the box\n"
    "connect_line,bool,0:no;1:yes,Connect Line,Display,Draw a line from the image center to the center of gravity\n"
    "show_coord,bool,0:no;1:yes,Show Coordinates,Display,Write the coordinates next to the box\n"
    "show_cog,bool,0:no;1:yes,Show COG,Display,Draw an indicator at the center of gravity\n"
    "shape_index,list,", kMarkerShapeOptionsWithNone, ",Shape,Display,The indicator shape\n"
    "color_index,list,", kColorOptions, ",Color,Display,The color of all graphics\n"
    "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n"
    "display_as_annotation,bool,0:no;1:yes,Display As Annotation,Display,Draw in the annotation pass instead of into the image\n"
    "overlay_image,text,,Overlay Image,Display,The name of the image the graphics are drawn on (Current for the processed image)\n");
constexpr const char* kOutputs =
    "COG_X,int,,COG X,Results,The x coordinate of the center of gravity (decimal with Use Subpixel)\n"
    "COG_Y,int,,COG Y,Results,The y coordinate of the center of gravity (decimal with Use Subpixel)\n"
    "COG_AREA,int,,COG Area,Results,The number of non-black pixels\n"
    "COG_BOX_SIZE,int,,COG Box Size,Results,The side of the box in pixels\n"
    "COG_WEIGHT,int,,COG Weight,Results,The total intensity weight of the image\n"
    "COG_DENSITY,float,,COG Density,Results,The share of non-black pixels inside the box in percent\n"
    "COG_BOUNDING_COORDINATES,int_array,,COG Bounding Coordinates,Results,The four corners of the box as x y pairs\n";
}  // namespace

extern const ModuleDefinition COGCoreDefinition = {
    "COGCore", "Analysis",
    "Determines the center of mass or gravity of non-black pixels.",
    "Center_of_Gravity.php", kInputs.c_str(), kOutputs, &createModule<COGCore>};

}  // namespace oc::modules
