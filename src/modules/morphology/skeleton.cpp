// Skeleton: thins the objects to lines one pixel wide.
//
// Table-driven thinning on an object map: each object pixel's neighbour code has bit 0 for NW,
// 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W (N is the row before in memory). Each pass removes in a
// first half the pixels of list A whose code table A holds, then in a second half those of list B
// that table B holds; each half marks first and then removes, so its removals do not depend on one
// another. Removing a pixel clears the bit that points back to it in its neighbours' codes and sorts
// each of them again (into the next list B when table B holds its code, else into the next list A
// when table A does, else it is finished). Passes repeat while a list holds pixels. Every pixel a
// table holds is always in a list, so a skeleton is left as it is by a second run.
//
// Stamps (one 16-bit word per pixel, in one buffer that all Skeleton modules of the process share)
// record the pass that removed a pixel, and pass + 2 for a pixel that became finished.
//
// "prune": a dead-end branch (from an end point, a pixel with one object neighbour, along pixels
// with two, up to a junction with three or more) is removed when it has no more pixels than twice
// the largest stamp among the removed pixels around its junction (the passes the object needed
// there: twice that is the object's thickness). Such branches grow from bumps of the outline rather
// than from the object's shape. Lines whose both ends are free are kept. The pruned map is thinned once more
// (a junction may have become removable), so the result is stable as well; on an image that is
// already thin nothing is removed and nothing is pruned.
//
// The tables leave a few square blocks of 2 x 2 object pixels where lines meet. The thinned map is
// finished by removing, in row order, every pixel of such a block whose removal changes no
// connection (its object neighbours form one eight-connected group and its background neighbours
// one four-connected group touching its sides), thinning again when that removed anything.
//
// The final image: removed pixels become black, the others keep their colours; the one-pixel frame
// is black.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/definitions.h"
#include "modules/morphology/object_pixels.h"
#include "platform/memory.h"

namespace oc::modules {

namespace {

using CodeTable = std::array<bool, 256>;

constexpr CodeTable codeTable(std::initializer_list<int> codes) {
    CodeTable table{};
    for (int code : codes) table[static_cast<std::size_t>(code)] = true;
    return table;
}

constexpr CodeTable kTableA = codeTable({7,   10,  15,  24,  26,  28,  30,  31,  40,  48,  56,  60,
                                         62,  63,  96,  104, 108, 112, 120, 124, 126, 130, 135, 160,
                                         176, 192, 193, 195, 199, 224, 225, 240, 241, 248, 249, 252});
constexpr CodeTable kTableB = codeTable({3,   6,   7,   10,  11,  12,  14,  15,  28,  30,  31,  40,  60,
                                         112, 120, 124, 129, 130, 131, 134, 135, 143, 159, 160, 161, 193,
                                         194, 195, 198, 199, 207, 225, 227, 231, 240, 241, 243});

// The pass stamps of every Skeleton module of the process: one buffer from the library's
// allocation routine, kept between runs and replaced when a larger image arrives.
class StampBuffer {
public:
    ~StampBuffer() { checkedFree(stamps_); }

