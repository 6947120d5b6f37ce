// ModuleCore: creation, declared parameters, descriptor kinds and their bindings, sticky values
// and errors reported once.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/module_core.h"
#include "oculane/oculane.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

// Builds a module the way a host gets one: attachAndInitialize names it and runs initialize, and
// the unique_ptr keeps ownership in the test.
template <class Module>
std::unique_ptr<Module> make(const char* name) {
    auto module = std::make_unique<Module>();
    attachAndInitialize(module.get(), name);
    return module;
}

// The handle a host holds: the ModuleCore part, not the start of the derived object.
void* handleOf(ModuleCore* module) { return module; }

// Returns the saved text of a key, or "<missing>" when parameterText finds none, so an absent key
// never compares equal to an empty text.
std::string stored(ModuleCore& module, const char* key) {
    std::string text;
    return module.parameterText(key, text) ? text : "<missing>";
}

// ---- Creation and declared parameters ---------------------------------------------------------

class DeclaringModule : public virtual ModuleCore {
public:
    // Each declare call binds a field to a key with a default; the saved texts checked below show
    // each kind's form, such as ratio with ten decimals, show as "TRUE" and font size 4 as its
    // label.
    DeclaringModule() {
        declareInt("method", method, 5);
        declareFloat("ratio", ratio, 0.25f);
        declareBool("show", show, true);
        declareText("start", start, "[LEVEL]");
        declareList("words", words, "a,b");
        declareColor("color", color, "orange");
        declareFontSize("font_size", fontSize, 4);
        declareInt("zero", zero, 0);
        declareInt("filters/tab/filter/filter_id", filterId, 3);
    }
    // Records that initialize ran, then lets the base initialize run as well.
    bool initialize() override {
        initialized = true;
        return ModuleCore::initialize();
    }
    int method, zero, fontSize, filterId;
    float ratio;
    bool show;
    bool initialized = false;
    std::string start;
    std::vector<std::string> words;
    Color color;
};

// Attaching creates the parameter table, copies the name, calls the derived initialize and saves
// every declared default as text.
TEST(ModuleCreation, AttachesTableNamesInitializesAndSavesDefaults) {
    auto module = make<DeclaringModule>("Declaring");
    ASSERT_NE(module->parameters, nullptr);
    EXPECT_STREQ(module->name, "Declaring");
    EXPECT_TRUE(module->initialized);
    const struct {
        const char* key;
        const char* text;
    } defaults[] = {
        {"method", "5"},      {"ratio", "0.2500000000"}, {"show", "TRUE"},
        {"start", "[LEVEL]"}, {"words", "a,b"},          {"color", "orange"},
        {"font_size", "Huge (24pt)"}, {"zero", "0"},     {"filters/tab/filter/filter_id", "3"},
    };
    // All nine declared keys are saved, including the nested path key and the default of zero.
    for (const auto& d : defaults) EXPECT_EQ(stored(*module, d.key), d.text) << d.key;
    EXPECT_EQ(module->declaredParameters().size(), 9u);

    // An 80-character name is cut to its first 63 characters, and a null module makes
    // attachAndInitialize return false.
    const std::string longName(80, 'L');
    auto named = make<ModuleCore>(longName.c_str());
    EXPECT_EQ(std::string(named->name), longName.substr(0, 63));
    EXPECT_FALSE(attachAndInitialize(nullptr, "x"));
}

