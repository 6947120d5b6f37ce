// OCR: reads printed characters in the image and publishes the recognized text.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares no members of its own.
class OCRCore final : public virtual ModuleCore {};

namespace {
// character_set widens step by step from digits to all printable characters. min_height and
// max_height each range from 4 to 1000 pixels, and a text_color of 0 means dark characters on a
// light background.
constexpr const char* kInputs =
    "character_set,list,0:Digits;1:Upper Case;2:Letters;3:Letters And Digits;4:All Printable,Character Set,Options,The characters the module may recognize\n"
    "font_file,text,,Font File,Model,The file of trained characters\n"
    "min_height,int,4;1000,Minimum Height,Options,The smallest character height in pixels\n"
    "max_height,int,4;1000,Maximum Height,Options,The largest character height in pixels\n"
    "min_confidence,int,0;100,Minimum Confidence,Options,The lowest score in percent at which a character is accepted\n"
    "text_color,list,0:Dark On Light;1:Light On Dark,Text Color,Options,Whether the characters are darker or brighter than the background\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// OCR_TEXT joins the read lines with spaces, so lines ABC and 123 come out as ABC 123.
// OCR_CONFIDENCE is the mean score of the characters in percent.
constexpr const char* kOutputs =
    "OCR_TEXT,text,,Text,Results,The recognized text, lines separated by spaces\n"
    "OCR_CONFIDENCE,float,,Confidence,Results,The mean score of the recognized characters in percent\n"
    "OCR_CHARACTER_COUNT,int,,Character Count,Results,The number of characters recognized\n";
}  // namespace

// Registers OCRCore in the Matching category with the OCR.php help page.
extern const ModuleDefinition OCRCoreDefinition = {
    "OCRCore", "Matching",
    "Reads printed characters in the image and publishes the recognized text.",
    "OCR.php", kInputs, kOutputs, &createModule<OCRCore>};

}  // namespace oc::modules
