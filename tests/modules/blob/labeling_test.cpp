// The shared labelling: frame clearing, the palette, and the fast scan against the plain one.
#include <algorithm>
#include <random>
#include <set>

#include "modules/blob/labeling.h"
#include "modules/blob/module_runner.h"
#include "modules/fast_and_plain.h"

namespace oc::testing {
namespace {

using blob::LabelTable;

// The frame can be cleared only when the image is wider than twice the frame width and taller than
// twice the frame height: a 5-wide image takes a 2-wide frame but a 4-wide one does not. A zero
// frame on 1 x 1 succeeds and clears nothing. Both the byte and the 16-bit overloads must agree.
TEST(ClearImageBorder, BlackensTheFrameOrRefusesSmallImages) {
    struct Case {
        int frameWidth, frameHeight, width, height;
        bool cleared;
    };
    const Case cases[] = {{1, 1, 3, 3, true}, {1, 1, 2, 5, false}, {1, 1, 5, 2, false}, {2, 1, 5, 3, true},
                          {2, 1, 4, 3, false}, {1, 2, 3, 5, true}, {0, 0, 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Pixels image = filledImage(c.width, c.height, 9, 8, 7);
        // Each image byte becomes one 16-bit element, so pixel i starts at element 3i in both
        // buffers.
        std::vector<std::uint16_t> wide(image.begin(), image.end());
        EXPECT_EQ(blob::clearImageBorder(c.frameWidth, c.frameHeight, c.width, c.height, image.data()), c.cleared);
        EXPECT_EQ(blob::clearImageBorder(c.frameWidth, c.frameHeight, c.width, c.height, wide.data()), c.cleared);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool inFrame = x < c.frameWidth || x >= c.width - c.frameWidth || y < c.frameHeight ||
                                     y >= c.height - c.frameHeight;
                // filledImage(…, 9, 8, 7) packs to 0x090807 under pixelAt.
                const std::uint32_t expected = c.cleared && inFrame ? 0 : 0x090807;
                EXPECT_EQ(pixelAt(image, c.width, x, y), expected) << x << "," << y;
                const std::size_t i = (static_cast<std::size_t>(y) * c.width + x) * 3;
                // The 16-bit copy is checked only for zero or non-zero in the first element of
                // each pixel.
                EXPECT_EQ(wide[i] == 0, expected == 0) << x << "," << y;
            }
        }
    }
}

// 8192 entries are checked. The first four are fixed, each has a byte mean above 100, all keys
// differ, and none is 0xFEFEFE.
TEST(LabelPalette, StartsWithTheStepColorsAndHoldsDistinctBrightColors) {
    std::vector<unsigned char> palette(8192 * 3);
    blob::buildLabelPalette(palette.data(), palette.size());
    const std::vector<unsigned char> first = {254, 254, 0, 254, 0, 254, 0, 254, 254, 254, 127, 0};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), palette.begin()));
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < palette.size(); i += 3) {
        const int sum = palette[i] + palette[i + 1] + palette[i + 2];
        EXPECT_GT(sum / 3, 100) << i / 3;
        seen.insert(blob::colorKey(&palette[i]));
    }
    EXPECT_EQ(seen.size(), 8192u);
    EXPECT_EQ(seen.count(0xFEFEFE), 0u);
}

// The labelling pass exactly as described: every neighbour looked at in turn, no shortcut.
std::uint32_t plainScan(const std::vector<std::uint32_t>& keys, std::vector<std::uint32_t>& labels, int width,
                        int height, std::uint32_t limit, bool labelBlack, std::vector<std::uint32_t>& parent) {
    // The labels this reference gives before resolving are what the fast scan must reproduce
    // exactly, parent table included. The outermost row and column on each side are never labelled
    // and stay 0.
    labels.assign(keys.size(), 0);
    parent.assign(limit, 0);
    // parent[l] == l marks a root. Only labels handed out below next have been given a parent.
    auto root = [&](std::uint32_t l) {
        while (parent[l] != l) l = parent[l];
        return l;
    };
    std::uint32_t next = 1;
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (keys[i] == 0 && !labelBlack) continue;
            // The left neighbour's label is taken as it stands, not as its root. A pixel joined
            // only on the left therefore keeps an unresolved label.
            std::uint32_t candidate = keys[i - 1] == keys[i] ? labels[i - 1] : 0;
            // The three pixels above are visited upper-right, up, upper-left. Only same-key
            // neighbours that already carry a label count.
            for (std::size_t n : {i - width + 1, i - width, i - width - 1}) {
                if (keys[n] != keys[i] || labels[n] == 0) continue;
                const std::uint32_t r = root(labels[n]);
                if (candidate == 0) {
                    candidate = r;
                } else if (root(candidate) != r) {
                    const std::uint32_t own = root(candidate);
                    // When two sets meet, the larger root is hung under the smaller, and the pixel
                    // takes the smaller one.
                    parent[std::max(own, r)] = std::min(own, r);
                    candidate = std::min(own, r);
                }
            }
            // Once next reaches limit, every further new region shares label limit - 1. With limit
            // 3, labels 1 and 2 are handed out and all later regions get 2.
            if (candidate == 0) {
                if (next < limit) {
                    parent[next] = next;
                    candidate = next++;
                } else {
                    candidate = limit - 1;
                }
            }
            labels[i] = candidate;
        }
    }
    // The return value is one past the last label handed out, so 1 means nothing was labelled.
    return next;
}

