// The store of named images.
#include "core/frame_fixtures.h"
#include "core/marked_images.h"

namespace oc::testing {
namespace {

using MarkedImageStoreTest = FrameTest;

// Each case puts a 3x2 image under its own name and reads it back with find; a source of 1 byte
// per pixel is widened to three equal bytes per pixel, and a null source gives 3*2*3 = 18 zero
// bytes.
TEST_F(MarkedImageStoreTest, PutWritesColorGrayOrZeroPixels) {
    MarkedImageStore& store = markedImageStore();
    const Pixels color = patternImage(3, 2);
    const Pixels gray = patternImage(3, 2, 7, 1);
    Pixels tripled;
    // The expected colour form of the gray image: each of its 6 bytes repeated three times, 18
    // bytes in all.
    for (unsigned char value : gray) tripled.insert(tripled.end(), {value, value, value});
    struct Case {
        const char* name;
        const unsigned char* pixels;
        int bytesPerPixel;
        Pixels expected;
    };
    const Case cases[] = {
        {"store colour", color.data(), 3, color},
        {"store gray", gray.data(), 1, tripled},
        {"store zero", nullptr, 3, Pixels(18, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredImage put = store.put(c.name, c.pixels, 3, 2, c.bytesPerPixel);
        const StoredImage found = store.find(c.name);
        // find hands back the very buffer that put returned, not a copy of it.
        EXPECT_EQ(found.pixels, put.pixels);
        EXPECT_EQ(found.width, 3);
        EXPECT_EQ(found.height, 2);
        EXPECT_EQ(Pixels(found.pixels, found.pixels + 18), c.expected);
        // The record header before the pixels: width, height and two zero words.
        std::int32_t header[4];
        // The 16 header bytes sit just before the pixels; memcpy reads them without assuming that
        // the pixel pointer is aligned for int32 reads.
        std::memcpy(header, found.pixels - 16, sizeof header);
        EXPECT_EQ(header[0], 3);
        EXPECT_EQ(header[1], 2);
        EXPECT_EQ(header[2], 0);
        EXPECT_EQ(header[3], 0);
    }
}

TEST_F(MarkedImageStoreTest, ReplacementMayReadFromTheRecordItReplaces) {
    MarkedImageStore& store = markedImageStore();
    const Pixels original = patternImage(4, 4);
    const StoredImage first = store.put("store self", original.data(), 4, 4);
    ASSERT_NE(first.pixels, nullptr);

    // The name differs only in case, so this put replaces the record whose pixels are its own
    // source; the 2x2 result must still hold the old first 12 bytes, so the source has to be read
    // before the old record is given up.
    const StoredImage smaller = store.put("Store Self", first.pixels, 2, 2);  // the first 12 pixels' bytes

    ASSERT_NE(smaller.pixels, nullptr);
    EXPECT_EQ(Pixels(smaller.pixels, smaller.pixels + 12), Pixels(original.begin(), original.begin() + 12));
    // At the same size the record is reused in place (same pointer) while source and target
    // overlap by 3 bytes; byte 0 must end up as original[3], as with a copy that allows overlap.
    const StoredImage same = store.put("store self", smaller.pixels + 3, 2, 2);  // overlapping, same size
    EXPECT_EQ(same.pixels, smaller.pixels);
    EXPECT_EQ(same.pixels[0], original[3]);
}

TEST_F(MarkedImageStoreTest, FailedPutKeepsThePreviousImage) {
    MarkedImageStore& store = markedImageStore();
    const Pixels original = patternImage(2, 2);
    ASSERT_NE(store.put("store keep", original.data(), 2, 2).pixels, nullptr);
    const Pixels big = patternImage(100, 100);
    // With a 1000-byte ceiling the 100x100 image, 30000 pixel bytes, cannot be allocated, so put
    // returns null and sets the error text.
    setAllocationCeilingForTesting(1000);

    EXPECT_EQ(store.put("store keep", big.data(), 100, 100).pixels, nullptr);
    EXPECT_FALSE(systemError().empty());
    // A zero width is refused, and 40000x40000x3 bytes, about 4.8 billion, is more than a 32-bit
    // int can hold.
    EXPECT_EQ(store.put("store keep", big.data(), 0, 100).pixels, nullptr);
    EXPECT_EQ(store.put("store keep", big.data(), 40000, 40000).pixels, nullptr);

    // None of the refused puts touched the existing 2x2 record.
    const StoredImage kept = store.find("store keep");
    EXPECT_EQ(kept.width, 2);
    EXPECT_EQ(Pixels(kept.pixels, kept.pixels + 12), original);
    EXPECT_EQ(store.put(nullptr, original.data(), 2, 2).pixels, nullptr);
    EXPECT_EQ(store.put("", original.data(), 2, 2).pixels, nullptr);
}

TEST_F(MarkedImageStoreTest, RemoveForgetsTheName) {
    MarkedImageStore& store = markedImageStore();
    const Pixels pixels = patternImage(2, 2);
    store.put("store removed", pixels.data(), 2, 2);
    const int count = store.count();
    // Removal ignores case, so the upper-case name removes the lower-case entry; an absent or null
    // name then changes nothing.
    store.remove("STORE REMOVED");
    EXPECT_EQ(store.find("store removed").pixels, nullptr);
    EXPECT_EQ(store.count(), count - 1);
    store.remove("store removed");  // absent: nothing happens
    store.remove(nullptr);
    EXPECT_EQ(store.count(), count - 1);
}

}  // namespace
}  // namespace oc::testing
