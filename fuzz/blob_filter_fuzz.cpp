// Runs Blob_Filter on small images with settings decoded from the input, the way a host drives it:
// parameters set as texts on '/' paths, read, processed, annotated, saved and read again. Every
// criterion id 0 ... 150 (unknown ones too) may appear on any of the six tabs, with parameter texts
// that may be out of range, not numbers, variable references or long. The results a host can see
// must stay consistent: never more kept blobs than found, "BLOBS" two values per kept blob, and the
// image's one-pixel frame black.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/module_core.h"
#include "modules/definitions.h"
#include "vars/variable_store.h"

namespace {

constexpr int kMaxSide = 40;
constexpr int kMaxFilters = 6;
constexpr int kMaxParametersPerFilter = 4;
constexpr int kHighestCriterion = 150;

// The parameter keys the criteria read.
const char* const kKeys[] = {
    "minimum_size", "maximum_size", "amount",     "intensity",    "object",    "y_coordinate", "x_coordinate",
    "x_coord",      "y_coord",      "distance",   "num_holes",    "least_holes", "most_holes", "hole_size",
    "similar_size", "threshold",    "window_size", "ratio",       "degree",    "min_degree",   "max_degree",
    "orientation",  "image",        "pixels",     "features",     "rgb_color", "object_coord"};

// Values worth trying besides the ones the input spells out.
const char* const kValues[] = {"-5",    "0",      "1",      "2",        "3",       "5",      "7",   "100",
                               "1e30",  "-1e30",  "nan",    "inf",      "",        "[X]",    "X",   "[X*2]",
                               "c 3,4", "cp1e9,-1", "o7",   "#FFFFFF",  "#000000", "0.5",    "-0",  "img",
                               "Source", "255",   "65535",  "2147483647", "-2147483648", "c", "cp", "o-1"};

// Colours that pixels are drawn in: black, white, grey and two colours, so blobs of several kinds form.
const unsigned char kColors[][3] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {10, 200, 60}, {200, 30, 90}};
constexpr int kColorCount = sizeof kColors / sizeof kColors[0];

std::string pickValue(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: return input.ConsumeRandomLengthString(300);
        case 1: return std::to_string(input.ConsumeIntegralInRange(-100, 2000));
        default: return input.PickValueInArray(kValues);
    }
}

// The group of filter `number` (1 ...) of tab `tab` (1 ... 6), or of the older form for tab 0.
std::string filterPath(int tab, int number) {
    std::string path;
    if (tab > 0) {
        path = "filters/tab";
        if (tab > 1) path += ":" + std::to_string(tab);
        path += "/";
    }
    path += "filter";
    if (number > 1) path += ":" + std::to_string(number);
    return path;
}

void clearFilters(oc::ModuleCore& module) {
    module.removeParameter("filters");
    for (int number = 1; number <= kMaxFilters; ++number) module.removeParameter(filterPath(0, number).c_str());
}

// Filters go into the six tabs, or into the older form of one list directly in the module's table.
void setFilters(oc::ModuleCore& module, FuzzedDataProvider& input) {
    int perTab[7] = {};
    const bool olderForm = input.ConsumeIntegralInRange(0, 7) == 0;
    const int filters = input.ConsumeIntegralInRange(0, kMaxFilters);
    for (int i = 0; i < filters; ++i) {
        const int tab = olderForm ? 0 : input.ConsumeIntegralInRange(1, 6);
        const std::string path = filterPath(tab, ++perTab[tab]) + "/";
        const auto set = [&](const char* key, const std::string& value) {
            module.setParameter((path + key).c_str(), value.c_str());
        };
        set("filter_id", std::to_string(input.ConsumeIntegralInRange(0, kHighestCriterion)));
        if (input.ConsumeBool()) set("count_threshold", pickValue(input));
        if (input.ConsumeBool()) set("weight_threshold", pickValue(input));
        if (input.ConsumeBool()) set("invert_threshold", "TRUE");
        if (input.ConsumeBool()) set("invert_count", "TRUE");
        if (input.ConsumeBool()) set("create_array", "TRUE");
        const int parameters = input.ConsumeIntegralInRange(0, kMaxParametersPerFilter);
        for (int p = 0; p < parameters; ++p) set(input.PickValueInArray(kKeys), pickValue(input));
    }
}

void setModuleSettings(oc::ModuleCore& module, FuzzedDataProvider& input) {
    module.setParameter("show_mode", std::to_string(input.ConsumeIntegralInRange(-1, 5)).c_str());
    module.setParameter("show_weights", input.ConsumeBool() ? "TRUE" : "FALSE");
    module.setParameter("largest_is_background", input.ConsumeBool() ? "TRUE" : "FALSE");
    module.setParameter("create_blob_array_variable", input.ConsumeBool() ? "TRUE" : "FALSE");
    module.setParameter("sort_array_on_x", input.ConsumeBool() ? "TRUE" : "FALSE");
    module.setParameter("sort_array_on_y", input.ConsumeBool() ? "TRUE" : "FALSE");
    module.setParameter("font_size", std::to_string(input.ConsumeIntegralInRange(-2, 100)).c_str());
}

