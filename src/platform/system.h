// Machine facts and the search for the library's data files.
#pragma once
#include <cstdint>
#include <string>

namespace oc {

// Threads for the worker pool: the hardware's count, 2 when unknown, at most 32.
int processorCount();

// True when the environment variable `name` is set to exactly "1" (OCULANE_QUIET, OCULANE_PLAIN, ...).
bool environmentFlag(const char* name);

// The installation directory: OCULANE_HOME when set, else the empty text.
std::string installDirectory();

// Finds a data file by its relative path ("Fonts/verdana_10_outline.gif"), trying in order the
// current directory, OCULANE_HOME, <libdir>/../share/oculane and the source tree's data folder.
// Returns the first path that exists, or the empty text. Absolute paths are returned as they are
// when they exist.
std::string findDataFile(const std::string& relativePath);

// Milliseconds of a steady clock, for delays and timeouts.
std::uint64_t steadyMilliseconds();

}  // namespace oc
