// The host's runner: a chain of modules or a saved program over image files.
#pragma once
#include <string>
#include <vector>

namespace oculane_host {

struct ChainStep {
    std::string module;
    std::vector<std::pair<std::string, std::string>> settings;  // name=value, in order
};

struct RunRequest {
    std::vector<std::string> images;  // files or folders
    std::vector<ChainStep> chain;     // `run`
    std::string program;              // `program`
    std::string output;               // -o; empty: the folder "oculane-out"
    bool annotate = false;
    bool json = false;
};

// `run IMAGE... MODULE [name=value ...] [-- MODULE ...]... [-o OUT] [--annotate] [--vars text|json]`:
// the images are the arguments before the first catalog name. False with a message on bad input.
bool parseRunArguments(const std::vector<std::string>& args, const std::vector<std::string>& catalog,
                       RunRequest& request, std::string& error);
// `program FILE IMAGE... [-o OUT] [--vars text|json]`.
bool parseProgramArguments(const std::vector<std::string>& args, RunRequest& request, std::string& error);

// Runs the request on every image, writes the result images and prints the variables. Returns the
// process exit code: 0 when every image was read, run and written.
int runRequest(const RunRequest& request, bool progressBar);

// The image files a list of files and folders stands for: folders give their regular files in
// name order (not recursive).
std::vector<std::string> expandImages(const std::vector<std::string>& paths);

// The output file for an image: OUT itself for a single image when OUT has an extension, else
// OUT/<name of the image without extension>.png.
std::string outputPath(const std::string& output, const std::string& image, bool singleImage);

// The variable listing ("name;value" lines) as one JSON object; values that read whole as numbers
// stay numbers.
std::string listingAsJson(const std::string& listing);

}  // namespace oculane_host
