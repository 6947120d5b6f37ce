/*
 * Implements the host commands that read the library's catalog or run a fixed demo, all through
 * the oc_ functions. catalogNames gives the deduplicated module list that listModules walks.
 * describeModule prints a module's header and then two tables, which printTable builds from the
 * parsed description texts; defaults are read only from a module it created. runDemo builds a
 * synthetic image, runs two modules on it in order and prints the variable listing. describeModule
 * and runDemo both end with oc_cleanup after creating modules.
 */
#include "commands.h"

#include <oculane/oculane.h>

#include <cstdio>
#include <set>

#include "catalog_text.h"

namespace oculane_host {

namespace {

// One row per parameter or output: name, type, default (parameters of a built module), group and
// label, then the options and the tip indented below.
void printTable(const char* title, const char* text, void* module) {
    std::vector<DescriptionLine> lines = parseDescription(text);
    if (lines.empty()) return;
    std::printf("\n%s:\n  %-22s %-6s %-12s %s\n", title, "NAME", "TYPE", module ? "DEFAULT" : "", "GROUP / LABEL");
    for (const DescriptionLine& line : lines) {
        // Zeroed and filled with at most 63 bytes, so it stays a terminated string; with no module
        // it stays empty and the DEFAULT column is blank.
        char value[64] = {};
        if (module != nullptr) oc_getParameter(module, line.name.c_str(), value, sizeof value - 1);
        // Without a group the label stands alone; label "Start" with group "Range" prints "Range /
        // Start".
        const std::string group = line.group.empty() ? line.label : line.group + " / " + line.label;
        std::printf("  %-22s %-6s %-12s %s\n", line.name.c_str(), line.type.c_str(), value, group.c_str());
        if (!line.options.empty()) std::printf("  %-42s options: %s\n", "", line.options.c_str());
        if (!line.tip.empty()) std::printf("  %-42s %s\n", "", line.tip.c_str());
    }
}

// A 320 x 240 dark image with five bright discs of different sizes.
std::vector<unsigned char> generateDiscImage(int width, int height) {
    // Three bytes per pixel, every byte 20, so the background stays far below the demo's threshold
    // start of 128.
    std::vector<unsigned char> image(static_cast<size_t>(width) * height * 3, 20);
    const int discs[][3] = {{60, 60, 25}, {160, 120, 40}, {260, 60, 15}, {80, 190, 20}, {250, 185, 30}};
    for (const auto& disc : discs)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int dx = x - disc[0], dy = y - disc[1];
                // Each disc is {centre x, centre y, radius}, and comparing squared distances
                // avoids a square root: (60,60,25) covers (80,75) because 400 + 225 = 625 <= 625.
                if (dx * dx + dy * dy <= disc[2] * disc[2]) {
                    unsigned char* pixel = &image[(static_cast<size_t>(y) * width + x) * 3];
                    pixel[0] = 200, pixel[1] = 220, pixel[2] = 240;
                }
            }
    return image;
}

}  // namespace

std::vector<std::string> catalogNames() {
    // Room for 1024 names; only the first count entries that oc_getModuleList reports are read.
    std::vector<const char*> names(1024);
    int count = oc_getModuleList(names.data(), static_cast<int>(names.size()));
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i)
        if (seen.insert(names[i]).second) distinct.push_back(names[i]);
    return distinct;
}

int listModules(bool withStatus, const char* category) {
    int built = 0, pending = 0;
    for (const std::string& name : catalogNames()) {
        std::string moduleCategory = oc_getModuleCategory(name.c_str());
        if (category != nullptr && moduleCategory != category) continue;
        const bool moduleBuilt = isBuilt(oc_getModuleTip(name.c_str()));
        (moduleBuilt ? built : pending)++;
        if (withStatus)
            std::printf("%-28s %-16s %s\n", name.c_str(), moduleCategory.c_str(),
                        moduleBuilt ? "built" : "not built yet");
        else
            std::printf("%-28s %s\n", name.c_str(), moduleCategory.c_str());
    }
    if (withStatus) std::printf("\n%d built, %d not built yet\n", built, pending);
    return 0;
}

int describeModule(const char* name) {
    // A name counts as unknown only when its category, tip and URL texts are all empty.
    if (*oc_getModuleCategory(name) == '\0' && *oc_getModuleTip(name) == '\0' && *oc_getModuleUrl(name) == '\0') {
        std::fprintf(stderr, "oculane: unknown module \"%s\"\n", name);
        return 1;
    }
    const bool built = isBuilt(oc_getModuleTip(name));
    std::printf("%s (%s)\n  category: %s\n  tip: %s\n  page: %s\n", name, built ? "built" : "not built yet",
                oc_getModuleCategory(name), oc_getModuleTip(name), oc_getModuleUrl(name));
    // Only a built module is created, so only its parameters show defaults; the outputs table
    // never does.
    void* module = built ? oc_getModule(name) : nullptr;
    printTable("Parameters", oc_getModuleInputs(name), module);
    printTable("Outputs", oc_getModuleOutputs(name), nullptr);
    oc_cleanup();
    return 0;
}

int runDemo() {
    std::printf("oculane %s\n", kVersion);
    listModules(true, "Thresholding");
    int width = 320, height = 240;
    std::vector<unsigned char> pixels = generateDiscImage(width, height);
    unsigned char* image = pixels.data();
    const char* chain[] = {"Threshold", "Blob_Label"};
    std::printf("\nRunning %s -> %s on a generated %dx%d image with five discs\n", chain[0], chain[1], width, height);
    void* threshold = oc_getModule(chain[0]);
    void* label = oc_getModule(chain[1]);
    if (threshold == nullptr || label == nullptr) {
        std::fprintf(stderr, "oculane: the catalog lacks the demo modules\n");
        return 1;
    }
    // Discs are 200 to 240 per channel and the background is 20, so a 128 to 255 range separates
    // them.
    oc_setParameter(threshold, "start", 128);
    oc_setParameter(threshold, "end", 255);
    // The addresses of the pointer and the sizes are passed so that each module can change them
    // before the next one runs.
    oc_execute(threshold, &image, &width, &height);
    oc_execute(label, &image, &width, &height);
    for (const char* name : chain)
        if (!isBuilt(oc_getModuleTip(name)))
            std::printf("note: %s is not built yet and passed the image through unchanged\n", name);

    std::vector<char> variables(64 * 1024);
    oc_getAllVariables(variables.data(), static_cast<int>(variables.size()));
    std::printf("\nVariables:\n%s", variables.data());
    oc_cleanup();
    return 0;
}

}  // namespace oculane_host
