// Ftp_Images: uploads the current image to an FTP server.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members; everything comes from ModuleCore.
class FtpImagesCore final : public virtual ModuleCore {};

namespace {
// port is limited to 1 to 65535 and interval to 0 to 86400 seconds. format stores 0, 1 or 2 for
// JPEG, PNG or BMP, and filename takes [name] placeholders filled from variables.
constexpr const char* kInputs =
    "server,text,,Server,Server,The host name or IP address of the FTP server\n"
    "port,int,1;65535,Port,Server,The port of the FTP server\n"
    "username,text,,Username,Server,The user name for the FTP login\n"
    "password,text,,Password,Server,The password for the FTP login\n"
    "passive,bool,0:Active;1:Passive,Transfer Mode,Server,Whether the transfer uses passive mode\n"
    "remote_folder,text,,Remote Folder,Files,The folder on the server the images are written to\n"
    "filename,text,,Filename,Files,The name of the uploaded file; [name] is replaced by the value of the variable name\n"
    "format,list,0:JPEG;1:PNG;2:BMP,Format,Files,The file format of the uploaded image\n"
    "interval,int,0;86400,Interval,Files,The smallest number of seconds between two uploads\n";
// FTP_STATUS is text and describes only the most recent upload.
constexpr const char* kOutputs =
    "FTP_STATUS,text,,Status,Results,The result of the last upload\n";
}  // namespace

// extern makes this const definition visible outside the file, and the last member is createModule
// instantiated for FtpImagesCore.
extern const ModuleDefinition FtpImagesCoreDefinition = {
    "FtpImagesCore", "Loading/Saving",
    "Uploads the current image to an FTP server.",
    "Ftp_Images.php", kInputs, kOutputs, &createModule<FtpImagesCore>};

}  // namespace oc::modules
