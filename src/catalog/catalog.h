// The module catalog: the fixed, ordered list of module names, each with its class and texts.
//
// The order is the order of oc_getModuleList and of every lookup. Some names occur more than once;
// their rows are identical, so a lookup always finds the first one.
#pragma once

#include <span>

#include "core/module_definition.h"

namespace oc {

struct CatalogRow {
    const char* name;                    // the catalog name, e.g. "Blob_Filter"
    int classNumber;                     // 1 ... kCatalogClassCount, in order of first appearance
    const ModuleDefinition* definition;  // the module's class name, texts and factory
    bool built;                          // false: the module passes images through unchanged
};

constexpr int kCatalogRowCount = 243;
constexpr int kCatalogClassCount = 234;

// Marks the tip of every module whose processing is not built yet; hosts derive the status from it.
inline constexpr char kNotBuiltTipPrefix[] = "Not built yet (passes the image through unchanged). ";

// Every row, in catalog order.
std::span<const CatalogRow> catalogRows();

// Module names compare equal without regard to (ASCII) case and otherwise exactly. Null never matches.
bool sameModuleName(const char* a, const char* b);

// The first row whose name matches; null when there is none.
const CatalogRow* findCatalogRow(const char* name);

// The tip hosts see: the module's own tip, behind kNotBuiltTipPrefix when the row is not built.
// The text lives as long as the process.
const char* catalogTip(const CatalogRow& row);

}  // namespace oc
