// Email: sends an e-mail, optionally with the current image attached, when the module runs.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore, so none of the mail settings below is declared by the class.
class EmailCore final : public virtual ModuleCore {};

namespace {
// The server fields, the login and the addresses are text, and the to field holds several
// addresses split by commas. In the subject and body, [name] stands for the value of the variable
// name. The min_interval runs from 0 to 86400 seconds; 86400 is 24 × 3600, so at its top at most
// one message goes out per day.
constexpr const char* kInputs =
    "smtp_server,text,,SMTP Server,Server,The host name of the mail server\n"
    "smtp_port,int,1;65535,Port,Server,The port of the mail server\n"
    "use_tls,bool,0:Plain;1:TLS,Security,Server,Whether the connection to the mail server is encrypted\n"
    "username,text,,Username,Server,The user name for the mail server login\n"
    "password,text,,Password,Server,The password for the mail server login\n"
    "from,text,,From,Message,The sender address\n"
    "to,text,,To,Message,The recipient addresses, separated by commas\n"
    "subject,text,,Subject,Message,The subject line; [name] is replaced by the value of the variable name\n"
    "body,text,,Body,Message,The message text; [name] is replaced by the value of the variable name\n"
    "attach_image,bool,0:No;1:Yes,Attach Image,Message,Whether the current image is attached as a JPEG file\n"
    "min_interval,int,0;86400,Minimum Interval,Message,The smallest number of seconds between two messages\n";
// EMAIL_STATUS is text describing the last attempt to send.
constexpr const char* kOutputs =
    "EMAIL_STATUS,text,,Status,Results,The result of the last attempt to send a message\n";
}  // namespace

// Files the core in the Extensions group with its .php page; createModule<EmailCore> is the
// factory.
extern const ModuleDefinition EmailCoreDefinition = {
    "EmailCore", "Extensions",
    "Sends an e-mail, optionally with the current image attached, when the module runs.",
    "Email.php", kInputs, kOutputs, &createModule<EmailCore>};

}  // namespace oc::modules
