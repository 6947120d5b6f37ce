/*
 * Labels the colour regions of a 3-byte-per-pixel image and gathers per-blob measures into records
 * indexed by root label. `start` checks and sizes the buffers and clears the image border. It then
 * labels into labels_ and a union table; `resolve` points every label at its root and lists the
 * roots as blobs_. `accumulate` rewrites labels_ to roots while summing colours, areas and
 * coordinates. Boxes, perimeters and centers are built lazily by the ensure methods, once per run,
 * because `start` clears their flags. Only records up to the previous run's label count are reset.
 */
#include "modules/blob/filter/filter_run.h"

#include <algorithm>
#include <new>
#include <strings.h>

#include "core/frame.h"
#include "core/marked_images.h"
#include "core/module_core.h"
#include "modules/blob/filter/outline_measures.h"
#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

namespace {
constexpr int kByName = 4;  // selectImage number that selects by name only
}

FilterRun::FilterRun() : regions_(std::make_unique<RegionMeasures>()), outlines_(std::make_unique<OutlineMeasures>()) {}

FilterRun::~FilterRun() = default;

// Record arrays are sized once. When they are newly sized, dirtyLabels_ covers them all so
// resetRecords initialises every record. A failed allocation returns false instead of throwing.
bool FilterRun::allocate(std::size_t pixels) {
    try {
        if (records_.size() != kFilterRecords) {
            records_.resize(kFilterRecords);
            columnSums_.resize(kFilterRecords);
            rowSums_.resize(kFilterRecords);
            dirtyLabels_ = kFilterRecords;
        }
        keys_.resize(pixels);
        labels_.resize(pixels);
        // Every blob is a label below kFilterRecords, so resolve and keptBlobs can push without
        // reallocating.
        blobs_.reserve(kFilterRecords);
        kept_.reserve(kFilterRecords);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool FilterRun::start(unsigned char* image, int width, int height) {
    // At least three rows and columns leave an interior; all loops treat the outer rows and
    // columns as frame.
    if (image == nullptr || width <= 2 || height <= 2) return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (!allocate(pixels)) return false;
    image_ = image;
    width_ = width;
    height_ = height;
    tab_ = 0;
    weightArray_ = nullptr;
    boxesMade_ = perimetersMade_ = centersMade_ = false;
    regions_->invalidate();
    outlines_->invalidate();
    // Must run before dirtyLabels_ takes this run's count. For example, if the last run used
    // labels 0 to 120, only records 0 to 120 are reset.
    resetRecords();
    clearImageBorder(1, 1, width, height, image);
    const LabelRules rules{0, kFilterRecords, true, false};  // labels 1 ... 57599, the last shared
    nextLabel_ = labelColorKeys(image, width, height, keys_.data(), labels_.data(), rules, table_);
    dirtyLabels_ = nextLabel_;
    // resolve must come first: accumulate relies on every parent entry pointing directly at a
    // root.
    resolve();
    accumulate();
    return true;
}

// Records beyond the labels used by the previous run still hold their starting values.
void FilterRun::resetRecords() {
    for (std::uint32_t label = 0; label < dirtyLabels_; ++label) {
        records_[label] = BlobRecord::start(static_cast<std::uint16_t>(label));
        columnSums_[label] = rowSums_[label] = 0;
    }
}

// Every label of the table points at its root; records of labels that are not roots are no blob on
// any tab.
void FilterRun::resolve() {
    std::vector<std::uint32_t>& parent = table_.parent;
    blobs_.clear();
    for (std::uint32_t label = 1; label < nextLabel_; ++label) {
        // Example: with chain 7→4→2 and 2 a root, label 4 becomes parent[2]=2 first, then 7
        // becomes parent[4]=2, so one step per label suffices.
        parent[label] = parent[parent[label]];  // parents are smaller, so theirs are roots already
        BlobRecord& record = records_[label];
        record.parent = static_cast<std::uint16_t>(parent[label]);
        if (parent[label] == label) {
            blobs_.push_back(label);
        } else {
            // Clearing kept on every tab makes isKeptOn false for non-root labels.
            std::fill(std::begin(record.kept), std::end(record.kept), 0);
        }
    }
}

// One pass over the pixels: each label is replaced by its root, and the colour sums, areas and
// column/row sums of every blob are gathered into its root's record. A row's pixels come in runs
// of one label, each run added to the record at once.
void FilterRun::accumulate() {
    const std::uint32_t* parent = table_.parent.data();
    std::uint32_t* labels = labels_.data();
    const std::size_t w = static_cast<std::size_t>(width_);
    std::uint32_t* lastRow = labels + (static_cast<std::size_t>(height_) - 1) * w;
    // Top and bottom frame rows are only relabeled, never summed.
    for (std::size_t x = 0; x < w; ++x) {
        labels[x] = parent[labels[x]];
        lastRow[x] = parent[lastRow[x]];
    }
    for (std::size_t y = 1; y + 1 < static_cast<std::size_t>(height_); ++y) {
        std::uint32_t* row = labels + y * w;
        const unsigned char* pixels = image_ + 3 * y * w;
        // The frame columns are relabeled too, so after this pass every entry of labels_ holds a
        // root.
        row[0] = parent[row[0]];
        row[w - 1] = parent[row[w - 1]];
        std::size_t x = 1;
        while (x < w - 1) {
            const std::uint32_t label = row[x];
            const std::uint32_t root = parent[label];
            const std::size_t first = x;
            std::uint64_t red = 0, green = 0, blue = 0;
            // A run ends where the unresolved label changes, so neighbouring runs with one root
            // are added separately.
            for (; x < w - 1 && row[x] == label; ++x) {
                row[x] = root;
                blue += pixels[3 * x];
                green += pixels[3 * x + 1];
                red += pixels[3 * x + 2];
            }
            // Background runs are still relabeled but add nothing.
            if (root == 0) continue;
            const std::uint64_t count = x - first;
            BlobRecord& record = records_[root];
            record.redSum += red;
            record.greenSum += green;
            record.blueSum += blue;
            record.area += static_cast<std::uint32_t>(count);
            // For a run of pixels 5, 6, 7 (first 5, x ends at 8), count 3 gives 3 × 12 / 2 = 18.
            // The product is always even, so the division is exact.
            columnSums_[root] += count * (first + x - 1) / 2;  // first + ... + (x - 1)
            rowSums_[root] += count * y;
        }
    }
}

void FilterRun::eraseBlobs(const std::vector<std::uint8_t>& erase) {
    const std::size_t pixels = labels_.size();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t label = labels_[i];
        // Labels outside the erase table, or flagged 0, stay. Erased pixels become background in
        // labels_ and have all three image bytes zeroed.
        if (label == 0 || label >= erase.size() || erase[label] == 0) continue;
        labels_[i] = 0;
        std::fill(image_ + 3 * i, image_ + 3 * i + 3, 0);
    }
}

bool FilterRun::isKeptOn(std::uint32_t label, int tab) const {
    // Tabs out of range read as not kept instead of indexing past kept.
    return tab >= 0 && tab < kFilterTabs && records_[label].kept[tab] != 0;
}

const std::vector<std::uint32_t>& FilterRun::keptBlobs() {
    kept_.clear();
    // Only root labels are tested, in blobs_ order; kept_ is rebuilt on each call and its storage
    // reused.
    for (std::uint32_t label : blobs_) {
        if (isKept(label)) kept_.push_back(label);
    }
    return kept_;
}

void FilterRun::setWeight(std::uint32_t label, float weight) {
    records_[label].weight[tab_] = weight;
    // The optional weight array mirrors the weight, indexed by label.
    if (weightArray_ != nullptr) weightArray_[label] = weight;
}

void FilterRun::ensureBoxes() {
    if (boxesMade_) return;
    boxesMade_ = true;
    // labels_ holds roots after accumulate, so each blob's extremes land in its root record.
    for (int y = 1; y < height_ - 1; ++y) {
        const std::uint32_t* row = labels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 1; x < width_ - 1; ++x) {
            if (row[x] == 0) continue;
            BlobRecord& record = records_[row[x]];
            const auto column = static_cast<std::uint16_t>(x);
            const auto line = static_cast<std::uint16_t>(y);
            record.maxRow = std::max(record.maxRow, line);
            record.minRow = std::min(record.minRow, line);
            record.minColumn = std::min(record.minColumn, column);
            record.maxColumn = std::max(record.maxColumn, column);
        }
    }
}

