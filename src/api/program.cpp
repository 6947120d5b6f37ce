// Loading pipeline program files: the tag-tree reader fills a tree, the "head" element's version is
// checked against this release, and every other top-level element creates the module it names.
#include "api/program.h"

#include <string>
#include <utility>

#include "catalog/factory.h"
#include "oculane/oculane.h"
#include "platform/report.h"
#include "vars/parse.h"
#include "vars/tag_tree.h"

namespace oc {

namespace {

// The three numbers of "major.minor.patch"; false unless the text has exactly three parts.
bool splitVersion(const std::string& text, std::int32_t (&numbers)[3]) {
    std::size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t dot = text.find('.', start);
        if ((part < 2) == (dot == std::string::npos)) return false;
        numbers[part] = parseInteger(text.substr(start, dot - start).c_str());
        start = dot + 1;
    }
    return true;
}

bool isHead(const std::string& key) {
    if (key.size() != 4) return false;
    std::string upper;
    for (char c : key) upper.push_back(static_cast<char>(CharClass::toUpper(static_cast<unsigned char>(c))));
    return upper == "HEAD";
}

// The catalog name of a module element: the key without its last ':' and what follows (a ':' in
// the first place is part of the name).
std::string moduleNameOf(const std::string& key) {
    const std::size_t colon = key.rfind(':');
    return colon == std::string::npos || colon == 0 ? key : key.substr(0, colon);
}

// Sets every text below `settings` as a parameter; nested tables become '/' paths.
void applySettings(ModuleCore& module, TagTree& tree, Hashtable& settings) {
    std::vector<std::pair<Hashtable*, std::string>> pending{{&settings, std::string()}};
    std::string text;
    while (!pending.empty()) {
        auto [table, prefix] = std::move(pending.back());
        pending.pop_back();
        // Children go on the stack in reverse so that settings are applied in file order.
        const std::vector<std::string>& keys = tree.keysInOrder(*table);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            const EntryView entry = table->lookup(key->c_str());
            if (Hashtable* group = TagTree::tableOf(entry); group != nullptr) {
                pending.emplace_back(group, prefix + *key + "/");
            } else if (entry.kind == ValueKind::Text) {
                module.setParameter((prefix + *key).c_str(), reinterpret_cast<const char*>(entry.value));
            }
        }
    }
    module.changed = true;
}

}  // namespace

bool acceptsProgramVersion(const char* version) {
    std::int32_t file[3];
    std::int32_t library[3];
    if (version == nullptr || !splitVersion(version, file)) return true;
    splitVersion(kLibraryRelease, library);
    if (file[0] < library[0]) return true;
    if (file[1] < library[1]) return true;
    return file[2] <= library[2];
}

LoadedProgram loadProgram(const char* path, bool withSettings) {
    LoadedProgram program;
    std::string error;
    const std::string text = readTextFile(path, kProgramFileLimit, error);
    // An unreadable file is an empty program; the user still learns why nothing was loaded.
    if (!error.empty())
        reportError("The program file \"%s\" %s.", path != nullptr ? path : "", error.c_str());
    TagTree tree;
    tree.parse(text.c_str());
    Hashtable& root = tree.root();
    for (const std::string& key : tree.keysInOrder(root)) {
        const EntryView entry = root.lookup(key.c_str());
        Hashtable* settings = TagTree::tableOf(entry);
        if (isHead(key)) {
            if (settings == nullptr) continue;
            const EntryView version = settings->lookup("version");
            if (version.kind == ValueKind::Text && !acceptsProgramVersion(reinterpret_cast<const char*>(version.value))) {
                program.result = -1;
                return program;
            }
            continue;
        }
        ModuleCore* module = createCatalogModule(moduleNameOf(key).c_str());
        if (module == nullptr) {
            program.result = -2;
            return program;
        }
        if (withSettings && settings != nullptr) applySettings(*module, tree, *settings);
        program.modules.push_back(module);
    }
    return program;
}

}  // namespace oc

// The modules stay in the library's registry until oc_cleanup.
int oc_loadRuzeDazi(const char* path) { return oc::loadProgram(path, false).result; }
