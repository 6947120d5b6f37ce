// Floor division of a box's sum by its area as a multiplication, for DoB_Edge's box means.
#pragma once
#include <cstdint>

namespace oc::edge {

// For an area d of 1 .. 10^6 pixels and sums n of at most 255 d. With M = ceil(2^48 / d) =
// (2^48 + e) / d, e < d: n M / 2^48 = n / d + n e / (d 2^48), and the last term stays below 1 / d
// because n e < 255 d^2 < 2^48, so the floor is that of n / d. n M < 2^56 fits 64 bits.
class AreaDivider {
public:
    static constexpr std::uint32_t kLargestArea = 1000000;

    explicit AreaDivider(std::uint32_t area) : multiplier_(((std::uint64_t{1} << kShift) + area - 1) / area) {}
    std::uint32_t divide(std::uint32_t sum) const { return static_cast<std::uint32_t>((sum * multiplier_) >> kShift); }

private:
    static constexpr int kShift = 48;
    std::uint64_t multiplier_;
};

}  // namespace oc::edge
