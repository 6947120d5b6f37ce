// Color_Calibration: corrects the colors of the image using a color chart of known values seen by the camera.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorCalibrationCore final : public virtual ModuleCore {};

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
