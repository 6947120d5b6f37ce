// A small GIF writer for the tools: one 8-bit palette image, LZW-compressed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace oc::tools {

// `indices` holds width x height palette indices, top row first; `palette` 256 x 3 bytes (RGB).
std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<std::uint8_t>& indices,
                                    const std::vector<std::uint8_t>& palette);
bool writeGif(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indices,
              const std::vector<std::uint8_t>& palette);

}  // namespace oc::tools
