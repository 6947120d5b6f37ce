/*
 * Parses the run and program command lines into a RunRequest and carries it out over image files.
 * runRequest builds a Pipeline, either from the chain with its settings or from a saved program,
 * and adds Load_Image and Write_Images. For each expanded file it loads the image into a host
 * buffer and runs the modules, with If_Statement, else, end_if and Exit steering the order. It
 * then optionally annotates, picks an output path not yet used in this run, writes the image and
 * appends that image's variables to the report. SYSTEM_ERROR is cleared before each load and
 * write, and oc_cleanup ends every run.
 */
#include "runner.h"

#include <oculane/oculane.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "catalog_text.h"

namespace oculane_host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultOutput = "oculane-out";

// On -o or --vars, i is moved onto the value so the caller's loop steps past it; a repeated -o
// replaces the earlier one.
bool readOption(const std::vector<std::string>& args, std::size_t& i, RunRequest& request, std::string& error) {
    const std::string& arg = args[i];
    if (arg == "--annotate") {
        request.annotate = true;
        return true;
    }
    if (arg == "-o" || arg == "--vars") {
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "-o") {
            request.output = value;
        } else if (value == "json" || value == "text") {
            request.json = value == "json";
        } else {
            error = "--vars takes text or json, not \"" + value + "\"";
            return false;
        }
        return true;
    }
    error = "unknown option " + arg;
    return false;
}

bool isOption(const std::string& arg) { return arg == "-o" || arg == "--annotate" || arg == "--vars"; }

// Case-insensitive byte comparison: the length check comes first so std::equal never reads past b,
// and the unsigned char cast keeps tolower defined for bytes above 127.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool inCatalog(const std::string& name, const std::vector<std::string>& catalog) {
    return std::any_of(catalog.begin(), catalog.end(), [&](const std::string& c) { return sameName(c, name); });
}

std::string variableText(const char* name) {
    // Zeroed first, so a call that writes nothing yields an empty string.
    char text[1024] = {};
    oc_getVariable(name, text, sizeof text);
    return text;
}

std::string allVariables() {
    std::vector<char> listing(1 << 20);
    oc_getAllVariables(listing.data(), static_cast<int>(listing.size()));
    return listing.data();
}

