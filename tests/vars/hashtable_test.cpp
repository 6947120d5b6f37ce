/*
 * Exercises Hashtable, a table of named values whose entries sit in probe runs of an index and
 * whose keys and values live in a growable arena. The tests use the public put, get, find, remove
 * and slot-walk methods. They check case folding of names and the fixed sequence of index
 * capacities. They also check that deletion keeps probe runs findable, when puts overwrite in
 * place and when they replace, reference counting of child tables, arena compaction and moves,
 * locking, logging and clear. Each test builds its own table; the logging test also changes the
 * working directory and an environment variable, and restores both.
 */
#include "vars/hashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace oc {
namespace {

// The vector starts zeroed, so a getText call that writes nothing yields an empty string.
// Returning buffer.data() copies up to the first NUL. An index of -1 is passed on unchanged as the
// default.
std::string textOf(Hashtable& table, const char* name, int size = 256, int index = -1) {
    std::vector<char> buffer(static_cast<std::size_t>(size));
    table.getText(name, buffer.data(), size, index);
    return buffer.data();
}

// Gives distinct names such as KEY_0 and KEY_1 for bulk inserts.
std::string keyName(int i) { return "KEY_" + std::to_string(i); }

// With folding (true), upper and lower case hash alike. Without folding, only the upper-case
// spelling equals the folded hash, so folding maps letters to upper case.
TEST(HashtableHashTest, FoldingAndRawHashes) {
    EXPECT_EQ(Hashtable::hash("abc", 3, true), 0x4407C4C6u);
    EXPECT_EQ(Hashtable::hash("ABC", 3, true), 0x4407C4C6u);
    EXPECT_EQ(Hashtable::hash("ABC", 3, false), 0x4407C4C6u);
    EXPECT_NE(Hashtable::hash("abc", 3, false), 0x4407C4C6u);
    // Bytes above 0x7F count as negative numbers: the hash still differs from the positive byte's.
    EXPECT_NE(Hashtable::hash("\xC1", 1, true), Hashtable::hash("A", 1, true));
}

// Lookups ignore case. Empty or null names are refused by put and give -1 from find, so the count
// stays at the one real entry.
TEST(HashtableTest, NamesAreCaseInsensitiveAndEmptyNamesNeverStored) {
    Hashtable table;
    ASSERT_TRUE(table.putInt("Blob_Count", 4));
    EXPECT_EQ(table.getInt("BLOB_COUNT"), 4);
    EXPECT_EQ(table.find("blob_count"), table.find("BLOB_COUNT"));
    EXPECT_FALSE(table.putInt("", 1));
    EXPECT_FALSE(table.putText(nullptr, "x"));
    EXPECT_EQ(table.count(), 1u);
    EXPECT_EQ(table.find(""), -1);
    EXPECT_EQ(table.find(nullptr), -1);
}

// Passing true to the constructor keeps spellings that differ only in case as separate keys.
TEST(HashtableTest, CaseSensitiveHashKeepsSpellingsApart) {
    Hashtable table(true);
    ASSERT_TRUE(table.putInt("abc", 1));
    ASSERT_TRUE(table.putInt("ABC", 2));
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(table.getInt("abc"), 1);
    EXPECT_EQ(table.getInt("ABC"), 2);
}

// The expected pairs follow new capacity = 2 * old + 4, and growth fires once twice the count
// reaches the capacity. On the sixth put, for example, the count becomes 6 and 6 * 2 reaches 12,
// so the index grows to 28.
TEST(HashtableTest, IndexGrowsAtHalfLoadThroughTheFixedSequence) {
    Hashtable table;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> growth;  // (count, new capacity)
    for (int i = 0; i < 1100; ++i) {
        const std::uint32_t before = table.capacity();
        ASSERT_TRUE(table.putInt(keyName(i).c_str(), i));
        // Records the count at the moment of each capacity change.
        if (table.capacity() != before) growth.emplace_back(table.count(), table.capacity());
        // The load stays at or below half after every single put.
        ASSERT_LE(table.count() * 2, table.capacity());
    }
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {1, 4}, {2, 12}, {6, 28}, {14, 60}, {30, 124}, {62, 252}, {126, 508}, {254, 1020}, {510, 2044}, {1022, 4092}};
    EXPECT_EQ(growth, expected);
    // Every key is still found after all ten growths.
    for (int i = 0; i < 1100; ++i) ASSERT_EQ(table.getInt(keyName(i).c_str()), i);
}