void FilterRun::ensurePerimeters() {
    if (perimetersMade_) return;
    perimetersMade_ = true;
    const std::size_t w = static_cast<std::size_t>(width_);
    for (int y = 1; y < height_ - 1; ++y) {
        const std::uint32_t* row = labels_.data() + y * w;
        const std::uint32_t* above = row - w;
        const std::uint32_t* below = row + w;
        for (int x = 1; x < width_ - 1; ++x) {
            const std::uint32_t label = row[x];
            if (label == 0) continue;
            // A blob pixel counts as perimeter when any of its four direct neighbours, frame
            // included, has another label.
            const bool inner = row[x - 1] == label && row[x + 1] == label && above[x] == label && below[x] == label;
            if (!inner) ++records_[label].perimeter;
        }
    }
}

void FilterRun::ensureCenters() {
    if (centersMade_) return;
    centersMade_ = true;
    for (std::uint32_t label = 1; label < nextLabel_; ++label) {
        BlobRecord& record = records_[label];
        // Zero-area records, such as non-root labels, keep their centers, so the division is never
        // by zero.
        if (record.area == 0) continue;
        record.centerX = static_cast<float>(static_cast<double>(columnSums_[label]) / record.area);
        record.centerY = static_cast<float>(static_cast<double>(rowSums_[label]) / record.area);
    }
}

const unsigned char* FilterRun::namedImage(const FilterSpec& filter, const char* message) {
    // With no image parameter the source image is used.
    const std::string name = filter.find("image") != nullptr ? filter.text("image") : std::string("Source");
    const bool special = strcasecmp(name.c_str(), "Source") == 0 || strcasecmp(name.c_str(), "Current") == 0;
    // Only existing images: selecting an unknown name would create a blank one.
    if (special || markedImageStore().find(name.c_str()).pixels != nullptr) {
        const SelectedImage chosen = selectImage(kByName, name.c_str(), image_, width_, height_, false);
        // An image of another size is refused; the message is then reported once and null
        // returned.
        if (chosen.pixels != nullptr && chosen.width == width_ && chosen.height == height_) return chosen.pixels;
    }
    if (reporter_ != nullptr) reporter_->reportTextOnce(message);
    return nullptr;
}

std::uint16_t FilterRun::nextMark() {
    // When the 16-bit counter wraps to 0, every record's mark is cleared and counting restarts at
    // 1, so an old mark never equals a new one.
    if (++mark_ == 0) {
        for (BlobRecord& record : records_) record.mark = 0;
        mark_ = 1;
    }
    return mark_;
}

}  // namespace oc::blob
