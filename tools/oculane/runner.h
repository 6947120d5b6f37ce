// The host's runner: a chain of modules or a saved program over image files.
#pragma once
#include <cstdio>
#include <set>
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

// Runs the request on every image, writes the result images and writes the variables to `report`.
// Returns the process exit code: 0 when every image was read, run and written.
int runRequest(const RunRequest& request, bool progressBar, std::FILE* report);

// The image files a list of files and folders stands for: folders give their regular files in
// name order (not recursive).
std::vector<std::string> expandImages(const std::vector<std::string>& paths);

// The output file for an image: OUT itself for a single image when OUT has an extension, else
// OUT/<name of the image without extension>.png.
std::string outputPath(const std::string& output, const std::string& image, bool singleImage);

// The path itself when `written` lacks it, else the first free "<stem>-N<extension>" (N from 2), so
// that inputs of the same name in different folders or formats never overwrite each other. The
// chosen path joins `written`.
std::string uniquePath(const std::string& path, std::set<std::string>& written);

// The variable listing ("name;value" lines) as one JSON object; values that read whole as numbers
// stay numbers.
std::string listingAsJson(const std::string& listing);

// One image's part of the variable report. Text: a "== IMAGE -> OUTPUT" line, the listing and an
// empty line. JSON: an object {"image", "output", "variables"}, an element of the array that the
// first part opens and reportEnd closes.
std::string variablesReport(bool json, const std::string& image, const std::string& output,
                            const std::string& listing, bool first);
// What ends the report: nothing in text, the array's end in JSON (an empty array without images).
std::string reportEnd(bool json, bool anyImage);

}  // namespace oculane_host