// A replacing put raises the count before searching. With capacity 4 and one entry, the second put
// reaches 2 * 2 = 4 and grows the index to 12, although the count stays at 1.
TEST(HashtableTest, ReplacingAKeyCountsTowardGrowthBeforeTheLookup) {
    Hashtable table;
    table.putInt("ONLY", 1);
    ASSERT_EQ(table.capacity(), 4u);
    table.putInt("ONLY", 2);  // the count is raised to 2 before the key is found again
    EXPECT_EQ(table.capacity(), 12u);
    EXPECT_EQ(table.count(), 1u);
    EXPECT_EQ(table.getInt("ONLY"), 2);
}

// Every entry left is found by name and met exactly once by a walk of the slots.
void expectExactlyTheseEntries(Hashtable& table, const std::vector<std::string>& names) {
    // Counts how often the nextSlot walk, from -1 until a negative slot, meets each name. A
    // duplicate or a ghost entry shows up as a visit count other than 1 or as a size mismatch.
    std::map<std::string, int> visits;
    for (int slot = table.nextSlot(-1); slot >= 0; slot = table.nextSlot(slot)) ++visits[table.entryAt(slot).name];
    EXPECT_EQ(visits.size(), names.size());
    for (const std::string& name : names) {
        EXPECT_EQ(visits[name], 1) << name;
        EXPECT_GE(table.find(name.c_str()), 0) << name;
    }
    // The stored count must agree with the walk.
    EXPECT_EQ(table.count(), static_cast<std::uint32_t>(names.size()));
}

// Small, densely loaded tables over many key sets make probe runs that wrap around the end of the
// index, where deletion shifts entries back across it.
TEST(HashtableTest, DeletionsLeaveEveryRemainingEntryFindable) {
    // Three removal orders: odd indices, a pseudo-random half, and that same half removed in
    // reverse.
    enum class Deleting { EveryOther, RandomHalf, RandomHalfBackwards };
    // Small sizes run 300 seeds each and size 1000 only two, covering many layouts while keeping
    // the run short.
    for (int size : {5, 13, 29, 1000})
        for (unsigned seed = 0; seed < (size < 100 ? 300u : 2u); ++seed)
            for (Deleting strategy : {Deleting::EveryOther, Deleting::RandomHalf, Deleting::RandomHalfBackwards}) {
                SCOPED_TRACE("size " + std::to_string(size) + " seed " + std::to_string(seed) + " strategy " +
                             std::to_string(int(strategy)));
                Hashtable table;
                // Putting the seed in every name changes every hash, so each seed gives a
                // different layout.
                const auto name = [seed](int i) { return "S" + std::to_string(seed) + "_" + std::to_string(i); };
                for (int i = 0; i < size; ++i) ASSERT_TRUE(table.putInt(name(i).c_str(), i));
                std::vector<int> victims;
                unsigned random = seed;
                for (int i = 0; i < size; ++i) {
                    // A linear congruential step. Shifting by 8 skips the lowest bits, whose
                    // pattern repeats quickly in this kind of generator.
                    random = random * 1103515245u + 12345u;
                    if (strategy == Deleting::EveryOther ? i % 2 == 1 : (random >> 8) % 2 == 1) victims.push_back(i);
                }
                // Reversing changes the order in which entries are shifted back over the wrapped
                // runs.
                if (strategy == Deleting::RandomHalfBackwards) std::reverse(victims.begin(), victims.end());
                std::vector<bool> removed(static_cast<std::size_t>(size), false);
                for (int victim : victims) {
                    // remove gives a non-negative result only for a name it found.
                    ASSERT_GE(table.remove(name(victim).c_str()), 0);
                    removed[static_cast<std::size_t>(victim)] = true;
                }
                std::vector<std::string> remaining;
                for (int i = 0; i < size; ++i) {
                    if (removed[static_cast<std::size_t>(i)])
                        EXPECT_EQ(table.find(name(i).c_str()), -1);
                    else
                        remaining.push_back(name(i));
                }
                expectExactlyTheseEntries(table, remaining);
                // Stops at the first failing combination instead of repeating failures for every
                // later one.
                if (HasFailure()) return;
            }
}

