// Blob_Filter: keeps the blobs that best match a list of weighted criteria.
//
// Filters live in up to six tabs. Each filter rates the blobs still kept on its tab, then its
// weight and count thresholds decide which go on to the next filter. Tabs run in the order 6 ... 2
// and last the result tab (the first), whose kept blobs make the output image; the other tabs
// give reference sets to relational criteria ("object" = zero-based tab index) and weight arrays.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/draw.h"
#include "image/font.h"
#include "modules/blob/blob_filter.h"
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/definitions.h"
#include "vars/parse.h"
#include "vars/published_array.h"
#include "vars/value_conversions.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

using blob::FilterSpec;
using blob::kFilterRecords;
using blob::kFilterTabs;
using blob::kMaxFiltersPerTab;
using blob::kMaxResults;

constexpr int kMaxWeightArrays = 64;
constexpr std::size_t kPaletteColors = 8192;
constexpr std::size_t kMaxThresholdText = 63;

constexpr const char* kUpgradeWarning =
    "Warning, the Blob_Filter module has undergone an upgrade that is not compatible with previous \n"
    "versions. You will have to recheck your threshold values to ensure the Blob_Filter is still eliminating\n"
    "the appopriate blobs.\n\n"
    "Once you have corrected each filter's threshold value (before the threshold values were for ALL\n"
    "filters combined as apposed to each individual filter) simply save your oculfile over your old copy to\n"
    "prevent this message from appearing.";
constexpr const char* kTooManyFilters = "Blob_Filter keeps the first 64 filters of tab %d; its settings hold more.";

// The one palette of label colours every blob filter shares, built on first use.
const std::vector<unsigned char>& labelPalette() {
    static const std::vector<unsigned char> palette = [] {
        std::vector<unsigned char> table(kPaletteColors * 3);
        blob::buildLabelPalette(table.data(), table.size());
        return table;
    }();
    return palette;
}

// Group names: the first tab is "tab", the others "tab:2" ... "tab:6"; filters likewise.
std::string numberedGroup(const char* base, int number) {
    return number == 1 ? std::string(base) : std::string(base) + ":" + std::to_string(number);
}

// The keys of a filter group that are not parameters of its criterion.
constexpr const char* kFilterIdKey = "filter_id";
constexpr const char* kCountThresholdKey = "count_threshold";
constexpr const char* kWeightThresholdKey = "weight_threshold";
constexpr const char* kInvertThresholdKey = "invert_threshold";
constexpr const char* kInvertCountKey = "invert_count";
constexpr const char* kCreateArrayKey = "create_array";
constexpr const char* kFilterKeys[] = {kFilterIdKey,        kCountThresholdKey, kWeightThresholdKey,
                                       kInvertThresholdKey, kInvertCountKey,    kCreateArrayKey};

bool isFilterKey(const std::string& key) {
    for (const char* known : kFilterKeys) {
        if (strcasecmp(key.c_str(), known) == 0) return true;
    }
    return false;
}

std::string limitedThreshold(std::string text, const char* emptyDefault) {
    if (text.empty()) return emptyDefault;
    if (text.size() > kMaxThresholdText) text.resize(kMaxThresholdText);
    return text;
}

// The text of a table entry as a variable read prints it: floats "%f", booleans "true"/"false",
// arrays joined by ", "; at most 1023 characters.
std::string variableFormText(const EntryView& entry) {
    char text[1024];
    textOf(entry, -1, text, sizeof text);
    return text;
}

