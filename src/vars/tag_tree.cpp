// The tag-tree reader. Elements are read with an explicit stack of open elements instead of
// recursion, so the depth of a file costs heap memory only, and kTagDepthLimit bounds that.
#include "vars/tag_tree.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/lock.h"
#include "platform/report.h"
#include "vars/parse.h"

namespace oc {

namespace {

// Older module tags and the tags that replace them.
constexpr std::array<std::pair<const char*, const char*>, 12> kTagRewrites{{
    {"Python_Program", "Python_Program_v2x"},
    {"Python_Program_", "Python_Program_v2x"},
    {"Sample_Edge", "Edge_Probe"},
    {"Surface Plot", "Surface_Plot"},
    {"PlayWav", "Play_Wav"},
    {"Execute Program", "Execute_Program"},
    {"Bayer Filter", "Bayer_Filter"},
    {"Gaussian Blur", "Gaussian_Blur"},
    {"DoG Edge", "DoG_Edge"},
    {"DoB Edge", "DoB_Edge"},
    {"LoG Edge", "LoG_Edge"},
    {"Keyboard", "Keyboard_Read"},
}};

Lock& readerLock() {
    static Lock lock(1240);
    return lock;
}

// Reads character content up to the next '<', keeping at most kTagContentLimit bytes. False at the
// end of the text.
bool readContent(const char*& p, std::string& out) {
    out.clear();
    for (; *p != '\0' && *p != '<'; ++p)
        if (out.size() < kTagContentLimit) out.push_back(*p);
    return *p == '<';
}

// Reads the tag at '<' up to its '>', keeping at most kTagNameLimit characters. False when the
// text ends first.
bool readTag(const char*& p, std::string& out) {
    out.clear();
    for (++p; *p != '\0' && *p != '>'; ++p)
        if (out.size() < kTagNameLimit) out.push_back(*p);
    if (*p != '>') return false;
    ++p;
    return true;
}

// The closing and the empty-element forms ("/Keyboard", "Keyboard/") are rewritten as well.
std::string rewriteOldTag(const std::string& tag) {
    const bool closing = !tag.empty() && tag[0] == '/';
    const bool empty = !closing && !tag.empty() && tag.back() == '/';
    const std::string bare = tag.substr(closing ? 1 : 0, tag.size() - (closing || empty ? 1 : 0));
    for (const auto& [old, current] : kTagRewrites)
        if (bare == old) return (closing ? "/" : "") + std::string(current) + (empty ? "/" : "");
    return tag;
}

// Leading white space skipped, old tags rewritten, the tag cut at its last white space (tags carry
// no attributes). An empty-element tag written with a blank ("<name />") keeps its '/'.
std::string normaliseTag(const std::string& raw) {
    std::size_t start = 0;
    while (start < raw.size() && CharClass::isSpace(static_cast<unsigned char>(raw[start]))) ++start;
    std::string tag = rewriteOldTag(raw.substr(start));
    const bool emptyElement = !tag.empty() && tag.back() == '/';
    for (std::size_t i = tag.size(); i-- > 0;) {
        if (!CharClass::isSpace(static_cast<unsigned char>(tag[i]))) continue;
        tag.resize(i);
        if (emptyElement) tag.push_back('/');
        break;
    }
    return tag;
}

std::string upperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(CharClass::toUpper(static_cast<unsigned char>(c)));
    return upper;
}

bool endsWithSlash(const std::string& tag) { return !tag.empty() && tag.back() == '/'; }

}  // namespace

struct TagTree::Element {
    std::string name;
    Hashtable* table;
    TableKeys keys;
};