// removePrefix ignores case and matches only at the start of a name. "Exif_" removes the three
// EXIF_ names but keeps EXIFFY, which has no underscore, and XEXIF_1. An empty or null prefix
// removes nothing and returns 0.
TEST(HashtableTest, RemoveAndRemovePrefix) {
    Hashtable table;
    const char* names[] = {"EXIF_Make", "exif_model", "EXIF_ISO", "EXIFFY", "IMAGE_WIDTH", "XEXIF_1"};
    // Each value is its own name, so the survivors can be checked by text.
    for (const char* name : names) table.putText(name, name);
    EXPECT_EQ(table.remove("nothing"), -1);
    EXPECT_EQ(table.removePrefix("Exif_"), 3);
    EXPECT_EQ(table.count(), 3u);
    for (const char* kept : {"EXIFFY", "IMAGE_WIDTH", "XEXIF_1"}) EXPECT_EQ(textOf(table, kept), kept);
    EXPECT_EQ(table.removePrefix(""), 0);
    EXPECT_EQ(table.removePrefix(nullptr), 0);
    EXPECT_GE(table.remove("EXIFFY"), 0);
    EXPECT_EQ(table.find("EXIFFY"), -1);
    EXPECT_EQ(table.count(), 2u);
}

// Every third of 600 names starts with DROP_. A lower-case prefix must remove exactly those 200
// across a table that has grown several times.
TEST(HashtableTest, RemovePrefixOverManyEntries) {
    Hashtable table;
    const auto name = [](int i) { return (i % 3 == 0 ? "DROP_" : "KEEP_") + std::to_string(i); };
    for (int i = 0; i < 600; ++i) table.putInt(name(i).c_str(), i);
    EXPECT_EQ(table.removePrefix("drop_"), 200);
    EXPECT_EQ(table.count(), 400u);
    for (int i = 0; i < 600; ++i) EXPECT_EQ(table.find(name(i).c_str()) >= 0, i % 3 != 0) << name(i);
}

// A number put over a number is overwritten in place and retyped without using arena space. A put
// of another kind or value length writes a new value but keeps the entry's slot.
TEST(HashtableTest, NumbersOverwriteInPlaceOtherReplacementsKeepTheSlot) {
    Hashtable table;
    table.putInt("OTHER", 0);  // capacity 12: the puts below cause no index growth
    table.putFloat("V", 1.5f);
    const int slot = table.find("V");
    const std::uint32_t used = table.arenaUsed();
    table.putInt("V", 7);  // over a Float: in place, retyped
    EXPECT_EQ(table.arenaUsed(), used);
    EXPECT_EQ(table.lookup("V").kind, ValueKind::Int);
    table.putText("V", "seven");  // over an Int: replaced, same slot
    // The text takes fresh arena space.
    EXPECT_GT(table.arenaUsed(), used);
    EXPECT_EQ(table.find("V"), slot);
    EXPECT_EQ(textOf(table, "V"), "seven");

    const std::int32_t three[] = {1, 2, 3};
    const float other[] = {4.5f, 5.5f, 6.5f};
    table.putIntArray("A", three, 3);
    const std::uint32_t usedArray = table.arenaUsed();
    table.putFloatArray("A", other, 3);  // same value length: in place
    EXPECT_EQ(table.arenaUsed(), usedArray);
    // Float arrays print with four decimals, joined by ", ".
    EXPECT_EQ(textOf(table, "A"), "4.5000, 5.5000, 6.5000");
    table.putIntArray("A", three, 2);  // another length: replaced
    EXPECT_GT(table.arenaUsed(), usedArray);
    EXPECT_EQ(textOf(table, "A"), "1, 2");
    // OTHER, V and A are the three entries.
    EXPECT_EQ(table.count(), 3u);
}

// With an explicit length, only the first n characters form the name. "COORDS:3" with 6 finds
// COORDS, while 4 characters give "COOR", which matches no whole stored name.
TEST(HashtableTest, ExplicitLengthMatchesWholeNamesOnly) {
    Hashtable table;
    table.putInt("COORDS", 1);
    table.putInt("COORDSX", 2);
    EXPECT_EQ(table.find("COORDS:3", 6), table.find("COORDS"));
    EXPECT_EQ(table.find("COORD", 4), -1);
}

