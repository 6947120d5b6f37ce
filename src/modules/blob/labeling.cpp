#include "modules/blob/labeling.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "modules/blob/labeling_ssse3.h"
#include "platform/cpu_features.h"

namespace oc::blob {

namespace {

template <class Channel>
bool clearBorder(int frameWidth, int frameHeight, int width, int height, Channel* image) {
    if (frameWidth < 0 || frameHeight < 0 || width <= 2 * frameWidth || height <= 2 * frameHeight) return false;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const std::size_t rows = static_cast<std::size_t>(frameHeight) * row;
    std::fill(image, image + rows, Channel{0});
    Channel* last = image + static_cast<std::size_t>(height) * row;
    std::fill(last - rows, last, Channel{0});
    const std::size_t side = static_cast<std::size_t>(frameWidth) * 3;
    for (int y = frameHeight; y < height - frameHeight; ++y) {
        Channel* line = image + static_cast<std::size_t>(y) * row;
        std::fill(line, line + side, Channel{0});
        std::fill(line + row - side, line + row, Channel{0});
    }
    return true;
}

// Joins the set of `other` into the candidate's; the candidate becomes the smaller root. The
// candidate is a root except after the labels ran out, so its own root is looked up as well.
inline void unite(LabelTable& table, std::uint32_t none, std::uint32_t& candidate, std::uint32_t other) {
    const std::uint32_t root = findRoot(table, other);
    if (candidate == none) {
        candidate = root;
        return;
    }
    const std::uint32_t own = findRoot(table, candidate);
    if (own == root) return;
    const std::uint32_t low = std::min(own, root);
    table.parent[std::max(own, root)] = low;
    candidate = low;
}

// Replaces every label but `none` by its root. Parents are smaller than their children, so one
// increasing walk turns the parent table into a root table. Runs of `none` are skipped.
template <class Label>
void resolveToRoots(Label* labels, std::size_t count, std::uint32_t next, std::uint32_t none, LabelTable& table) {
    std::uint32_t* parent = table.parent.data();
    for (std::uint32_t label = 1; label < next; ++label) parent[label] = parent[parent[label]];
    const Label noneLabel = static_cast<Label>(none);
    std::size_t i = 0;
    while (i < count) {
        i = endOfRun(labels, i, count, noneLabel);
        for (; i < count && labels[i] != noneLabel; ++i) labels[i] = static_cast<Label>(parent[labels[i]]);
    }
}

// The colour keys of pixels [from, count) of a row. A pixel followed by another is read as one
// little-endian word.
void fillKeysFrom(const unsigned char* pixels, std::size_t from, std::size_t count, std::uint32_t* keys) {
    std::size_t i = from;
    for (; i + 1 < count; ++i) {
        std::uint32_t word;
        std::memcpy(&word, pixels + 3 * i, sizeof word);
        keys[i] = ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
    }
    if (i < count) keys[i] = colorKey(pixels + 3 * i);
}

void fillKeys(const unsigned char* pixels, std::size_t count, std::uint32_t* keys) {
    std::size_t from = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kSsse3)) from = fillKeysSsse3(pixels, count, keys);
#endif
    fillKeysFrom(pixels, from, count, keys);
}

template <class Label>
std::uint32_t labelColorImage(unsigned char* image, int width, int height, std::uint32_t* keys, Label* labels,
                              std::uint32_t limit, bool labelBlack, bool resolveRoots, LabelTable& table) {
    if (width < 1 || height < 1) return 1;
    clearImageBorder(1, 1, width, height, image);
    const LabelRules rules{0, limit, true, labelBlack};
    const std::uint32_t next = labelColorKeys(image, width, height, keys, labels, rules, table);
    if (resolveRoots) resolveToRoots(labels, static_cast<std::size_t>(width) * height, next, 0, table);
    return next;
}

}  // namespace

bool clearImageBorder(int frameWidth, int frameHeight, int width, int height, unsigned char* image) {
    return clearBorder(frameWidth, frameHeight, width, height, image);
}

bool clearImageBorder(int frameWidth, int frameHeight, int width, int height, std::uint16_t* image) {
    return clearBorder(frameWidth, frameHeight, width, height, image);
}

