// The base class of every processing module: its parameter table, changed flag, name, regions of
// interest, generic parameter descriptors, the eight operations the library drives, and the
// readers that turn parameter texts into numbers, flags, colours, font sizes and lists.
//
// The virtual operations and their signatures below are fixed; module classes derive with
// `public virtual`.
//
// A module declares its parameters once in its constructor, and the base saveParameters and
// loadParameters store and read them:
//
//     ThresholdCore() {
//         declareText("start", start_, "0");          // a value text, resolved at each run
//         declareInt("result_type", resultType_, 0);
//         declareBool("ignore_black", ignoreBlack_, false);
//     }
//     int process(...) override { int start = resolveInteger(start_.c_str()); ... }
//
// Parameter names may be nested group paths joined by '/' ("filters/tab:2/filter:3/filter_id"):
// each group is a Hashtable held in its parent as a TableRef entry.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/parameters.h"
#include "vars/hashtable.h"

namespace oc {

constexpr int kMaxRegions = 8;
constexpr int kMaxDescriptors = 64;
constexpr int kModuleNameLength = 64;  // up to 63 characters and a NUL

// Up to 8 regions of interest; corners (x, y) and (x + width, y + height), both included.
struct RoiList {
    std::int32_t x[kMaxRegions] = {};
    std::int32_t y[kMaxRegions] = {};
    std::int32_t width[kMaxRegions] = {};
    std::int32_t height[kMaxRegions] = {};
    std::int32_t count = 0;
};

// How a declared parameter is stored in the parameter table.
enum class ParameterType { Int, Float, Bool, Text, List, Color, FontSize };

// One declared parameter: its key and the module field it is read into and written from.
struct DeclaredParameter {
    std::string name;
    ParameterType type;
    std::variant<int*, float*, bool*, std::string*, std::vector<std::string>*, Color*> field;
    char separator = ',';  // lists
};

class ModuleCore {
public:
    ModuleCore();
    virtual ~ModuleCore();  // frees the parameter table, the descriptors and their list blocks
    ModuleCore(const ModuleCore&) = delete;
    ModuleCore& operator=(const ModuleCore&) = delete;

    // The eight operations, in slot order.
    // Writes the descriptors and the declared parameters into the parameter table.
    virtual void saveParameters();
    // Reads them back. A key that is missing reads as 0, 0.0, false or the empty text: after
    // creation the table holds every setting, so a missing key was removed by the host (an
    // integer 0 or an empty text).
    virtual void loadParameters();
    // `wide` holds 4 bytes per image byte, `auxiliary` one byte per image byte: scratch space.
    // Base: refreshes the descriptors bound to variables and returns 1.
    virtual int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags);
    // Base annotate and notifyFrame do nothing and return 1.
    virtual int annotate(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags);
    virtual int notifyFrame(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags);
    // Base: prepares the descriptors (sticky values, ranges, list blocks) and returns true.
    virtual bool initialize();
    virtual void release();
    // Forgets what was last written to bound variables, so the next process writes them again.
    virtual void resetBindings();

    Hashtable* parameters = nullptr;  // attached by the factory right after construction; owned
    bool changed = false;             // set by oc_setParameter, cleared after loadParameters
    char name[kModuleNameLength] = {};
    RoiList regions;

    // ---- Setting parameters (the module side of oc_setParameter) ----------------------------
    // Nothing happens without a parameter table or with a null, empty or too long name.
    void setParameter(const char* key, int value);          // 0 removes the key, else "%d"
    void setParameter(const char* key, float value);        // "%5.10f", 0 included
    void setParameter(const char* key, const char* value);  // null or empty removes the key
    void writeInt(const char* key, int value);               // "%d", 0 included
    void writeBool(const char* key, bool value);             // "TRUE" or "FALSE"
    void writeText(const char* key, const std::string& text);  // the empty text removes the key
    void writeStringList(const char* key, const std::vector<std::string>& list, char separator = ',');
    void writeColor(const char* key, const Color& color);    // colorText; not valid removes
    void writeFontSize(const char* key, int index);          // the label, "Huge (24pt)"; none removes
    void removeParameter(const char* key);

