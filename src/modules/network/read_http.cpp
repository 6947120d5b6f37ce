// Read_HTTP: downloads an image or a text page from a web address.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members of its own; its behavior comes from ModuleCore.
class ReadHTTPCore final : public virtual ModuleCore {};

namespace {
// variable is used only when content is 1 (Text). timeout allows 0 to 60000 ms, and username and
// password are sent only when the server asks for a login.
constexpr const char* kInputs =
    "url,text,,URL,Request,The web address to read; [name] is replaced by the value of the variable name\n"
    "content,list,0:Image;1:Text,Content,Request,Whether the response is read as an image or as text\n"
    "variable,text,,Variable,Request,The variable that receives a text response\n"
    "timeout,int,0;60000,Timeout,Request,The time in milliseconds to wait for the response\n"
    "interval,int,0;86400,Interval,Request,The smallest number of seconds between two requests\n"
    "username,text,,Username,Login,The user name sent when the server asks for a login\n"
    "password,text,,Password,Login,The password sent when the server asks for a login\n";
// HTTP_STATUS is the numeric status code of the most recent response, for example 200 or 404.
constexpr const char* kOutputs =
    "HTTP_STATUS,int,,Status Code,Results,The status code of the last response\n";
}  // namespace

// extern gives the definition external linkage so other files can use it.
extern const ModuleDefinition ReadHTTPCoreDefinition = {
    "ReadHTTPCore", "Loading/Saving",
    "Downloads an image or a text page from a web address.",
    "Read_HTTP.php", kInputs, kOutputs, &createModule<ReadHTTPCore>};

}  // namespace oc::modules
