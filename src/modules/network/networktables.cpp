// NetworkTables: exchanges variables with a robot controller through the NetworkTables protocol.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body: the module relies entirely on the ModuleCore base.
class NetworkTablesCore final : public virtual ModuleCore {};

namespace {
// team_number (0 to 9999) matters only when server_address is empty. send_variables and
// receive_variables are comma-separated name lists, so sending two variables looks like a,b.
constexpr const char* kInputs =
    "server_address,text,,Server Address,Connection,The address of the NetworkTables server, usually the robot controller\n"
    "team_number,int,0;9999,Team Number,Connection,The team number used to find the server when no address is given\n"
    "port,int,1;65535,Port,Connection,The TCP port of the server\n"
    "table,text,,Table,Data,The table the values are written to and read from\n"
    "send_variables,text,,Send Variables,Data,The names of the variables written to the table, separated by commas\n"
    "receive_variables,text,,Receive Variables,Data,The names of the table entries read into variables, separated by commas\n";
// NT_CONNECTED is an int flag rather than a bool, and it reads as 1 or 0.
constexpr const char* kOutputs =
    "NT_CONNECTED,int,,Connected,Results,1 while the connection to the server is open, else 0\n";
}  // namespace

// extern lets other files reach this definition, and the last member creates a NetworkTablesCore
// through createModule.
extern const ModuleDefinition NetworkTablesCoreDefinition = {
    "NetworkTablesCore", "Interface",
    "Exchanges variables with a robot controller through the NetworkTables protocol.",
    "NetworkTables.php", kInputs, kOutputs, &createModule<NetworkTablesCore>};

}  // namespace oc::modules