    // Room for `count` stamps, or null when memory runs out.
    std::uint16_t* reserve(std::size_t count) {
        if (count > capacity_) {
            checkedFree(stamps_);
            stamps_ = static_cast<std::uint16_t*>(checkedAlloc(count * sizeof(std::uint16_t)));
            capacity_ = stamps_ != nullptr ? count : 0;
        }
        return stamps_;
    }

private:
    std::uint16_t* stamps_ = nullptr;
    std::size_t capacity_ = 0;
};

StampBuffer& stampBuffer() {
    static StampBuffer buffer;
    return buffer;
}

// The neighbour codes whose pixel can be removed without changing any connection.
CodeTable simpleCodes() {
    constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    // Groups of ring positions with the same state, joined when `joined(a, b)`.
    const auto groups = [&](unsigned code, bool state, auto joined, auto counts) {
        int group[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int found = 0, counted = 0;
        for (int start = 0; start < 8; ++start) {
            if (((code >> start) & 1u) != state || group[start] >= 0) continue;
            int stack[8], top = 0;
            stack[top++] = start;
            group[start] = found;
            bool count = false;
            while (top > 0) {
                const int a = stack[--top];
                count = count || counts(a);
                for (int b = 0; b < 8; ++b) {
                    if (((code >> b) & 1u) == state && group[b] < 0 && joined(a, b)) {
                        group[b] = found;
                        stack[top++] = b;
                    }
                }
            }
            ++found;
            counted += count;
        }
        return counted;
    };
    const auto eightAdjacent = [&](int a, int b) { return std::abs(kDx[a] - kDx[b]) <= 1 && std::abs(kDy[a] - kDy[b]) <= 1; };
    const auto fourAdjacent = [&](int a, int b) { return std::abs(kDx[a] - kDx[b]) + std::abs(kDy[a] - kDy[b]) == 1; };
    const auto any = [](int) { return true; };
    const auto side = [&](int a) { return kDx[a] == 0 || kDy[a] == 0; };
    CodeTable table{};
    for (unsigned code = 0; code < 256; ++code) {
        table[code] = groups(code, true, eightAdjacent, any) == 1 && groups(code, false, fourAdjacent, side) == 1;
    }
    return table;
}

std::uint16_t stampOf(int pass) { return static_cast<std::uint16_t>(std::min(pass, 0xFFFF)); }

// The pixel lists of the thinning, kept by the module between runs.
struct ThinningLists {
    std::vector<std::uint32_t> listA, listB, nextA, nextB, marked;
};

// The object map, the codes and the lists of one run. The one-pixel frame of the map is background,
// so every object pixel has its eight neighbours inside the map.
class Thinning {
public:
    Thinning(unsigned char* object, unsigned char* code, std::uint16_t* stamps, int width, int height,
             ThinningLists& lists)
        : object_(object), code_(code), stamps_(stamps), count_(static_cast<std::size_t>(width) * height),
          listA_(lists.listA), listB_(lists.listB), nextA_(lists.nextA), nextB_(lists.nextB), marked_(lists.marked) {
        const std::ptrdiff_t w = width;
        const std::ptrdiff_t steps[8] = {-w - 1, -w, -w + 1, 1, w + 1, w, w - 1, -1};  // NW N NE E SE S SW W
        std::copy(std::begin(steps), std::end(steps), step_);
    }

    void thin() {
        for (std::size_t i = 0; i < count_; ++i) {
            if (!object_[i]) continue;
            code_[i] = codeOf(i);
            if (kTableA[code_[i]]) {
                listA_.push_back(static_cast<std::uint32_t>(i));
            } else if (kTableB[code_[i]]) {
                listB_.push_back(static_cast<std::uint32_t>(i));
            }
        }
        for (int pass = 1; !listA_.empty() || !listB_.empty(); ++pass) {
            removeHalf(listA_, kTableA, pass);
            removeHalf(listB_, kTableB, pass);
            listA_.swap(nextA_);
            listB_.swap(nextB_);
        }
    }

    // Removes the pixels of 2 x 2 blocks that change no connection; true when it removed any.
    bool thinBlocks() {
        static const CodeTable simple = simpleCodes();
        bool removed = false;
        for (std::size_t i = 0; i < count_; ++i) {
            if (object_[i] && inBlock(i) && simple[codeOf(i)]) {
                object_[i] = 0;
                removed = true;
            }
        }
        return removed;
    }

    void prune() {
        std::vector<std::uint32_t> ends;
        for (std::size_t i = 0; i < count_; ++i) {
            if (object_[i] && objectNeighbours(i) == 1) ends.push_back(static_cast<std::uint32_t>(i));
        }
        std::vector<std::uint32_t> doomed, branch;
        for (std::uint32_t end : ends) {
            if (deadEndBranch(end, branch)) doomed.insert(doomed.end(), branch.begin(), branch.end());
        }
        for (std::uint32_t i : doomed) object_[i] = 0;
    }

private:
    unsigned char codeOf(std::size_t i) const {
        unsigned code = 0;
        for (int k = 0; k < 8; ++k) code |= (object_[i + step_[k]] != 0 ? 1u : 0u) << k;
        return static_cast<unsigned char>(code);
    }

    // Whether the pixel is one of a 2 x 2 block of object pixels (NW N W, N NE E, E SE S, S SW W).
    bool inBlock(std::size_t i) const {
        for (int k = 0; k < 8; k += 2) {
            if (object_[i + step_[k]] && object_[i + step_[k + 1]] && object_[i + step_[(k + 7) % 8]]) return true;
        }
        return false;
    }

    int objectNeighbours(std::size_t i) const {
        int count = 0;
        for (std::ptrdiff_t step : step_) count += object_[i + step] != 0;
        return count;
    }

    void removeHalf(std::vector<std::uint32_t>& list, const CodeTable& table, int pass) {
        marked_.clear();
        for (std::uint32_t i : list) {
            if (object_[i] && table[code_[i]]) marked_.push_back(i);
        }
        list.clear();
        for (std::uint32_t i : marked_) {
            if (!object_[i]) continue;  // listed twice
            object_[i] = 0;
            stamps_[i] = stampOf(pass);
            for (int k = 0; k < 8; ++k) {
                const std::size_t n = i + step_[k];
                if (!object_[n]) continue;
                code_[n] = static_cast<unsigned char>(code_[n] & ~(1u << ((k + 4) % 8)));
                sortAgain(n, pass);
            }
        }
    }

    void sortAgain(std::size_t i, int pass) {
        if (kTableB[code_[i]]) {
            nextB_.push_back(static_cast<std::uint32_t>(i));
        } else if (kTableA[code_[i]]) {
            nextA_.push_back(static_cast<std::uint32_t>(i));
        } else {
            stamps_[i] = stampOf(pass + 2);
        }
    }

    // The largest stamp among the removed pixels around a junction.
    int depthAround(std::size_t i) const {
        int depth = 0;
        for (std::ptrdiff_t step : step_) {
            if (!object_[i + step]) depth = std::max<int>(depth, stamps_[i + step]);
        }
        return depth;
    }

    // Walks from an end point to a junction; true, with the branch's pixels (not the junction's),
    // when the branch is short enough to be pruned.
    bool deadEndBranch(std::uint32_t end, std::vector<std::uint32_t>& branch) const {
        branch.assign(1, end);
        std::size_t previous = end, current = end;
        for (std::ptrdiff_t step : step_) {
            if (object_[end + step]) current = end + step;
        }
        constexpr std::size_t kLongest = 0xFFFF;  // no stamp reaches beyond
        while (branch.size() <= kLongest) {
            const int neighbours = objectNeighbours(current);
            if (neighbours >= 3) return branch.size() <= 2 * static_cast<std::size_t>(depthAround(current));
            if (neighbours != 2) return false;  // the other free end
            branch.push_back(static_cast<std::uint32_t>(current));
            std::size_t next = current;
            for (std::ptrdiff_t step : step_) {
                if (object_[current + step] && current + step != previous) next = current + step;
            }
            previous = current;
            current = next;
        }
        return false;
    }

    unsigned char* object_;
    unsigned char* code_;
    std::uint16_t* stamps_;
    std::size_t count_;
    std::ptrdiff_t step_[8] = {};
    std::vector<std::uint32_t>& listA_, &listB_, &nextA_, &nextB_, &marked_;
};

}  // namespace

class SkeletonCore final : public virtual ModuleCore {
public:
    SkeletonCore() { declareBool("prune", prune_, false); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const std::size_t count = static_cast<std::size_t>(width) * height;
        if (!blob::clearImageBorder(1, 1, width, height, image)) {
            std::memset(spare, 0, count * 3);
            return 1;
        }
        std::uint16_t* stamps = stampBuffer().reserve(count);
        if (stamps == nullptr) return 1;
        std::fill(stamps, stamps + count, std::uint16_t{0});
        auto* object = static_cast<unsigned char*>(wide);
        unsigned char* code = object + count;
        for (std::size_t i = 0; i < count; ++i) object[i] = morphology::isObject(image + 3 * i) ? 1 : 0;
        Thinning thinning(object, code, stamps, width, height, lists_);
        thinning.thin();
        while (thinning.thinBlocks()) thinning.thin();
        if (prune_) {
            thinning.prune();
            do {
                thinning.thin();
            } while (thinning.thinBlocks());
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!object[i]) std::memset(image + 3 * i, 0, 3);
        }
        return 1;
    }

    void release() override { lists_ = {}; }

private:
    bool prune_ = false;
    ThinningLists lists_;
};

namespace {
constexpr const char* kInputs =
    "prune,bool,0:Keep branches;1:Prune,Prune,Options,Shorten the dead-end branches of the skeleton\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SkeletonCoreDefinition = {
    "SkeletonCore", "Morphology",
    "Thins objects down to lines one pixel wide.",
    "Skeleton.php", kInputs, kOutputs, &createModule<SkeletonCore>};

}  // namespace oc::modules