TEST(DeclaredParameters, LoadReadsWhatTheHostSet) {
    auto module = make<DeclaringModule>("Declaring");
    // Host calls take the ModuleCore pointer as the handle; the declared fields only change once
    // loadParameters runs.
    void* handle = handleOf(module.get());
    oc_setParameter(handle, "method", 7);
    oc_setParameter(handle, "ratio", 1.5f);
    oc_setParameter(handle, "show", "off");
    oc_setParameter(handle, "start", "[OTHER]");
    oc_setParameter(handle, "words", "x,,y");
    oc_setParameter(handle, "color", "#102030");
    oc_setParameter(handle, "font_size", "Tiny");
    oc_setParameter(handle, "filters/tab/filter/filter_id", 12);
    // Loading parses each text by its declared kind: "off" is false, "x,,y" keeps its empty middle
    // entry, "#102030" gives the three bytes 0x10, 0x20, 0x30 and "Tiny" gives font index 0.
    module->loadParameters();
    EXPECT_EQ(module->method, 7);
    EXPECT_FLOAT_EQ(module->ratio, 1.5f);
    EXPECT_FALSE(module->show);
    EXPECT_EQ(module->start, "[OTHER]");
    EXPECT_EQ(module->words, (std::vector<std::string>{"x", "", "y"}));
    EXPECT_EQ(module->color, (Color{0x10, 0x20, 0x30, true}));
    EXPECT_EQ(module->fontSize, 0);
    EXPECT_EQ(module->filterId, 12);
}

TEST(DeclaredParameters, RemovedKeysReadAsZeroNotAsTheDefault) {
    auto module = make<DeclaringModule>("Declaring");
    void* handle = handleOf(module.get());
    oc_setParameter(handle, "method", 0);  // removes the key; the default is 5
    oc_setParameter(handle, "show", 0);
    oc_setParameter(handle, "start", "");
    oc_setParameter(handle, "color", "");
    oc_setParameter(handle, "font_size", "");
    // After the host removes a key, loading writes zero, false, empty text or an invalid colour
    // into the field instead of its default; only the font size reads 2, which is what
    // parseFontSize gives for empty text.
    module->loadParameters();
    EXPECT_EQ(module->method, 0);
    EXPECT_FALSE(module->show);
    EXPECT_EQ(module->start, "");
    EXPECT_FALSE(module->color.valid);
    EXPECT_EQ(module->fontSize, 2);
}

// ---- Descriptor kinds -------------------------------------------------------------------------

// One descriptor per kind 1 ... 36 (and one of a kind out of range), named "p<kind>".
class AllKindsModule : public virtual ModuleCore {
public:
    // The value type each test kind is declared with: the listed kinds hold text, kind 36 a float,
    // and every other kind, 37 included, an integer.
    static std::int32_t valueTypeOf(int kind) {
        switch (kind) {
            case 2: case 5: case 6: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
            case 17: case 18: case 25: case 26: case 29: case 30:
                return DescriptorValue::Text;
            case 36: return DescriptorValue::Float;
            default: return DescriptorValue::Integer;
        }
    }
    AllKindsModule() {
        // Kinds 1 to 37 are added in order, so kind k sits at descriptor index k - 1; 37 is the
        // out-of-range kind.
        for (int kind = 1; kind <= 37; ++kind) {
            addDescriptor(("p" + std::to_string(kind)).c_str(), kind, valueTypeOf(kind));
        }
    }
    ParameterDescriptor& kind(int k) { return *descriptor(k - 1); }
};

// Gives every field a value that differs from a fresh descriptor's.
void fill(ParameterDescriptor& d) {
    // Sets a value of the descriptor's own type tagged with its kind (text "text7" or integer 107
    // for kind 7), so any mix-up between kinds shows in the compares.
    switch (d.valueType) {
        case DescriptorValue::Text: d.setText(("text" + std::to_string(d.kind)).c_str()); break;
        case DescriptorValue::Float: d.setFloat(1.5f); break;
        default: d.setInt(100 + d.kind); break;
    }
    d.setVariable(("VAR_" + std::to_string(d.kind)).c_str());
    d.enabled = true;
    d.bit = 5;
    d.isInput = true;
    // Only kind 31 carries a list.
    if (d.kind == 31) d.setList({"first", "second"});
}

