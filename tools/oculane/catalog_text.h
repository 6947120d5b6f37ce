// Reading the catalog's description texts in the host.
#pragma once
#include <string>
#include <vector>

namespace oculane_host {

// The tip prefix that marks a module whose processing is not built yet.
constexpr const char* kNotBuiltPrefix = "Not built yet (passes the image through unchanged). ";

inline bool isBuilt(const char* tip) {
    return std::string(tip).rfind(kNotBuiltPrefix, 0) != 0;
}

struct DescriptionLine {
    std::string name, type, options, label, group, tip;
};

// Splits an inputs or outputs text: six comma-separated fields per line (the tip may hold commas);
// a line with fewer than six fields has no group (name, type, options, label, tip).
std::vector<DescriptionLine> parseDescription(const std::string& text);

}  // namespace oculane_host