// "Bigger Than" -> "BIGGER_THAN"; other characters stay.
std::string arrayBaseName(const char* criterion) {
    std::string name(criterion);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

BlobFilterCore::BlobFilterCore() {
    declareText("name", name_, "");
    declareInt("show_mode", showMode_, 0);
    declareBool("show_weights", showWeights_, false);
    declareBool("largest_is_background", largestIsBackground_, false);
    declareBool("create_blob_array_variable", createBlobArray_, false);
    declareBool("sort_array_on_x", sortOnX_, false);
    declareBool("sort_array_on_y", sortOnY_, false);
    declareFontSize("font_size", fontSize_);
}

BlobFilterCore::~BlobFilterCore() = default;

std::vector<std::string> BlobFilterCore::filterKeyPaths() {
    std::vector<std::string> paths;
    for (const char* key : kFilterKeys) paths.push_back(std::string("filters/tab/filter/") + key);
    paths.emplace_back("filters/tab/filter/object");
    return paths;
}

// Hosts find each criterion's id under its name in the parameter table. Names are stored as plain
// keys (some hold '/').
bool BlobFilterCore::initialize() {
    if (parameters != nullptr) {
        for (const blob::CriterionName& row : blob::criterionNames()) {
            if (row.id != 0) parameters->putInt(row.name, row.id);
        }
    }
    return ModuleCore::initialize();
}

void BlobFilterCore::release() {
    blobsArray_ = PublishedArray<float>();
    weightArrays_.clear();
    weightArrays_.shrink_to_fit();
    run_ = std::make_unique<blob::FilterRun>();
}

// ---- Settings ----------------------------------------------------------------------------------

void BlobFilterCore::loadParameters() {
    // An older program may give the font size as its position in the list.
    if (!hasParameter("font_size") && hasParameter("size_index")) writeFontSize("font_size", readInt("size_index"));
    ModuleCore::loadParameters();
    for (auto& tab : tabs_) tab.clear();
    Hashtable* filters = parameterGroup("filters");
    if (filters != nullptr) {
        for (int number = 1; number <= kFilterTabs; ++number) {
            const std::string path = "filters/" + numberedGroup("tab", number);
            readTab(parameterGroup(path.c_str()), tabs_[number - 1], number);
        }
    } else if (parameterGroup("filter") != nullptr) {
        // The older form held one list of filters directly in the module's table: it becomes the
        // result tab. Its thresholds meant something else, so the user is asked to check them.
        readTab(parameters, tabs_[0], 1);
        reportTextOnce(kUpgradeWarning);
    }
}

void BlobFilterCore::readTab(Hashtable* group, std::vector<FilterSpec>& tab, int tabNumber) {
    if (group == nullptr) return;
    for (int number = 1;; ++number) {
        const std::string name = numberedGroup("filter", number);
        const EntryView entry = group->lookup(name.c_str());
        if (entry.kind != ValueKind::TableRef) break;
        if (number > kMaxFiltersPerTab) {
            reportOnce(kTooManyFilters, tabNumber);
            break;
        }
        tab.push_back(readFilter(*reinterpret_cast<Hashtable*>(entry.word())));
    }
}

FilterSpec BlobFilterCore::readFilter(Hashtable& group) {
    FilterSpec filter;
    filter.criterion = group.getInt(kFilterIdKey);
    char text[256] = {};
    const auto flag = [&](const char* key) {
        text[0] = '\0';
        group.getText(key, text, sizeof text);
        return parseBoolean(text);
    };
    filter.createArray = flag(kCreateArrayKey);
    filter.invertThreshold = flag(kInvertThresholdKey);
    filter.invertCount = flag(kInvertCountKey);
    text[0] = '\0';
    group.getText(kCountThresholdKey, text, sizeof text);
    filter.countThreshold = limitedThreshold(text, "0");
    text[0] = '\0';
    group.getText(kWeightThresholdKey, text, sizeof text);
    filter.weightThreshold = limitedThreshold(text, "1.0");
    // Yes/no criteria give only 0 or 1: a threshold of 0 would keep every blob, so it means 1.
    if (blob::isYesNoCriterion(filter.criterion) && parseNumber(filter.weightThreshold.c_str()) == 0.0f)
        filter.weightThreshold = "1.0";
    for (int slot = group.nextSlot(-1); slot >= 0; slot = group.nextSlot(slot)) {
        const EntryView entry = group.entryAt(slot);
        const std::string key = entry.name;
        if (!isFilterKey(key) && entry.kind != ValueKind::TableRef)
            filter.parameters.emplace_back(key, variableFormText(entry));
    }
    return filter;
}

void BlobFilterCore::saveParameters() {
    removeOlderFilters();
    removeParameter("filters");
    parameterGroup("filters", true);
    for (int number = 1; number <= kFilterTabs; ++number) {
        const std::vector<FilterSpec>& tab = tabs_[number - 1];
        for (std::size_t i = 0; i < tab.size(); ++i) {
            const std::string path =
                "filters/" + numberedGroup("tab", number) + "/" + numberedGroup("filter", static_cast<int>(i) + 1) + "/";
            writeFilter(path, tab[i]);
        }
    }
    ModuleCore::saveParameters();
}

void BlobFilterCore::writeFilter(const std::string& path, const FilterSpec& filter) {
    Hashtable* group = parameterGroup(path.substr(0, path.size() - 1).c_str(), true);
    if (group == nullptr) return;
    group->putInt(kFilterIdKey, filter.criterion);
    group->putText(kCountThresholdKey, filter.countThreshold.c_str());
    group->putText(kWeightThresholdKey, filter.weightThreshold.c_str());
    group->putText(kInvertThresholdKey, filter.invertThreshold ? "TRUE" : "FALSE");
    group->putText(kInvertCountKey, filter.invertCount ? "TRUE" : "FALSE");
    group->putText(kCreateArrayKey, filter.createArray ? "TRUE" : "FALSE");
    for (const auto& [key, value] : filter.parameters) {
        if (!key.empty() && key[0] != '_') group->putText(key.c_str(), value.c_str());
    }
}

// The older groups "filter", "filter:2", ... directly in the module's table.
void BlobFilterCore::removeOlderFilters() {
    for (int number = 1;; ++number) {
        const std::string name = numberedGroup("filter", number);
        if (parameterGroup(name.c_str()) == nullptr) break;
        removeParameter(name.c_str());
    }
}

// ---- A run -------------------------------------------------------------------------------------

int BlobFilterCore::process(unsigned char* image, void*, unsigned char*, int width, int height, int) {
    results_.clear();
    anyFilterRan_ = false;
    run_->setReporter(this);
    if (!run_->start(image, width, height)) return 1;
    publishInt("BLOB_FILTER_START_COUNT", run_->blobCount());
    if (largestIsBackground_) dropLargestBlob();
    arraysUsed_ = 0;
    for (int tab = kFilterTabs - 1; tab >= 0; --tab) filterTab(tab);
    paint();
    publishResults();
    return 1;
}

void BlobFilterCore::dropLargestBlob() {
    std::uint32_t largest = 0;
    for (std::uint32_t label : run_->blobs()) {
        if (largest == 0 || run_->record(label).area > run_->record(largest).area) largest = label;
    }
    if (largest != 0) std::fill(std::begin(run_->record(largest).kept), std::end(run_->record(largest).kept), 0);
}

void BlobFilterCore::filterTab(int tab) {
    run_->setTab(tab);
    for (FilterSpec& filter : tabs_[tab]) {
        run_->setWeightArray(startWeightArray(filter, tab));
        blob::rateBlobs(*run_, filter);
        run_->setWeightArray(nullptr);
        applyThresholds(filter);
        anyFilterRan_ = true;
    }
}

// The weight array of a filter that creates one, filled with the weights the blobs carry so far
// (a blob the criterion does not rate keeps its weight). Null when the filter creates none, its
// criterion fills none or 64 arrays were already made in this run.
float* BlobFilterCore::startWeightArray(const FilterSpec& filter, int tab) {
    if (!filter.createArray || !blob::criterionFillsArray(filter.criterion)) return nullptr;
    if (blob::criterionName(filter.criterion) == nullptr || arraysUsed_ >= kMaxWeightArrays) return nullptr;
    if (weightArrays_.size() <= arraysUsed_) weightArrays_.emplace_back();
    WeightArray& array = weightArrays_[arraysUsed_++];
    array.criterion = filter.criterion;
    array.tab = tab;
    array.weights.resize(kFilterRecords);
    published_.reserve(kFilterRecords);  // never a null buffer, even for an empty array
    for (std::uint32_t label : run_->blobs()) array.weights[label] = run_->record(label).weight[tab];
    return array.weights.data();
}

void BlobFilterCore::applyThresholds(const FilterSpec& filter) {
    const float weightThreshold = resolveFloat(filter.weightThreshold.c_str());
    std::int32_t count = resolveInteger(filter.countThreshold.c_str());
    if (count < 1 || count > kMaxResults) count = kMaxResults;
    rankBlobs(weightThreshold, filter.invertThreshold, filter.invertCount ? kMaxResults : count);
    if (filter.invertCount && !results_.empty()) {
        const std::size_t removed = std::min<std::size_t>(results_.size(), static_cast<std::size_t>(count));
        results_.erase(results_.begin(), results_.begin() + static_cast<std::ptrdiff_t>(removed));
    }
    const int tab = run_->tab();
    for (std::uint32_t label : run_->blobs()) run_->record(label).kept[tab] = 0;
    for (std::uint32_t label : results_) run_->record(label).kept[tab] = 1;
}

// The result list: the kept blobs that pass the weight threshold, best first (decreasing weight,
// or increasing with an inverted threshold), blobs of equal weight in label order, at most `cap`.
void BlobFilterCore::rankBlobs(float threshold, bool inverted, int cap) {
    const int tab = run_->tab();
    results_.clear();
    for (std::uint32_t label : run_->keptBlobs()) {
        const float weight = run_->record(label).weight[tab];
        if (inverted ? weight < threshold : weight >= threshold) results_.push_back(label);
    }
    const auto better = [&](std::uint32_t a, std::uint32_t b) {
        const float wa = run_->record(a).weight[tab];
        const float wb = run_->record(b).weight[tab];
        if (wa != wb) return inverted ? wa < wb : wa > wb;
        return a < b;
    };
    const std::size_t kept = std::min(results_.size(), static_cast<std::size_t>(cap));
    std::partial_sort(results_.begin(), results_.begin() + static_cast<std::ptrdiff_t>(kept), results_.end(), better);
    results_.resize(kept);
}

// ---- Output ------------------------------------------------------------------------------------

// Pixels come in runs of one label: each run is painted in one colour, or left as it is.
void BlobFilterCore::paint() {
    const std::vector<unsigned char>& palette = labelPalette();
    const float largest = showMode_ == 1 ? largestResultWeight() : 1.0f;  // only grey needs it
    std::uint32_t nextSlot = 0;
    const std::uint32_t* labels = run_->labels();
    unsigned char* image = run_->image();
    const std::size_t pixels = static_cast<std::size_t>(run_->width()) * run_->height();
    std::size_t i = 0;
    while (i < pixels) {
        const std::size_t first = i;
        const std::uint32_t label = labels[i];
        while (i < pixels && labels[i] == label) ++i;
        if (label == 0) continue;  // background and erased blobs are black already
        blob::BlobRecord& record = run_->record(label);
        unsigned char color[3] = {0, 0, 0};
        if (record.kept[0] != 0) {
            switch (showMode_) {
                case 1: color[0] = color[1] = color[2] = grayOfWeight(record.weight[0], largest); break;
                case 2:
                    // Slots in the order the scan meets the kept blobs; slot 0 means none yet.
                    if (record.colorSlot == 0) record.colorSlot = static_cast<std::uint16_t>(nextSlot++ % kPaletteColors + 1);
                    std::copy_n(palette.data() + 3 * (record.colorSlot - 1), 3, color);
                    break;
                case 3: color[0] = color[1] = color[2] = 255; break;
                default: continue;  // its own colour
            }
        }
        for (std::size_t p = first; p < i; ++p) std::copy_n(color, 3, image + 3 * p);
    }
}

// The largest result-tab weight of all records, kept or not, at least 0.0001.
float BlobFilterCore::largestResultWeight() const {
    float largest = 0.0001f;
    for (std::uint32_t label = 0; label < kFilterRecords; ++label) largest = std::max(largest, run_->record(label).weight[0]);
    return largest;
}

// A kept blob never turns black: grey 0 becomes 1.
unsigned char BlobFilterCore::grayOfWeight(float weight, float largest) {
    const double g = std::floor(static_cast<double>(weight) * 255.5 / largest);
    return static_cast<unsigned char>(std::clamp(g, 1.0, 255.0));
}

void BlobFilterCore::publishResults() {
    publishWeightArrays();
    if (createBlobArray_) {
        publishBlobCenters();
    } else {
        deleteVariable("BLOBS");
    }
    const int kept = static_cast<int>(results_.size());
    publishInt("BLOB_FILTER_END_COUNT", anyFilterRan_ ? kept : run_->blobCount());
    publishInt("BLOB_COUNT", anyFilterRan_ ? kept : 0);
}

// Each array holds the weights of the blobs kept on its tab at the end of the run, in label order,
// under the criterion's name ("TAB1_LARGEST_2": second tab, second "Largest" array of the run).
void BlobFilterCore::publishWeightArrays() {
    for (std::size_t i = 0; i < arraysUsed_; ++i) {
        const WeightArray& array = weightArrays_[i];
        int earlier = 0;
        for (std::size_t j = 0; j < i; ++j) earlier += weightArrays_[j].criterion == array.criterion ? 1 : 0;
        const std::string base = arrayBaseName(blob::criterionName(array.criterion));
        char name[160];
        if (array.tab == 0) {
            if (earlier == 0) std::snprintf(name, sizeof name, "%s", base.c_str());
            else std::snprintf(name, sizeof name, "%s_%d", base.c_str(), earlier + 1);
        } else {
            if (earlier == 0) std::snprintf(name, sizeof name, "TAB%d_%s", array.tab, base.c_str());
            else std::snprintf(name, sizeof name, "TAB%d_%s_%d", array.tab, base.c_str(), earlier + 1);
        }
        published_.clear();
        for (std::uint32_t label : run_->blobs()) {
            if (run_->record(label).kept[array.tab] != 0) published_.push_back(array.weights[label]);
        }
        publishValue(name, published_.data(), static_cast<std::uint32_t>(published_.size()), ValueKind::FloatArray);
    }
}

// "BLOBS": x, y of each kept blob's centre in result order, or sorted on x, on y, or on y then x.
void BlobFilterCore::publishBlobCenters() {
    run_->ensureCenters();
    order_.clear();
    for (std::size_t rank = 0; rank < results_.size(); ++rank) {
        const blob::BlobRecord& record = run_->record(results_[rank]);
        order_.push_back({record.centerX, record.centerY, static_cast<std::uint32_t>(rank)});
    }
    // The rank breaks ties, which makes these sorts behave as the stable ones they stand for.
    if (sortOnX_ && sortOnY_) {
        std::sort(order_.begin(), order_.end(), [](const Center& a, const Center& b) {
            if (a.y != b.y) return a.y < b.y;
            if (a.x != b.x) return a.x < b.x;
            return a.rank < b.rank;
        });
    } else if (sortOnX_ || sortOnY_) {
        const bool onX = sortOnX_;
        std::sort(order_.begin(), order_.end(), [onX](const Center& a, const Center& b) {
            const float ka = onX ? a.x : a.y;
            const float kb = onX ? b.x : b.y;
            if (ka != kb) return ka < kb;
            return a.rank < b.rank;
        });
    }
    if (!blobsArray_.resize(static_cast<std::uint32_t>(2 * order_.size()))) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        blobsArray_[static_cast<std::uint32_t>(2 * i)] = order_[i].x;
        blobsArray_[static_cast<std::uint32_t>(2 * i + 1)] = order_[i].y;
    }
    blobsArray_.publish("BLOBS");
}