// A referenced table gains one count on putReference and loses one when its entry is replaced by
// another kind or removed.
TEST(HashtableTest, TableReferencesAreCounted) {
    Hashtable table;
    // After one addReference and one putReference the count reads 2.
    auto* child = new Hashtable;
    child->addReference();  // held by the test
    ASSERT_TRUE(table.putReference("CHILD", child, ValueKind::TableRef));
    EXPECT_EQ(child->referenceCount(), 2u);
    table.putReference("CHILD", child, ValueKind::TableRef);
    EXPECT_EQ(child->referenceCount(), 2u);  // the same pointer again: raised and released
    table.putInt("CHILD", 0);  // a number of another size replaces the reference
    EXPECT_EQ(child->referenceCount(), 1u);
    table.putReference("AGAIN", child, ValueKind::TableRef);
    table.remove("AGAIN");
    EXPECT_EQ(child->referenceCount(), 1u);
    Hashtable::releaseReference(child);  // destroyed here; ASan reports a leak otherwise
}

// Texts of an inline text array must point into their own entry.
void expectTextArrayInPlace(Hashtable& table, const char* name) {
    // A text array value is a 4-byte count followed by that many pointers. memcpy reads them
    // without assuming alignment. Each pointer must fall inside the entry's own value bytes.
    const EntryView entry = table.lookup(name);
    ASSERT_EQ(entry.kind, ValueKind::TextArray);
    std::uint32_t count;
    std::memcpy(&count, entry.value, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* text;
        std::memcpy(&text, entry.value + 4 + i * sizeof(text), sizeof(text));
        EXPECT_GE(reinterpret_cast<const unsigned char*>(text), entry.value);
        EXPECT_LT(reinterpret_cast<const unsigned char*>(text), entry.value + entry.valueLength);
    }
}

// FILLER is rewritten 200 times with lengths cycling through 0 to 49, leaving dead values until a
// put compacts the arena. WORDS must read correctly after every round.
TEST(HashtableTest, CompactionAndGrowthKeepTextArrayPointersRight) {
    Hashtable table;
    const char* texts[] = {"alpha", "beta", "gamma"};
    table.putText("FILLER", "a text that will be replaced many times");
    ASSERT_TRUE(table.putTextArray("WORDS", texts, 3));
    bool compacted = false;
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t used = table.arenaUsed();
        table.putText("FILLER", std::string(static_cast<std::size_t>(round % 50), 'x').c_str());
        // A drop in arenaUsed between two puts is taken as a compaction.
        compacted = compacted || table.arenaUsed() < used;
        ASSERT_EQ(textOf(table, "WORDS"), "alpha, beta, gamma") << "round " << round;
    }
    EXPECT_TRUE(compacted);
    expectTextArrayInPlace(table, "WORDS");
    // Growth moves the whole arena.
    for (int i = 0; i < 2000; ++i) table.putText(keyName(i).c_str(), "grow the arena");
    // The selector ":1" picks the second text after the arena has moved.
    EXPECT_EQ(textOf(table, "WORDS:1"), "beta");
    expectTextArrayInPlace(table, "WORDS");
}

TEST(HashtableTest, KeysAndValuesFromTheArenaSurviveItsMoves) {
    Hashtable table;
    for (int i = 0; i < 50; ++i) table.putText(keyName(i).c_str(), keyName(i).c_str());
    int rewritten = 0;
    for (int slot = table.nextSlot(-1); slot >= 0; slot = table.nextSlot(slot)) {
        // The key lives in the arena that this put compacts or moves.
        const char* key = table.entryAt(slot).name;
        // The name is copied first, since after the put key may point into compacted or moved
        // memory.
        const std::string name = key;
        // Adding 300 bytes to each value fills the arena, so puts in this loop compact or grow it.
        const std::string expected = textOf(table, key) + std::string(300, '+');
        ASSERT_TRUE(table.putText(key, expected.c_str()));
        ASSERT_EQ(textOf(table, name.c_str(), 512), expected);
        ++rewritten;
    }
    // The walk meets each of the 50 entries once, even though values are rewritten during it.
    EXPECT_EQ(rewritten, 50);
    // A value read from the arena, copied until one such put makes the arena move.
    for (int i = 0;; ++i) {
        const std::uint32_t capacity = table.arenaCapacity();
        const std::string source = keyName(i % 50);
        const std::string copy = "COPY_" + std::to_string(i);
        // The source pointer comes straight from lookup, so the put must take its bytes before
        // moving the arena. The loop ends at the first put that changes arenaCapacity.
        ASSERT_TRUE(table.putText(copy.c_str(), reinterpret_cast<const char*>(table.lookup(source.c_str()).value)));
        ASSERT_EQ(textOf(table, copy.c_str(), 512), textOf(table, source.c_str(), 512));
        if (table.arenaCapacity() != capacity) break;
    }
}

