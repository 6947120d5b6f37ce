// oculane: the command-line host, built on the public interface only.
//
//   oculane --version
//   oculane list [--status] [CATEGORY]   the catalog, optionally with each module's build status
//   oculane info MODULE                  category, tip, parameters and outputs as tables
//   oculane demo                         runs a short chain on a generated image, prints the variables
//   oculane run IMAGE... MODULE [name=value ...] [-- MODULE [name=value ...]]... [-o OUT]
//               [--annotate] [--vars text|json]
//   oculane program FILE IMAGE... [-o OUT] [--vars text|json]
//
// Images are read and written through the library's own "Load_Image" and "Write_Images" modules.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "runner.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: oculane --version\n"
                 "       oculane list [--status] [CATEGORY]\n"
                 "       oculane info MODULE\n"
                 "       oculane demo\n"
                 "       oculane run IMAGE... MODULE [name=value ...] [-- MODULE [name=value ...]]...\n"
                 "                   [-o OUT] [--annotate] [--vars text|json]\n"
                 "       oculane program FILE IMAGE... [-o OUT] [--vars text|json]\n"
                 "IMAGE may be a folder: its files are run in name order. OUT is a folder, or a file\n"
                 "name when there is one image; without -o results go to the folder oculane-out.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "--version") {
        std::printf("oculane %s\n", oculane_host::kVersion);
        return 0;
    }
    if (command == "list") {
        bool withStatus = false;
        const char* category = nullptr;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--status") == 0)
                withStatus = true;
            else
                category = argv[i];
        }
        return oculane_host::listModules(withStatus, category);
    }
    if (command == "info" && argc == 3) return oculane_host::describeModule(argv[2]);
    if (command == "demo") return oculane_host::runDemo();
    if (command == "run" || command == "program") {
        oculane_host::RunRequest request;
        std::string error;
        const std::vector<std::string> args(argv + 2, argv + argc);
        const bool parsed = command == "run"
                                ? oculane_host::parseRunArguments(args, oculane_host::catalogNames(), request, error)
                                : oculane_host::parseProgramArguments(args, request, error);
        if (!parsed) {
            std::fprintf(stderr, "oculane: %s\n", error.c_str());
            return usage();
        }
        return oculane_host::runRequest(request, isatty(STDERR_FILENO) != 0, stdout);
    }
    return usage();
}
