// Display_Image: draws an image file into the current image.
// The image is placed by its lower left corner (the first pixel in memory) and scaled to
// "width" x "height" when these are set.
#include <algorithm>

#include "core/module_definition.h"
#include "image/image_file.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {
constexpr IntRange kSideRange{0, 100000};  // of the drawn image; 0 keeps the file's own side
}  // namespace

// Draws an image file (any format the image-file reader loads) upright with its lower left corner at
// x_coord, y_coord, scaled (nearest pixel) to width x height when they are not 0. The decoded file is
// kept until the file name changes. A file that cannot be read is reported once.
class DisplayImageCore final : public DisplayModule {
public:
    DisplayImageCore() {
        declareText("filename", filename_, "");
        declareInt("x_coord", x_, 0);
        declareInt("y_coord", y_, 0);
        declareInt("width", width_, 0);
        declareInt("height", height_, 0);
        declareBool("display_as_annotation", asAnnotation_, false);
        declareBool("clear_image", clearImage_, false);
    }

private:
    static constexpr const char* kReadError = "Display_Image could not read the image file %s (%s).";

    void draw(const Canvas& canvas) override {
        if (!load()) return;
        const int w = width_ > 0 ? kSideRange.clamp(width_) : picture_.width();
        const int h = height_ > 0 ? kSideRange.clamp(height_) : picture_.height();
        // Only the part that lands in the image is visited. The file's rows are in memory order
        // already (its bottom row first), like the image drawn into.
        const std::int64_t firstColumn = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x_));
        const std::int64_t endColumn = std::min<std::int64_t>(w, static_cast<std::int64_t>(canvas.width) - x_);
        const std::vector<unsigned char>& pixels = picture_.pixels();
        for (int row = 0; row < h; ++row) {
            const std::int64_t y = static_cast<std::int64_t>(y_) + row;
            if (y < 0 || y >= canvas.height) continue;
            const std::size_t sourceRow = static_cast<std::size_t>(row) * picture_.height() / h;
            for (std::int64_t column = firstColumn; column < endColumn; ++column) {
                const std::size_t sourceColumn = static_cast<std::size_t>(column) * picture_.width() / w;
                const unsigned char* bgr = &pixels[(sourceRow * picture_.width() + sourceColumn) * 3];
                drawPixel(canvas, x_ + column, y, Color{bgr[2], bgr[1], bgr[0], true});
            }
        }
    }

    bool load() {
        if (filename_ == loaded_ && !picture_.pixels().empty()) return true;
        loaded_ = filename_;
        if (filename_.empty() || picture_.load(filename_) != kLoadDone || picture_.pixels().empty()) {
            picture_ = ImageFile{};
            reportOnce(kReadError, filename_.c_str(), filename_.empty() ? "no file name" : "unreadable or refused");
            return false;
        }
        clearReport(kReadError);
        return true;
    }

    std::string filename_;
    int x_ = 0, y_ = 0;
    int width_ = 0, height_ = 0;
    std::string loaded_;
    ImageFile picture_;
};

namespace {
constexpr auto kInputs = catalogText(
    "filename,text,,Filename,Image,The path and name of the image file to draw\n"
    "x_coord,int,,X,Position,The x coordinate of the image's lower left corner\n"
    "y_coord,int,,Y,Position,The y coordinate of the image's lower left corner\n"
    "width,int,", rangeOptions<kSideRange>(), ",Width,Position,The width the image is drawn with, 0 for its own width\n"
    "height,int,", rangeOptions<kSideRange>(), ",Height,Position,The height the image is drawn with, 0 for its own height\n",
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayImageCoreDefinition = {
    "DisplayImageCore", "Display",
    "Draws an image file into the current image at a chosen position and size.",
    "Display_Image.php", kInputs.c_str(), kOutputs, &createModule<DisplayImageCore>};

}  // namespace oc::modules