void showProgress(std::size_t done, std::size_t total, const std::string& name) {
    const int width = 30;
    // Gives the filled share of a 30-wide bar; 3 of 10 done gives 9 '#' and 21 '.'. The max keeps
    // a total of 0 from dividing by zero.
    const int filled = static_cast<int>(done * width / std::max<std::size_t>(total, 1));
    std::fprintf(stderr, "\r[%s%s] %zu/%zu %-40.40s", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, total, name.c_str());
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// The modules of a run, created once and used for every image.
struct Pipeline {
    void* load = nullptr;
    void* write = nullptr;
    // Parallel to names: entry i is the module created for names[i], and the name text steers
    // runModules.
    std::vector<void*> modules;
    std::vector<std::string> names;
};

bool createChain(const RunRequest& request, Pipeline& pipeline) {
    for (const ChainStep& step : request.chain) {
        void* module = oc_getModule(step.module.c_str());
        // Stops at the first module the library cannot create; runRequest then still reaches
        // oc_cleanup for those created already.
        if (module == nullptr) {
            std::fprintf(stderr, "oculane: unknown module \"%s\"\n", step.module.c_str());
            return false;
        }
        for (const auto& [name, value] : step.settings) oc_setParameter(module, name.c_str(), value.c_str());
        if (!isBuilt(oc_getModuleTip(step.module.c_str())))
            std::fprintf(stderr, "note: %s is not built yet and passes the image through unchanged\n",
                         step.module.c_str());
        pipeline.modules.push_back(module);
        pipeline.names.push_back(step.module);
    }
    return true;
}

bool loadProgramModules(const RunRequest& request, Pipeline& pipeline) {
    int count = 0;
    // A first call with no arrays and capacity 0 only learns the count.
    oc_loadProgram(request.program.c_str(), nullptr, nullptr, 0, &count);
    oc_cleanup();  // the count is known: load again into arrays of that size
    std::vector<void*> modules(static_cast<std::size_t>(count));
    std::vector<const char*> names(static_cast<std::size_t>(count));
    const int result = oc_loadProgram(request.program.c_str(), modules.data(), names.data(), count, &count);
    // 1 means loaded; -1 is reported as a newer release's file, and any other value as an unknown
    // module.
    if (result != 1) {
        std::fprintf(stderr, "oculane: cannot load program %s (%s)\n", request.program.c_str(),
                     result == -1 ? "written by a newer release" : "it names an unknown module");
        return false;
    }
    const std::string error = variableText("SYSTEM_ERROR");
    if (count == 0) {
        std::fprintf(stderr, "oculane: program %s holds no modules%s%s\n", request.program.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        pipeline.modules.push_back(modules[static_cast<std::size_t>(i)]);
        pipeline.names.push_back(names[static_cast<std::size_t>(i)]);
        if (!isBuilt(oc_getModuleTip(names[static_cast<std::size_t>(i)])))
            std::fprintf(stderr, "note: %s is not built yet and passes the image through unchanged\n",
                         names[static_cast<std::size_t>(i)]);
    }
    return true;
}

// The index after the "else" or "end_if" that closes the branch starting after `from`; with
// `stopAtElse` an "else" at the same depth also ends the search.
std::size_t branchEnd(const std::vector<std::string>& names, std::size_t from, bool stopAtElse) {
    // Each nested If_Statement raises depth, so its own else and end_if are passed over. For the
    // names If, A, else, B, end_if, C: searching from 0 with stopAtElse gives 3 (B), and searching
    // from the else at 2 without it gives 5 (C). With no closer, the end of the list ends the
    // pass.
    int depth = 0;
    for (std::size_t i = from + 1; i < names.size(); ++i) {
        if (sameName(names[i], "If_Statement")) {
            ++depth;
        } else if (sameName(names[i], "end_if")) {
            if (depth == 0) return i + 1;
            --depth;
        } else if (stopAtElse && depth == 0 && sameName(names[i], "else")) {
            return i + 1;
        }
    }
    return names.size();
}

struct Image {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

// Reads an image file through "Load_Image": it becomes the current image of a tiny host buffer.
bool loadImage(void* load, const std::string& path, Image& image) {
    // Clears any error left by an earlier image.
    oc_setVariable("SYSTEM_ERROR", "");
    oc_setParameter(load, "filename", path.c_str());
    // A 1 x 1 black seed gives Load_Image a valid buffer and size to replace.
    unsigned char seed[3] = {};
    unsigned char* pixels = seed;
    int width = 1, height = 1;
    oc_execute(load, &pixels, &width, &height);
    if (oc_getLastResult(load) != 1) {
        std::fprintf(stderr, "oculane: skipped %s (not a readable image)\n", path.c_str());
        return false;
    }
    // Copies width*height*3 bytes from where the call left pixels, so later modules work on a
    // buffer the host owns.
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    image.width = width;
    image.height = height;
    return true;
}

// Runs the modules in order on the image; "If_Statement" results 1 and -3 choose a branch, "Exit"
// (-1) ends the pass. Returns the modules that ran, for the annotation pass.
std::vector<void*> runModules(const Pipeline& pipeline, unsigned char*& pixels, int& width, int& height) {
    std::vector<void*> ran;
    std::size_t i = 0;
    while (i < pipeline.modules.size()) {
        const std::string& name = pipeline.names[i];
        // An end_if met in order just closes a branch being taken and is not executed; else and
        // end_if never join ran.
        if (sameName(name, "end_if")) {
            ++i;
            continue;
        }
        if (sameName(name, "else")) {  // the true branch ended: skip the false one
            i = branchEnd(pipeline.names, i, false);
            continue;
        }
        oc_execute(pipeline.modules[i], &pixels, &width, &height);
        ran.push_back(pipeline.modules[i]);
        const int result = oc_getLastResult(pipeline.modules[i]);
        // Exit's -1 stops the pass for this image only. Any result other than -1, or an
        // If_Statement's -3, moves to the next step, so 1 enters the true branch.
        if (result == -1) break;
        if (sameName(name, "If_Statement") && result == -3)
            i = branchEnd(pipeline.names, i, true);
        else
            ++i;
    }
    return ran;
}

bool writeImage(void* write, const std::string& path, unsigned char* pixels, int width, int height) {
    std::error_code error;
    const fs::path folder = fs::path(path).parent_path();
    // Errors go to error rather than throwing; a folder that cannot be made shows up as a failed
    // write.
    if (!folder.empty()) fs::create_directories(folder, error);
    // Cleared so that the message read on failure comes from this write.
    oc_setVariable("SYSTEM_ERROR", "");
    oc_setParameter(write, "filename", path.c_str());
    oc_execute(write, &pixels, &width, &height);
    if (oc_getLastResult(write) != 1) {
        const std::string message = variableText("SYSTEM_ERROR");
        std::fprintf(stderr, "oculane: %s\n", message.empty() ? ("cannot write " + path).c_str() : message.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool parseRunArguments(const std::vector<std::string>& args, const std::vector<std::string>& catalog,
                       RunRequest& request, std::string& error) {
    std::size_t i = 0;
    // Every argument before the first catalog name or option is an image. For example, a.png b.png
    // Threshold start=128 -- Blob_Label -o out gives the images a.png and b.png, then Threshold
    // with start=128, then Blob_Label, with output out.
    for (; i < args.size() && !inCatalog(args[i], catalog) && !isOption(args[i]); ++i) request.images.push_back(args[i]);
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (isOption(arg)) {
            if (!readOption(args, i, request, error)) return false;
        } else if (arg == "--") {
            continue;
        } else if (arg.find('=') != std::string::npos && !request.chain.empty() && (i == 0 || args[i - 1] != "--")) {
            const auto equals = arg.find('=');
            request.chain.back().settings.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
        } else if (inCatalog(arg, catalog)) {
            request.chain.push_back({arg, {}});
        } else {
            error = "\"" + arg + "\" is no module of the catalog";
            return false;
        }
    }
    if (request.images.empty()) error = "no image given";
    // Checked in this order, so with neither images nor modules the module message wins.
    if (request.chain.empty()) error = "no module given";
    return error.empty();
}

bool parseProgramArguments(const std::vector<std::string>& args, RunRequest& request, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (isOption(args[i])) {
            if (!readOption(args, i, request, error)) return false;
        } else if (request.program.empty()) {
            request.program = args[i];
        } else {
            request.images.push_back(args[i]);
        }
    }
    if (request.program.empty()) error = "no program file given";
    else if (request.images.empty()) error = "no image given";
    return error.empty();
}

std::vector<std::string> expandImages(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        // Anything that is not a folder, even a missing path, is kept so loadImage can report it.
        if (!fs::is_directory(path, error)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : fs::directory_iterator(path, error))
            if (entry.is_regular_file(error)) inFolder.push_back(entry.path().string());
        // Sorted by whole path string, which within one folder is the byte order of the file
        // names.
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

std::string outputPath(const std::string& output, const std::string& image, bool singleImage) {
    const std::string target = output.empty() ? kDefaultOutput : output;
    std::error_code error;
    // With -o res/out.png and one image the result is res/out.png. With two images, cat.jpg goes
    // to res/out.png/cat.png, and with no -o it goes to oculane-out/cat.png.
    if (singleImage && fs::path(target).has_extension() && !fs::is_directory(target, error)) return target;
    return (fs::path(target) / (fs::path(image).stem().string() + ".png")).string();
}

std::string listingAsJson(const std::string& listing) {
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += c;
            }
        }
        return out + "\"";
    };
    auto numeric = [](const std::string& text) {
        if (text.empty()) return false;
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        // The whole text must parse. Texts with x, n or i letters stay strings because strtod
        // accepts hex, nan and inf, which JSON numbers do not.
        return *end == '\0' && text.find_first_of("xXnNiI") == std::string::npos;
    };
    std::string json = "{";
    std::size_t start = 0;
    bool first = true;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        // Lines without ';' are skipped, and the first ';' splits the line, so a value may itself
        // hold ';'. "count;5" gives "count": 5, and "mode;fast" gives "mode": "fast".
        const auto separator = line.find(';');
        if (separator == std::string::npos) continue;
        const std::string value = line.substr(separator + 1);
        json += (first ? "" : ", ") + quoted(line.substr(0, separator)) + ": " + (numeric(value) ? value : quoted(value));
        first = false;
    }
    return json + "}";
}

std::string uniquePath(const std::string& path, std::set<std::string>& written) {
    std::string candidate = path;
    const fs::path p(path);
    // Only paths chosen earlier in this run count, not files already on disk: out/cat.png a second
    // time gives out/cat-2.png, and a third time out/cat-3.png.
    for (int n = 2; written.count(candidate) != 0; ++n)
        candidate = (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string())).string();
    written.insert(candidate);
    return candidate;
}

