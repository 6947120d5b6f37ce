// FFT: shows the magnitude or phase of the two-dimensional Fourier transform of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Has no members; everything comes from ModuleCore.
class FFTCore final : public virtual ModuleCore {};

namespace {
// result_type 0 shows Magnitude, 1 Phase and 2 Inverse. log_scale and center are bools, but their
// choices are labelled Linear/Logarithmic and No/Yes rather than Off/On. For window, 1 selects
// Hann.
constexpr const char* kInputs =
    "result_type,list,0:Magnitude;1:Phase;2:Inverse,Result Type,Results,Which part of the transform is shown\n"
    "log_scale,bool,0:Linear;1:Logarithmic,Scale,Options,Whether magnitudes are shown on a logarithmic scale\n"
    "center,bool,0:No;1:Yes,Center Origin,Options,Whether the zero frequency is moved to the image center\n"
    "window,list,0:None;1:Hann;2:Hamming,Window,Options,The window applied before the transform to reduce edge effects\n";
// Declares no outputs.
constexpr const char* kOutputs = "";
}  // namespace

// The .php name is "FFT.php", matching the file's header name.
extern const ModuleDefinition FFTCoreDefinition = {
    "FFTCore", "Transforms",
    "Shows the magnitude or phase of the two-dimensional Fourier transform of the image.",
    "FFT.php", kInputs, kOutputs, &createModule<FFTCore>};

}  // namespace oc::modules
