/*
 * Maps criterion ids to their display names and to their rating routines, and answers two yes/no
 * questions about ids from fixed lists. kNames gives hosts the ordered list with its category
 * headings, and criterionName looks a name up by id. rateBlobs hands a filter's criterion to the
 * routine that RateTable gathered from the four criterion groups, built on the first call. Unknown
 * ids fall through quietly: a null name, fixed answers from the lists, or no rating at all.
 */
#include <algorithm>
#include <array>

#include "modules/blob/filter/criteria.h"

namespace oc::blob {

namespace {

// The criterion list in the order hosts show it; id 0 rows are category headings.
constexpr CriterionName kNames[] = {
    {"Color", 0},
    {"Color Similar To Median", 146}, {"Closest RGB", 27}, {"Brightest", 10}, {"Brightness", 124},
    {"Darkest", 12}, {"Darkness", 125}, {"Brighter Than", 64}, {"Darker Than", 65}, {"Color Amount", 87},
    {"Red Amount", 128}, {"Green Amount", 129}, {"Blue Amount", 130}, {"Gray Amount", 88}, {"Saturation", 120},
    {"Most Common Intensity", 138}, {"Color Variance", 121}, {"Average Histogram", 145},
    {"Intensity Similar To Mean", 140}, {"Intensity Similar To Median", 147},
    {"Proximity", 0},
    {"Nearest", 25}, {"Nearest X", 132}, {"Nearest Y", 133}, {"Nearer Than", 83}, {"Furthest", 17},
    {"Further Than", 84}, {"COG Nearer Than", 92}, {"COG Further Than", 93}, {"Most Neighbors", 47},
    {"Least Neighbors", 48}, {"Touches Another", 107},
    {"Location", 0},
    {"Center", 11}, {"Horizontal Center", 75}, {"Vertical Center", 76}, {"Outward", 26}, {"Top", 38},
    {"Bottom", 9}, {"Left", 22}, {"Right", 28}, {"Top Left", 94}, {"Top Right", 95}, {"Bottom Left", 96},
    {"Bottom Right", 97}, {"Above", 1}, {"Below", 5}, {"LeftOf", 23}, {"RightOf", 29}, {"AboveY", 43},
    {"BelowY", 44}, {"LeftOfX", 45}, {"RightOfX", 46}, {"Between", 7}, {"Within", 41}, {"Around", 2},
    {"Overlaps", 57}, {"Inner", 59}, {"Outer", 58}, {"Touches Border", 60}, {"Touches Bottom Border", 108},
    {"Touches Top Border", 109}, {"Touches Left Border", 110}, {"Touches Right Border", 111},
    {"Avoids Border", 61}, {"Avoids Bottom Border", 112}, {"Avoids Top Border", 113},
    {"Avoids Left Border", 114}, {"Avoids Right Border", 115},
    {"Size", 0},
    {"Size Similar To", 102}, {"Size Similar To Mean", 139}, {"Size Similar To Median", 142},
    {"Most Common Size", 85}, {"Smallest", 34}, {"Largest", 21}, {"Bigger Than", 8}, {"Smaller Than", 33},
    {"AtLeast", 3}, {"AtMost", 4}, {"Widest", 40}, {"Narrow", 6}, {"Wider Than", 134}, {"Narrower Than", 135},
    {"Taller Than", 136}, {"Shorter Than", 137}, {"Tallest", 18}, {"Shortest", 32}, {"Thickest", 49},
    {"Thinnest", 37}, {"Constant Thickness", 106},
    {"Texture", 0},
    {"Gradient", 80}, {"Gradient Strength", 118}, {"Number Of Holes", 91}, {"Hole Size", 101},
    {"Most Holes", 19}, {"At Most Holes", 90}, {"Least Holes", 50}, {"At Least Holes", 89},
    {"Hole Bigger Than", 143}, {"Hole Smaller Than", 144}, {"Densest", 14}, {"Least Densest", 52},
    {"Density Ratio", 99}, {"Orientation", 122}, {"Orientation Strength", 126}, {"Contrast", 123},
    {"Roughest", 78}, {"Roughness", 116}, {"Smoothest", 79}, {"Smoothness", 117}, {"Variance", 119},
    {"Center Mean Ratio", 127},
    {"Shape", 0},
    {"Aspect", 63}, {"Boxed", 56}, {"Circular Area", 31}, {"Circular Deviation", 86}, {"Circular Perimiter", 100},
    {"Perimiter / Area", 70}, {"Area / Perimiter", 81}, {"Area / Perimiter ^ 2", 141},
    {"Quadrilateral Sides", 66}, {"Quadrilateral Perimiter", 67}, {"Quadrilateral Area", 68},
    {"Quadrilateral Deviation", 69}, {"Squareish", 42}, {"Smoothness", 62}, {"Straightest", 36},
    {"Triangular", 35}, {"Triangle Sides", 71}, {"Triangle Perimiter", 72}, {"Triangle Area", 73},
    {"Triangle Deviation", 74}, {"Bitmap", 55},
    {"Edge", 0},
    {"Strength", 77}, {"Grittiness", 103}, {"Spiked", 105}, {"Variance", 104},
    {"Orientation", 0},
    {"Diagonal", 15}, {"Diagonal Left", 53}, {"Diagonal Right", 54}, {"Horizontal", 20},
    {"Max Radius Degree", 13}, {"Degree Range", 131}, {"Triangle Degree", 82}, {"Vertical", 39},
    {"Other", 0},
    {"Join", 98},
};

// Ids answered by isYesNoCriterion; they are found by linear search, so their order does not
// matter.
constexpr int kYesNo[] = {8,  33, 43, 44, 45, 46, 57,  58,  59,  60,  61,  64,  65,  83,  84,  85,  89,  90,  91,
                          92, 93, 98, 107, 108, 109, 110, 111, 112, 113, 114, 115, 131, 134, 135, 136, 137, 138};

// Criteria whose weights never go into a weight array.
constexpr int kWithoutArray[] = {106, 132};

// The rating routine of every id, gathered once from the groups.
struct RateTable {
    // Indexed by id, so 148 slots hold ids up to 147, the largest id in kNames; slots of ids that
    // no group supplies stay null.
    std::array<RateCriterion, 148> rate{};
    RateTable() {
        for (const auto group : {recordCriteria(), regionCriteria(), outlineCriteria(), imageCriteria()}) {
            for (const CriterionRate& entry : group) {
                // Ids outside 1..147 are skipped rather than written out of bounds; when two
                // groups give the same id, the group later in the list above wins.
                if (entry.id > 0 && entry.id < static_cast<int>(rate.size())) rate[entry.id] = entry.rate;
            }
        }
    }
};

// Linear search, which is enough for lists a few dozen ids long.
bool contains(std::span<const int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

std::span<const CriterionName> criterionNames() { return kNames; }

// Returns the first row with this id; names such as "Smoothness" and "Variance" appear twice, but
// with different ids, so each id still maps to one name.
const char* criterionName(int id) {
    // Every heading row has id 0, so without this check criterionName(0) would return "Color".
    if (id == 0) return nullptr;
    for (const CriterionName& row : kNames) {
        if (row.id == id) return row.name;
    }
    // Unknown ids, such as 148 or a negative one, also give null.
    return nullptr;
}

bool isYesNoCriterion(int id) { return contains(kYesNo, id); }

// Every id not in kWithoutArray answers true, unknown ones included.
bool criterionFillsArray(int id) { return !contains(kWithoutArray, id); }

void rateBlobs(FilterRun& run, FilterSpec& filter) {
    // Built once, on the first call; C++ initialises a local static only once, even with
    // concurrent callers.
    static const RateTable table;
    const int id = filter.criterion;
    // Guards the index before the array is read: criterion 0 or 200 returns without rating, as
    // does an id listed in kNames whose routine no group supplies.
    if (id <= 0 || id >= static_cast<int>(table.rate.size()) || table.rate[id] == nullptr) return;
    table.rate[id](run, filter);
}

}  // namespace oc::blob
