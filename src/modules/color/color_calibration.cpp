// Color_Calibration: corrects the colors of the image using a color chart of known values seen by the camera.
//
// The chart is the usual 24-patch colour checker, 6 columns by 4 rows, with the sRGB values in
// kChartColors (row by row from its top left patch as seen). It covers columns chart_x ...
// chart_x + chart_width - 1 and rows chart_y ... chart_y + chart_height - 1 in memory; as the first
// row in memory is the bottom of the picture, the chart's top row of patches lies in its highest
// rows. A patch is measured as the mean colour of the middle half of its cell (byte 2 red).
// "Calibrate" measures the chart, fits by least squares the affine correction
// true = M x measured + offset (one row of M and one offset per channel) and saves the twelve
// numbers (per channel: three factors, then the offset) as text in "calibration_file"; the image is
// left as it is. "Apply" reads that file and corrects every pixel, rounding and clamping to
// 0 ... 255. A chart that does not lie inside the image or has cells under 2 x 2 pixels, a fit
// without a unique answer, or a file that cannot be written or read leaves everything unchanged.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr int kColumns = 6, kRows = 4, kPatches = kColumns * kRows;

struct ChartColor {
    int red, green, blue;
};
constexpr ChartColor kChartColors[kPatches] = {
    {115, 82, 68},   {194, 150, 130}, {98, 122, 157},  {87, 108, 67},   {133, 128, 177}, {103, 189, 170},
    {214, 126, 44},  {80, 91, 166},   {193, 90, 99},   {94, 60, 108},   {157, 188, 64},  {224, 163, 46},
    {56, 61, 150},   {70, 148, 73},   {175, 54, 60},   {231, 199, 31},  {187, 86, 149},  {8, 133, 161},
    {243, 243, 242}, {200, 200, 200}, {160, 160, 160}, {122, 122, 121}, {85, 85, 85},    {52, 52, 52}};

// Per output channel (red, green, blue): the factors of measured red, green and blue, then the offset.
using Correction = std::array<std::array<double, 4>, 3>;
using Measured = std::array<std::array<double, 3>, kPatches>;  // red, green, blue of each patch

struct Chart {
    int x, y, width, height;
};

std::optional<Measured> measureChart(const unsigned char* image, int width, int height, const Chart& chart) {
    const int cellWidth = chart.width / kColumns, cellHeight = chart.height / kRows;
    if (chart.x < 0 || chart.y < 0 || cellWidth < 2 || cellHeight < 2 || chart.width > width - chart.x ||
        chart.height > height - chart.y) {
        return std::nullopt;
    }
    Measured measured{};
    for (int patch = 0; patch < kPatches; ++patch) {
        const int left = chart.x + (patch % kColumns) * cellWidth;
        const int bottom = chart.y + (kRows - 1 - patch / kColumns) * cellHeight;  // the top row is highest
        std::array<double, 3> sum{};
        int count = 0;
        for (int y = bottom + cellHeight / 4; y < bottom + cellHeight - cellHeight / 4; ++y) {
            for (int x = left + cellWidth / 4; x < left + cellWidth - cellWidth / 4; ++x) {
                const unsigned char* p = image + (static_cast<std::size_t>(y) * width + x) * 3;
                sum[0] += p[2];
                sum[1] += p[1];
                sum[2] += p[0];
                ++count;
            }
        }
        for (int k = 0; k < 3; ++k) measured[patch][k] = sum[k] / count;
    }
    return measured;
}

// Solves the 4 x 4 system a x = b by elimination with partial pivoting; none when it is singular.
std::optional<std::array<double, 4>> solve(std::array<std::array<double, 5>, 4> a) {
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::abs(a[row][col]) > std::abs(a[pivot][col])) pivot = row;
        }
        if (std::abs(a[pivot][col]) < 1e-9) return std::nullopt;
        std::swap(a[col], a[pivot]);
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            const double factor = a[row][col] / a[col][col];
            for (int k = col; k < 5; ++k) a[row][k] -= factor * a[col][k];
        }
    }
    return std::array<double, 4>{a[0][4] / a[0][0], a[1][4] / a[1][1], a[2][4] / a[2][2], a[3][4] / a[3][3]};
}

