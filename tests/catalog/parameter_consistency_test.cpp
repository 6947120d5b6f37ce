// Every built module's declared parameters and its catalog input lines describe the same settings:
// the same names, and defaults that the catalog's ranges and choices allow.
#include <gtest/gtest.h>
#include <oculane/oculane.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/factory.h"
#include "modules/blob/blob_filter.h"

namespace oc {
namespace {

struct InputLine {
    std::string name, type, options;
};

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1) {
        parts.emplace_back(text.substr(start, end - start));
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::vector<InputLine> inputLines(std::string_view inputs) {
    std::vector<InputLine> lines;
    for (const std::string& line : split(inputs, '\n')) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = split(line, ',');
        lines.push_back({fields[0], fields.size() > 1 ? fields[1] : "", fields.size() > 2 ? fields[2] : ""});
    }
    return lines;
}

// Modules that keep nested groups of their own next to their declared parameters, with the '/'
// paths their catalog lines describe (the first instance of each group).
std::map<std::string, std::vector<std::string>> nestedKeys() {
    return {{"Blob_Filter", modules::BlobFilterCore::filterKeyPaths()}};
}

// Declared settings that the catalog leaves out on purpose: hosts reach them by name only.
const std::set<std::pair<std::string, std::string>> kUnlistedSettings = {
    {"Auto_Threshold", "ignore_black"},  // Mean Level leaves black pixels out; not offered in forms
};

// The names a module reads and writes: its declared parameters, its generic descriptors and its
// nested keys.
std::set<std::string> moduleKeys(ModuleCore& module, const std::string& catalogName) {
    std::set<std::string> keys;
    for (const DeclaredParameter& p : module.declaredParameters()) keys.insert(p.name);
    for (int i = 0; i < module.descriptorCount(); ++i) keys.insert(module.descriptor(i)->name);
    const auto nested = nestedKeys();
    if (const auto found = nested.find(catalogName); found != nested.end())
        keys.insert(found->second.begin(), found->second.end());
    return keys;
}

// A catalog name may describe a numbered family of settings: a part "x" or "y" between '_' stands
// for a number ("state_x_variable_set_y" describes "state_0_variable_set_1" ...). Such a name is
// read as a pattern only when no setting has the name itself ("x" of Display_Circle is a setting).
bool matchesPattern(const std::string& pattern, const std::string& key) {
    const std::vector<std::string> want = split(pattern, '_');
    const std::vector<std::string> have = split(key, '_');
    if (want.size() != have.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const bool placeholder = want[i] == "x" || want[i] == "y";
        const bool number = !have[i].empty() && have[i].find_first_not_of("0123456789") == std::string::npos;
        if (placeholder ? !number : want[i] != have[i]) return false;
    }
    return true;
}

// The catalog line that describes a key: the line of the same name, else a pattern line.
const InputLine* lineOf(const std::string& key, const std::vector<InputLine>& lines,
                        const std::set<std::string>& keys) {
    for (const InputLine& line : lines) {
        if (line.name == key) return &line;
    }
    for (const InputLine& line : lines) {
        if (!keys.contains(line.name) && matchesPattern(line.name, key)) return &line;
    }
    return nullptr;
}

// The default a declared parameter holds right after creation, as a number; none for texts that
// are no number and for lists.
std::optional<double> declaredDefault(const DeclaredParameter& p) {
    switch (p.type) {
        case ParameterType::Int:
        case ParameterType::FontSize:
            return *std::get<int*>(p.field);
        case ParameterType::List:
            return std::nullopt;
        case ParameterType::Float:
            return *std::get<float*>(p.field);
        case ParameterType::Bool:
            return *std::get<bool*>(p.field) ? 1.0 : 0.0;
        case ParameterType::Color:
            return colorIndexOf(*std::get<Color*>(p.field));
        case ParameterType::Text: {
            const std::string& text = *std::get<std::string*>(p.field);
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0') return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

// Empty when `value` is a value the line allows, else why not.
std::string defaultFault(double value, const InputLine& line) {
    const std::vector<std::string> options = split(line.options, ';');
    const bool isChoice = line.type == "list" || line.type == "int_index" || line.type == "bool";
    if ((line.type == "int" || line.type == "float") && options.size() == 2) {
        const double low = std::strtod(options[0].c_str(), nullptr);
        const double high = std::strtod(options[1].c_str(), nullptr);
        if (value >= low && value <= high) return "";
        return "lies outside " + line.options;
    }
    if (isChoice) {
        // "value:caption" pairs give their values; plain captions are chosen by position.
        for (std::size_t i = 0; i < options.size(); ++i) {
            const std::size_t colon = options[i].find(':');
            const double choice =
                colon == std::string::npos ? static_cast<double>(i) : std::strtod(options[i].c_str(), nullptr);
            if (choice == value) return "";
        }
        return "is none of " + line.options;
    }
    if (line.type == "mask") {
        long bits = 0;
        for (const std::string& option : options) bits |= std::strtol(option.c_str(), nullptr, 10);
        if ((static_cast<long>(value) & ~bits) == 0) return "";
        return "holds bits outside " + line.options;
    }
    return "";
}

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

class ParameterConsistencyTest : public ::testing::Test {
protected:
    void TearDown() override { oc_cleanup(); }
};

TEST_F(ParameterConsistencyTest, EveryBuiltModuleDeclaresWhatItsCatalogLinesDescribe) {
    std::set<const ModuleDefinition*> seen;
    int checked = 0;
    for (const CatalogRow& row : catalogRows()) {
        if (!row.built || !seen.insert(row.definition).second) continue;
        ModuleCore* module = createCatalogModule(row.name);
        ASSERT_NE(module, nullptr) << row.name;
        ++checked;
        const std::vector<InputLine> lines = inputLines(row.definition->inputs);
        const std::set<std::string> keys = moduleKeys(*module, row.name);

        for (const std::string& key : keys) {
            if (kUnlistedSettings.contains({row.name, key})) continue;
            EXPECT_NE(lineOf(key, lines, keys), nullptr) << row.name << ": \"" << key << "\" has no catalog line";
        }
        for (const InputLine& line : lines) {
            bool described = keys.contains(line.name);
            for (const std::string& key : keys) described = described || matchesPattern(line.name, key);
            EXPECT_TRUE(described) << row.name << ": the catalog line \"" << line.name << "\" names no parameter";
        }
        for (const DeclaredParameter& p : module->declaredParameters()) {
            const InputLine* line = lineOf(p.name, lines, keys);
            const std::optional<double> value = declaredDefault(p);
            if (line == nullptr || !value) continue;
            EXPECT_EQ(defaultFault(*value, *line), "")
                << row.name << ": the default " << numberText(*value) << " of \"" << p.name << "\"";
        }
        for (int i = 0; i < module->descriptorCount(); ++i) {
            const ParameterDescriptor& d = *module->descriptor(i);
            if (const InputLine* line = lineOf(d.name, lines, keys)) {
                EXPECT_EQ(defaultFault(d.integer(), *line), "") << row.name << ": the default of \"" << d.name << "\"";
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The checks themselves: names, placeholders and allowed defaults.
TEST(ParameterConsistencyRules, PatternsStandForNumbersOnly) {
    EXPECT_TRUE(matchesPattern("variable_x", "variable_16"));
    EXPECT_TRUE(matchesPattern("state_x_variable_set_y", "state_0_variable_set_8"));
    EXPECT_FALSE(matchesPattern("variable_x", "variable_a"));
    EXPECT_FALSE(matchesPattern("variable_x", "variable_"));
    EXPECT_FALSE(matchesPattern("variable_x", "variable_1_2"));
    EXPECT_FALSE(matchesPattern("set_x_once", "set_1_array"));
}

TEST(ParameterConsistencyRules, DefaultsMustLieInTheRangeOrAmongTheChoices) {
    const struct {
        InputLine line;
        double value;
        bool allowed;
    } cases[] = {
        {{"a", "int", "0;255"}, 0, true},
        {{"a", "int", "0;255"}, 255, true},
        {{"a", "int", "0;255"}, 256, false},
        {{"a", "int", "-100;100"}, -101, false},
        {{"a", "float", "0.5;1.5"}, 0.25, false},
        {{"a", "int", ""}, -7, true},
        {{"a", "list", "2:Static;0:Variable;1:Array"}, 1, true},
        {{"a", "list", "1:black;2:blue"}, 0, false},
        {{"a", "list", "1;1.5;2"}, 2, true},
        {{"a", "list", "1;1.5;2"}, 3, false},
        {{"a", "int_index", "Tiny;Small"}, 1, true},
        {{"a", "int_index", "Tiny;Small"}, 2, false},
        {{"a", "bool", "0:no;1:yes"}, 1, true},
        {{"a", "mask", "1:Red;2:Green;4:Blue"}, 5, true},
        {{"a", "mask", "1:Red;2:Green;4:Blue"}, 8, false},
        {{"a", "text", ""}, 12, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultFault(c.value, c.line).empty(), c.allowed)
            << c.line.type << " " << c.line.options << " " << c.value;
    }
}

}  // namespace
}  // namespace oc