std::string variablesReport(bool json, const std::string& image, const std::string& output,
                            const std::string& listing, bool first) {
    if (json)
        return (first ? "[\n" : ",\n") + std::string("{\"image\": \"") + image + "\", \"output\": \"" + output +
               "\", \"variables\": " + listingAsJson(listing) + "}";
    return "== " + image + " -> " + output + "\n" + listing + "\n";
}

std::string reportEnd(bool json, bool anyImage) {
    if (!json) return "";
    // With no image no "[" was written, so the whole empty array is emitted.
    return anyImage ? "\n]\n" : "[]\n";
}

int runRequest(const RunRequest& request, bool progressBar, std::FILE* report) {
    const std::vector<std::string> images = expandImages(request.images);
    Pipeline pipeline;
    // The chain or program is built before Load_Image and Write_Images, and a failure in either
    // path still reaches oc_cleanup below.
    const bool ready = request.program.empty() ? createChain(request, pipeline) : loadProgramModules(request, pipeline);
    pipeline.load = oc_getModule("Load_Image");
    pipeline.write = oc_getModule("Write_Images");
    if (!ready || pipeline.load == nullptr || pipeline.write == nullptr) {
        oc_cleanup();
        return 1;
    }
    const bool annotate = request.annotate || !request.program.empty();
    int failures = 0;
    bool printed = false;
    std::set<std::string> written;
    for (std::size_t n = 0; n < images.size(); ++n) {
        // The bar shows only for several images, drawn with n before the work and with n+1 after
        // it.
        if (progressBar && images.size() > 1) showProgress(n, images.size(), images[n]);
        Image image;
        // An unreadable file counts as a failure and gets no output or report entry.
        if (!loadImage(pipeline.load, images[n], image)) {
            ++failures;
            continue;
        }
        unsigned char* pixels = image.pixels.data();
        int width = image.width, height = image.height;
        const std::vector<void*> ran = runModules(pipeline, pixels, width, height);
        if (annotate)
            for (void* module : ran) oc_annotate(module, &pixels, &width, &height);
        // singleImage is judged after folder expansion, so a folder holding one file counts as a
        // single image.
        const std::string output = uniquePath(outputPath(request.output, images[n], images.size() == 1), written);
        // A failed write is counted, but the image's variables are still reported.
        if (!writeImage(pipeline.write, output, pixels, width, height)) ++failures;
        if (progressBar && images.size() > 1) showProgress(n + 1, images.size(), images[n]);
        std::fputs(variablesReport(request.json, images[n], output, allVariables(), !printed).c_str(), report);
        printed = true;
    }
    std::fputs(reportEnd(request.json, printed).c_str(), report);
    oc_cleanup();
    return failures == 0 ? 0 : 1;
}

}  // namespace oculane_host
