/*
 * Tests the store behind variableStore() and the functions around it: the typed publishers,
 * publishing an array block by reference, deletion by name and by stored word, clamping of the
 * image size, the error report, the store lock and the listing writer. Every test except the
 * listing ones works on that one shared store, so each uses names with its own prefix. The listing
 * tests fill a private Hashtable so that the whole output text can be predicted. Their helper
 * surrounds the buffer with guard bytes to prove that writeVariableListing stays inside the size
 * it is given.
 */
#include "vars/variable_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/report.h"

namespace oc {
namespace {

// Reads any variable in its text form through getText, so tests can compare against std::string.
// The 256-byte buffer is far longer than any text used here.
std::string storeText(const char* name) {
    char buffer[256];
    variableStore().getText(name, buffer, sizeof buffer);
    return buffer;
}

TEST(VariableStoreTest, PublishersStoreEachKind) {
    EXPECT_TRUE(publishInt("VS_INT", -4));
    EXPECT_TRUE(publishFloat("VS_FLOAT", 0.25f));
    EXPECT_TRUE(publishText("VS_TEXT", "hello"));
    const std::int32_t seven = 7;
    // The size argument is the byte count of the value: 4 for a 32-bit number. For text it limits
    // how much is taken, so "abcdef" with 3 is stored as "abc".
    EXPECT_TRUE(publishValue("VS_VALUE_INT", &seven, 4, ValueKind::Int));
    const std::uint32_t yes = 1;
    // A Bool stored as 1 reads back as the text "true".
    EXPECT_TRUE(publishValue("VS_VALUE_BOOL", &yes, 4, ValueKind::Bool));
    EXPECT_TRUE(publishValue("VS_VALUE_TEXT", "abcdef", 3, ValueKind::Text));
    EXPECT_EQ(variableStore().getInt("VS_INT"), -4);
    EXPECT_FLOAT_EQ(variableStore().getFloat("VS_FLOAT"), 0.25f);
    EXPECT_EQ(storeText("VS_TEXT"), "hello");
    EXPECT_EQ(variableStore().getInt("VS_VALUE_INT"), 7);
    EXPECT_EQ(storeText("VS_VALUE_BOOL"), "true");
    EXPECT_EQ(storeText("VS_VALUE_TEXT"), "abc");
    // A null name and an empty name are both refused, and the call returns false.
    EXPECT_FALSE(publishInt(nullptr, 1));
    EXPECT_FALSE(publishText("", "x"));
}

TEST(VariableStoreTest, ReferencePublishOverwritesAWordInPlace) {
    // Mimics the ArrayBlock layout: a count word followed by the values. The store reads through
    // the block's address, so the count decides how many values show.
    struct Block {
        std::uint32_t count;
        std::int32_t values[2];
    };
    Block first{2, {1, 2}};
    Block second{1, {30, 0}};
    ASSERT_TRUE(publishIntArray("VS_REF", reinterpret_cast<const ArrayBlock<std::int32_t>*>(&first)));
    const int slot = variableStore().find("VS_REF");
    // Slot and arena use are recorded so the second reference publish can be shown to overwrite
    // the stored pointer word, not to allocate a new entry.
    const std::uint32_t used = variableStore().arenaUsed();
    ASSERT_TRUE(publishIntArray("VS_REF", reinterpret_cast<const ArrayBlock<std::int32_t>*>(&second)));
    EXPECT_EQ(variableStore().arenaUsed(), used);
    EXPECT_EQ(variableStore().find("VS_REF"), slot);
    // The text is read through the new block, whose count of 1 shows only 30.
    EXPECT_EQ(storeText("VS_REF"), "30");
    // Over a 4-byte number the pointer does not fit: the entry is replaced.
    publishInt("VS_REF_OVER_INT", 5);
    // The int entry is replaced, and its text then comes from first: a count of 2 gives "1, 2".
    ASSERT_TRUE(publishIntArray("VS_REF_OVER_INT", reinterpret_cast<const ArrayBlock<std::int32_t>*>(&first)));
    EXPECT_EQ(storeText("VS_REF_OVER_INT"), "1, 2");
    EXPECT_TRUE(deleteVariable("VS_REF"));
    EXPECT_TRUE(deleteVariable("VS_REF_OVER_INT"));
}

TEST(VariableStoreTest, DeletionByNameAndByWord) {
    struct Block {
        std::uint32_t count = 0;
        float values[1] = {0};
    } a, b;
    publishFloatArray("VS_BY_WORD_A", reinterpret_cast<const ArrayBlock<float>*>(&a));
    publishFloatArray("VS_BY_WORD_B", reinterpret_cast<const ArrayBlock<float>*>(&b));
    // The entry is found by the address held as its word, so only VS_BY_WORD_B goes. A second call
    // finds nothing and returns false, just as deleting an already deleted name does.
    EXPECT_TRUE(deleteVariableByWord(reinterpret_cast<std::uintptr_t>(&b)));
    EXPECT_TRUE(variableStore().contains("VS_BY_WORD_A"));
    EXPECT_FALSE(variableStore().contains("VS_BY_WORD_B"));
    EXPECT_FALSE(deleteVariableByWord(reinterpret_cast<std::uintptr_t>(&b)));
    EXPECT_TRUE(deleteVariable("VS_BY_WORD_A"));
    EXPECT_FALSE(deleteVariable("VS_BY_WORD_A"));
}

TEST(VariableStoreTest, ImageSizeIsClamped) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // Each side is clamped to 1 ... 10000: 0 and -5 become 1, 20000 becomes 10000, and 640 x 480
    // passes unchanged.
    for (const Case& c : {Case{640, 480, 640, 480}, Case{0, 20000, 1, 10000}, Case{-5, 10000, 1, 10000}}) {
        publishImageSize(c.width, c.height);
        EXPECT_EQ(variableStore().getInt("IMAGE_WIDTH"), c.expectedWidth);
        EXPECT_EQ(variableStore().getInt("IMAGE_HEIGHT"), c.expectedHeight);
    }
}

TEST(VariableStoreTest, ErrorReportSetsSystemError) {
    // The message is formatted printf-style and stored as the text of SYSTEM_ERROR.
    reportError("Something failed: %d", 12);
    EXPECT_EQ(storeText("SYSTEM_ERROR"), "Something failed: 12");
}

TEST(VariableStoreTest, TheOwnerReentersOthersWaitAndWriteNothing) {
    {
        // The thread that holds the lock may take it again, so its own publish goes through.
        ScopedLock held(variableLock());
        EXPECT_TRUE(publishInt("VS_LOCKED", 1));  // the owner writes without waiting
    }
    std::promise<void> taken;
    std::promise<void> done;
    std::thread holder([&] {
        ScopedLock held(variableLock());
        taken.set_value();
        done.get_future().wait();
    });
    // Waiting on taken makes sure the other thread really holds the lock before the publish tries.
    // The publish gives up with false, and the value stays 1.
    taken.get_future().wait();
    EXPECT_FALSE(publishInt("VS_LOCKED", 2));  // gives up after the wait
    // The holder is released and joined only after the failed publish, so the lock is free again
    // before the value is read.
    done.set_value();
    holder.join();
    EXPECT_EQ(variableStore().getInt("VS_LOCKED"), 1);
}

// The listing on a private table, so that its whole text is known.
std::string listing(Hashtable& table, int size, int* result) {
    // The 16 extra bytes past size keep their '#' fill unless the writer overruns, and the loop
    // below checks that they do.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 16, '#');
    *result = writeVariableListing(table, buffer.data(), size);
    for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << "wrote past " << size;
    return buffer.data();
}

TEST(VariableListingTest, OneLinePerVariableInSlotOrder) {
    Hashtable table;
    int result = 0;
    EXPECT_EQ(listing(table, 64, &result), "");
    // An empty table still writes the terminator, and the result counts it: 1.
    EXPECT_EQ(result, 1);

    table.putInt("BLOB_COUNT", 3);
    table.putText("NAME", "abc");
    const std::string count = "BLOB_COUNT;3\n";
    const std::string name = "NAME;abc\n";
    // Lines come in slot order, so the expected order is derived from the two slot numbers.
    const std::string expected = table.find("BLOB_COUNT") < table.find("NAME") ? count + name : name + count;
    EXPECT_EQ(listing(table, 256, &result), expected);
    // 13 characters for "BLOB_COUNT;3\n" plus 9 for "NAME;abc\n" make 22, plus the terminator
    // gives 23.
    EXPECT_EQ(result, 23);

    const std::int32_t x[] = {5, 6, 7};
    table.putIntArray("X", x, 3);
    table.putIntArray("EMPTY", nullptr, 0);
    const std::string all = listing(table, 256, &result);
    // An array lists only its first element, and an empty one lists nothing after the separator.
    EXPECT_NE(all.find("X;5\n"), std::string::npos);
    EXPECT_NE(all.find("EMPTY;\n"), std::string::npos);
}

TEST(VariableListingTest, SmallBuffersSkipEntriesButStayTerminated) {
    Hashtable table;
    for (int i = 0; i < 6; ++i) table.putInt(("V" + std::to_string(i)).c_str(), i * 1000);
    table.putText("WORDS", "some words");
    int result = 0;
    const std::string full = listing(table, 1024, &result);
    // Every size from 1 up to one past the full text is tried. Each result must be the written
    // length plus the terminator, and the text must be whole lines of the full listing, in its
    // order, with some entries possibly left out.
    for (int size = 1; size <= static_cast<int>(full.size()) + 1; ++size) {
        const std::string part = listing(table, size, &result);
        EXPECT_EQ(result, static_cast<int>(part.size()) + 1);
        // Whatever fits is made of whole lines of the full listing, in the same order.
        std::size_t from = 0;
        for (std::size_t start = 0; start < part.size();) {
            const std::size_t end = part.find('\n', start);
            ASSERT_NE(end, std::string::npos) << "cut line in buffer of " << size;
            const std::size_t at = full.find(part.substr(start, end - start + 1), from);
            ASSERT_NE(at, std::string::npos) << part;
            from = at + 1;
            start = end + 1;
        }
    }
    // With no buffer nothing is written and the result is 0.
    EXPECT_EQ(writeVariableListing(table, nullptr, 10), 0);
}

TEST(VariableListingTest, LongNumberTextsAreCutToTheRoomLeft) {
    Hashtable table;
    table.putFloat("BIG", 3e38f);  // "%f" prints 46 characters for a value stored in 4 bytes
    int result = 0;
    const std::string text = listing(table, 20, &result);
    EXPECT_EQ(text.rfind("BIG;", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
    // 19 characters plus the terminator fill all 20 bytes: the name and the newline are kept, and
    // the number text is cut to the room between them.
    EXPECT_EQ(result, 20);
}

}  // namespace
}  // namespace oc
