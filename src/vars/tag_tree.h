// The tag-tree reader: turns the nested tags of a pipeline program file into nested Hashtables.
//
// Each element becomes an entry of its parent's table (the document is the root table): an element
// with child elements a TableRef to a new table of its children, any other element a Text entry with
// its entity-decoded character content. A name the table already holds is stored as "name:2",
// "name:3", ... (child tables stop at "name:1000", which later duplicates replace). The tables hash
// without order, so the reader also keeps every table's keys in document order.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "vars/hashtable.h"

namespace oc {

constexpr std::size_t kTagContentLimit = 65535;  // bytes of character content kept per element
constexpr std::size_t kTagNameLimit = 255;       // characters of one tag kept
// Elements nested deeper than this end the parse (as a truncated file would): the reader never
// recurses, but a bound keeps a hostile file from building an unbounded chain of tables.
constexpr int kTagDepthLimit = 1000;
constexpr int kTagDuplicateTableLimit = 1000;

class TagTree {
public:
    TagTree() = default;
    TagTree(const TagTree&) = delete;
    TagTree& operator=(const TagTree&) = delete;

    // Clears the tree and fills it from `text` (null reads as empty). With `reportErrors`, a closing
    // tag that does not match its element logs "Error: Invalid Tagset <N> ... <T>". Parses are
    // serialised by the reader's lock.
    void parse(const char* text, bool reportErrors = true);

    Hashtable& root() { return root_; }
    // The keys of the root or of a table nested in it, in document order (empty for other tables).
    const std::vector<std::string>& keysInOrder(const Hashtable& table) const;
    // The table a TableRef entry points at; null for entries of other kinds.
    static Hashtable* tableOf(const EntryView& entry);
    // The errors of the last parse (mismatched tags, too deep nesting), also written to the log.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Element;
    struct TableKeys {
        std::vector<std::string> order;
        std::unordered_map<std::string, int> lastSuffix;  // upper-cased name -> last number given
    };

    void clear();
    std::string freeName(Hashtable& parent, TableKeys& keys, const std::string& name, bool isTable);
    void store(Hashtable& parent, TableKeys& keys, const std::string& name, const std::string& text,
               Hashtable* table);
    void storeText(Hashtable& parent, TableKeys& keys, const std::string& name, std::string text);
    void complete(Element& element, Hashtable& parent, TableKeys& parentKeys, const std::string& content);
    void discard(Element& element);
    void forget(const Hashtable* table);

    Hashtable root_;
    TableKeys rootKeys_;
    std::unordered_map<const Hashtable*, TableKeys> nestedKeys_;
    std::vector<std::string> errors_;
};

// Decodes the entities quot, amp, lt and gt in place; other '&' sequences stay as they are.
void decodeEntities(std::string& text);

// The whole file as text; empty when it cannot be opened, sized or read completely, or when it is
// larger than `maxBytes` (`error` then says why; it stays empty for a readable file).
std::string readTextFile(const char* path, std::size_t maxBytes, std::string& error);

}  // namespace oc
