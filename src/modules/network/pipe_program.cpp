// Pipe_Program: exchanges images and variables with another program through a named pipe.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore.
class PipeCore final : public virtual ModuleCore {};

namespace {
// timeout runs from 0 to 60000 milliseconds, so the longest wait is 60 seconds. send_image stores
// 0 or 1, and send_variables is a comma-separated list of names.
constexpr const char* kInputs =
    "program,text,,Program,Options,The program started at the other end of the pipe\n"
    "pipe_name,text,,Pipe Name,Options,The name of the pipe\n"
    "send_image,bool,0:No;1:Yes,Send Image,Data,Whether the current image is sent through the pipe\n"
    "send_variables,text,,Send Variables,Data,The names of the variables sent, separated by commas\n"
    "timeout,int,0;60000,Timeout,Options,The time in milliseconds to wait for the other program\n";
// PIPE_STATUS is text and covers only the most recent exchange.
constexpr const char* kOutputs =
    "PIPE_STATUS,text,,Status,Results,The result of the last exchange\n";
}  // namespace

// extern exposes this const definition to other files.
extern const ModuleDefinition PipeCoreDefinition = {
    "PipeCore", "Extensions",
    "Exchanges images and variables with another program through a named pipe.",
    "Pipe_Program.php", kInputs, kOutputs, &createModule<PipeCore>};

}  // namespace oc::modules