// Pixels come as runs: each byte gives a colour (low bits) and a run length (high bits), so areas
// of one colour, holes and single pixels all occur. What the input does not cover stays black.
std::vector<unsigned char> decodeImage(FuzzedDataProvider& input, int width, int height) {
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * height * 3, 0);
    std::size_t pixel = 0;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    while (pixel < pixels && input.remaining_bytes() > 0) {
        const std::uint8_t code = input.ConsumeIntegral<std::uint8_t>();
        const unsigned char* color = kColors[(code & 7) % kColorCount];
        const std::size_t run = 1 + (code >> 3);
        for (std::size_t i = 0; i < run && pixel < pixels; ++i, ++pixel) {
            for (int c = 0; c < 3; ++c) image[3 * pixel + c] = color[c];
        }
    }
    return image;
}

// A stored image for the criteria that compare with one: "Source" or "img", of the image's size or
// another, or none.
void storeOtherImage(FuzzedDataProvider& input, const std::vector<unsigned char>& image, int width, int height) {
    const int choice = input.ConsumeIntegralInRange(0, 4);
    const char* name = choice % 2 == 0 ? "Source" : "img";
    if (choice == 4) {
        oc::storeMarkedImage("img", nullptr, 0, 0);
        return;
    }
    if (choice < 2) {
        std::vector<unsigned char> copy = image;
        for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = static_cast<unsigned char>(copy[i] ^ (i * 37));
        oc::storeMarkedImage(name, copy.data(), width, height);
        return;
    }
    const int otherWidth = 1 + (width * 3) % kMaxSide;
    const int otherHeight = 1 + (height + 7) % kMaxSide;
    const std::vector<unsigned char> other(static_cast<std::size_t>(otherWidth) * otherHeight * 3, 200);
    oc::storeMarkedImage(name, other.data(), otherWidth, otherHeight);
}

bool frameIsBlack(const std::vector<unsigned char>& image, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x != 0 && y != 0 && x != width - 1 && y != height - 1) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            if (image[at] != 0 || image[at + 1] != 0 || image[at + 2] != 0) return false;
        }
    }
    return true;
}

void checkResults(const std::vector<unsigned char>& image, int width, int height) {
    oc::Hashtable& store = oc::variableStore();
    const int found = store.getInt("BLOB_FILTER_START_COUNT");
    const int kept = store.getInt("BLOB_COUNT");
    if (kept < 0 || kept > found) __builtin_trap();
    if (store.contains("BLOBS")) {
        static std::vector<float> centers(2 * kMaxSide * kMaxSide + 2);
        const int values = store.getFloatArray("BLOBS", centers.data(), static_cast<int>(centers.size()));
        if (values != 2 * kept) __builtin_trap();
    }
    // Images of fewer than three rows or columns hold no blob and are left as they are.
    if (width > 2 && height > 2 && !frameIsBlack(image, width, height)) __builtin_trap();
}

void runOnce(oc::ModuleCore& module, std::vector<unsigned char>& image, int width, int height) {
    module.loadParameters();
    const std::size_t bytes = image.size();
    std::vector<std::uint32_t> wide(bytes, 0xA5A5A5A5u);
    std::vector<unsigned char> auxiliary(bytes, 0x5A);
    module.process(image.data(), wide.data(), auxiliary.data(), width, height, 0);
    checkResults(image, width, height);
    module.annotate(image.data(), wide.data(), auxiliary.data(), width, height, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange(1, kMaxSide);
    const int height = input.ConsumeIntegralInRange(1, kMaxSide);

    oc::Hashtable& store = oc::variableStore();
    for (const char* name : {"BLOB_FILTER_START_COUNT", "BLOB_COUNT", "BLOBS"}) store.remove(name);
    store.putText("X", pickValue(input).c_str());

    // One module serves every input, as a host keeps a module from frame to frame; its filters are
    // removed after each input. (Groups are referenced from inside the parameter table where the
    // leak checker cannot see them, so none may outlive the input that made it.)
    static oc::ModuleCore* const module = [] {
        oc::ModuleCore* created = oc::modules::BlobFilterCoreDefinition.create();
        oc::attachAndInitialize(created, "Blob_Filter");
        return created;
    }();
    setModuleSettings(*module, input);
    setFilters(*module, input);

    std::vector<unsigned char> image = decodeImage(input, width, height);
    storeOtherImage(input, image, width, height);
    const std::vector<unsigned char> original = image;
    runOnce(*module, image, width, height);

    // The saved settings are read back and run once more on the same image.
    module->saveParameters();
    image = original;
    runOnce(*module, image, width, height);
    clearFilters(*module);
    return 0;
}
