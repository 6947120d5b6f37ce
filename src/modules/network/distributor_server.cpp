// Distributor_Server: sends the current image and selected variables to connected Distributor_Client modules.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore; each call runs the inherited code.
class DistributorServerCore final : public virtual ModuleCore {};

namespace {
// The max_clients setting runs from 1 to 64, and image_quality is a JPEG quality from 1 to 100.
// The variables setting is one text value with the names separated by commas.
constexpr const char* kInputs =
    "port,int,1;65535,Port,Connection,The TCP port clients connect to\n"
    "max_clients,int,1;64,Maximum Clients,Connection,The largest number of clients served at once\n"
    "send_image,bool,0:No;1:Yes,Send Image,Data,Whether the current image is sent\n"
    "image_quality,int,1;100,Image Quality,Data,The JPEG quality of the sent images\n"
    "variables,text,,Variables,Data,The names of the variables sent, separated by commas\n";
// DISTRIBUTOR_CLIENTS is an int count of the clients connected at the moment.
constexpr const char* kOutputs =
    "DISTRIBUTOR_CLIENTS,int,,Client Count,Results,The number of clients currently connected\n";
}  // namespace

// Files the core in the Extensions group with its .php page; createModule<DistributorServerCore>
// is the factory.
extern const ModuleDefinition DistributorServerCoreDefinition = {
    "DistributorServerCore", "Extensions",
    "Sends the current image and selected variables to connected Distributor_Client modules.",
    "Distributor_Server.php", kInputs, kOutputs, &createModule<DistributorServerCore>};

}  // namespace oc::modules