std::optional<Correction> fitCorrection(const Measured& measured) {
    Correction correction{};
    for (int channel = 0; channel < 3; ++channel) {
        std::array<std::array<double, 5>, 4> normal{};  // normal equations of [r g b 1] -> target
        for (int patch = 0; patch < kPatches; ++patch) {
            const double v[4] = {measured[patch][0], measured[patch][1], measured[patch][2], 1.0};
            const ChartColor& c = kChartColors[patch];
            const double target = channel == 0 ? c.red : channel == 1 ? c.green : c.blue;
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) normal[i][j] += v[i] * v[j];
                normal[i][4] += v[i] * target;
            }
        }
        const std::optional<std::array<double, 4>> row = solve(normal);
        if (!row) return std::nullopt;
        correction[channel] = *row;
    }
    return correction;
}

bool saveCorrection(const std::string& path, const Correction& correction) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    bool written = true;
    for (const auto& row : correction) {
        written &= std::fprintf(file, "%.9g %.9g %.9g %.9g\n", row[0], row[1], row[2], row[3]) > 0;
    }
    return std::fclose(file) == 0 && written;
}

std::optional<Correction> loadCorrection(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return std::nullopt;
    Correction correction{};
    int read = 0;
    for (auto& row : correction) {
        for (double& v : row) read += std::fscanf(file, "%lf", &v) == 1 && std::isfinite(v);
    }
    std::fclose(file);
    if (read != 12) return std::nullopt;
    return correction;
}

void applyCorrection(unsigned char* image, std::size_t bytes, const Correction& m) {
    for (std::size_t i = 0; i < bytes; i += 3) {
        unsigned char* p = image + i;
        const double r = p[2], g = p[1], b = p[0];
        const auto channel = [&](const std::array<double, 4>& row) {
            return static_cast<unsigned char>(std::clamp(std::lround(row[0] * r + row[1] * g + row[2] * b + row[3]), 0L, 255L));
        };
        p[2] = channel(m[0]);
        p[1] = channel(m[1]);
        p[0] = channel(m[2]);
    }
}

}  // namespace

class ColorCalibrationCore final : public virtual ModuleCore {
public:
    ColorCalibrationCore() {
        declareText("chart_x", chartX_, "0");
        declareText("chart_y", chartY_, "0");
        declareText("chart_width", chartWidth_, "240");
        declareText("chart_height", chartHeight_, "160");
        declareBool("calibrate", calibrate_, false);
        declareText("calibration_file", calibrationFile_, "color_calibration.txt");
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || calibrationFile_.empty()) return 1;
        if (!calibrate_) {
            if (const std::optional<Correction> correction = loadCorrection(calibrationFile_)) {
                applyCorrection(image, static_cast<std::size_t>(width) * height * 3, *correction);
            }
            return 1;
        }
        const Chart chart{resolveInteger(chartX_.c_str()), resolveInteger(chartY_.c_str()),
                          resolveInteger(chartWidth_.c_str()), resolveInteger(chartHeight_.c_str())};
        const std::optional<Measured> measured = measureChart(image, width, height, chart);
        if (!measured) return 1;
        if (const std::optional<Correction> correction = fitCorrection(*measured)) {
            saveCorrection(calibrationFile_, *correction);
        }
        return 1;
    }

private:
    std::string chartX_, chartY_, chartWidth_, chartHeight_;
    bool calibrate_ = false;
    std::string calibrationFile_;
};

namespace {
constexpr const char* kInputs =
    "chart_x,int,,Chart X,Chart,The x coordinate of the left side of the chart in the image\n"
    "chart_y,int,,Chart Y,Chart,The y coordinate of the bottom of the chart in the image\n"
    "chart_width,int,,Chart Width,Chart,The width of the chart in the image\n"
    "chart_height,int,,Chart Height,Chart,The height of the chart in the image\n"
    "calibrate,bool,0:Apply;1:Calibrate,Mode,Options,Whether the correction is measured from the chart or applied to the image\n"
    "calibration_file,text,,Calibration File,Options,The file where the measured correction is saved and read from\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorCalibrationCoreDefinition = {
    "ColorCalibrationCore", "Colors",
    "Corrects the colors of the image using a color chart of known values seen by the camera.",
    "Color_Calibration.php", kInputs, kOutputs, &createModule<ColorCalibrationCore>};

}  // namespace oc::modules