// A locked table accepts puts only while no growth is needed. The loop adds keys until the first
// refusal, and the refused key must be absent.
TEST(HashtableTest, LockedTableFailsPutsThatNeedGrowthAndStaysIntact) {
    Hashtable table;
    table.putText("KEEP", "kept");
    table.putInt("NUMBER", 5);
    table.setLocked(true);
    int added = 0;
    while (table.putInt(keyName(added).c_str(), added)) ++added;
    EXPECT_EQ(table.find(keyName(added).c_str()), -1);
    const std::uint32_t count = table.count();
    // Replacing with a larger value needs growth too: the put fails and the name is absent.
    EXPECT_FALSE(table.putText("KEEP", std::string(4096, 'k').c_str()));
    // The failed replacing put drops the old entry too, so the count falls by one while every
    // other entry stays readable.
    EXPECT_EQ(table.find("KEEP"), -1);
    EXPECT_EQ(table.count(), count - 1);
    EXPECT_EQ(table.getInt("NUMBER"), 5);
    for (int i = 0; i < added; ++i) ASSERT_EQ(table.getInt(keyName(i).c_str()), i);
    table.putInt("NUMBER", 6);  // in place needs no room
    EXPECT_EQ(table.getInt("NUMBER"), 6);
    table.setLocked(false);
    // Once unlocked, the same put succeeds by growing.
    EXPECT_TRUE(table.putText("KEEP", std::string(4096, 'k').c_str()));
}

// Setting OCULANE_LOG makes the table write Oculane.log in the current directory. The test
// therefore works in a per-process temporary directory and puts the old directory back at the end.
TEST(HashtableTest, LogsFailedPutsAndLongKeys) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("oculane_log_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    setenv("OCULANE_LOG", "1", 1);
    {
        Hashtable table;
        table.putInt("FIRST", 1);
        table.setLocked(true);
        int i = 0;
        while (table.putInt(keyName(i).c_str(), i)) ++i;
        const std::string longKey(1100, 'L');
        table.setLocked(false);
        // A put and an explicit-length find of an 1100-character key are expected to log the two
        // key-length warnings checked below.
        table.putInt(longKey.c_str(), 1);
        table.find(longKey.c_str(), 1100);
        std::ifstream log("Oculane.log");
        std::stringstream content;
        content << log.rdbuf();
        // The locked-put message names the refused key.
        EXPECT_NE(content.str().find("Hashtable was locked on replace put on " + keyName(i) + "!"), std::string::npos);
        // Messages are cut at 1024 characters.
        EXPECT_NE(content.str().find("Warning - large key length " + longKey.substr(0, 900)), std::string::npos);
        // The first 900 characters of the key fit within the 1024-character cut.
        EXPECT_NE(content.str().find("Warning - very large key length " + longKey.substr(0, 900)), std::string::npos);
    }
    unsetenv("OCULANE_LOG");
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

// Plain clear drops every entry but keeps the lock and the sizes, and arenaUsed returns to 1, not
// 0. clear(true) caps the index at 1024 slots and the arena at 1048576 bytes.
TEST(HashtableTest, ClearKeepsSettingsAndShrinkingCapsSizes) {
    Hashtable table;
    // 1500 values of 800 bytes push both sizes past those caps.
    for (int i = 0; i < 1500; ++i) table.putText(keyName(i).c_str(), std::string(800, 'z').c_str());
    ASSERT_GT(table.capacity(), 1024u);
    ASSERT_GT(table.arenaCapacity(), 1048576u);
    table.setLocked(true);
    table.clear();
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.find(keyName(3).c_str()), -1);
    EXPECT_TRUE(table.locked());
    EXPECT_EQ(table.arenaUsed(), 1u);
    table.setLocked(false);
    table.putInt("AFTER", 1);
    table.clear(true);
    EXPECT_EQ(table.capacity(), 1024u);
    EXPECT_EQ(table.arenaCapacity(), 1048576u);
    EXPECT_TRUE(table.putInt("AGAIN", 2));
    EXPECT_EQ(table.getInt("AGAIN"), 2);
}

}  // namespace
}  // namespace oc
