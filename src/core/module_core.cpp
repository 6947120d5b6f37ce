// ModuleCore: the parameter table with its nested groups, the setters and readers, declared
// parameters, the base operations and errors reported once per module.
#include "core/module_core.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/report.h"
#include "vars/parse.h"
#include "vars/value_text.h"

namespace oc {

ModuleCore::ModuleCore() = default;

ModuleCore::~ModuleCore() { delete parameters; }

// ---- Nested parameter paths -------------------------------------------------------------------

struct ModuleCore::ParameterSlot {
    // Null when a group on the path is missing and not created, or when a value sits where a group
    // is expected.
    Hashtable* table = nullptr;  // the table that holds `key`
    std::string key;             // the last segment of the path
};

namespace {

// The group `group` inside `table`: an existing TableRef, or a new one when `create` is set.
// Null when the name holds a value of another kind, or the group cannot be stored.
Hashtable* childGroup(Hashtable& table, const std::string& group, bool create) {
    const EntryView entry = table.lookup(group.c_str());
    // A TableRef entry's word is the child table's address, as stored by putReference below.
    if (entry.kind == ValueKind::TableRef) return reinterpret_cast<Hashtable*>(entry.word());
    // A new group is made only where the name has no entry at all (kind Deleted); a name holding a
    // value is never replaced.
    if (entry.kind != ValueKind::Deleted || !create) return nullptr;
    auto* child = new Hashtable();
    // If the parent refuses the reference, the new table is deleted so that nothing is left
    // unowned.
    if (!table.putReference(group.c_str(), child, ValueKind::TableRef)) {
        delete child;
        return nullptr;
    }
    return child;
}

// Walks the groups named by the '/'-separated segments of [begin, end) (checked by validPath).
Hashtable* walkGroups(Hashtable* table, const char* path, const char* begin, const char* end, bool create) {
    // Each pass takes the text up to the next '/' or `end` as one group name. The loop stops after
    // the segment that reaches `end`, or as soon as a group is missing. For "a/b/c" with `end` at
    // the last slash, it walks "a" and then "b".
    for (const char* segment = begin; table != nullptr;) {
        const char* slash = std::find(segment, end, '/');
        const std::string group(segment, slash);
        Hashtable* child = childGroup(*table, group, create);
        // Only creating walks report; a lookup through a missing group just yields null.
        if (child == nullptr && create) reportError("Parameter %s: %s is not a group", path, group.c_str());
        table = child;
        if (slash == end) break;
        segment = slash + 1;
    }
    return table;
}

// A name of at most 1024 characters whose '/'-separated segments are none of them empty.
bool validPath(const char* path, bool report) {
    if (path == nullptr || *path == '\0') return false;
    const std::size_t length = std::strlen(path);
    // kMaxParameterNameLength bounds the whole path, slashes included.
    if (length > static_cast<std::size_t>(kMaxParameterNameLength)) {
        if (report) reportError("Parameter name longer than %d characters: %.60s...", kMaxParameterNameLength, path);
        return false;
    }
    // Example: "/a", "a/" and "a//b" each contain an empty segment and are refused.
    if (path[0] == '/' || path[length - 1] == '/' || std::strstr(path, "//") != nullptr) {
        if (report) reportError("Parameter path has an empty group name: %s", path);
        return false;
    }
    return true;
}

// The text of a parameter entry in the stored form: texts whole, integers "%d", floats "%5.10f",
// booleans "TRUE"/"FALSE".
std::string storedFormText(const EntryView& entry) {
    switch (entry.kind) {
        case ValueKind::Text: {
            const auto* chars = reinterpret_cast<const char*>(entry.value);
            // strnlen bounds the text by valueLength, so a value with no NUL inside its length is
            // still read only within the entry.
            return std::string(chars, strnlen(chars, entry.valueLength));
        }
        // The entry word is narrowed to 32 bits before printing.
        case ValueKind::Int: return std::to_string(static_cast<std::int32_t>(entry.word()));
        case ValueKind::Float: {
            // A float is held as its 32-bit pattern in the low bits of the word and is copied back
            // bit for bit.
            const auto bits = static_cast<std::uint32_t>(entry.word());
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return floatText(v);
        }
        case ValueKind::Bool: return booleanText(entry.word() != 0);
        default: return "";  // groups and binary values have no text
    }
}

}  // namespace

ModuleCore::ParameterSlot ModuleCore::locate(const char* key, bool createGroups) const {
    ParameterSlot slot;
    // createGroups doubles as the report flag for validPath, so only writes report bad names.
    if (parameters == nullptr || !validPath(key, createGroups)) return slot;
    const char* lastSlash = std::strrchr(key, '/');
    if (lastSlash == nullptr) {
        slot.table = parameters;
        slot.key = key;
        return slot;
    }
    // The groups are the segments before the last '/', and the key is the one after it:
    // "filters/tab:2/filter_id" walks "filters" then "tab:2" and yields the key "filter_id".
    slot.table = walkGroups(parameters, key, key, lastSlash, createGroups);
    slot.key = lastSlash + 1;
    return slot;
}

Hashtable* ModuleCore::parameterGroup(const char* path, bool create) {
    if (parameters == nullptr || !validPath(path, create)) return nullptr;
    // Unlike locate, every segment here names a group, the last one included.
    return walkGroups(parameters, path, path, path + std::strlen(path), create);
}

// ---- Setting ----------------------------------------------------------------------------------

bool ModuleCore::storeText(const char* key, const char* text) {
    const ParameterSlot slot = locate(key, true);
    // Every setter ends here, so all values are stored as text. The result is false when the path
    // cannot be located or putText fails.
    return slot.table != nullptr && slot.table->putText(slot.key.c_str(), text);
}

void ModuleCore::removeParameter(const char* key) {
    // Groups are never created just to remove a key; a missing group leaves nothing to do.
    const ParameterSlot slot = locate(key, false);
    if (slot.table != nullptr) slot.table->remove(slot.key.c_str());
}

void ModuleCore::setParameter(const char* key, int value) {
    // An integer 0 removes the key rather than storing "0"; writeInt is the variant that keeps it.
    if (value == 0) {
        removeParameter(key);
    } else {
        writeInt(key, value);
    }
}

// Floats are always stored, 0 included, unlike the integer overload.
void ModuleCore::setParameter(const char* key, float value) { storeText(key, floatText(value).c_str()); }

void ModuleCore::setParameter(const char* key, const char* value) {
    if (value == nullptr || *value == '\0') {
        removeParameter(key);
    } else {
        storeText(key, value);
    }
}

void ModuleCore::writeInt(const char* key, int value) { storeText(key, std::to_string(value).c_str()); }

void ModuleCore::writeBool(const char* key, bool value) { storeText(key, booleanText(value)); }

// Routed through setParameter so that an empty text removes the key instead of being stored.
void ModuleCore::writeText(const char* key, const std::string& text) { setParameter(key, text.c_str()); }

void ModuleCore::writeStringList(const char* key, const std::vector<std::string>& list, char separator) {
    writeText(key, joinStringList(list, separator));
}

void ModuleCore::writeColor(const char* key, const Color& color) { writeText(key, colorText(color)); }

void ModuleCore::writeFontSize(const char* key, int index) { writeText(key, fontSizeLabel(index)); }

// ---- Reading ----------------------------------------------------------------------------------

bool ModuleCore::parameterText(const char* key, std::string& out) const {
    const ParameterSlot slot = locate(key, false);
    if (slot.table == nullptr) return false;
    const EntryView entry = slot.table->lookup(slot.key.c_str());
    // Deleted marks a name with no entry. A group entry passes this check and gives the empty
    // text.
    if (entry.kind == ValueKind::Deleted) return false;
    out = storedFormText(entry);
    return true;
}

bool ModuleCore::hasParameter(const char* key) const {
    std::string ignored;
    return parameterText(key, ignored);
}

std::int32_t ModuleCore::readInt(const char* key, std::int32_t defaultValue) const {
    // This check comes first, so a module without a table gets 0 rather than defaultValue.
    if (parameters == nullptr) return 0;
    std::string text;
    return parameterText(key, text) ? parseInteger(text.c_str()) : defaultValue;
}

float ModuleCore::readFloat(const char* key, float defaultValue) const {
    if (parameters == nullptr) return 0.0f;
    std::string text;
    return parameterText(key, text) ? parseNumber(text.c_str()) : defaultValue;
}

bool ModuleCore::readBool(const char* key, bool defaultValue) const {
    if (parameters == nullptr) return false;
    std::string text;
    return parameterText(key, text) ? parseBoolean(text.c_str()) : defaultValue;
}

// The whole stored text, however long.
std::string ModuleCore::readText(const char* key, const char* defaultText) const {
    if (parameters == nullptr) return "";
    std::string text;
    if (parameterText(key, text)) return text;
    return defaultText != nullptr ? defaultText : "";
}

std::vector<std::string> ModuleCore::readStringList(const char* key, char separator) const {
    std::string text;
    if (!parameterText(key, text)) return {};
    return splitStringList(text.c_str(), separator);
}

Color ModuleCore::readColor(const char* key) const {
    std::string text;
    return parameterText(key, text) ? parseColor(text.c_str()) : Color{};
}

int ModuleCore::readFontSize(const char* key) const {
    std::string text;
    // A missing key passes null, which leaves the fallback to parseFontSize.
    return parseFontSize(parameterText(key, text) ? text.c_str() : nullptr);
}

std::int32_t ModuleCore::evaluateInt(const char* key, const char* defaultText) const {
    return resolveInteger(readText(key, defaultText).c_str());
}

float ModuleCore::evaluateFloat(const char* key, const char* defaultText) const {
    return resolveFloat(readText(key, defaultText).c_str());
}

std::string ModuleCore::evaluateText(const char* key, const char* defaultText) const {
    char resolved[kValueAreaSize];
    // The resolved text is built in a fixed buffer of kValueAreaSize bytes and copied out as a
    // std::string.
    resolveText(readText(key, defaultText).c_str(), resolved, sizeof resolved);
    return resolved;
}

// ---- Declared parameters ----------------------------------------------------------------------

namespace {
// A null key is kept as the empty name.
std::string keyText(const char* key) { return key != nullptr ? key : ""; }
}  // namespace

void ModuleCore::declareInt(const char* key, int& field, int defaultValue) {
    // The default is written at once and the field's address is kept, so the field must stay where
    // it is for as long as the module saves or loads parameters.
    field = defaultValue;
    declared_.push_back({keyText(key), ParameterType::Int, &field});
}

void ModuleCore::declareFloat(const char* key, float& field, float defaultValue) {
    field = defaultValue;
    declared_.push_back({keyText(key), ParameterType::Float, &field});
}

void ModuleCore::declareBool(const char* key, bool& field, bool defaultValue) {
    field = defaultValue;
    declared_.push_back({keyText(key), ParameterType::Bool, &field});
}

void ModuleCore::declareText(const char* key, std::string& field, const char* defaultText) {
    field = defaultText != nullptr ? defaultText : "";
    declared_.push_back({keyText(key), ParameterType::Text, &field});
}

void ModuleCore::declareList(const char* key, std::vector<std::string>& field, const char* defaultText,
                             char separator) {
    field = (defaultText != nullptr && *defaultText != '\0') ? splitStringList(defaultText, separator)
                                                             : std::vector<std::string>{};
    // Lists also keep their separator, which is used both to split on load and to join on save.
    declared_.push_back({keyText(key), ParameterType::List, &field, separator});
}

void ModuleCore::declareColor(const char* key, Color& field, const char* defaultText) {
    field = parseColor(defaultText);
    declared_.push_back({keyText(key), ParameterType::Color, &field});
}

void ModuleCore::declareFontSize(const char* key, int& field, int defaultIndex) {
    field = defaultIndex;
    declared_.push_back({keyText(key), ParameterType::FontSize, &field});
}

// A missing key reads as the zero value: saveParameters wrote every declared key at creation.
void ModuleCore::loadDeclared(const DeclaredParameter& p) {
    std::string text;
    // Missing keys give zero values, not the declared defaults; for Text, `text` simply stays
    // empty.
    const bool present = parameterText(p.name.c_str(), text);
    const char* t = text.c_str();
    switch (p.type) {
        case ParameterType::Int: *std::get<int*>(p.field) = present ? parseInteger(t) : 0; break;
        case ParameterType::Float: *std::get<float*>(p.field) = present ? parseNumber(t) : 0.0f; break;
        // A missing key reads as false without calling parseBoolean.
        case ParameterType::Bool: *std::get<bool*>(p.field) = present && parseBoolean(t); break;
        case ParameterType::Text: *std::get<std::string*>(p.field) = text; break;
        case ParameterType::List:
            *std::get<std::vector<std::string>*>(p.field) =
                present ? splitStringList(t, p.separator) : std::vector<std::string>{};
            break;
        case ParameterType::Color: *std::get<Color*>(p.field) = present ? parseColor(t) : Color{}; break;
        case ParameterType::FontSize: *std::get<int*>(p.field) = parseFontSize(present ? t : nullptr); break;
    }
}

void ModuleCore::saveDeclared(const DeclaredParameter& p) {
    const char* key = p.name.c_str();
    switch (p.type) {
        // writeInt is used rather than setParameter, so a field holding 0 is stored as "0" and not
        // removed.
        case ParameterType::Int: writeInt(key, *std::get<int*>(p.field)); break;
        case ParameterType::Float: setParameter(key, *std::get<float*>(p.field)); break;
        case ParameterType::Bool: writeBool(key, *std::get<bool*>(p.field)); break;
        // An empty text removes the key, which loadDeclared reads back as the empty text.
        case ParameterType::Text: writeText(key, *std::get<std::string*>(p.field)); break;
        case ParameterType::List:
            writeStringList(key, *std::get<std::vector<std::string>*>(p.field), p.separator);
            break;
        case ParameterType::Color: writeColor(key, *std::get<Color*>(p.field)); break;
        case ParameterType::FontSize: writeFontSize(key, *std::get<int*>(p.field)); break;
    }
}

// ---- The base operations ----------------------------------------------------------------------

void ModuleCore::saveParameters() {
    if (parameters == nullptr) return;
    // Descriptors are written first, so a declared parameter that shares a key with a descriptor
    // overwrites it.
    saveDescriptors();
    for (const DeclaredParameter& p : declared_) saveDeclared(p);
}

void ModuleCore::loadParameters() {
    if (parameters == nullptr) return;
    // Same order as saveParameters: descriptors first, then declared fields.
    loadDescriptors();
    for (const DeclaredParameter& p : declared_) loadDeclared(p);
}

int ModuleCore::process(unsigned char*, void*, unsigned char*, int, int, int) {
    // The base process only refreshes descriptors; a derived override skips this unless it calls
    // the base.
    refreshDescriptors();
    return 1;
}

int ModuleCore::annotate(unsigned char*, void*, unsigned char*, int, int, int) { return 1; }

int ModuleCore::notifyFrame(unsigned char*, void*, unsigned char*, int, int, int) { return 1; }

bool ModuleCore::initialize() {
    initializeDescriptors();
    return true;
}

void ModuleCore::release() {}

// ---- Errors reported once ---------------------------------------------------------------------

bool ModuleCore::reportOnce(const char* format, ...) {
    if (format == nullptr) return false;
    // Duplicates are found by the text of the format, not by the formatted message, so the same
    // format with other arguments stays silent until clearReport.
    if (std::find(reported_.begin(), reported_.end(), format) != reported_.end()) return false;
    reported_.emplace_back(format);
    char message[kReportMaxLength];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the message to kReportMaxLength - 1 characters.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The message is passed through "%s" so that a '%' produced by the arguments is not read as a
    // directive.
    reportError("%s", message);
    return true;
}

bool ModuleCore::reportTextOnce(const char* message) {
    if (message == nullptr) return false;
    // This shares reported_ with reportOnce, so a message equal to an earlier format counts as
    // already reported.
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return false;
    reported_.emplace_back(message);
    reportError("%s", message);
    return true;
}

void ModuleCore::clearReport(const char* format) {
    if (format == nullptr) return;
    // Every copy of the format is erased; clearing a format that was never reported does nothing.
    reported_.erase(std::remove(reported_.begin(), reported_.end(), format), reported_.end());
}

// ---- Creation ---------------------------------------------------------------------------------

bool attachAndInitialize(ModuleCore* module, const char* name) {
    if (module == nullptr) return false;
    // A table that is already attached is kept.
    if (module->parameters == nullptr) module->parameters = new Hashtable();
    // snprintf keeps at most 63 characters and always terminates the name.
    std::snprintf(module->name, sizeof module->name, "%s", name != nullptr ? name : "");
    const bool ready = module->initialize();
    // saveParameters runs even when initialize fails, so the table holds the defaults either way.
    module->saveParameters();
    return ready;
}

}  // namespace oc
