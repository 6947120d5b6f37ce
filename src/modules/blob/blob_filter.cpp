// Blob_Filter: keeps the blobs that best match a list of weighted criteria.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BlobFilterCore final : public virtual ModuleCore {};

namespace {
// The filters themselves are nested settings (filters/tab/filter:N/...) that a flat input line
// cannot describe; these lines cover the module-level settings.
constexpr const char* kInputs =
    "name,text,,Name,Options,A free label for this set of filters\n"
    "show_mode,list,0:Original Color;1:Weight as Gray;2:Label Colors;3:White,Show Mode,Display,How the kept blobs are painted\n"
    "show_weights,bool,0:no;1:yes,Show Weights,Display,Write each kept blob's weight at its center of gravity\n"
    "font_size,int_index,Tiny (6pt);Small (8pt);Normal (10pt);Large (12pt);Huge (24pt);Gigantic (36pt);Ginormous (48pt),Font Size,Display,The size of the weight texts\n"
    "largest_is_background,bool,0:no;1:yes,Largest Is Background,Options,Remove the largest blob before any filter runs\n"
    "create_blob_array_variable,bool,0:no;1:yes,Create Blob Array,Results,Publish the centers of gravity of the kept blobs as BLOBS\n"
    "sort_array_on_x,bool,0:no;1:yes,Sort Array On X,Results,Order BLOBS by increasing x\n"
    "sort_array_on_y,bool,0:no;1:yes,Sort Array On Y,Results,Order BLOBS by increasing y\n";
constexpr const char* kOutputs =
    "BLOB_FILTER_START_COUNT,int,,Start Count,Results,The number of blobs found before any filter\n"
    "BLOBS,float_array,,Blobs,Results,The x y centers of gravity of the kept blobs, best ranked first; filters that create an array also publish their weights under the filter's name\n"
    "BLOB_FILTER_END_COUNT,int,,End Count,Results,The number of blobs kept after all filters (the start count when no filter ran)\n"
    "BLOB_COUNT,int,,Blob Count,Results,The number of blobs kept by the last filter (0 when no filter ran)\n";
}  // namespace

extern const ModuleDefinition BlobFilterCoreDefinition = {
    "BlobFilterCore", "Blobs",
    "Filters the image to specific blobs by specifying blob attributes or features.",
    "Blob_Filter.php", kInputs, kOutputs, &createModule<BlobFilterCore>};

}  // namespace oc::modules
