// Barcode: finds and decodes one-dimensional barcodes and QR codes in the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BarcodeCore final : public virtual ModuleCore {};

namespace {
// barcode_types is a mask of powers of two, so its value is the sum of the chosen symbologies.
// EAN-13 and QR Code together give 1 + 64 = 65, and all seven give 127. The options field of
// max_codes, 1;100, holds two numbers rather than value:label pairs.
constexpr const char* kInputs =
    "barcode_types,mask,1:EAN-13;2:EAN-8;4:UPC-A;8:Code 39;16:Code 128;32:Interleaved 2 of 5;64:QR Code,Barcode Types,Options,The symbologies the module looks for\n"
    "max_codes,int,1;100,Maximum Codes,Options,The largest number of barcodes decoded per frame\n"
    "scan_direction,list,0:Horizontal;1:Vertical;2:Both,Scan Direction,Options,The directions in which the image is scanned for bars\n"
    "annotate,bool,0:Off;1:On,Annotate,Display,Whether the decoded barcodes are outlined in the image\n";
// BARCODE_COORDINATES holds eight integers per barcode, so a BARCODE_COUNT of 2 gives 16 entries.
constexpr const char* kOutputs =
    "BARCODE_COUNT,int,,Barcode Count,Results,The number of barcodes decoded in the image\n"
    "BARCODES,string_array,,Barcodes,Results,The decoded text of each barcode\n"
    "BARCODE_TYPES,string_array,,Barcode Types,Results,The symbology of each decoded barcode\n"
    "BARCODE_COORDINATES,int_array,,Barcode Coordinates,Coordinates,The four corners of each decoded barcode as x and y pairs\n";
}  // namespace

// Registers BarcodeCore under the Matching category.
extern const ModuleDefinition BarcodeCoreDefinition = {
    "BarcodeCore", "Matching",
    "Finds and decodes one-dimensional barcodes and QR codes in the image.",
    "Barcode.php", kInputs, kOutputs, &createModule<BarcodeCore>};

}  // namespace oc::modules
