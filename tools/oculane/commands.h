// The host's commands that only read the catalog or run the built-in demo.
#pragma once
#include <string>
#include <vector>

namespace oculane_host {

constexpr const char* kVersion = "0.1.0";

// The catalog's module names in catalog order, each once.
std::vector<std::string> catalogNames();

// `list [--status] [CATEGORY]`: one line per module (of CATEGORY when not null), with the build
// status and a count of both when `withStatus`.
int listModules(bool withStatus, const char* category);

// `info MODULE`: category, tip, page, parameters and outputs; 1 for a module the catalog lacks.
int describeModule(const char* name);

// `demo`: runs Threshold and Blob_Label on a generated image and prints the variables.
int runDemo();

}  // namespace oculane_host
