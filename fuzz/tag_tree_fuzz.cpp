// Feeds arbitrary text to the tag-tree reader and walks the tree it builds: every key listed in
// document order must be in its table, and every table's listing must count its entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vars/tag_tree.h"

namespace {

void checkTree(oc::TagTree& tree) {
    std::vector<oc::Hashtable*> pending{&tree.root()};
    while (!pending.empty()) {
        oc::Hashtable* table = pending.back();
        pending.pop_back();
        const std::vector<std::string>& keys = tree.keysInOrder(*table);
        if (keys.size() != table->count()) __builtin_trap();
        for (const std::string& key : keys) {
            const oc::EntryView entry = table->lookup(key.c_str());
            if (entry.kind != oc::ValueKind::Text && entry.kind != oc::ValueKind::TableRef) __builtin_trap();
            if (entry.kind == oc::ValueKind::Text && entry.valueLength > oc::kTagContentLimit + 1) __builtin_trap();
            if (oc::Hashtable* child = oc::TagTree::tableOf(entry); child != nullptr) pending.push_back(child);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // read up to a NUL, as a file is
    oc::TagTree tree;
    tree.parse(text.c_str());
    checkTree(tree);
    return 0;
}
