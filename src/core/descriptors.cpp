// Generic parameter descriptors: their value area, and how each kind is loaded, saved, bound to
// variables, initialised and reset.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/module_core.h"
#include "platform/lock.h"
#include "platform/report.h"
#include "vars/parse.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc {

// ---- The value area ---------------------------------------------------------------------------

std::int32_t ParameterDescriptor::intValue() const {
    // Copies the first four bytes of the value area instead of casting the pointer, so the area
    // needs no int alignment and no aliasing rule is broken.
    std::int32_t v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// Reads the same four bytes as intValue; Integer and Float share them, so valueType decides which
// reading is meaningful.
float ParameterDescriptor::floatValue() const {
    float v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// Readable as a string because setText writes a terminator within the first kValueAreaSize bytes.
const char* ParameterDescriptor::text() const { return reinterpret_cast<const char*>(value); }

void ParameterDescriptor::setInt(std::int32_t v) { std::memcpy(value, &v, sizeof v); }

void ParameterDescriptor::setFloat(float v) { std::memcpy(value, &v, sizeof v); }

namespace {
// A null text gives an empty string, and a longer text is cut to kValueAreaSize - 1 characters so
// the terminator still fits. memmove lets the text overlap the area, as when a descriptor's own
// text() is passed back in.
void copyText(char* area, const char* text) {
    const std::size_t length = text != nullptr ? strnlen(text, kValueAreaSize - 1) : 0;
    if (length > 0) std::memmove(area, text, length);
    area[length] = '\0';
}
}  // namespace

void ParameterDescriptor::setText(const char* text) { copyText(reinterpret_cast<char*>(value), text); }

void ParameterDescriptor::setVariable(const char* text) { copyText(variable, text); }

// integer() applies this range only when high > low, so equal bounds such as 0, 0 leave values
// unclamped.
void ParameterDescriptor::setRange(std::int32_t low, std::int32_t high) {
    minimum = low;
    maximum = high;
}

// Each value type is first turned into an integer: a float saturates instead of overflowing, and a
// text goes through resolveInteger. Flags give 0 or 1 and unknown types give 0, both returned
// before the clamp. With minimum 0 and maximum 10, a stored 15 yields 10; with both bounds 0 it
// yields 15.
std::int32_t ParameterDescriptor::integer() const {
    std::int32_t v = 0;
    switch (valueType) {
        case DescriptorValue::Integer: v = intValue(); break;
        case DescriptorValue::Float: v = saturatingInt(floatValue()); break;
        case DescriptorValue::Text: v = resolveInteger(text()); break;
        case DescriptorValue::Flag: return value[0] != 0 ? 1 : 0;
        default: return 0;
    }
    return maximum > minimum ? std::clamp(v, minimum, maximum) : v;
}

// Parses the text by value type; any type other than Integer, Float and Flag keeps the text
// itself.
void ParameterDescriptor::setFromText(const char* text) {
    switch (valueType) {
        case DescriptorValue::Integer: setInt(parseInteger(text)); break;
        case DescriptorValue::Float: setFloat(parseNumber(text)); break;
        case DescriptorValue::Flag:
            // All four bytes are zeroed first, so bytes left from an earlier integer or float do
            // not remain beside the flag byte.
            std::memset(value, 0, sizeof(std::int32_t));
            value[0] = parseBoolean(text) ? 1 : 0;
            break;
        default: setText(text); break;
    }
}

// Produces, for each type, the text that setFromText reads back into the same value.
std::string ParameterDescriptor::valueText() const {
    switch (valueType) {
        case DescriptorValue::Integer: return std::to_string(intValue());
        case DescriptorValue::Float: return floatText(floatValue());
        case DescriptorValue::Flag: return booleanText(value[0] != 0);
        default: return text();
    }
}

// Only the first call allocates; later calls keep the block and its entries. The entries point
// into one block at strides of kListEntrySize bytes, so each entry holds kListEntrySize - 1
// characters plus its terminator.
void ParameterDescriptor::allocateList() {
    if (listBlock) return;
    listBlock = std::make_unique<char[]>(kMaxListEntries * kListEntrySize);
    for (int i = 0; i < kMaxListEntries; ++i) entries[i] = listBlock.get() + i * kListEntrySize;
    entryCount = 0;
}

// Entries past kMaxListEntries are dropped, and each kept entry is cut to kListEntrySize - 1
// characters. Slots beyond the new entryCount keep their old bytes, but list() does not return
// them.
void ParameterDescriptor::setList(const std::vector<std::string>& list) {
    allocateList();
    entryCount = std::min<std::int32_t>(static_cast<std::int32_t>(list.size()), kMaxListEntries);
    for (int i = 0; i < entryCount; ++i) {
        const std::size_t length = std::min<std::size_t>(list[i].size(), kListEntrySize - 1);
        std::memcpy(entries[i], list[i].data(), length);
        entries[i][length] = '\0';
    }
}

std::vector<std::string> ParameterDescriptor::list() const {
    // Gives an empty list when no block was allocated, since the entries then point at no storage.
    return std::vector<std::string>(entries, entries + (listBlock ? entryCount : 0));
}

// A function-local constinit static: one table is shared by every module in the process, and it is
// constant-initialised before any code can use it.
Hashtable& stickyValues() {
    static constinit Hashtable table;
    return table;
}

// ---- Which keys each kind stores --------------------------------------------------------------

namespace {

// Keys of a descriptor named N, as its kind stores them.
namespace Key {
// Bit flags. kKindKeys combines them per kind, and loadDescriptor and saveDescriptor test each bit
// separately.
enum : unsigned {
    Name = 1u << 0,            // N, read into the value as the value type says
    NameInt = 1u << 1,         // N as an integer
    NameVariable = 1u << 2,    // N into the variable field (kind 23: a value text resolved each frame)
    NameOrVariable = 1u << 3,  // N, or "%s_variable" when N is absent, into the value
    Variable = 1u << 4,        // "%s_variable"
    Value = 1u << 5,           // "%s_value" as the value type says
    ValueInt = 1u << 6,        // "%s_value" as an integer
    Enable = 1u << 7,          // "%s_enable"
    Bit = 1u << 8,             // "%s_bit"
    IsInput = 1u << 9,         // "%s_is_input"
    Index = 1u << 10,          // "%s_index" as an integer
    Sticky = 1u << 11,         // N is also kept in the sticky values while the linked descriptor is on
    ColorName = 1u << 12,      // N: a colour index is replaced by its name
    Packed = 1u << 13,         // N as an integer split into three byte components
    List = 1u << 14,           // N as a string list, one entry per line
};
}

// Kind 2 reads and writes N and "%s_variable" together with "%s_enable": the value comes from N,
// the bound variable's name from "%s_variable". Kinds 24 and 28 store nothing.
constexpr unsigned kKindKeys[37] = {
    0,                                                        // 0 (not a kind)
    Key::Variable | Key::Value,                               // 1
    Key::Name | Key::Variable | Key::Enable,                  // 2
    Key::Variable,                                            // 3
    Key::NameInt,                                             // 4
    Key::Name | Key::Sticky,                                  // 5
    Key::Name | Key::Enable,                                  // 6
    Key::Variable | Key::Bit | Key::IsInput | Key::Value,     // 7
    Key::Enable | Key::Variable,                              // 8
    Key::Index,                                               // 9
    Key::NameOrVariable,                                      // 10
    Key::Name | Key::Sticky,                                  // 11
    Key::Name | Key::Enable,                                  // 12
    Key::Name,                                                // 13
    Key::Name | Key::ColorName,                               // 14
    Key::Name,                                                // 15
    Key::Name,                                                // 16
    Key::Name | Key::Sticky,                                  // 17
    Key::Name,                                                // 18
    Key::Variable | Key::Value,                               // 19
    Key::Packed,                                              // 20
    Key::Variable | Key::Bit | Key::Value | Key::Enable,      // 21
    Key::Variable | Key::Bit,                                 // 22
    Key::NameVariable | Key::ValueInt | Key::Enable,          // 23
    0,                                                        // 24
    Key::Name | Key::Enable,                                  // 25
    Key::Name,                                                // 26
    Key::Enable | Key::Variable,                              // 27
    0,                                                        // 28
    Key::Name,                                                // 29
    Key::Name,                                                // 30
    Key::List,                                                // 31
    Key::NameInt,                                             // 32
    Key::NameInt,                                             // 33
    Key::Variable,                                            // 34
    Key::NameInt,                                             // 35
    Key::Variable | Key::Value,                               // 36
};

// A descriptor whose kind hasValidKind rejects gets no keys, so it is neither loaded nor saved,
// and kKindKeys is indexed only for accepted kinds.
unsigned keysOf(const ParameterDescriptor& d) { return d.hasValidKind() ? kKindKeys[d.kind] : 0; }

// For example, a descriptor named "gain" with "_value" gives the key "gain_value".
std::string suffixed(const ParameterDescriptor& d, const char* suffix) { return d.name + suffix; }

// Example: 0x123456 gives components 0x56, 0x34 and 0x12. The third component takes every bit from
// 16 up without a mask, so a value above 0xFFFFFF or a negative one keeps those higher bits there.
void splitPacked(ParameterDescriptor& d) {
    const std::int32_t v = d.intValue();
    d.components[0] = v & 0xFF;
    d.components[1] = (v >> 8) & 0xFF;
    d.components[2] = v >> 16;
}

// Kind 14 keeps colours by name: a text that reads as a colour index becomes that index's name.
std::string colorNameOf(const std::string& text) {
    const std::int32_t index = parseInteger(text.c_str());
    const char* name = colorIndexName(index);
    // Only a nonzero index whose name is not empty is replaced; index 0 or an unnamed index keeps
    // the original text.
    return (index != 0 && *name != '\0') ? std::string(name) : text;
}

}  // namespace

// ---- Loading and saving -----------------------------------------------------------------------

bool ModuleCore::linkedIsOn(const ParameterDescriptor& d) {
    const ParameterDescriptor* linked = descriptor(d.linked);
    // A link that descriptor() rejects, or a link to the descriptor itself, counts as off. The
    // test goes through integer(), so the linked value is converted and clamped before it is
    // compared with 0.
    return linked != nullptr && linked != &d && linked->integer() != 0;
}

// "module name:parameter name", cut to 63 characters.
std::string ModuleCore::scopedName(const std::string& key) const {
    std::string scoped = std::string(name) + ':' + key;
    // Keeps kScopedNameLength - 1 characters, so the name and its terminator fit in
    // kScopedNameLength bytes.
    if (scoped.size() >= kScopedNameLength) scoped.resize(kScopedNameLength - 1);
    return scoped;
}

namespace {
bool stickyText(const std::string& key, std::string& out) {
    const EntryView entry = stickyValues().lookup(key.c_str());
    // Only text entries count; an entry of any other kind is treated as absent, and `out` is left
    // unchanged.
    if (entry.kind != ValueKind::Text) return false;
    out = reinterpret_cast<const char*>(entry.value);
    return true;
}
}  // namespace

// The module-scoped name, then that name cut at its last '_' (a family's shared value).
bool ModuleCore::readSticky(const ParameterDescriptor& d, std::string& out) {
    const std::string scoped = scopedName(d.name);
    if (stickyText(scoped, out)) return true;
    // Example: module "blur" and parameter "radius_x" try "blur:radius_x", then "blur:radius". The
    // cut >= 1 check keeps an empty key from being looked up.
    const std::size_t cut = scoped.rfind('_');
    return cut != std::string::npos && cut >= 1 && stickyText(scoped.substr(0, cut), out);
}

void ModuleCore::writeSticky(const ParameterDescriptor& d, const std::string& text) {
    const std::string scoped = scopedName(d.name);
    // A sticky entry exists only while the value is not empty and the linked descriptor is on;
    // otherwise any stored entry is removed.
    if (text.empty() || !linkedIsOn(d)) {
        stickyValues().remove(scoped.c_str());
    } else {
        stickyValues().putText(scoped.c_str(), text.c_str());
    }
}

void ModuleCore::loadDescriptor(ParameterDescriptor& d) {
    // An invalid kind returns here, before the descriptor is marked changed.
    if (!d.hasValidKind()) return;
    d.changed = true;
    const unsigned keys = keysOf(d);
    const char* n = d.name.c_str();
    std::string text;
    // N is read once. hasName records whether it was present, and the NameOrVariable and List keys
    // use it to choose their fallback.
    const bool hasName = parameterText(n, text);
    if (keys & Key::Name) {
        // The index is turned into its colour name before setFromText, so the text form is what
        // gets parsed.
        if (keys & Key::ColorName) text = colorNameOf(text);
        d.setFromText(text.c_str());
    }
    // Unlike Name, NameInt parses N as an integer whatever the value type.
    if (keys & Key::NameInt) d.setInt(parseInteger(text.c_str()));
    if (keys & Key::NameVariable) d.setVariable(text.c_str());
    if (keys & Key::NameOrVariable) {
        // Example: with no "level" key, the value is read from "level_variable" instead.
        d.setFromText(hasName ? text.c_str() : readText(suffixed(d, "_variable").c_str()).c_str());
    }
    if (keys & Key::Packed) {
        d.setInt(parseInteger(text.c_str()));
        splitPacked(d);
    }
    // An absent N still calls setList, so the list block is allocated and left empty.
    if (keys & Key::List) d.setList(hasName ? splitStringList(text.c_str(), '\n') : std::vector<std::string>{});
    if (keys & Key::Variable) d.setVariable(readText(suffixed(d, "_variable").c_str()).c_str());
    // For kinds with Value, the "_value" text is parsed by value type, as N is for Name.
    if (keys & Key::Value) d.setFromText(readText(suffixed(d, "_value").c_str()).c_str());
    if (keys & Key::ValueInt) d.setInt(readInt(suffixed(d, "_value").c_str()));
    if (keys & Key::Enable) d.enabled = readBool(suffixed(d, "_enable").c_str());
    if (keys & Key::Bit) d.bit = readInt(suffixed(d, "_bit").c_str());
    if (keys & Key::IsInput) d.isInput = readBool(suffixed(d, "_is_input").c_str());
    // The index is stored in the value area, where intValue reads it back.
    if (keys & Key::Index) d.setInt(readInt(suffixed(d, "_index").c_str()));
    // Kinds 21 and 22 store no "_is_input" key, so their direction is fixed here after everything
    // else is read.
    if (d.kind == 21) d.isInput = false;
    if (d.kind == 22) d.isInput = true;
}

void ModuleCore::saveDescriptor(ParameterDescriptor& d) {
    // Writes the same keys that loadDescriptor reads; an invalid kind has no keys and writes
    // nothing.
    const unsigned keys = keysOf(d);
    const char* n = d.name.c_str();
    // Both bits write N, so a NameOrVariable value first read from "%s_variable" is saved back
    // under N.
    if (keys & (Key::Name | Key::NameOrVariable)) writeText(n, d.valueText());
    // Depends on the linked descriptor at the time of saving: if it is off, the sticky entry is
    // removed.
    if (keys & Key::Sticky) writeSticky(d, d.valueText());
    // Packed saves the integer in the value area, from which loadDescriptor derives the components
    // again.
    if (keys & (Key::NameInt | Key::Packed)) writeInt(n, d.intValue());
    if (keys & Key::NameVariable) writeText(n, d.variable);
    if (keys & Key::List) writeStringList(n, d.list(), '\n');
    if (keys & Key::Variable) writeText(suffixed(d, "_variable").c_str(), d.variable);
    if (keys & Key::Value) writeText(suffixed(d, "_value").c_str(), d.valueText());
    if (keys & Key::ValueInt) writeInt(suffixed(d, "_value").c_str(), d.intValue());
    if (keys & Key::Enable) writeBool(suffixed(d, "_enable").c_str(), d.enabled);
    if (keys & Key::Bit) writeInt(suffixed(d, "_bit").c_str(), d.bit);
    if (keys & Key::IsInput) writeBool(suffixed(d, "_is_input").c_str(), d.isInput);
    if (keys & Key::Index) writeInt(suffixed(d, "_index").c_str(), d.intValue());
}

// ---- Bindings refreshed at every run ----------------------------------------------------------

namespace {

// Writes an output binding when its value changed or the binding is new or reset.
void publishChangedInt(ParameterDescriptor& d, std::int32_t v) {
    // A negative cachedIndex marks a binding as new or reset, which forces a write even when v
    // equals lastValue. After resetBindings both are -1, and a value of -1 is still published
    // once.
    if (d.cachedIndex >= 0 && v == d.lastValue) return;
    if (!publishInt(d.variable, v)) return;  // the store was busy: tried again next run
    d.lastValue = v;
    // 0 marks the binding as published, so later runs write only on a change.
    d.cachedIndex = 0;
    d.changed = true;
}

// The float counterpart of publishChangedInt; values are compared for exact equality.
void publishChangedFloat(ParameterDescriptor& d, float v) {
    if (d.cachedIndex >= 0 && v == d.lastFloat) return;
    if (!publishFloat(d.variable, v)) return;
    d.lastFloat = v;
    d.cachedIndex = 0;
    d.changed = true;
}

// Bit `bit` (from 1) of the bound variable is the state; below 1 the whole value is. Bits above
// 32 lie outside the value: they read as off and writing them leaves the variable as it is.
void refreshBitBinding(ParameterDescriptor& d) {
    // Bit 1 gives the mask 0x1, and bit 32 gives 0x80000000.
    const std::uint32_t mask = (d.bit >= 1 && d.bit <= 32) ? (1u << (d.bit - 1)) : 0u;
    ScopedLock lock(variableLock(), kVariableLockTimeoutMs);
    // When the lock times out, this run is skipped, and both state and variable stay as they are.
    if (!lock.taken()) return;
    // Read as unsigned so the bit operations, including on bit 32, are well defined.
    const auto current = static_cast<std::uint32_t>(variableStore().getInt(d.variable));
    // With isInput false the descriptor follows the variable: the whole value below bit 1,
    // otherwise the masked bit.
    if (!d.isInput) {
        d.state = d.bit < 1 ? current != 0 : (current & mask) != 0;
        return;
    }
    // With isInput true the state is written into the variable. Current 0b0101 with bit 2 on gives
    // 0b0111; with bit 3 off it gives 0b0001.
    std::uint32_t updated = d.state ? (current | mask) : (current & ~mask);
    if (d.bit < 1) updated = d.state ? 1u : 0u;
    // Written on every run under the lock, whether or not anything changed; the result of
    // publishInt is not checked.
    publishInt(d.variable, static_cast<std::int32_t>(updated));
    // changed follows the state, so it is true exactly while the state is on.
    d.changed = d.state;
}

}  // namespace

void ModuleCore::refreshDescriptor(ParameterDescriptor& d) {
    // A descriptor without a bound variable is never refreshed.
    if (d.variable[0] == '\0') return;
    switch (d.kind) {
        // For these kinds the variable's value replaces the stored one, and the value type is
        // forced to match whatever the descriptor was loaded as.
        case 1: case 19: case 23:
            d.setInt(resolveInteger(d.variable));
            d.valueType = DescriptorValue::Integer;
            break;
        case 36:
            d.setFloat(resolveFloat(d.variable));
            d.valueType = DescriptorValue::Float;
            break;
        // Kind 3 publishes the raw stored integer. Kinds 6, 8 and 27 publish integer(), which
        // applies flag conversion and the range clamp.
        case 3: publishChangedInt(d, d.intValue()); break;
        case 6: case 8: case 27: publishChangedInt(d, d.integer()); break;
        case 34: publishChangedFloat(d, d.floatValue()); break;
        case 7: case 21: case 22: refreshBitBinding(d); break;
        default: break;
    }
}

// ---- Registration and the base operations -----------------------------------------------------

ParameterDescriptor* ModuleCore::addDescriptor(const char* key, std::int32_t kind, std::int32_t valueType) {
    // Once kMaxDescriptors are registered, further ones are reported and null is returned, so
    // callers must check the result.
    if (descriptorCount_ >= kMaxDescriptors) {
        reportError("A module registers more than %d parameter descriptors; %s is left out.", kMaxDescriptors,
                    key != nullptr ? key : "");
        return nullptr;
    }
    // The array is allocated once at full size and never reallocated here, so pointers returned
    // earlier stay valid as more descriptors are added.
    if (!descriptors_) descriptors_ = std::make_unique<ParameterDescriptor[]>(kMaxDescriptors);
    ParameterDescriptor& d = descriptors_[descriptorCount_++];
    // A null key gives an empty name.
    d.name = key != nullptr ? key : "";
    d.kind = kind;
    d.valueType = valueType;
    return &d;
}

ParameterDescriptor* ModuleCore::descriptor(int index) {
    // An index outside the registered range, such as a negative link, gives null.
    return (index >= 0 && index < descriptorCount_) ? &descriptors_[index] : nullptr;
}

void ModuleCore::loadDescriptors() {
    // Every descriptor is loaded before any sticky value is written, so linkedIsOn sees the loaded
    // linked flags.
    for (int i = 0; i < descriptorCount_; ++i) loadDescriptor(descriptors_[i]);
    // The table is the authority once loaded: sticky values follow it, after every linked flag was read.
    for (int i = 0; i < descriptorCount_; ++i) {
        ParameterDescriptor& d = descriptors_[i];
        if (keysOf(d) & Key::Sticky) writeSticky(d, d.valueText());
    }
}

void ModuleCore::saveDescriptors() {
    for (int i = 0; i < descriptorCount_; ++i) saveDescriptor(descriptors_[i]);
}

void ModuleCore::refreshDescriptors() {
    // Called on each run; only descriptors with a bound variable do anything.
    for (int i = 0; i < descriptorCount_; ++i) refreshDescriptor(descriptors_[i]);
}

void ModuleCore::initializeDescriptors() {
    for (int i = 0; i < descriptorCount_; ++i) {
        ParameterDescriptor& d = descriptors_[i];
        // A sticky parameter starts from the value the last module of this name kept.
        std::string text;
        // A sticky descriptor needs a link. When the linked descriptor is on, the kept sticky text
        // is preferred. Otherwise, or when none is kept, the module's own N is used, and with
        // neither the value stays as it is.
        if ((keysOf(d) & Key::Sticky) && d.linked >= 0 &&
            ((linkedIsOn(d) && readSticky(d, text)) || parameterText(d.name.c_str(), text))) {
            d.setFromText(text.c_str());
        }
        switch (d.kind) {
            // Integer-ranged kinds copy their integer bounds into the float bounds.
            case 1: case 2: case 5: case 12: case 19: case 23:
                d.maximumFloat = static_cast<float>(d.maximum);
                d.minimumFloat = static_cast<float>(d.minimum);
                break;
            case 17: case 25: case 36:
                // Float-ranged kinds round their float bounds into the integer ones. std::round
                // takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3; saturatingInt
                // caps values out of int range.
                d.maximum = saturatingInt(std::round(d.maximumFloat));
                d.minimum = saturatingInt(std::round(d.minimumFloat));
                break;
            // Kind 31 gets its list block even when loading never ran.
            case 31: d.allocateList(); break;
            default: break;
        }
    }
}

void ModuleCore::resetBindings() {
    for (int i = 0; i < descriptorCount_; ++i) {
        ParameterDescriptor& d = descriptors_[i];
        // -1 in cachedIndex makes the next publishChanged call write, whatever the last value was.
        d.cachedIndex = -1;
        d.lastValue = -1;
        d.lastFloat = -1.0f;
    }
}

}  // namespace oc