void buildLabelPalette(unsigned char* table, std::size_t length) {
    const std::size_t colors = length / 3;
    std::vector<bool> taken(std::size_t{1} << 24);  // a colour already in the table
    int c0 = 0, c1 = 0, c2 = 0, step = 254;
    std::size_t filled = 0;
    // Step 1 visits every colour, so the table fills long before the step would reach 0.
    while (filled < colors && step > 0) {
        c0 += step;
        if (c0 > 255) {
            c0 = 0;
            c1 += step;
            if (c1 > 255) {
                c1 = 0;
                c2 += step;
                if (c2 > 255) {
                    step >>= 1;
                    c2 = c1 = 0;
                    c0 = step;
                }
            }
        }
        const bool bright = (c0 + c1 + c2) / 3 > 100;
        const bool gray254 = c0 == 254 && c1 == 254 && c2 == 254;
        const std::size_t key = (static_cast<std::size_t>(c0) << 16) | (static_cast<std::size_t>(c1) << 8) |
                                static_cast<std::size_t>(c2);
        if (!bright || gray254 || taken[key]) continue;
        taken[key] = true;
        unsigned char* entry = table + 3 * filled++;
        entry[0] = static_cast<unsigned char>(c0);
        entry[1] = static_cast<unsigned char>(c1);
        entry[2] = static_cast<unsigned char>(c2);
    }
}

// Gives `candidate` a new label when it has none; when the labels have run out it becomes the
// last one (`overflowToLast`) or stays none.
inline void takeNewLabelIfNone(std::uint32_t& candidate, std::uint32_t& next, const LabelRules& rules,
                               std::uint32_t limit, std::uint32_t* parent) {
    if (candidate != rules.none) return;
    if (next < limit) {
        candidate = next;
        parent[next] = next;
        ++next;
    } else if (rules.overflowToLast) {
        candidate = limit - 1;
    }
}

// The scan walks each row run by run (a run is a stretch of one key). A background run is skipped
// as a whole. In a run of another key the first pixel looks at the upper-right, upper and
// upper-left neighbours in the previous row (four-connected: the upper one only), and every
// further pixel only at its upper-right neighbour (four-connected: its upper one), uniting with each neighbour of the same key that carries a label. The unions left out
// cannot change a set: the left neighbour of a pixel inside a run was already united with what are
// now its upper and upper-left neighbours (the frame column is never scanned), an upper neighbour
// of the same key with a label was already united with its own left and right neighbours, and
// along a run a label already united into the run's set is not united again. The sets, the parents
// and every label handed out are those of the plain neighbour-by-neighbour scan.
// `keyRow(y)` returns the keys of row y; it is called once for every row, in order.
template <class Label, class KeyRow>
std::uint32_t scanRows(Label* labels, int width, int height, const LabelRules& rules, LabelTable& table,
                       KeyRow keyRow) {
    using Key = std::remove_cvref_t<decltype(*keyRow(0))>;
    const std::uint32_t none = rules.none;
    const Label noneLabel = static_cast<Label>(none);
    const std::size_t w = static_cast<std::size_t>(width);
    const std::uint32_t limit = std::max<std::uint32_t>(rules.limit, 2);
    if (table.parent.size() < limit) table.parent.resize(limit);
    table.parent[0] = 0;
    std::uint32_t next = 1;
    if (width < 3 || height < 3) {
        for (int y = 0; y < height; ++y) keyRow(y);
        std::fill(labels, labels + w * height, noneLabel);
        return next;
    }
    std::fill(labels, labels + w, noneLabel);
    std::fill(labels + w * (height - 1), labels + w * height, noneLabel);
    const Key background = 0;
    std::uint32_t* parent = table.parent.data();
    const std::size_t end = w - 1;  // the last column is frame
    const Key* up = keyRow(0);
    for (int y = 1; y < height - 1; ++y) {
        const Key* row = keyRow(y);
        Label* line = labels + y * w;
        const Label* above = line - w;
        line[0] = line[end] = noneLabel;
        std::size_t x = 1;
        while (x < end) {
            const Key key = row[x];
            if (key == background && !rules.labelBlack) {
                const std::size_t stop = endOfRun(row, x + 1, end, key);
                std::fill(line + x, line + stop, noneLabel);
                x = stop;
                continue;
            }
            std::uint32_t candidate = none;
            std::uint32_t known = none;  // a label of the previous row already in the candidate's set
            if (up[x] == key && above[x] != none) {
                known = above[x];
                candidate = findRoot(table, known);
            } else if (!rules.fourConnected) {
                if (up[x + 1] == key && above[x + 1] != none) {
                    known = above[x + 1];
                    unite(table, none, candidate, known);
                }
                if (up[x - 1] == key && above[x - 1] != none) unite(table, none, candidate, above[x - 1]);
            }
            takeNewLabelIfNone(candidate, next, rules, limit, parent);
            line[x] = static_cast<Label>(candidate);
            // Four-connected, a pixel inside a run meets the previous row only through its upper
            // neighbour.
            const std::size_t reach = rules.fourConnected ? 0 : 1;
            for (++x; x < end && row[x] == key; ++x) {
                const std::uint32_t upper = above[x + reach];
                if (upper != known && upper != none && up[x + reach] == key) {
                    unite(table, none, candidate, upper);
                    known = upper;
                }
                takeNewLabelIfNone(candidate, next, rules, limit, parent);
                line[x] = static_cast<Label>(candidate);
            }
        }
        up = row;
    }
    keyRow(height - 1);
    return next;
}

