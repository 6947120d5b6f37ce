// Sort_Variables: sorts the records of array variables by up to three keys.
//
// Each pass the primary array is cut into records of "primary_record_size" elements (at least 1);
// the element at "primary_field_offset" of each record is its key (numbers compare as numbers,
// texts without regard to case). Records are put in ascending order of the primary key, equal keys
// by the secondary and then the tertiary key (arrays with the same number of records; a key array
// with another number is ignored and reported), keeping the order of equal records. Every key array
// and each array named in "also_order_variables" is then rewritten in that order: an also-ordered
// array's record size is its length divided by the number of records (arrays that do not divide are
// reported and left alone). Elements after the last whole record stay at the end. The sorted arrays
// are written back under their names as arrays of their own element kind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/statements/assign_value.h"
#include "vars/parse.h"
#include "vars/value_conversions.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

// An array variable taken out of the store.
struct ArrayCopy {
    std::string name;
    ValueKind kind = ValueKind::Deleted;  // IntArray, FloatArray or TextArray once read
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::size_t size() const { return kind == ValueKind::IntArray ? ints.size() : kind == ValueKind::FloatArray ? floats.size() : texts.size(); }
};

bool readArray(const std::string& name, ArrayCopy& out) {
    const EntryView entry = variableStore().lookup(name.c_str());
    const std::uint32_t count = arrayLength(entry);
    out.name = name;
    for (std::uint32_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        if (isIntArray(entry.kind)) out.ints.push_back(intOf(entry, index));
        if (isFloatArray(entry.kind)) out.floats.push_back(floatOf(entry, index));
        if (isTextArray(entry.kind)) out.texts.push_back(elementText(entry, index));
    }
    out.kind = isIntArray(entry.kind)     ? ValueKind::IntArray
               : isFloatArray(entry.kind) ? ValueKind::FloatArray
               : isTextArray(entry.kind)  ? ValueKind::TextArray
                                          : ValueKind::Deleted;
    return out.kind != ValueKind::Deleted;
}

template <class T>
std::vector<T> reordered(const std::vector<T>& values, const std::vector<std::size_t>& order, std::size_t recordSize) {
    std::vector<T> out;
    out.reserve(values.size());
    for (std::size_t record : order)
        for (std::size_t k = 0; k < recordSize; ++k) out.push_back(values[record * recordSize + k]);
    for (std::size_t i = order.size() * recordSize; i < values.size(); ++i) out.push_back(values[i]);
    return out;
}

