// Convolution_Filter: convolves the image with a user kernel of up to 5 x 5 values.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ConvolutionCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_width,int,1;5,Filter Width,Kernel,The number of kernel columns\n"
    "filter_height,int,1;5,Filter Height,Kernel,The number of kernel rows\n"
    "bias,int,,Bias,Options,The value added to every result after the division\n"
    "factor,int,,Factor,Options,The weighted sum is divided by this value; 0 is taken as 1\n"
    "auto_factor,bool,0:no;1:yes,Auto Factor,Options,Use the sum of the kernel values as the factor so that the brightness is kept\n"
    "green_channel,bool,0:no;1:yes,Green Channel Only,Options,Filter only the green channel\n"
    "filter1,int,,Kernel 1,Kernel,Kernel value 1; the values are read row by row\n"
    "filter2,int,,Kernel 2,Kernel,Kernel value 2; the values are read row by row\n"
    "filter3,int,,Kernel 3,Kernel,Kernel value 3; the values are read row by row\n"
    "filter4,int,,Kernel 4,Kernel,Kernel value 4; the values are read row by row\n"
    "filter5,int,,Kernel 5,Kernel,Kernel value 5; the values are read row by row\n"
    "filter6,int,,Kernel 6,Kernel,Kernel value 6; the values are read row by row\n"
    "filter7,int,,Kernel 7,Kernel,Kernel value 7; the values are read row by row\n"
    "filter8,int,,Kernel 8,Kernel,Kernel value 8; the values are read row by row\n"
    "filter9,int,,Kernel 9,Kernel,Kernel value 9; the values are read row by row\n"
    "filter10,int,,Kernel 10,Kernel,Kernel value 10; the values are read row by row\n"
    "filter11,int,,Kernel 11,Kernel,Kernel value 11; the values are read row by row\n"
    "filter12,int,,Kernel 12,Kernel,Kernel value 12; the values are read row by row\n"
    "filter13,int,,Kernel 13,Kernel,Kernel value 13; the values are read row by row\n"
    "filter14,int,,Kernel 14,Kernel,Kernel value 14; the values are read row by row\n"
    "filter15,int,,Kernel 15,Kernel,Kernel value 15; the values are read row by row\n"
    "filter16,int,,Kernel 16,Kernel,Kernel value 16; the values are read row by row\n"
    "filter17,int,,Kernel 17,Kernel,Kernel value 17; the values are read row by row\n"
    "filter18,int,,Kernel 18,Kernel,Kernel value 18; the values are read row by row\n"
    "filter19,int,,Kernel 19,Kernel,Kernel value 19; the values are read row by row\n"
    "filter20,int,,Kernel 20,Kernel,Kernel value 20; the values are read row by row\n"
    "filter21,int,,Kernel 21,Kernel,Kernel value 21; the values are read row by row\n"
    "filter22,int,,Kernel 22,Kernel,Kernel value 22; the values are read row by row\n"
    "filter23,int,,Kernel 23,Kernel,Kernel value 23; the values are read row by row\n"
    "filter24,int,,Kernel 24,Kernel,Kernel value 24; the values are read row by row\n"
    "filter25,int,,Kernel 25,Kernel,Kernel value 25; the values are read row by row\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ConvolutionCoreDefinition = {
    "ConvolutionCore", "Filters",
    "Convolves the image with a user defined kernel of up to 5 x 5 values.",
    "Convolution_Filter.php", kInputs, kOutputs, &createModule<ConvolutionCore>};

}  // namespace oc::modules