template <class Key, class Label>
std::uint32_t scanLabels(const Key* keys, Label* labels, int width, int height, const LabelRules& rules,
                         LabelTable& table) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    return scanRows(labels, width, height, rules, table, [&](int y) { return keys + w * y; });
}

// Keys are made row by row just before the scan reads them, while the row is still in cache.
template <class Label>
std::uint32_t labelColorKeys(const unsigned char* image, int width, int height, std::uint32_t* keys, Label* labels,
                             const LabelRules& rules, LabelTable& table) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    return scanRows(labels, width, height, rules, table, [&](int y) {
        std::uint32_t* row = keys + w * y;
        fillKeys(image + 3 * w * y, w, row);
        return static_cast<const std::uint32_t*>(row);
    });
}

template <class Label>
std::uint32_t labelColorRows(const unsigned char* image, int width, int height, std::uint32_t* keys, Label* labels,
                             const LabelRules& rules, LabelTable& table) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    return scanRows(labels, width, height, rules, table, [&](int y) {
        std::uint32_t* row = keys + w * (y & 1);
        fillKeys(image + 3 * w * y, w, row);
        return static_cast<const std::uint32_t*>(row);
    });
}

template std::uint32_t scanLabels(const std::uint32_t*, std::uint32_t*, int, int, const LabelRules&, LabelTable&);
template std::uint32_t scanLabels(const std::uint32_t*, std::uint16_t*, int, int, const LabelRules&, LabelTable&);
template std::uint32_t scanLabels(const unsigned char*, std::uint32_t*, int, int, const LabelRules&, LabelTable&);
template std::uint32_t labelColorKeys(const unsigned char*, int, int, std::uint32_t*, std::uint32_t*,
                                      const LabelRules&, LabelTable&);
template std::uint32_t labelColorKeys(const unsigned char*, int, int, std::uint32_t*, std::uint16_t*,
                                      const LabelRules&, LabelTable&);
template std::uint32_t labelColorRows(const unsigned char*, int, int, std::uint32_t*, std::uint16_t*,
                                      const LabelRules&, LabelTable&);

std::uint32_t labelBlobs(unsigned char* image, int width, int height, std::uint32_t* keys, std::uint32_t* labels,
                         std::uint32_t limit, bool labelBlack, bool resolveRoots, LabelTable& table) {
    return labelColorImage(image, width, height, keys, labels, limit, labelBlack, resolveRoots, table);
}

std::uint32_t labelBlobs(unsigned char* image, int width, int height, std::uint32_t* keys, std::uint16_t* labels,
                         std::uint32_t limit, bool labelBlack, bool resolveRoots, LabelTable& table) {
    return labelColorImage(image, width, height, keys, labels, std::min<std::uint32_t>(limit, 65536), labelBlack,
                           resolveRoots, table);
}

std::uint32_t labelGrayBlobs(unsigned char* gray, int width, int height, std::uint32_t* labels, std::uint32_t limit,
                             bool labelBlack, bool resolveRoots, LabelTable& table) {
    if (width < 1 || height < 1) return 1;
    if (width > 2 && height > 2) {
        const std::size_t row = static_cast<std::size_t>(width);
        std::fill(gray, gray + row, 0);
        std::fill(gray + (height - 1) * row, gray + height * row, 0);
        for (int y = 1; y < height - 1; ++y) gray[y * row] = gray[y * row + row - 1] = 0;
    }
    const LabelRules rules{0, limit, true, labelBlack};
    const std::uint32_t next = scanLabels(gray, labels, width, height, rules, table);
    if (resolveRoots) resolveToRoots(labels, static_cast<std::size_t>(width) * height, next, 0, table);
    return next;
}

}  // namespace oc::blob
