// The multiplication that stands for DoB_Edge's division of box sums by the box's area, against the
// division itself.
#include "modules/edge/area_divider.h"

#include <gtest/gtest.h>

#include <random>

namespace oc::edge {
namespace {

// Every area of a square box (1 .. 1000 squared) and a few others, with sums at and around every
// multiple near the ends of 0 .. 255 d and random ones between.
TEST(AreaDivider, EqualsTheFloorOfTheDivision) {
    std::mt19937 random(5);
    std::vector<std::uint32_t> areas = {2, 3, 5, 7, 1000, 999999, AreaDivider::kLargestArea};
    for (std::uint32_t side = 1; side <= 1000; ++side) areas.push_back(side * side);
    for (const std::uint32_t d : areas) {
        const AreaDivider divider(d);
        const std::uint32_t largest = 255 * d;
        for (std::uint32_t q : {0u, 1u, 2u, 127u, 128u, 253u, 254u, 255u}) {
            for (const std::int64_t offset : {-1, 0, 1}) {
                const std::int64_t n = std::int64_t{q} * d + offset;
                if (n < 0 || n > largest) continue;
                ASSERT_EQ(divider.divide(static_cast<std::uint32_t>(n)), n / d) << n << " / " << d;
            }
        }
        for (int i = 0; i < 200; ++i) {
            const std::uint32_t n = static_cast<std::uint32_t>(random() % (std::uint64_t{largest} + 1));
            ASSERT_EQ(divider.divide(n), n / d) << n << " / " << d;
        }
        ASSERT_EQ(divider.divide(largest), 255u);
    }
}

}  // namespace
}  // namespace oc::edge
