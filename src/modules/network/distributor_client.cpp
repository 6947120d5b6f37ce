// Distributor_Client: receives images and variables sent by a Distributor_Server module on another machine.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members or overrides to ModuleCore.
class DistributorClientCore final : public virtual ModuleCore {};

namespace {
// The port spans 1 to 65535, the TCP port numbers above 0. The timeout is in milliseconds, from 0
// to 60000, which is one minute. Both receive settings are bools with 0 and 1 choices.
constexpr const char* kInputs =
    "server_address,text,,Server Address,Connection,The host name or IP address of the server\n"
    "port,int,1;65535,Port,Connection,The TCP port of the server\n"
    "timeout,int,0;60000,Timeout,Connection,The time in milliseconds to wait for data before giving up\n"
    "receive_image,bool,0:No;1:Yes,Receive Image,Data,Whether the received image replaces the current image\n"
    "receive_variables,bool,0:No;1:Yes,Receive Variables,Data,Whether the received variables are stored\n";
// DISTRIBUTOR_CONNECTED is an int holding 1 or 0, not a bool.
constexpr const char* kOutputs =
    "DISTRIBUTOR_CONNECTED,int,,Connected,Results,1 while the connection to the server is open, else 0\n";
}  // namespace

// Files the core in the Extensions group; createModule<DistributorClientCore> is the factory.
extern const ModuleDefinition DistributorClientCoreDefinition = {
    "DistributorClientCore", "Extensions",
    "Receives images and variables sent by a Distributor_Server module on another machine.",
    "Distributor_Client.php", kInputs, kOutputs, &createModule<DistributorClientCore>};

}  // namespace oc::modules
