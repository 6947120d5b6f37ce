// Color_Balance: balances the red, green and blue channels in shadows, midtones and highlights.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorBalanceCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "adjustment_mode,list,0:Automatic;1:Manual,Adjustment Mode,Options,Automatic derives the adjustments from the channel histograms; Manual uses the values below\n"
    "max_contrast_adjust,int,0;10,Max Contrast Adjust,Options,The largest contrast change the automatic mode may apply\n"
    "preserve_intensity,bool,0:no;1:yes,Preserve Intensity,Options,Keep the brightness of each pixel while its color is balanced\n"
    "adjust_intensity,bool,0:no;1:yes,Adjust Intensity,Options,Also stretch the overall brightness of the image\n"
    "shadow_red_adjust,int,0;255,Red,Shadows,The manual red adjustment of the shadows\n"
    "shadow_green_adjust,int,0;255,Green,Shadows,The manual green adjustment of the shadows\n"
    "shadow_blue_adjust,int,0;255,Blue,Shadows,The manual blue adjustment of the shadows\n"
    "midtone_red_adjust,int,0;255,Red,Midtones,The manual red adjustment of the midtones\n"
    "midtone_green_adjust,int,0;255,Green,Midtones,The manual green adjustment of the midtones\n"
    "midtone_blue_adjust,int,0;255,Blue,Midtones,The manual blue adjustment of the midtones\n"
    "highlight_red_adjust,int,0;255,Red,Highlights,The manual red adjustment of the highlights\n"
    "highlight_green_adjust,int,0;255,Green,Highlights,The manual green adjustment of the highlights\n"
    "highlight_blue_adjust,int,0;255,Blue,Highlights,The manual blue adjustment of the highlights\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorBalanceCoreDefinition = {
    "ColorBalanceCore", "Colors",
    "",
    "Color_Balance.php", kInputs, kOutputs, &createModule<ColorBalanceCore>};

}  // namespace oc::modules