// Each case lists the key suffixes a kind must save, and every other suffix must be absent; kinds
// 15, 16, 18, 26, 29, 30, 33 and 35 are not checked here.
TEST(DescriptorKinds, SaveWritesTheKeysOfEachKind) {
    const struct {
        int kind;
        std::set<std::string> suffixes;  // "" is the name itself
    } cases[] = {
        {1, {"_variable", "_value"}},  {2, {"", "_variable", "_enable"}},
        {3, {"_variable"}},            {4, {""}},
        {5, {""}},                     {6, {"", "_enable"}},
        {7, {"_variable", "_bit", "_is_input", "_value"}},
        {8, {"_enable", "_variable"}}, {9, {"_index"}},
        {10, {""}},                    {11, {""}},
        {12, {"", "_enable"}},         {13, {""}},
        {14, {""}},                    {17, {""}},
        {19, {"_variable", "_value"}}, {20, {""}},
        {21, {"_variable", "_bit", "_value", "_enable"}},
        {22, {"_variable", "_bit"}},   {23, {"", "_value", "_enable"}},
        {24, {}},                      {25, {"", "_enable"}},
        {27, {"_enable", "_variable"}}, {28, {}},
        {31, {""}},                    {32, {""}},
        {34, {"_variable"}},           {36, {"_variable", "_value"}},
        {37, {}},
    };
    AllKindsModule module;
    // Nothing is attached here, so the test gives the module a table for saveParameters to write
    // into.
    module.parameters = new Hashtable();
    for (int k = 1; k <= 37; ++k) fill(module.kind(k));
    module.saveParameters();
    for (const auto& c : cases) {
        const std::string base = "p" + std::to_string(c.kind);
        for (const char* suffix : {"", "_variable", "_value", "_enable", "_bit", "_is_input", "_index"}) {
            EXPECT_EQ(module.hasParameter((base + suffix).c_str()), c.suffixes.count(suffix) == 1)
                << "kind " << c.kind << " key " << base + suffix;
        }
    }
}