// The result-tab weight of each blob of the final result list, "%.2f" in white, centred on the
// blob's centre of gravity.
int BlobFilterCore::annotate(unsigned char* image, void*, unsigned char*, int width, int height, int) {
    if (!showWeights_ || results_.empty() || width != run_->width() || height != run_->height()) return 1;
    run_->ensureCenters();
    const FontChoice choice = fontForSize(fontSize_);
    if (choice.font == nullptr) return 1;
    const Canvas canvas{image, width, height};
    const Color white{255, 255, 255, true};
    for (std::uint32_t label : results_) {
        const blob::BlobRecord& record = run_->record(label);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(record.weight[0]));
        const int x = static_cast<int>(std::lround(record.centerX)) - textWidth(choice.font, text, 1) / 2;
        const int y = static_cast<int>(std::lround(record.centerY)) - choice.font->height / 2;
        drawText(choice.font, text, x, y, 1, white, canvas);
    }
    return 1;
}

namespace {
// The filters themselves are nested settings that a flat input line cannot describe fully; the
// first lines tell hosts where they live, the others cover the module-level settings.
constexpr auto kInputs = catalogText(
    "filters/tab/filter/filter_id,int,,Criterion,Filters,The criterion id of the first filter of the first tab; filters are the groups filters/tab[:2 ... 6]/filter[:2 ... 64], read in order until the first missing one; criterion names and ids are listed in the module's parameter table\n"
    "filters/tab/filter/count_threshold,text,,Count Threshold,Filters,Keep at most this many of the best rated blobs (0: no limit)\n"
    "filters/tab/filter/weight_threshold,text,,Weight Threshold,Filters,Keep blobs rated at least this (0 to 1; default 1.0 keeps the best)\n"
    "filters/tab/filter/invert_threshold,bool,0:no;1:yes,Invert Threshold,Filters,Keep blobs rated below the weight threshold instead\n"
    "filters/tab/filter/invert_count,bool,0:no;1:yes,Invert Count,Filters,Drop the best rated count threshold blobs and keep the rest\n"
    "filters/tab/filter/create_array,bool,0:no;1:yes,Create Array,Filters,Publish the filter's weights as an array named after its criterion (TAB1_ prefix for the second tab)\n"
    "filters/tab/filter/object,int,,Object Tab,Filters,Relational criteria: the tab compared with, counted from 0 (0 is the first tab)\n"
    "name,text,,Name,Options,A free label for this set of filters\n"
    "show_mode,list,0:Original Color;1:Weight as Gray;2:Label Colors;3:White,Show Mode,Display,How the kept blobs are painted\n"
    "show_weights,bool,0:no;1:yes,Show Weights,Display,Write each kept blob's weight at its center of gravity\n"
    "font_size,int_index,", kFontSizeCaptions, ",Font Size,Display,The size of the weight texts\n"
    "largest_is_background,bool,0:no;1:yes,Largest Is Background,Options,Remove the largest blob before any filter runs\n"
    "create_blob_array_variable,bool,0:no;1:yes,Create Blob Array,Results,Publish the centers of gravity of the kept blobs as BLOBS\n"
    "sort_array_on_x,bool,0:no;1:yes,Sort Array On X,Results,Order BLOBS by increasing x\n"
    "sort_array_on_y,bool,0:no;1:yes,Sort Array On Y,Results,Order BLOBS by increasing y\n");
constexpr const char* kOutputs =
    "BLOB_FILTER_START_COUNT,int,,Start Count,Results,The number of blobs found before any filter\n"
    "BLOBS,float_array,,Blobs,Results,The x y centers of gravity of the kept blobs, best ranked first; filters that create an array also publish their weights under the filter's name\n"
    "BLOB_FILTER_END_COUNT,int,,End Count,Results,The number of blobs kept after all filters (the start count when no filter ran)\n"
    "BLOB_COUNT,int,,Blob Count,Results,The number of blobs kept by the last filter (0 when no filter ran)\n";
}  // namespace

extern const ModuleDefinition BlobFilterCoreDefinition = {
    "BlobFilterCore", "Blobs",
    "Filters the image to specific blobs by specifying blob attributes or features.",
    "Blob_Filter.php", kInputs.c_str(), kOutputs, &createModule<BlobFilterCore>};

}  // namespace oc::modules