    // ---- Reading parameters ----------------------------------------------------------------
    // Without a parameter table: 0, 0.0, false, the empty text, no entries. A missing key gives
    // the default; integers and floats are read as decimal text ("12abc" reads 12); texts are
    // returned whole.
    bool hasParameter(const char* key) const;
    // The stored text of a key (numbers stored as numbers are printed); false when missing.
    bool parameterText(const char* key, std::string& out) const;
    std::int32_t readInt(const char* key, std::int32_t defaultValue = 0) const;
    float readFloat(const char* key, float defaultValue = 0.0f) const;
    bool readBool(const char* key, bool defaultValue = false) const;
    std::string readText(const char* key, const char* defaultText = "") const;
    // Entries split at `separator` (',' or '\n'); none when the key is missing.
    std::vector<std::string> readStringList(const char* key, char separator = ',') const;
    Color readColor(const char* key) const;  // missing: not valid
    int readFontSize(const char* key) const;  // missing: 2
    // Value texts that may name a variable or hold a bracketed expression, resolved now against
    // the variable store ("[THRESHOLD]", "[A*2]", "12").
    std::int32_t evaluateInt(const char* key, const char* defaultText = "") const;
    float evaluateFloat(const char* key, const char* defaultText = "") const;
    std::string evaluateText(const char* key, const char* defaultText = "") const;

    // The group a '/' path names, created with its parents when `create` is set; null when the
    // path is not a group (absent, or a value lies in the way).
    Hashtable* parameterGroup(const char* path, bool create = false);

    // ---- Generic descriptors ---------------------------------------------------------------
    // Takes the next free descriptor with its name, kind and value type; null when all 64 are taken.
    ParameterDescriptor* addDescriptor(const char* key, std::int32_t kind, std::int32_t valueType);
    ParameterDescriptor* descriptor(int index);
    int descriptorCount() const { return descriptorCount_; }

    // ---- Declared parameters (saved and loaded by the base operations) ---------------------
    // Each sets the field to its default and remembers it under the key.
    void declareInt(const char* key, int& field, int defaultValue);
    void declareFloat(const char* key, float& field, float defaultValue);
    void declareBool(const char* key, bool& field, bool defaultValue);
    void declareText(const char* key, std::string& field, const char* defaultText);
    void declareList(const char* key, std::vector<std::string>& field, const char* defaultText = "",
                     char separator = ',');
    void declareColor(const char* key, Color& field, const char* defaultText);
    void declareFontSize(const char* key, int& field, int defaultIndex = kDefaultFontSize);
    const std::vector<DeclaredParameter>& declaredParameters() const { return declared_; }

    // ---- Errors reported once per module instance ------------------------------------------
    // Reports the message (through reportError) unless this module already reported the same
    // format and its condition has not cleared since; returns true when it reported.
    bool reportOnce(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same for a fixed message, printed as it stands (a '%' in it is no format directive).
    bool reportTextOnce(const char* message);
    // The condition behind `format` cleared: the next reportOnce of it reports again.
    void clearReport(const char* format);

private:
    struct ParameterSlot;
    // The table and key a (possibly nested) name stands for; null table when there is none.
    ParameterSlot locate(const char* key, bool createGroups) const;
    bool storeText(const char* key, const char* text);

    void loadDescriptors();
    void saveDescriptors();
    void refreshDescriptors();
    void initializeDescriptors();
    void loadDescriptor(ParameterDescriptor& d);
    void saveDescriptor(ParameterDescriptor& d);
    void refreshDescriptor(ParameterDescriptor& d);
    bool linkedIsOn(const ParameterDescriptor& d);
    std::string scopedName(const std::string& key) const;
    bool readSticky(const ParameterDescriptor& d, std::string& out);
    void writeSticky(const ParameterDescriptor& d, const std::string& text);
    void loadDeclared(const DeclaredParameter& p);
    void saveDeclared(const DeclaredParameter& p);

    std::unique_ptr<ParameterDescriptor[]> descriptors_;  // 64, allocated at the first registration
    int descriptorCount_ = 0;
    std::vector<DeclaredParameter> declared_;
    std::vector<std::string> reported_;  // formats reported and not cleared
};

// What the factory does with a newly constructed module: attaches a new parameter table, copies
// the name (at most 63 characters), calls initialize and then saveParameters so that the table
// holds the defaults. The name is copied before initialize so that the module's sticky values are
// found under it. Returns initialize's result; false for a null module.
bool attachAndInitialize(ModuleCore* module, const char* name);

}  // namespace oc
