/*
 * Formats a message into a fixed buffer and routes it by environment flags. Errors go to the
 * installed variable writer, to stderr and possibly to the log file; log messages and traces go
 * only to files. Every file append goes through one mutex-guarded open, write and close.
 */
#include "platform/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/system.h"

namespace oc {
namespace {

ErrorVariableWriter g_errorWriter = nullptr;
std::mutex g_fileMutex;

void appendLine(const char* path, const char* message) {
    // One mutex for all paths keeps lines from concurrent threads whole. Opening per line keeps
    // nothing open between calls, and a missing file is created.
    std::lock_guard<std::mutex> guard(g_fileMutex);
    FILE* file = std::fopen(path, "a");
    if (file == nullptr) return;
    std::fprintf(file, "%s %s\n", logTimeText().c_str(), message);
    std::fclose(file);
}

}  // namespace

std::string logTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm instead of shared static storage, so concurrent callers do
    // not clash.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void setErrorVariableWriter(ErrorVariableWriter writer) { g_errorWriter = writer; }

void reportError(const char* format, ...) {
    char message[kReportMaxLength];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts longer text to 1023 characters and always ends it with a NUL.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    if (g_errorWriter != nullptr) g_errorWriter(message);
    const bool quiet = environmentFlag("OCULANE_QUIET");
    if (!quiet) std::fprintf(stderr, "Oculane error: %s\n", message);
    // Quiet mode writes to the log even without OCULANE_LOG, so a suppressed error still lands
    // somewhere. The flags are read from the environment on every call.
    if (quiet || environmentFlag("OCULANE_LOG")) appendLine("Oculane.log", message);
}

void logMessage(const char* format, ...) {
    // Checked before formatting, so disabled logging costs only the environment lookup.
    if (!environmentFlag("OCULANE_LOG")) return;
    char message[kReportMaxLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    appendLine("Oculane.log", message);
}

void traceLine(const char* format, ...) {
    const char* path = std::getenv("OCULANE_TRACE");
    // An unset or empty OCULANE_TRACE disables tracing; its value is used as the file path as
    // given.
    if (path == nullptr || *path == '\0') return;
    char message[kReportMaxLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    appendLine(path, message);
}

}  // namespace oc
