// Connected-component labelling shared by every blob module.
//
// A blob is an 8-connected region of pixels with exactly the same 24-bit colour; black is
// background. One raster pass hands out labels in the order the scan first needs them and records
// equivalences in a flat parent table (a parent is never larger than its child, so a set's root is
// its smallest label); a second pass over the labels resolves them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oc::blob {

// The colour key of a 3-byte pixel: byte 0 x 65536 + byte 1 x 256 + byte 2; 0 is background.
inline std::uint32_t colorKey(const unsigned char* pixel) {
    return (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
}

// The first index from `from` on, before `end`, whose value differs from `value` (`end` when none
// does). Long runs are compared eight values at a time.
template <class Value>
std::size_t endOfRun(const Value* values, std::size_t from, std::size_t end, Value value) {
    while (from + 8 <= end) {
        Value differs = 0;
        for (std::size_t k = 0; k < 8; ++k) differs |= static_cast<Value>(values[from + k] ^ value);
        if (differs != 0) break;
        from += 8;
    }
    while (from < end && values[from] == value) ++from;
    return from;
}

// Blackens the outer `frameHeight` rows at top and bottom and `frameWidth` columns at left and
// right of a 3-byte-per-pixel image. Returns false, changing nothing, when the image is not wider
// than 2 x frameWidth and taller than 2 x frameHeight (or a frame side is negative).
bool clearImageBorder(int frameWidth, int frameHeight, int width, int height, unsigned char* image);
// The same for 16-bit-per-channel images (three 16-bit words per pixel).
bool clearImageBorder(int frameWidth, int frameHeight, int width, int height, std::uint16_t* image);

// Fills `table` with length / 3 distinct bright colours (3 bytes each, pixel byte order).
void buildLabelPalette(unsigned char* table, std::size_t length);

// The equivalence table of one user, sized once for its label limit and kept across runs.
struct LabelTable {
    std::vector<std::uint32_t> parent;
};

// How a scan treats labels: `none` marks an unlabelled pixel; real labels are 1 ... limit - 1.
// When they run out, a new region gets limit - 1 (`overflowToLast`) or stays unlabelled.
struct LabelRules {
    std::uint32_t none = 0;
    std::uint32_t limit = 0;
    bool overflowToLast = true;
    bool labelBlack = false;  // black pixels (key 0) form regions too
    bool fourConnected = false;  // pixels connect only through their four sides
};

// The labelling pass over keys (one per pixel, row after row) into `labels`, which it first fills
// with `rules.none`. Regions are 8-connected unless `rules.fourConnected` is set. Rows 1 ... height - 2 and columns 1 ... width - 2 are scanned; the outer
// frame stays unlabelled. Returns the next free label. Same results as the plain neighbour-by-
// neighbour scan: only unions that cannot change any set are skipped.
template <class Key, class Label>
std::uint32_t scanLabels(const Key* keys, Label* labels, int width, int height, const LabelRules& rules,
                         LabelTable& table);

// The same pass over a colour image: the keys (one per pixel) are filled row by row as the scan
// reaches them.
template <class Label>
std::uint32_t labelColorKeys(const unsigned char* image, int width, int height, std::uint32_t* keys, Label* labels,
                             const LabelRules& rules, LabelTable& table);

// The same pass for users that need no keys afterwards: `keys` holds 2 x width entries, the keys
// of the row scanned and of the row before it.
template <class Label>
std::uint32_t labelColorRows(const unsigned char* image, int width, int height, std::uint32_t* keys, Label* labels,
                             const LabelRules& rules, LabelTable& table);

// The root of a label (its smallest equivalent), following parents without compressing paths.
inline std::uint32_t findRoot(const LabelTable& table, std::uint32_t label) {
    while (table.parent[label] != label) label = table.parent[label];
    return label;
}

// Labels a colour image: blackens its one-pixel frame (when the image is larger than 2 x 2), fills
// one key per pixel, labels with label 0 for "none" and limit L (regions found after label L - 1
// was handed out all get L - 1), and returns the next free label. With `resolveRoots` every
// non-zero label is replaced by its root (labels are not renumbered).
std::uint32_t labelBlobs(unsigned char* image, int width, int height, std::uint32_t* keys, std::uint32_t* labels,
                         std::uint32_t limit, bool labelBlack, bool resolveRoots, LabelTable& table);
// The same with 16-bit labels (limit at most 65536).
std::uint32_t labelBlobs(unsigned char* image, int width, int height, std::uint32_t* keys, std::uint16_t* labels,
                         std::uint32_t limit, bool labelBlack, bool resolveRoots, LabelTable& table);
// The same on a grey image (one byte per pixel, the grey value is the key); its frame is blackened.
std::uint32_t labelGrayBlobs(unsigned char* gray, int width, int height, std::uint32_t* labels, std::uint32_t limit,
                             bool labelBlack, bool resolveRoots, LabelTable& table);

}  // namespace oc::blob
