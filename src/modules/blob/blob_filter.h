// Blob_Filter's class, visible to tests.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/module_core.h"
#include "modules/blob/blob_record.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/filter_entry.h"
#include "vars/published_array.h"

namespace oc::modules {

class BlobFilterCore final : public virtual ModuleCore {
public:
    BlobFilterCore();
    ~BlobFilterCore() override;

    // The keys of a filter group, as the '/' paths of the first filter of the first tab
    // ("filters/tab/filter/filter_id"): the filter's own keys and "object", the tab that the
    // relational criteria compare with. The module reads and writes these groups itself, beside its
    // declared parameters.
    static std::vector<std::string> filterKeyPaths();

    bool initialize() override;
    void release() override;
    void loadParameters() override;
    void saveParameters() override;
    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override;
    int annotate(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override;

    // The filters read by the last loadParameters, tab 0 being the result tab.
    const std::array<std::vector<blob::FilterSpec>, blob::kFilterTabs>& tabs() const { return tabs_; }
    // The result list of the last filter run: kept labels, best ranked first.
    const std::vector<std::uint32_t>& results() const { return results_; }
    const blob::FilterRun& run() const { return *run_; }

private:
    struct WeightArray {
        int criterion = 0;
        int tab = 0;
        std::vector<float> weights;  // one per label
    };
    struct Center {
        float x;
        float y;
        std::uint32_t rank;
    };

    void readTab(Hashtable* group, std::vector<blob::FilterSpec>& tab, int tabNumber);
    blob::FilterSpec readFilter(Hashtable& group);
    void writeFilter(const std::string& path, const blob::FilterSpec& filter);
    void removeOlderFilters();

    void dropLargestBlob();
    void filterTab(int tab);
    float* startWeightArray(const blob::FilterSpec& filter, int tab);
    void applyThresholds(const blob::FilterSpec& filter);
    void rankBlobs(float threshold, bool inverted, int cap);

    void paint();
    float largestResultWeight() const;
    static unsigned char grayOfWeight(float weight, float largest);
    void publishResults();
    void publishWeightArrays();
    void publishBlobCenters();

    std::string name_;
    int showMode_ = 0;
    bool showWeights_ = false;
    bool largestIsBackground_ = false;
    bool createBlobArray_ = false;
    bool sortOnX_ = false;
    bool sortOnY_ = false;
    int fontSize_ = 2;

    std::array<std::vector<blob::FilterSpec>, blob::kFilterTabs> tabs_;
    std::unique_ptr<blob::FilterRun> run_ = std::make_unique<blob::FilterRun>();
    std::vector<std::uint32_t> results_;
    bool anyFilterRan_ = false;
    std::vector<WeightArray> weightArrays_;
    std::size_t arraysUsed_ = 0;
    std::vector<float> published_;
    std::vector<Center> order_;
    PublishedArray<float> blobsArray_;
};

}  // namespace oc::modules
