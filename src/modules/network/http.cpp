// HTTP: serves the current image and variables to web browsers through a built-in web server.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members beyond what ModuleCore provides.
class HTTPCore final : public virtual ModuleCore {};

namespace {
// max_connections and image_quality both accept 1 to 100. image_quality applies to JPEG, so it
// matters only when image_format is 0.
constexpr const char* kInputs =
    "port,int,1;65535,Port,Server,The TCP port of the web server\n"
    "root_folder,text,,Root Folder,Server,The folder from which other files are served\n"
    "max_connections,int,1;100,Maximum Connections,Server,The largest number of browsers served at once\n"
    "allow_set_variables,bool,0:No;1:Yes,Allow Setting Variables,Server,Whether requests may change variables\n"
    "image_format,list,0:JPEG;1:PNG,Image Format,Images,The format of the served images\n"
    "image_quality,int,1;100,Image Quality,Images,The JPEG quality of the served images\n";
// HTTP_CONNECTIONS counts the browsers connected at the moment, not a running total.
constexpr const char* kOutputs =
    "HTTP_CONNECTIONS,int,,Connections,Results,The number of browsers currently connected\n";
}  // namespace

// Filed under the Extensions category; extern gives this const object external linkage so code
// elsewhere can read it.
extern const ModuleDefinition HTTPCoreDefinition = {
    "HTTPCore", "Extensions",
    "Serves the current image and variables to web browsers through a built-in web server.",
    "HTTP.php", kInputs, kOutputs, &createModule<HTTPCore>};

}  // namespace oc::modules
