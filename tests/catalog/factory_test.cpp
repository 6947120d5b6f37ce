// The module factory: what a created module holds, which class it is, and its place in the registry.
#include "catalog/factory.h"

#include <gtest/gtest.h>
#include <oculane/oculane.h>

#include <cctype>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "catalog/catalog.h"
#include "core/module_registry.h"

namespace oc {
namespace {

class FactoryTest : public ::testing::Test {
protected:
    // Releasing every module after each test empties the registry, so counts such as the 5000
    // expected below start from zero.
    void TearDown() override { oc_cleanup(); }
};

// typeid on the dereferenced pointer gives the module's dynamic class, so two modules compare
// equal only when the factory built the same class.
std::type_index classOf(const ModuleCore* module) { return std::type_index(typeid(*module)); }

// The class name stands whole in the type's name (as a word of its own, whatever the compiler's form).
bool typeNameHolds(const ModuleCore* module, const std::string& className) {
    const std::string typeName = typeid(*module).name();
    // Every occurrence is tried, since an early one may sit inside a longer word while a later one
    // stands alone.
    for (size_t at = typeName.find(className); at != std::string::npos; at = typeName.find(className, at + 1)) {
        const size_t end = at + className.size();
        // A match must not follow a letter; digits are allowed, as in a length-prefixed form such
        // as "13ThresholdCoreE".
        const bool wordStart = at == 0 || !std::isalpha(static_cast<unsigned char>(typeName[at - 1]));
        // The next character may be an uppercase letter, such as the closing 'E' of that form, but
        // not a lowercase one, which would continue the word.
        const bool wordEnd = end == typeName.size() || !std::islower(static_cast<unsigned char>(typeName[end]));
        if (wordStart && wordEnd) return true;
    }
    return false;
}

TEST_F(FactoryTest, KeepsTheNameAsSpelledAndAttachesAParameterTable) {
    // Names in upper, lower and mixed case, branch words included, must each be kept exactly as
    // passed.
    for (const char* name : {"THRESHOLD", "threshold", "Blob_Filter", "else", "End_If"}) {
        SCOPED_TRACE(name);
        const int registered = registeredModuleCount();
        ModuleCore* module = createCatalogModule(name);
        ASSERT_NE(module, nullptr);
        EXPECT_STREQ(module->name, name);
        EXPECT_NE(module->parameters, nullptr);
        EXPECT_FALSE(module->changed);
        EXPECT_EQ(module->regions.count, 0);
        // Each creation adds exactly one module to the registry.
        EXPECT_EQ(registeredModuleCount(), registered + 1);
    }
}

TEST_F(FactoryTest, CreatesTheClassOfTheFirstMatchingRow) {
    const ModuleCore* threshold = createCatalogModule("Threshold");
    const ModuleCore* ifStatement = createCatalogModule("If_Statement");
    ASSERT_NE(threshold, nullptr);
    ASSERT_NE(ifStatement, nullptr);
    EXPECT_TRUE(typeNameHolds(threshold, "ThresholdCore"));
    EXPECT_TRUE(typeNameHolds(ifStatement, "IfStatementCore"));
    // Lookup ignores case: "THRESHOLD" yields the same class as "Threshold".
    EXPECT_EQ(classOf(createCatalogModule("THRESHOLD")), classOf(threshold));
    // The branch words else and end_if, in any case, create the same class as If_Statement.
    for (const char* branch : {"else", "end_if", "ELSE", "End_If"}) {
        EXPECT_EQ(classOf(createCatalogModule(branch)), classOf(ifStatement)) << branch;
    }
}

TEST_F(FactoryTest, EveryClassNumberMakesItsOwnClassNamedInItsDefinition) {
    std::set<std::type_index> classes;
    std::set<int> classNumbers;
    for (const CatalogRow& row : catalogRows()) {
        // Only the first row of each class number is created; insert returns false for a number
        // already seen.
        if (!classNumbers.insert(row.classNumber).second) continue;
        SCOPED_TRACE(row.name);
        const ModuleCore* module = createCatalogModule(row.name);
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(typeNameHolds(module, row.definition->className)) << typeid(*module).name();
        classes.insert(classOf(module));
    }
    // The distinct classes must number kCatalogClassCount, so no two class numbers share a class.
    EXPECT_EQ(classes.size(), static_cast<size_t>(kCatalogClassCount));
}

TEST_F(FactoryTest, UnknownNamesCreateNothing) {
    const int registered = registeredModuleCount();
    // Null, empty, a prefix, a trailing space and near misses all give no module.
    for (const char* name : {static_cast<const char*>(nullptr), "", "Thresh", "Threshold ", "if", "endif"}) {
        EXPECT_EQ(createCatalogModule(name), nullptr) << (name ? name : "(null)");
    }
    EXPECT_EQ(registeredModuleCount(), registered);
}

// Under the leak checker this also shows that oc_cleanup releases everything the factory made.
TEST_F(FactoryTest, CleanupReleasesThousandsOfModules) {
    const auto rows = catalogRows();
    constexpr int kModules = 5000;
    for (int i = 0; i < kModules; ++i) {
        // Rows are cycled with i % rows.size(), so every catalog row is created many times over.
        ASSERT_NE(createCatalogModule(rows[i % rows.size()].name), nullptr);
    }
    EXPECT_EQ(registeredModuleCount(), kModules);
    oc_cleanup();
    EXPECT_EQ(registeredModuleCount(), 0);
    EXPECT_NE(createCatalogModule("Threshold"), nullptr) << "the factory works again after a cleanup";
}

}  // namespace
}  // namespace oc
