/*
 * Answers machine and environment questions and locates data files. findDataFile tries candidate
 * folders in a fixed order through fileExists, and libraryDirectory derives one of them from the
 * loaded library's own path.
 */
#include "platform/system.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace oc {
namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    // Only regular files count: a directory or a missing path fails, and the empty text is
    // rejected before stat.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder holding this library's binary, found through the dynamic loader.
std::string libraryDirectory() {
    Dl_info info{};
    // Asking the loader about a function of this library yields the path of the binary it was
    // loaded from. A path without a slash gives ".".
    if (::dladdr(reinterpret_cast<void*>(&findDataFile), &info) == 0 || info.dli_fname == nullptr) return "";
    std::string path = info.dli_fname;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int processorCount() {
    unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; 64 hardware threads give 32.
    if (count == 0) return 2;
    return count > 32 ? 32 : static_cast<int>(count);
}

bool environmentFlag(const char* name) {
    const char* value = std::getenv(name);
    // Exactly "1": values such as "true", "01" or "yes" read as false.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string installDirectory() {
    const char* home = std::getenv("OCULANE_HOME");
    return home != nullptr ? std::string(home) : std::string();
}

std::string findDataFile(const std::string& relativePath) {
    if (relativePath.empty()) return "";
    if (relativePath[0] == '/') return fileExists(relativePath) ? relativePath : "";
    // An unset OCULANE_HOME leaves an empty candidate, which fileExists rejects, so the search
    // moves on. OCULANE_INSTALL_DATA_SUBDIR must expand to a string literal, since it is joined to
    // the adjacent literals at compile time.
    std::string candidates[] = {
        relativePath,
        installDirectory().empty() ? std::string() : installDirectory() + "/" + relativePath,
        libraryDirectory() + "/../" OCULANE_INSTALL_DATA_SUBDIR "/" + relativePath,
        std::string(OCULANE_SOURCE_DATA_DIR) + "/" + relativePath,
    };
    for (const std::string& candidate : candidates)
        if (fileExists(candidate)) return candidate;
    return "";
}

// The steady clock's epoch is arbitrary, so only differences between two readings mean anything.
// It never jumps back when the wall clock is set.
std::uint64_t steadyMilliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace oc
