// The state of one run of the blob filter: the labelled image, one BlobRecord per label, the tab
// being filtered, and the measurements made at most once per run when a criterion first needs them.
//
// Criteria see the run through this class: they read records and measurements, and write weights
// with setWeight (which also fills the filter's weight array when it has one). Every buffer is
// sized once and kept, so a run on an image of the same size allocates nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "modules/blob/blob_record.h"
#include "modules/blob/filter/filter_entry.h"
#include "modules/blob/labeling.h"

namespace oc {
class ModuleCore;
}

namespace oc::blob {

class RegionMeasures;
class OutlineMeasures;

class FilterRun {
public:
    FilterRun();
    ~FilterRun();
    FilterRun(const FilterRun&) = delete;
    FilterRun& operator=(const FilterRun&) = delete;

    // Starts a run: resets every record, blackens the image's one-pixel frame, labels it (8-connected,
    // equal colour, labels 1 ... 57599, later regions merged into 57599), accumulates the colour
    // sums, areas and column/row sums, and resolves every label to its root. Returns false, changing
    // nothing, when the image is 2 pixels or less in either direction or memory runs out.
    bool start(unsigned char* image, int width, int height);

    // The module whose reportOnce carries the criteria's messages (none: messages go unreported).
    void setReporter(ModuleCore* module) { reporter_ = module; }
    ModuleCore* reporter() const { return reporter_; }

    // ---- The image ---------------------------------------------------------------------------
    unsigned char* image() const { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // One root label per pixel, row after row; 0 for background and erased blobs.
    const std::uint32_t* labels() const { return labels_.data(); }
    std::uint32_t labelAt(int x, int y) const { return labels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Blackens the pixels of every blob whose flag (indexed by label) is set; they lose their label.
    void eraseBlobs(const std::vector<std::uint8_t>& erase);

    // ---- Blobs -------------------------------------------------------------------------------
    // Every blob found (the root labels), in increasing label order.
    const std::vector<std::uint32_t>& blobs() const { return blobs_; }
    int blobCount() const { return static_cast<int>(blobs_.size()); }
    // Labels in use are 1 ... nextLabel() - 1.
    std::uint32_t nextLabel() const { return nextLabel_; }
    BlobRecord& record(std::uint32_t label) { return records_[label]; }
    const BlobRecord& record(std::uint32_t label) const { return records_[label]; }

    // ---- Tabs and weights --------------------------------------------------------------------
    // The tab being filtered, 0 ... 5 (0 is the result tab).
    int tab() const { return tab_; }
    void setTab(int tab) { tab_ = tab; }
    bool isKept(std::uint32_t label) const { return records_[label].kept[tab_] != 0; }
    // False for a tab outside 0 ... 5.
    bool isKeptOn(std::uint32_t label, int tab) const;
    // The blobs kept on the current tab, in increasing label order (gathered anew at each call).
    const std::vector<std::uint32_t>& keptBlobs();
    float weight(std::uint32_t label) const { return records_[label].weight[tab_]; }
    // Sets the blob's weight on the current tab, and in the active weight array when there is one.
    void setWeight(std::uint32_t label, float weight);
    // Marks the blob kept on / removed from the current tab at once.
    void keep(std::uint32_t label) { records_[label].kept[tab_] = 1; }
    void drop(std::uint32_t label) { records_[label].kept[tab_] = 0; }
    // The array (one float per label) that setWeight also writes; null for none.
    void setWeightArray(float* weights) { weightArray_ = weights; }

    // ---- Measurements made at most once per run ------------------------------------------------
    // Bounding boxes (largest and smallest row, smallest and largest column) of every blob.
    void ensureBoxes();
    // Boundary pixel counts: a pixel counts unless its left, right, upper and lower neighbours all
    // carry its label.
    void ensurePerimeters();
    // Centres of gravity: the column and row sums divided by the area.
    void ensureCenters();
    RegionMeasures& regions() { return *regions_; }
    OutlineMeasures& outlines() { return *outlines_; }

    // The image named by the filter's "image" parameter ("Source" when absent). Null, with
    // `message` reported once per module instance, when it does not exist or its size differs from
    // the current image's.
    const unsigned char* namedImage(const FilterSpec& filter, const char* message);

    // A fresh value for BlobRecord::mark, so marks of earlier uses need no clearing.
    std::uint16_t nextMark();

private:
    bool allocate(std::size_t pixels);
    void resetRecords();
    void resolve();
    void accumulate();

    unsigned char* image_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int tab_ = 0;
    std::uint32_t nextLabel_ = 1;
    ModuleCore* reporter_ = nullptr;
    float* weightArray_ = nullptr;
    std::uint16_t mark_ = 0;
    bool boxesMade_ = false;
    bool perimetersMade_ = false;
    bool centersMade_ = false;

    std::vector<BlobRecord> records_;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> labels_;
    std::vector<std::uint32_t> blobs_;
    std::vector<std::uint32_t> kept_;
    // Column and row sums per label until the centres are made (64-bit: exact on any image).
    std::vector<std::uint64_t> columnSums_;
    std::vector<std::uint64_t> rowSums_;
    std::uint32_t dirtyLabels_ = kFilterRecords;  // records 1 ... dirtyLabels_ - 1 may differ from their start
    LabelTable table_;
    std::unique_ptr<RegionMeasures> regions_;
    std::unique_ptr<OutlineMeasures> outlines_;
};

}  // namespace oc::blob
