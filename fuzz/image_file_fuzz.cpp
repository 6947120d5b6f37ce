// Feeds arbitrary bytes to the image loader as an untrusted file would reach it: format detection,
// the header check, FreeImage's decoders, the reduction to 24 bits and the metadata variables. The
// first byte picks the page and the reduction of deep images. A success must describe a whole image.
#include <cstddef>
#include <cstdint>

#include "image/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] % oc::kLargeBitModeCount;
    const int page = (data[0] >> 6) & 1;
    oc::ImageFile file;
    const int result = file.loadMemory(data + 1, size - 1, page, static_cast<oc::LargeBitMode>(mode));
    if (result == oc::kLoadDone &&
        (file.width() < 1 || file.height() < 1 ||
         file.pixels().size() != static_cast<std::size_t>(file.width()) * file.height() * 3))
        __builtin_trap();
    return 0;
}