void decodeEntities(std::string& text) {
    static constexpr std::array<std::pair<const char*, char>, 4> kEntities{
        {{"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}}};
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size();) {
        char decoded = text[in];
        std::size_t length = 1;
        if (decoded == '&') {
            for (const auto& [entity, character] : kEntities) {
                if (text.compare(in, std::char_traits<char>::length(entity), entity) == 0) {
                    decoded = character;
                    length = std::char_traits<char>::length(entity);
                    break;
                }
            }
        }
        text[out++] = decoded;
        in += length;
    }
    text.resize(out);
}

std::string readTextFile(const char* path, std::size_t maxBytes, std::string& error) {
    error.clear();
    std::error_code failure;
    if (path == nullptr || !std::filesystem::is_regular_file(path, failure)) {
        error = "cannot be opened";
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = "cannot be sized";
        return {};
    }
    if (size > maxBytes) {
        error = "is too large";
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file || !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot be read completely";
        return {};
    }
    return text;
}

Hashtable* TagTree::tableOf(const EntryView& entry) {
    if (entry.kind != ValueKind::TableRef) return nullptr;
    return reinterpret_cast<Hashtable*>(entry.word());
}

const std::vector<std::string>& TagTree::keysInOrder(const Hashtable& table) const {
    static const std::vector<std::string> kNone;
    if (&table == &root_) return rootKeys_.order;
    const auto found = nestedKeys_.find(&table);
    return found != nestedKeys_.end() ? found->second.order : kNone;
}

void TagTree::clear() {
    root_.clear();
    rootKeys_ = {};
    nestedKeys_.clear();
    errors_.clear();
}

// The key a new entry gets: the name, or "name:n" with the first free n from 2 (child tables stop
// at kTagDuplicateTableLimit). Numbers are never freed during a parse, so the search resumes after
// the last number given to the name.
std::string TagTree::freeName(Hashtable& parent, TableKeys& keys, const std::string& name, bool isTable) {
    if (!parent.contains(name.c_str())) return name;
    int& last = keys.lastSuffix[upperCase(name)];
    std::string candidate;
    for (int n = std::max(last + 1, 2);; ++n) {
        if (isTable && n >= kTagDuplicateTableLimit) n = kTagDuplicateTableLimit;
        candidate = name + ":" + std::to_string(n);
        last = n;
        if (n == kTagDuplicateTableLimit && isTable) break;
        if (!parent.contains(candidate.c_str())) break;
    }
    return candidate;
}

// Forgets the key lists of a table and of every table nested in it (they are about to be freed).
void TagTree::forget(const Hashtable* table) {
    std::vector<const Hashtable*> pending{table};
    while (!pending.empty()) {
        const Hashtable* current = pending.back();
        pending.pop_back();
        const auto found = nestedKeys_.find(current);
        if (found == nestedKeys_.end()) continue;
        auto& lookupTable = const_cast<Hashtable&>(*current);
        for (const std::string& key : found->second.order)
            if (const Hashtable* child = tableOf(lookupTable.lookup(key.c_str())); child != nullptr)
                pending.push_back(child);
        nestedKeys_.erase(found);
    }
}

// Stores a text (table null) or a child table under a free name; a table that cannot be stored is
// freed. A replaced table (at the last duplicate number) is forgotten first.
void TagTree::store(Hashtable& parent, TableKeys& keys, const std::string& name, const std::string& text,
                    Hashtable* table) {
    const std::string key = freeName(parent, keys, name, table != nullptr);
    const EntryView existing = parent.lookup(key.c_str());
    if (const Hashtable* replaced = tableOf(existing); replaced != nullptr) forget(replaced);
    const bool replacing = existing.kind != ValueKind::Deleted;
    const bool stored = table != nullptr ? parent.putReference(key.c_str(), table, ValueKind::TableRef)
                                         : parent.putText(key.c_str(), text.c_str());
    if (!stored) {
        if (table != nullptr) {
            forget(table);
            Hashtable::releaseReference(table);
        }
        return;
    }
    if (!replacing) keys.order.push_back(key);
}

void TagTree::storeText(Hashtable& parent, TableKeys& keys, const std::string& name, std::string text) {
    decodeEntities(text);
    store(parent, keys, name, text, nullptr);
}

void TagTree::discard(Element& element) {
    nestedKeys_[element.table] = std::move(element.keys);
    forget(element.table);
    Hashtable::releaseReference(element.table);
}

void TagTree::complete(Element& element, Hashtable& parent, TableKeys& parentKeys, const std::string& content) {
    if (element.table->count() == 0) {
        discard(element);
        storeText(parent, parentKeys, element.name, content);
        return;
    }
    nestedKeys_[element.table] = std::move(element.keys);
    store(parent, parentKeys, element.name, std::string(), element.table);
}

void TagTree::parse(const char* text, bool reportErrors) {
    ScopedLock guard(readerLock());
    clear();
    if (text == nullptr) return;
    const char* p = text;
    std::vector<Element> open;
    std::string content;
    std::string tag;
    while (true) {
        Hashtable& parent = open.empty() ? root_ : *open.back().table;
        TableKeys& parentKeys = open.empty() ? rootKeys_ : open.back().keys;
        if (!readContent(p, content) || !readTag(p, tag)) break;
        const std::string name = normaliseTag(tag);
        // Declarations and comments ("<?xml ...?>", "<!-- ... -->") are not elements.
        if (!name.empty() && (name[0] == '?' || name[0] == '!')) continue;
        if (!name.empty() && name[0] == '/') {
            if (open.empty()) break;  // a closing tag at the top level ends the document
            Element element = std::move(open.back());
            open.pop_back();
            Hashtable& owner = open.empty() ? root_ : *open.back().table;
            TableKeys& ownerKeys = open.empty() ? rootKeys_ : open.back().keys;
            if (name.compare(1, std::string::npos, element.name) == 0) {
                complete(element, owner, ownerKeys, content);
            } else {
                if (reportErrors) {
                    errors_.push_back("Error: Invalid Tagset <" + element.name + "> ... <" + name + ">");
                    logMessage("%s", errors_.back().c_str());
                }
                discard(element);
            }
            continue;
        }
        if (endsWithSlash(name)) {
            storeText(parent, parentKeys, name.substr(0, name.size() - 1), std::string());
            continue;
        }
        if (open.size() >= static_cast<std::size_t>(kTagDepthLimit)) {
            if (reportErrors) {
                errors_.push_back("Error: Tags nested deeper than " + std::to_string(kTagDepthLimit) +
                                  " levels at <" + name + ">; the rest is ignored");
                logMessage("%s", errors_.back().c_str());
            }
            break;
        }
        open.push_back(Element{name, new Hashtable(), {}});
    }
    // Elements still open at the end of the text are unfinished: they are dropped.
    while (!open.empty()) {
        discard(open.back());
        open.pop_back();
    }
}

}  // namespace oc
