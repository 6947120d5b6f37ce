/*
 * Turns a catalog description text into DescriptionLine records, one per non-empty line, using a
 * comma splitter whose last field keeps any further commas.
 */
#include "catalog_text.h"

#include <sstream>

namespace oculane_host {
namespace {

// Gives at most maxFields fields, the last holding the rest of the line: "a,b,c" with maxFields 2
// gives "a" and "b,c".
std::vector<std::string> splitFields(const std::string& line, int maxFields) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (static_cast<int>(fields.size()) < maxFields - 1) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) break;
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

std::vector<DescriptionLine> parseDescription(const std::string& text) {
    std::vector<DescriptionLine> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.empty()) continue;
        std::vector<std::string> all = splitFields(line, 1 << 20);
        // Six or more pieces mean a group field, and the tip takes everything after the fifth
        // comma; fewer pieces give five fields, and resize leaves any missing ones empty.
        std::vector<std::string> fields = splitFields(line, all.size() >= 6 ? 6 : 5);
        fields.resize(6);
        DescriptionLine entry{fields[0], fields[1], fields[2], fields[3], "", ""};
        if (all.size() >= 6) {
            entry.group = fields[4];
            entry.tip = fields[5];
        } else {
            entry.tip = fields[4];
        }
        lines.push_back(entry);
    }
    return lines;
}

}  // namespace oculane_host