TEST(DescriptorKinds, LoadReadsBackWhatSaveWrote) {
    AllKindsModule source;
    source.parameters = new Hashtable();
    // initialize runs before fill so that list storage, such as kind 31's list block, exists when
    // the list is set.
    source.initialize();
    for (int k = 1; k <= 37; ++k) fill(source.kind(k));
    source.saveParameters();

    AllKindsModule target;
    target.initialize();
    // The target takes the table that source saved into, and source is left holding the target's
    // former pointer.
    std::swap(target.parameters, source.parameters);
    target.loadParameters();
    // Kind 37 is left out of this loop because load skips it; it is checked on its own below.
    for (int k = 1; k <= 36; ++k) {
        const ParameterDescriptor& s = source.kind(k);
        const ParameterDescriptor& t = target.kind(k);
        EXPECT_TRUE(t.changed) << k;
        const std::string key = "p" + std::to_string(k);
        // A bare-name key holds the value except for kind 23, whose bare name carries the variable
        // (it saves no _variable key yet its variable comes back), and kind 31, whose bare name
        // holds the list checked below.
        const bool storesValue = target.hasParameter(key.c_str()) && k != 23 && k != 31;
        if (storesValue || target.hasParameter((key + "_value").c_str()) ||
            target.hasParameter((key + "_index").c_str())) {
            EXPECT_EQ(t.valueText(), s.valueText()) << "kind " << k;
        }
        if (target.hasParameter((key + "_variable").c_str()) || k == 23) {
            EXPECT_STREQ(t.variable, s.variable) << "kind " << k;
        } else {
            EXPECT_STREQ(t.variable, "") << "kind " << k;
        }
        // enabled and bit come back only where their keys were saved; elsewhere they read false
        // and 0, not the source's true and 5.
        EXPECT_EQ(t.enabled, target.hasParameter((key + "_enable").c_str())) << "kind " << k;
        EXPECT_EQ(t.bit, target.hasParameter((key + "_bit").c_str()) ? 5 : 0) << "kind " << k;
    }
    EXPECT_TRUE(target.kind(7).isInput);
    // Neither kind 21 nor 22 saves _is_input, yet 22 reads back true and 21 false, so their
    // direction comes from the kind itself.
    EXPECT_FALSE(target.kind(21).isInput);  // kind 21 reads, kind 22 writes its bit
    EXPECT_TRUE(target.kind(22).isInput);
    EXPECT_EQ(target.kind(31).list(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(target.kind(24).changed);   // a kind that stores nothing is still visited
    EXPECT_FALSE(target.kind(37).changed);  // out of range: skipped
}

TEST(DescriptorKinds, KindSpecificReadings) {
    AllKindsModule module;
    module.parameters = new Hashtable();
    module.initialize();
    module.setParameter("p14", "6");               // a colour index becomes its name
    module.setParameter("p20", 0x123456);          // a packed colour is split into bytes
    module.setParameter("p10_variable", "BACKUP"); // kind 10 falls back on "%s_variable"
    // The lines are split at each newline with the carriage return dropped, and the 70-character
    // entry is cut to 63.
    module.writeText("p31", "one\r\ntwo\n" + std::string(70, 'z'));
    module.setParameter("p4", 0);                  // removed by the host: reads 0
    // A value set before loading is still replaced: the removed key reads 0, not the 55 set here.
    module.kind(4).setInt(55);
    module.loadParameters();
    EXPECT_STREQ(module.kind(14).text(), "red");
    EXPECT_EQ(module.kind(20).components[0], 0x56);
    EXPECT_EQ(module.kind(20).components[1], 0x34);
    EXPECT_EQ(module.kind(20).components[2], 0x12);
    EXPECT_STREQ(module.kind(10).text(), "BACKUP");
    EXPECT_EQ(module.kind(31).list(), (std::vector<std::string>{"one", "two", std::string(63, 'z')}));
    EXPECT_EQ(module.kind(4).intValue(), 0);
}

TEST(DescriptorKinds, InitializeCopiesRangesAndPreparesLists) {
    AllKindsModule module;
    // initialize copies kind 5's integer range into its float range and kind 17's float range into
    // its integer range, rounding 9.4 to 9 and 2.6 to 3; kind 3 gets no copy.
    module.kind(5).setRange(1, 300);
    module.kind(17).maximumFloat = 9.4f;
    module.kind(17).minimumFloat = 2.6f;
    module.kind(3).setRange(4, 8);  // kind 3 is left as it is
    EXPECT_EQ(module.kind(31).listBlock, nullptr);
    EXPECT_TRUE(module.initialize());
    EXPECT_EQ(module.kind(5).maximumFloat, 300.0f);
    EXPECT_EQ(module.kind(5).minimumFloat, 1.0f);
    EXPECT_EQ(module.kind(17).maximum, 9);
    EXPECT_EQ(module.kind(17).minimum, 3);
    EXPECT_EQ(module.kind(3).maximumFloat, 0.0f);
    // initialize makes kind 31's list block, with entries kListEntrySize bytes apart and none of
    // them used yet.
    ASSERT_NE(module.kind(31).listBlock, nullptr);
    EXPECT_EQ(module.kind(31).entries[1] - module.kind(31).entries[0], kListEntrySize);
    EXPECT_EQ(module.kind(31).entryCount, 0);
}

// With the range 0..255, integer() clamps integers (-12 to 0), truncates floats (7.9 to 7, with
// -3.9 clamped to 0), evaluates text through variables ([MC_LEVEL] is 640, clamped to 255), reads
// flags as booleans and gives 0 for the unknown type 9.
TEST(DescriptorKinds, IntegerValueByValueType) {
    variableStore().putInt("MC_LEVEL", 640);
    ParameterDescriptor d;
    d.setRange(0, 255);
    const struct {
        std::int32_t valueType;
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {DescriptorValue::Integer, "-12", 0},  {DescriptorValue::Integer, "100", 100},
        {DescriptorValue::Float, "-3.9", 0},   {DescriptorValue::Float, "7.9", 7},
        {DescriptorValue::Text, "[MC_LEVEL]", 255}, {DescriptorValue::Text, "12", 12},
        {DescriptorValue::Flag, "on", 1},      {DescriptorValue::Flag, "0", 0},
        {9, "42", 0},
    };
    for (const auto& c : cases) {
        d.valueType = c.valueType;
        d.setFromText(c.text);
        EXPECT_EQ(d.integer(), c.expected) << c.text;
    }
    d.setRange(0, 0);  // no range: not clamped
    d.valueType = DescriptorValue::Integer;
    d.setFromText("-12");
    EXPECT_EQ(d.integer(), -12);
    variableStore().remove("MC_LEVEL");
}

// The 64 added descriptors fill the table, so the next add returns null and the count stays at
// kMaxDescriptors; descriptor() gives null outside 0 to kMaxDescriptors - 1.
TEST(DescriptorKinds, RegistrationStopsAtSixtyFour) {
    ModuleCore module;
    for (int i = 0; i < kMaxDescriptors; ++i) ASSERT_NE(module.addDescriptor("d", 4, 0), nullptr);
    EXPECT_EQ(module.addDescriptor("extra", 4, 0), nullptr);
    EXPECT_EQ(module.descriptorCount(), kMaxDescriptors);
    EXPECT_EQ(module.descriptor(kMaxDescriptors), nullptr);
    EXPECT_EQ(module.descriptor(-1), nullptr);
}

// ---- Bindings refreshed by process ------------------------------------------------------------

class BindingModule : public virtual ModuleCore {
public:
    // Kinds 1, 23 and 36 read their variables during process, kinds 3, 6 and 34 write theirs, and
    // kind 7 ties one bit of an integer variable; clamped gets a 0..255 range that limits what it
    // writes.
    BindingModule() {
        input = addDescriptor("input", 1, DescriptorValue::Integer);
        expression = addDescriptor("expression", 23, DescriptorValue::Integer);
        floatInput = addDescriptor("float_input", 36, DescriptorValue::Float);
        output = addDescriptor("output", 3, DescriptorValue::Integer);
        clamped = addDescriptor("clamped", 6, DescriptorValue::Integer);
        clamped->setRange(0, 255);
        floatOutput = addDescriptor("float_output", 34, DescriptorValue::Float);
        bit = addDescriptor("bit", 7, DescriptorValue::Integer);
    }
    // Runs process with no image; the bindings are refreshed all the same.
    int run() { return process(nullptr, nullptr, nullptr, 0, 0, 0); }
    ParameterDescriptor *input, *expression, *floatInput, *output, *clamped, *floatOutput, *bit;
};

TEST(DescriptorBindings, InputsReadTheirVariables) {
    variableStore().putInt("MC_IN", 42);
    variableStore().putFloat("MC_IN_F", 2.5f);
    auto module = make<BindingModule>("Binding");
    module->input->setVariable("MC_IN");
    module->expression->setVariable("[MC_IN]");
    module->floatInput->setVariable("MC_IN_F");
    // Kind 1's value type is forced to Text here; the read from MC_IN sets it back to Integer.
    module->input->valueType = DescriptorValue::Text;
    EXPECT_EQ(module->run(), 1);
    EXPECT_EQ(module->input->intValue(), 42);
    EXPECT_EQ(module->input->valueType, DescriptorValue::Integer);
    EXPECT_EQ(module->expression->intValue(), 42);
    EXPECT_FLOAT_EQ(module->floatInput->floatValue(), 2.5f);
    variableStore().remove("MC_IN");
    variableStore().remove("MC_IN_F");
}

TEST(DescriptorBindings, OutputsWriteWhenChangedOrReset) {
    auto module = make<BindingModule>("Binding");
    module->output->setVariable("MC_OUT");
    module->clamped->setVariable("MC_CLAMPED");
    module->floatOutput->setVariable("MC_OUT_F");
    module->output->setInt(0);  // a new binding writes even a value of 0
    module->clamped->setInt(500);
    module->floatOutput->setFloat(0.5f);
    variableStore().putInt("MC_OUT", 99);
    // The first run writes every bound output: 0 replaces the 99 already there, and 500 is clamped
    // to 255.
    module->run();
    EXPECT_EQ(variableStore().getInt("MC_OUT"), 0);
    EXPECT_EQ(variableStore().getInt("MC_CLAMPED"), 255);
    EXPECT_FLOAT_EQ(variableStore().getFloat("MC_OUT_F"), 0.5f);
    EXPECT_TRUE(module->output->changed);

    variableStore().putInt("MC_OUT", 9);  // someone else writes the variable
    module->run();                        // unchanged value: not written again
    EXPECT_EQ(variableStore().getInt("MC_OUT"), 9);
    module->output->setInt(6);
    module->run();
    EXPECT_EQ(variableStore().getInt("MC_OUT"), 6);

    variableStore().putInt("MC_OUT", 9);
    // resetBindings sets cachedIndex and lastValue back to -1, so the next run writes 6 again over
    // the outside 9.
    module->resetBindings();
    EXPECT_EQ(module->output->cachedIndex, -1);
    EXPECT_EQ(module->output->lastValue, -1);
    module->run();
    EXPECT_EQ(variableStore().getInt("MC_OUT"), 6);
    for (const char* name : {"MC_OUT", "MC_CLAMPED", "MC_OUT_F"}) variableStore().remove(name);
}

// Bits count from 1 (bit 3 is mask 0b0100), bit 0 stands for the whole value as a boolean and bit
// 32 is the top bit; a bit past 32 reads false and leaves the variable alone. With isInput false
// the bit is read into state, with isInput true state is written into the bit.
TEST(DescriptorBindings, BitBindings) {
    const struct {
        bool isInput;
        int bit;
        bool absent;
        std::int32_t before;
        bool state;           // given when writing, expected when reading
        std::int32_t after;   // the variable afterwards
    } cases[] = {
        {false, 3, false, 0b0100, true, 0b0100},
        {false, 2, false, 0b0100, false, 0b0100},
        {false, 0, false, 5, true, 5},
        {false, 3, true, 0, false, 0},
        {false, 40, false, -1, false, -1},
        {true, 3, false, 0b0001, true, 0b0101},
        {true, 1, false, 0b0111, false, 0b0110},
        {true, 32, false, 0, true, std::int32_t(0x80000000u)},
        {true, 0, false, 7, false, 0},
        {true, 0, false, 7, true, 1},
        {true, 40, false, 7, true, 7},
    };
    for (const auto& c : cases) {
        // A new module for each case, so no binding carries over from the case before.
        auto module = make<BindingModule>("Binding");
        ParameterDescriptor& d = *module->bit;
        d.setVariable("MC_BITS");
        d.isInput = c.isInput;
        d.bit = c.bit;
        // The variable is removed first, so the absent case really finds no MC_BITS.
        variableStore().remove("MC_BITS");
        if (!c.absent) variableStore().putInt("MC_BITS", c.before);
        // On a read, state starts as the opposite of the expected value so the read must set it;
        // on a write it is the value to write.
        d.state = c.isInput ? c.state : !c.state;
        // changed starts opposite to the state; after a write it must equal the written state.
        d.changed = !c.state;
        module->run();
        EXPECT_EQ(d.state, c.state) << "bit " << c.bit;
        EXPECT_EQ(variableStore().getInt("MC_BITS"), c.after) << "bit " << c.bit;
        if (c.isInput) {
            EXPECT_EQ(d.changed, c.state) << "bit " << c.bit;
        }
    }
    variableStore().remove("MC_BITS");
}

// ---- Sticky values ----------------------------------------------------------------------------

class StickyModule : public virtual ModuleCore {
public:
    // linked 0 ties speed and speed_2 to descriptor 0, the remember switch: while it is on, their
    // values are kept per module name from one instance to the next.
    StickyModule() {
        remember = addDescriptor("remember", 4, DescriptorValue::Integer);
        remember->setInt(1);
        speed = addDescriptor("speed", 5, DescriptorValue::Text);
        speed->setText("10");
        speed->linked = 0;
        family = addDescriptor("speed_2", 11, DescriptorValue::Text);
        family->linked = 0;
    }
    ParameterDescriptor *remember, *speed, *family;
};

TEST(StickyValues, CarryOverToTheNextModuleOfTheSameName) {
    auto first = make<StickyModule>("Sticky_Carry");
    EXPECT_EQ(stored(*first, "speed"), "10");
    oc_setParameter(handleOf(first.get()), "speed", "25");
    first->loadParameters();
    EXPECT_STREQ(first->speed->text(), "25");

    // A second module with the same name starts with the kept 25, both in its field and in its
    // saved parameter.
    auto second = make<StickyModule>("Sticky_Carry");
    EXPECT_STREQ(second->speed->text(), "25");
    EXPECT_EQ(stored(*second, "speed"), "25");
    // The family member "speed_2" finds the value kept under "Sticky_Carry:speed".
    EXPECT_STREQ(second->family->text(), "25");

    // Kept values are keyed by module name, so another name still starts at the default 10.
    auto other = make<StickyModule>("Sticky_Other");
    EXPECT_STREQ(other->speed->text(), "10");
}

TEST(StickyValues, LinkedOffOrEmptyValueForgets) {
    auto first = make<StickyModule>("Sticky_Forget");
    // The default is kept as soon as the module is made, under "<module name>:<descriptor name>".
    EXPECT_TRUE(stickyValues().contains("Sticky_Forget:speed"));
    // Turning remember off and loading drops the kept value.
    oc_setParameter(handleOf(first.get()), "remember", 0);
    first->loadParameters();
    EXPECT_FALSE(stickyValues().contains("Sticky_Forget:speed"));

    oc_setParameter(handleOf(first.get()), "remember", 1);
    // With remember back on, an empty value is not kept either, so the next module starts at the
    // default.
    oc_setParameter(handleOf(first.get()), "speed", "");
    first->loadParameters();
    EXPECT_FALSE(stickyValues().contains("Sticky_Forget:speed"));
    auto second = make<StickyModule>("Sticky_Forget");
    EXPECT_STREQ(second->speed->text(), "10");
}

// ---- Errors reported once ---------------------------------------------------------------------

std::string systemError() {
    // Reads the SYSTEM_ERROR variable, where reportOnce writes its text, into a 128-byte buffer.
    char text[128];
    variableStore().getText("SYSTEM_ERROR", text, sizeof text);
    return text;
}

// reportOnce formats and writes an error only the first time a format is used on an instance,
// returning true then; repeats return false and leave the text alone. Each instance keeps its own
// record, and clearReport re-arms only the one format, as "Another problem" stays silent.
TEST(ReportOnce, SilentUntilTheConditionClears) {
    ModuleCore a, b;
    const char* sizes = "Sizes differ (%d,%d)";
    EXPECT_TRUE(a.reportOnce(sizes, 1, 2));
    EXPECT_EQ(systemError(), "Sizes differ (1,2)");
    EXPECT_FALSE(a.reportOnce(sizes, 3, 4));
    EXPECT_EQ(systemError(), "Sizes differ (1,2)");
    EXPECT_TRUE(a.reportOnce("Another problem"));
    EXPECT_TRUE(b.reportOnce(sizes, 7, 8));  // per module instance
    EXPECT_EQ(systemError(), "Sizes differ (7,8)");
    a.clearReport(sizes);
    EXPECT_TRUE(a.reportOnce(sizes, 5, 6));
    EXPECT_EQ(systemError(), "Sizes differ (5,6)");
    EXPECT_FALSE(a.reportOnce("Another problem"));
}

}  // namespace
}  // namespace oc
