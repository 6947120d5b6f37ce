// The error report, the message log and the trace log.
//
// reportError: the message (at most 1023 characters) always goes into the variable "SYSTEM_ERROR".
// It is also printed as one line on stderr unless OCULANE_QUIET=1; when quiet, or when
// OCULANE_LOG=1, it is appended to "Oculane.log" in the current directory as "<time> <message>".
// logMessage: warnings of the library's internals, appended to "Oculane.log" only when OCULANE_LOG=1.
// traceLine: allocation traces, appended only to the file that OCULANE_TRACE names.
#pragma once
#include <string>

namespace oc {

constexpr int kReportMaxLength = 1024;

void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The variable store installs the writer of "SYSTEM_ERROR" (the store sits above this layer).
using ErrorVariableWriter = void (*)(const char* message);
void setErrorVariableWriter(ErrorVariableWriter writer);

// Local time as "YYYY-MM-DD HH:MM:SS", the time text of log lines.
std::string logTimeText();

}  // namespace oc