void writeReordered(const ArrayCopy& a, const std::vector<std::size_t>& order, std::size_t recordSize) {
    const char* name = a.name.c_str();
    if (a.kind == ValueKind::IntArray) {
        const auto values = reordered(a.ints, order, recordSize);
        publishValue(name, values.data(), static_cast<std::uint32_t>(values.size()), ValueKind::IntArray);
    } else if (a.kind == ValueKind::FloatArray) {
        const auto values = reordered(a.floats, order, recordSize);
        publishValue(name, values.data(), static_cast<std::uint32_t>(values.size()), ValueKind::FloatArray);
    } else {
        const auto texts = reordered(a.texts, order, recordSize);
        std::vector<const char*> pointers;
        for (const std::string& t : texts) pointers.push_back(t.c_str());
        publishValue(name, pointers.data(), static_cast<std::uint32_t>(pointers.size()), ValueKind::TextArray);
    }
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(CharClass::toUpper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

class SortVariablesCore final : public virtual ModuleCore {
public:
    SortVariablesCore() {
        const char* levels[] = {"primary", "secondary", "tertiary"};
        for (int k = 0; k < 3; ++k) {
            const std::string level = levels[k];
            declareText((level + "_sort").c_str(), keys_[k].name, "");
            declareInt((level + "_record_size").c_str(), keys_[k].recordSize, 1);
            declareInt((level + "_field_offset").c_str(), keys_[k].fieldOffset, 0);
        }
        declareList("also_order_variables", alsoOrder_, "", '\n');
    }

    int process(unsigned char*, void*, unsigned char*, int, int, int) override {
        VariableLock lock("Sort_Variables");
        if (!lock.taken() || keys_[0].name.empty()) return 1;
        std::vector<Key> used;
        std::size_t records = 0;
        for (const KeySetting& setting : keys_) {
            if (setting.name.empty()) continue;
            Key key;
            if (!readArray(setting.name, key.array)) continue;
            key.recordSize = static_cast<std::size_t>(std::max(setting.recordSize, 1));
            key.offset = static_cast<std::size_t>(std::clamp(setting.fieldOffset, 0, static_cast<int>(key.recordSize) - 1));
            const std::size_t count = key.array.size() / key.recordSize;
            if (used.empty()) {
                records = count;
            } else if (count != records) {
                reportOnce("Sort_Variables: \"%s\" holds %zu records, the primary sort %zu.", setting.name.c_str(), count, records);
                continue;
            }
            used.push_back(std::move(key));
        }
        if (used.empty() || records == 0) return 1;
        std::vector<std::size_t> order(records);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            for (const Key& key : used) {
                const int c = key.compare(a, b);
                if (c != 0) return c < 0;
            }
            return false;
        });
        std::vector<std::string> written;
        for (const Key& key : used) {
            if (alreadyWritten(written, key.array.name)) continue;
            writeReordered(key.array, order, key.recordSize);
        }
        for (std::string name : alsoOrder_) {
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
            ArrayCopy array;
            if (name.empty() || alreadyWritten(written, name) || !readArray(name, array)) continue;
            if (array.size() < records || array.size() % records != 0) {
                reportOnce("Sort_Variables: \"%s\" cannot be split into %zu records.", name.c_str(), records);
                continue;
            }
            writeReordered(array, order, array.size() / records);
        }
        return 1;
    }

private:
    struct KeySetting {
        std::string name;
        int recordSize = 1;
        int fieldOffset = 0;
    };
    struct Key {
        ArrayCopy array;
        std::size_t recordSize = 1;
        std::size_t offset = 0;
        int compare(std::size_t a, std::size_t b) const {
            const std::size_t i = a * recordSize + offset;
            const std::size_t j = b * recordSize + offset;
            if (array.kind == ValueKind::IntArray) return (array.ints[i] > array.ints[j]) - (array.ints[i] < array.ints[j]);
            if (array.kind == ValueKind::FloatArray) {
                const float x = array.floats[i];
                const float y = array.floats[j];
                if (std::isnan(x) || std::isnan(y)) return std::isnan(x) - std::isnan(y);  // NaN sorts last
                return (x > y) - (x < y);
            }
            const std::string x = upperCase(array.texts[i]);
            const std::string y = upperCase(array.texts[j]);
            return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
        }
    };

    // Each array is rewritten once, even when it is named twice.
    static bool alreadyWritten(std::vector<std::string>& written, const std::string& name) {
        const std::string key = upperCase(name);
        if (std::find(written.begin(), written.end(), key) != written.end()) return true;
        written.push_back(key);
        return false;
    }

    KeySetting keys_[3];
    std::vector<std::string> alsoOrder_;
};

namespace {
constexpr const char* kInputs =
    "primary_sort,text,,Primary Sort,Primary Key,The name of the array variable that gives the primary sort key\n"
    "secondary_sort,text,,Secondary Sort,Secondary Key,The name of the array variable that gives the secondary sort key\n"
    "tertiary_sort,text,,Tertiary Sort,Tertiary Key,The name of the array variable that gives the tertiary sort key\n"
    "primary_record_size,int,,Record Size,Primary Key,The number of array elements that make up one record of the primary array\n"
    "secondary_record_size,int,,Record Size,Secondary Key,The number of array elements that make up one record of the secondary array\n"
    "tertiary_record_size,int,,Record Size,Tertiary Key,The number of array elements that make up one record of the tertiary array\n"
    "primary_field_offset,int,,Field Offset,Primary Key,The position within each record of the element the primary sort compares\n"
    "secondary_field_offset,int,,Field Offset,Secondary Key,The position within each record of the element the secondary sort compares\n"
    "tertiary_field_offset,int,,Field Offset,Tertiary Key,The position within each record of the element the tertiary sort compares\n"
    "also_order_variables,text,,Also Order Variables,Options,The names of further array variables reordered the same way, one per line\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SortVariablesCoreDefinition = {
    "SortVariablesCore", "Variables",
    "Sorts the records of array variables by up to three keys and reorders further arrays to match.",
    "Sort_Variables.php", kInputs, kOutputs, &createModule<SortVariablesCore>};

}  // namespace oc::modules
