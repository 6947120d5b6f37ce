// Measurements of the blob filter that need passes of their own over the labelled image: holes,
// inner and outer blobs, thickness and ridge ratio (chamfer distances), and neighbour contacts.
//
// Holes, inner/outer blobs and thickness are measured at most once per run, when a criterion
// first asks; neighbour contacts depend on the blobs kept on a tab and are measured anew at every
// call. Every buffer is sized once for an image size (and the label limit) and then reused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "modules/blob/labeling.h"

namespace oc::blob {

class FilterRun;

// One neighbour of a blob: the other blob's label, the number of adjacent pixel pairs found where
// their zones meet, and the smallest chamfer distance (3 per straight pixel step) of the background
// pixels of those pairs: about half the gap between the two blobs.
struct NeighbourContact {
    std::uint32_t other = 0;
    std::uint32_t contacts = 0;
    std::uint32_t distance = 0;
};

// One hole: the blob that encloses it and its area in pixels.
struct HolePair {
    std::uint32_t blob = 0;
    std::uint32_t area = 0;
};

class RegionMeasures {
public:
    // A neighbour zone: the label of the blob it grows from (labels stay below 65536), 0 for none.
    using Zone = std::uint16_t;

    // Forgets everything measured: called at the start of every run.
    void invalidate();

    // ---- Holes and inner/outer blobs (one pass over the black regions, once per run) ----------
    // Black regions that do not reach the ring just inside the image's frame are holes, each
    // counted into the record (holeCount, holeArea) of the blob left of its first pixel. These
    // measurements and the neighbour zones return false, measuring nothing, when memory runs out.
    bool ensureHoles(FilterRun& run);
    // The largest hole count of any blob of the image.
    std::uint32_t largestHoleCount() const { return largestHoleCount_; }
    // Every hole found (at most one per label of the hole table).
    std::span<const HolePair> holes() const { return holes_; }
    // Outer blobs: those with a pixel 8-adjacent to black connected to the image's edge.
    bool ensureOuter(FilterRun& run);
    bool isOuter(std::uint32_t label) const { return outer_[label] != 0; }

    // ---- Thickness (chamfer distance to the nearest black pixel, once per run) -----------------
    // Fills every blob's record: thickness (its largest distance) and ridge ratio (the mean of
    // d x 100 / thickness over its ridge pixels, for blobs thicker than 3).
    bool ensureThickness(FilterRun& run);

    // ---- Neighbours (made anew at every call) ----------------------------------------------------
    // Neighbour zones grown from the blobs kept on the run's current tab, and also from those kept
    // on `otherTab` when it is a tab number 0 ... 5; made anew at every call.
    bool findNeighbours(FilterRun& run, int otherTab = -1);
    // The neighbours of a blob found by the last findNeighbours, by increasing label.
    std::span<const NeighbourContact> neighboursOf(std::uint32_t label) const;

    // One cleared flag per label 0 ... labels - 1, for a criterion to mark blobs (for example those
    // to erase); the storage is reused.
    std::vector<std::uint8_t>& clearedBlobFlags(std::uint32_t labels);

private:
    struct NeighbourPair {
        std::uint32_t low = 0;   // the smaller label
        std::uint32_t high = 0;  // the larger label
        std::uint32_t contacts = 0;
        std::uint32_t distance = 0;
        std::uint32_t slot = 0;  // its place in the pair index
    };

    bool allocatePixels(int width, int height);
    bool measureBlackRegions(FilterRun& run);
    void labelBlackRegions(const FilterRun& run);
    void markOpenRegions(const FilterRun& run);
    void gatherRegionsAndOuterBlobs(const FilterRun& run);
    void countHoles(FilterRun& run);
    void noteThicknessOfRow(FilterRun& run, std::ptrdiff_t w, std::ptrdiff_t y);
    void addRidgeOfRow(FilterRun& run, std::ptrdiff_t w, std::ptrdiff_t y);
    void markSeeds(const FilterRun& run, int otherTab);
    void seedZoneRow(const FilterRun& run, std::ptrdiff_t y);
    void findContactsOfRow(std::ptrdiff_t w, std::ptrdiff_t y);
    bool preparePairs(std::uint32_t labels);
    void clearPairs();
    void addContacts(std::uint32_t a, std::uint32_t b, std::uint32_t count, std::uint32_t distance);
    std::uint32_t findOrAddPair(std::uint32_t low, std::uint32_t high, std::uint32_t distance);
    void listNeighbours(std::uint32_t labels);

    bool blackRegionsMade_ = false;
    bool thicknessMade_ = false;

    // Per pixel, shared by the passes (each pass fills what it reads).
    std::vector<std::uint8_t> mask_;       // 1 for black pixels to label
    std::vector<std::uint32_t> zones_;     // black region labels
    std::vector<Zone> neighbourZones_;      // the zone of the nearest seed
    std::vector<std::uint32_t> distances_; // chamfer distances
    // Per pixel of one row.
    std::vector<std::uint32_t> sweep_;     // a chamfer pass's work on the row (3 entries per pixel)
    std::vector<std::uint8_t> meets_;      // 1 where a zone meets another one ahead (or a ridge pixel)

    // Black regions, per label of their own table.
    LabelTable blackTable_;
    std::uint32_t blackLabels_ = 1;        // region labels in use: 1 ... blackLabels_ - 1
    std::vector<std::uint32_t> regionArea_;
    std::vector<std::uint32_t> regionOwner_;  // the blob left of the region's first pixel
    std::vector<std::uint8_t> regionOpen_;    // reaches the ring just inside the frame
    std::vector<std::uint8_t> outer_;         // per blob label
    std::vector<HolePair> holes_;
    std::uint32_t largestHoleCount_ = 0;

    // Ridge sums and counts per blob label.
    std::vector<std::uint64_t> ridgeSum_;
    std::vector<std::uint32_t> ridgeCount_;

    // Neighbour contacts: the pairs found, an open-addressing index on them, and the lists per blob
    // (entries of blob `label` at listStart_[label] ... listStart_[label + 1] - 1).
    std::vector<Zone> seedZone_;            // per label: the zone its pixels seed, 0 for none
    std::vector<NeighbourPair> pairs_;
    std::vector<std::uint32_t> pairIndex_;  // pair number + 1, 0 for an empty slot
    int pairIndexBits_ = 0;                 // pairIndex_ holds 2^pairIndexBits_ slots
    std::vector<std::uint32_t> recentPair_; // per label: pair number + 1 last met as the smaller label
    std::size_t pairCap_ = 0;
    bool pairsFull_ = false;                // a contact of a new pair was dropped
    std::vector<std::uint32_t> listStart_;
    std::vector<NeighbourContact> entries_;
    std::uint32_t listedLabels_ = 0;        // labels covered by listStart_

    std::vector<std::uint8_t> flags_;
};

}  // namespace oc::blob
