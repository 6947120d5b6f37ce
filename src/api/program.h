// Loading pipeline program files, for the exported loader and for hosts that also want the
// program's settings applied.
#pragma once
#include <vector>

#include "core/module_core.h"

namespace oc {

// The release of this library; program files written by a later release are refused.
inline constexpr const char* kLibraryRelease = "2.71.8";
// Program files larger than this are not read (reported, and read as an empty program).
constexpr std::size_t kProgramFileLimit = 64u << 20;

struct LoadedProgram {
    int result = 1;                     // 1 loaded, -1 version refused, -2 an element names no module
    std::vector<ModuleCore*> modules;   // in file order; owned by the module registry (oc_cleanup)
};

// True when a file written by release `version` ("major.minor.patch") may be loaded; a text that
// is not three dot-separated parts is accepted.
bool acceptsProgramVersion(const char* version);

// Reads the program at `path` and creates its modules in file order. With `applySettings`, each
// module element's child elements are set as parameters through the module's text setter (nested
// elements as '/' paths) and the module is marked changed, so its next run reads them.
LoadedProgram loadProgram(const char* path, bool applySettings);

}  // namespace oc
