// The measured record of one blob, kept per label by the blob filter and used as the reference
// record of blob tracking.
#pragma once
#include <cstdint>

namespace oc::blob {

constexpr int kFilterTabs = 6;

struct BlobRecord {
    std::uint16_t parent = 0;            // after resolution: the root label (a root points at itself)
    // Sums of byte 2, byte 1 and byte 0 over the blob's pixels; 64-bit so that a blob of more than
    // 16.8 million pixels cannot overflow them.
    std::uint64_t redSum = 0;
    std::uint64_t greenSum = 0;
    std::uint64_t blueSum = 0;
    std::uint32_t area = 0;              // pixel count
    std::uint32_t perimeter = 0;         // boundary pixel count
    float weight[kFilterTabs] = {};      // start at label / 57600000 so equal weights keep label order
    std::uint16_t colorSlot = 0;         // palette index, 0 = none assigned yet
    float centerX = 0.0f;                // centre of gravity, once the filter has made it
    float centerY = 0.0f;
    std::uint16_t maxRow = 0;            // bounding box; starts at 0, 32767, 32767, 0
    std::uint16_t minRow = 32767;
    std::uint16_t minColumn = 32767;
    std::uint16_t maxColumn = 0;
    std::uint32_t thickness = 0;         // largest chamfer distance of the blob's pixels
    std::uint32_t holeCount = 0;
    std::uint32_t holeArea = 0;
    std::uint8_t kept[kFilterTabs] = {1, 1, 1, 1, 1, 1};  // 0: filtered out on that tab
    std::uint16_t mark = 0;              // stamp written by a criterion scanning a row or column
    std::int32_t ridgeRatio = 0;         // percent

    // A cleared record with the starting values of `label`.
    static BlobRecord start(std::uint16_t label) {
        BlobRecord record;
        record.parent = label;
        for (float& w : record.weight) w = static_cast<float>(label / 57600000.0);
        return record;
    }
};

}  // namespace oc::blob