using LabelBlobsOnBothPaths = OnFastAndPlainPaths;
// Every case runs twice, once with each Bool value, named by pathName.
INSTANTIATE_TEST_SUITE_P(Paths, LabelBlobsOnBothPaths, ::testing::Bool(), pathName);

// Random images of a few colours at several densities (long runs of background and of one colour
// among them), some with too few labels.
TEST_P(LabelBlobsOnBothPaths, FastScanGivesThePlainScansLabelsOnRandomImages) {
    std::mt19937 random(7);
    struct Case {
        int width, height, colors, densityPercent;
        std::uint32_t limit;
        bool labelBlack;
    };
    // The limits 12 and 40 are small enough that the shared last label comes into play. The 1 x 9
    // image has no interior at all. Limit 65536 still fits the 16-bit labels used below, since
    // labels stay at most 65535.
    const Case cases[] = {{40, 30, 1, 50, 57600, false}, {64, 48, 3, 70, 57600, false},
                          {33, 17, 2, 40, 12, false},     {50, 50, 1, 60, 57600, true},
                          {1, 9, 1, 90, 100, false},      {97, 61, 4, 85, 40, false},
                          {80, 80, 1, 30, 65536, false}, {120, 40, 2, 8, 57600, false},
                          {130, 30, 1, 97, 57600, false}};
    // The first bytes 0xFF, 0x80, 0x12 and 0x40 differ, so the grey image taken from byte 0
    // separates exactly the regions the colour keys do.
    const std::uint32_t palette[] = {0xFFFFFF, 0x808080, 0x123456, 0x40FF00};  // distinct first bytes
    for (const Case& c : cases) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " round " + std::to_string(round));
            Pixels image(static_cast<std::size_t>(c.width) * c.height * 3);
            for (std::size_t i = 0; i < image.size(); i += 3) {
                const bool set = static_cast<int>(random() % 100) < c.densityPercent;
                const std::uint32_t color = set ? palette[random() % c.colors] : 0;
                image[i] = static_cast<unsigned char>(color >> 16);
                image[i + 1] = static_cast<unsigned char>(color >> 8);
                image[i + 2] = static_cast<unsigned char>(color);
            }
            Pixels gray(static_cast<std::size_t>(c.width) * c.height);
            for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = image[3 * i];
            const std::size_t count = gray.size();
            std::vector<std::uint32_t> keys(count), labels(count), grayLabels(count), expected, parent;
            std::vector<std::uint16_t> shortLabels(count);
            LabelTable table;
            // With its second-to-last argument false, labelBlobs leaves the labels unresolved.
            // This lets them and the parent table be compared with plainScan directly.
            const std::uint32_t next =
                blob::labelBlobs(image.data(), c.width, c.height, keys.data(), labels.data(), c.limit, c.labelBlack,
                                 false, table);
            for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(keys[i], blob::colorKey(&image[3 * i])) << i;
            const std::uint32_t expectedNext =
                plainScan(keys, expected, c.width, c.height, c.limit, c.labelBlack, parent);
            EXPECT_EQ(next, expectedNext);
            EXPECT_EQ(labels, expected);
            for (std::uint32_t l = 1; l < next; ++l) ASSERT_EQ(table.parent[l], parent[l]) << l;

            Pixels copy = image;
            // The same labelling into 16-bit labels must give the same values.
            EXPECT_EQ(blob::labelBlobs(copy.data(), c.width, c.height, keys.data(), shortLabels.data(), c.limit,
                                       c.labelBlack, false, table),
                      expectedNext);
            EXPECT_TRUE(std::equal(shortLabels.begin(), shortLabels.end(), expected.begin()));
            std::vector<std::uint32_t> twoRows(2 * static_cast<std::size_t>(c.width));
            // The labels are prefilled with 1, so every frame and background pixel must be written
            // as 0 by labelColorRows, which gets only a two-row scratch buffer of 2 x width keys.
            std::fill(shortLabels.begin(), shortLabels.end(), 1);
            EXPECT_EQ(blob::labelColorRows(copy.data(), c.width, c.height, twoRows.data(), shortLabels.data(),
                                           blob::LabelRules{0, c.limit, true, c.labelBlack}, table),
                      expectedNext);
            EXPECT_TRUE(std::equal(shortLabels.begin(), shortLabels.end(), expected.begin()));
            // The labels on the byte-0 grey image must equal the colour labels, which the distinct
            // first bytes make possible.
            EXPECT_EQ(blob::labelGrayBlobs(gray.data(), c.width, c.height, grayLabels.data(), c.limit, c.labelBlack,
                                           false, table),
                      expectedNext);
            EXPECT_EQ(grayLabels, expected);

            // Resolved labels are the roots of the plain scan's sets, and 8-neighbours of one key
            // inside the frame share them (also when regions had to share the last label).
            blob::labelBlobs(image.data(), c.width, c.height, keys.data(), labels.data(), c.limit, c.labelBlack, true,
                             table);
            // After resolving, each pixel holds the root of its plainScan label's set, found by
            // following parent.
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t root = expected[i];
                while (root != parent[root]) root = parent[root];
                ASSERT_EQ(labels[i], root) << i;
            }
            // The bounds keep (x, y) and its row below inside the frame. Right, lower-left, below
            // and lower-right cover each 8-neighbour pair once.
            for (int y = 1; y + 2 < c.height; ++y) {
                for (int x = 1; x + 1 < c.width - 1; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * c.width + x;
                    if (labels[i] == 0) continue;
                    for (std::size_t n : {i + 1, i + c.width - 1, i + c.width, i + c.width + 1}) {
                        const std::size_t nx = n % c.width, ny = n / c.width;
                        if (nx < 1 || nx + 1 >= static_cast<std::size_t>(c.width) || ny + 1 >= static_cast<std::size_t>(c.height)) continue;
                        if (keys[n] == keys[i]) {
                            ASSERT_EQ(labels[n], labels[i]) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(LabelBlobs, ResolvedRegionsFollowColorAndEightNeighbours) {
    // U shape (arms joined lower down), two squares touching at a corner, white beside grey.
    Pixels image = picture({
        "..........",
        ".#.#..##..",
        ".#.#..##..",
        ".###....##",
        "........##",
        ".##gg.....",
        ".##gg.....",
        "..........",
    });
    const int width = 10, height = 8;
    std::vector<std::uint32_t> keys(80), labels(80);
    LabelTable table;
    // Limit 57600, black pixels left unlabelled, labels resolved.
    const std::uint32_t next = blob::labelBlobs(image.data(), width, height, keys.data(), labels.data(), 57600, false,
                                                true, table);
    auto at = [&](int x, int y) { return labels[static_cast<std::size_t>(y) * width + x]; };
    EXPECT_EQ(at(1, 1), 1u);
    EXPECT_EQ(at(3, 1), 1u);  // right arm joined to the left one
    EXPECT_EQ(at(2, 3), 1u);
    // The square gets 3 because the arms used 1 and 2 before the join merged 2 into 1.
    EXPECT_EQ(at(6, 1), 3u);  // first labelled after the arms
    EXPECT_EQ(at(9, 4), 0u);  // frame column
    EXPECT_EQ(at(8, 4), 3u);  // touches the square at a corner
    EXPECT_EQ(at(1, 5), at(2, 6));
    EXPECT_NE(at(1, 5), at(3, 5));  // grey beside white
    EXPECT_EQ(at(3, 5), at(4, 6));
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(next, 6u);  // arms 1 and 2, square 3, white 4, grey 5
}

TEST(LabelBlobs, RegionsAfterTheLimitShareTheLastLabel) {
    Pixels image = picture({
        ".........",
        ".#.#.#.#.",
        ".........",
    });
    std::vector<std::uint32_t> keys(27), labels(27);
    LabelTable table;
    // With limit 3 only labels 1 and 2 exist. The three later dots all share 2, and the return is
    // 3.
    EXPECT_EQ(blob::labelBlobs(image.data(), 9, 3, keys.data(), labels.data(), 3, false, true, table), 3u);
    const std::vector<std::uint32_t> row1(labels.begin() + 9, labels.begin() + 18);
    EXPECT_EQ(row1, (std::vector<std::uint32_t>{0, 1, 0, 2, 0, 2, 0, 2, 0}));
}

TEST(LabelBlobs, TinyImagesLabelNothing) {
    // Any side under 3 leaves no interior pixel, so every label is 0, overwriting the 99 prefill,
    // and the return is 1.
    for (auto [width, height] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 2}, {2, 9}}) {
        Pixels image = filledImage(width, height, 255, 255, 255);
        const std::size_t count = static_cast<std::size_t>(width) * height;
        std::vector<std::uint32_t> keys(count), labels(count, 99);
        LabelTable table;
        EXPECT_EQ(blob::labelBlobs(image.data(), width, height, keys.data(), labels.data(), 100, false, true, table),
                  1u);
        EXPECT_TRUE(std::all_of(labels.begin(), labels.end(), [](std::uint32_t l) { return l == 0; }));
        EXPECT_EQ(image, filledImage(width, height, 255, 255, 255));  // too small for a frame
    }
}

}  // namespace
}  // namespace oc::testing
