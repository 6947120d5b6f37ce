// Filter_Variables: smooths variables over their recent values with a choice of filters.
//
// Each pass reads every listed variable (as a float), appends it to that variable's history of at
// most "past_memory_size" values (1 ... 1000, default 5) and writes the filtered value back to the
// variable as a float, so the modules after this one see the filtered value. When a variable still
// holds the value this module wrote, no new value arrived since: the history is left as it is and
// the same result is written again. Absent variables are skipped. The filters, over the history
// h[0] (oldest) ... h[n-1] (current):
//   Mean, Median (the mean of the middle two for even n), Mode (the most frequent value, the most
//   recent of equally frequent ones), Bilateral (the mean of the values within
//   "bilateral_threshold" of the current one), Max, Min, Midpoint ((max + min) / 2),
//   Peak (1 when h[n-2] is above both neighbours, else 0), Valley (1 when it is below both),
//   Change (1 when the current value differs from the previous one), Line (the least-squares
//   line through the history, read at the current pass), Delta (current - previous).
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

enum FilterType { kMean = 0, kMedian, kMode, kBilateral, kMax, kMin, kMidpoint, kPeak, kValley, kChange, kLine, kDelta };

constexpr int kMaxMemory = 1000;

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double mode(const std::vector<double>& v) {
    double best = v.back();
    std::size_t bestCount = 0;
    for (std::size_t i = v.size(); i-- > 0;) {
        const auto count = static_cast<std::size_t>(std::count(v.begin(), v.end(), v[i]));
        if (count > bestCount) {
            best = v[i];
            bestCount = count;
        }
    }
    return best;
}

double bilateral(const std::vector<double>& v, double threshold) {
    std::vector<double> near;
    for (double x : v)
        if (std::abs(x - v.back()) <= threshold) near.push_back(x);
    return mean(near);
}

double lineAtCurrent(const std::vector<double>& v) {
    const double n = static_cast<double>(v.size());
    if (v.size() < 2) return v.back();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += v[i];
        sxx += x * x;
        sxy += x * v[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    return intercept + slope * (n - 1);
}

double filterHistory(const std::vector<double>& h, int type, double bilateralThreshold) {
    const std::size_t n = h.size();
    const double previous = n >= 2 ? h[n - 2] : h.back();
    switch (type) {
        case kMedian: return median(h);
        case kMode: return mode(h);
        case kBilateral: return bilateral(h, bilateralThreshold);
        case kMax: return *std::max_element(h.begin(), h.end());
        case kMin: return *std::min_element(h.begin(), h.end());
        case kMidpoint: return (*std::max_element(h.begin(), h.end()) + *std::min_element(h.begin(), h.end())) / 2.0;
        case kPeak: return n >= 3 && h[n - 2] > h[n - 3] && h[n - 2] > h[n - 1] ? 1.0 : 0.0;
        case kValley: return n >= 3 && h[n - 2] < h[n - 3] && h[n - 2] < h[n - 1] ? 1.0 : 0.0;
        case kChange: return h.back() != previous ? 1.0 : 0.0;
        case kLine: return lineAtCurrent(h);
        case kDelta: return h.back() - previous;
        default: return mean(h);
    }
}

}  // namespace

class FilterVariablesCore final : public virtual ModuleCore {
public:
    FilterVariablesCore() {
        declareList("variables_to_process", names_, "", '\n');
        declareInt("filter_type", filterType_, kMean);
        declareFloat("bilateral_threshold", bilateralThreshold_, 10.0f);
        declareInt("past_memory_size", memorySize_, 5);
    }

    bool initialize() override {
        histories_.clear();
        return ModuleCore::initialize();
    }

    int process(unsigned char*, void*, unsigned char*, int, int, int) override {
        VariableLock lock("Filter_Variables");
        if (!lock.taken()) return 1;
        const auto memory = static_cast<std::size_t>(std::clamp(memorySize_, 1, kMaxMemory));
        for (std::string name : names_) {
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
            if (name.empty() || variableStore().lookup(name.c_str()).kind == ValueKind::Deleted) continue;
            History& history = histories_[upperCase(name)];
            const float value = variableStore().getFloat(name.c_str());
            if (!(history.wrote && value == history.written)) history.values.push_back(value);
            while (history.values.size() > memory) history.values.erase(history.values.begin());
            if (history.values.empty()) continue;
            history.written = static_cast<float>(filterHistory(history.values, filterType_, bilateralThreshold_));
            history.wrote = publishFloat(name.c_str(), history.written);
        }
        return 1;
    }

private:
    struct History {
        std::vector<double> values;
        float written = 0.0f;
        bool wrote = false;
    };

    static std::string upperCase(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }

    std::vector<std::string> names_;
    int filterType_ = kMean;
    float bilateralThreshold_ = 10.0f;
    int memorySize_ = 5;
    std::map<std::string, History> histories_;
};

namespace {
constexpr const char* kInputs =
    "variables_to_process,text,,Variables to Process,Options,The names of the variables to filter, one per line\n"
    "filter_type,list,0:Mean;1:Median;2:Mode;3:Bilateral;4:Max;5:Min;6:Midpoint;7:Peak;8:Valley;9:Change;10:Line;11:Delta,Filter Type,Options,The filter applied to the recent values of each variable\n"
    "bilateral_threshold,float,,Bilateral Threshold,Options,The largest difference from the current value that a past value may have to count in the bilateral filter\n"
    "past_memory_size,int,,Past Memory Size,Options,The number of recent values the filter looks at\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FilterVariablesCoreDefinition = {
    "FilterVariablesCore", "Variables",
    "Filters the listed variables over their recent values, for example by mean, median or change.",
    "Filter_Variables.php", kInputs, kOutputs, &createModule<FilterVariablesCore>};

}  // namespace oc::modules
