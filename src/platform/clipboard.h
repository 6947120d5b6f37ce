// The in-process text clipboard shared by the modules that write and read it.
#pragma once
#include <string>

namespace oc {

void setClipboardText(const std::string& text);
std::string clipboardText();

}  // namespace oc
