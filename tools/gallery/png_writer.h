// A small PNG writer for the tools: 24-bit images in the library's layout (blue, green, red; the
// first memory row at the bottom of the picture), stored without compression.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace oc::tools {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height);

}  // namespace oc::tools
