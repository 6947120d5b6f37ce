/*
 * Keeps one process-wide text clipboard; a mutex guards every write and read, and each reader
 * receives its own copy.
 */
#include "platform/clipboard.h"

#include <mutex>

namespace oc {
namespace {
std::mutex g_clipboardMutex;
std::string g_clipboard;
}  // namespace

void setClipboardText(const std::string& text) {
    std::lock_guard<std::mutex> guard(g_clipboardMutex);
    g_clipboard = text;
}

std::string clipboardText() {
    std::lock_guard<std::mutex> guard(g_clipboardMutex);
    return g_clipboard;
}

}  // namespace oc
