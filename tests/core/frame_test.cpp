// The frame services: buffer sizing, setFrameSize, the room service, selectImage, stored images.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/frame_fixtures.h"
#include "core/marked_images.h"

namespace oc::testing {
namespace {

using FrameServiceTest = FrameTest;

// Grows a 400x300 working image to 640x480 and then shrinks it to 330x250, checking after each
// step that the leading bytes of the working image and the auxiliary buffer survive.
TEST_F(FrameServiceTest, ResizingCarriesTheOwnBuffersContents) {
    unsigned char* working = oc_allocWorkingImage(400, 300);
    ASSERT_NE(working, nullptr);
    const Pixels pattern = patternImage(400, 300);
    std::copy(pattern.begin(), pattern.end(), working);
    // Filling the whole auxiliary buffer with 5 lets each pass check that its contents move with
    // the resize, up to the last byte still inside the new capacity.
    std::memset(executionFrame().auxiliary, 5, executionFrame().capacity);

    for (auto [width, height] : {std::pair{640, 480}, std::pair{330, 250}}) {
        working = oc_allocWorkingImage(width, height);
        ASSERT_NE(working, nullptr);
        // At 640x480 the capacity is at least 921600, so all 360000 pattern bytes are kept; at
        // 330x250 only the first 247500 fit, so only that prefix is compared.
        const std::size_t kept = std::min<std::size_t>(pattern.size(), executionFrame().capacity);
        EXPECT_EQ(Pixels(working, working + kept), Pixels(pattern.begin(), pattern.begin() + kept));
        EXPECT_EQ(executionFrame().auxiliary[kept - 1], 5);
    }
    // 330 * 250 * 3 = 247500: the capacity follows the last size down instead of staying at the
    // 640x480 allocation.
    EXPECT_EQ(executionFrame().capacity, 247500u);
}

// Registers the three buffer pointers and three pointers into them, resizes, and expects each to
// be rebased onto the new buffers at the same offset with its byte intact.
TEST_F(FrameServiceTest, SetFrameSizeMovesTheModulesPointersWithTheBuffers) {
    unsigned char* image = oc_allocWorkingImage(320, 240);
    ASSERT_NE(image, nullptr);
    ExecutionFrame& frame = executionFrame();
    void* wide = frame.wide;
    unsigned char* auxiliary = frame.auxiliary;
    image[1000] = 11;
    auxiliary[77] = 22;
    static_cast<unsigned char*>(wide)[5000] = 33;
    unsigned char* intoImage = image + 1000;
    unsigned char* intoAuxiliary = auxiliary + 77;
    unsigned char* intoWide = static_cast<unsigned char*>(wide) + 5000;
    unsigned char outside[4] = {};
    unsigned char* elsewhere = outside;
    FrameBufferPointers pointers;
    pointers.image = &image;
    pointers.wide = &wide;
    pointers.auxiliary = &auxiliary;
    // Each inside slot holds a pointer into one of the buffers; setFrameSize is expected to keep
    // its offset (1000, 77 and 5000 here) in the matching moved buffer.
    pointers.inside[0] = &intoImage;
    pointers.inside[1] = &intoAuxiliary;
    pointers.inside[2] = &intoWide;

    unsigned char* result = setFrameSize(640, 480, pointers);

    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result, image);
    EXPECT_EQ(image, frame.ownImage);
    EXPECT_EQ(wide, frame.wide);
    EXPECT_EQ(auxiliary, frame.auxiliary);
    EXPECT_EQ(intoImage, image + 1000);
    EXPECT_EQ(intoAuxiliary, auxiliary + 77);
    EXPECT_EQ(intoWide, static_cast<unsigned char*>(wide) + 5000);
    EXPECT_EQ(*intoImage, 11);
    EXPECT_EQ(*intoAuxiliary, 22);
    EXPECT_EQ(*intoWide, 33);
    EXPECT_EQ(elsewhere, outside);
    // 640 * 480 * 3 = 921600 bytes.
    EXPECT_EQ(frame.capacity, 921600u);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
}

TEST_F(FrameServiceTest, SetFrameSizeClampsTheSides) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // Each side is clamped on its own to 1 ... 10000; e.g. 20000x3 gives 10000x3 and 0x-5 gives
    // 1x1.
    const Case cases[] = {{0, -5, 1, 1}, {20000, 3, 10000, 3}, {7, 10001, 7, 10000}};
    for (const Case& c : cases) {
        ASSERT_NE(setFrameSize(c.width, c.height), nullptr);
        EXPECT_EQ(executionFrame().width, c.expectedWidth);
        EXPECT_EQ(executionFrame().height, c.expectedHeight);
        EXPECT_EQ(variableStore().getInt("IMAGE_WIDTH"), c.expectedWidth);
        EXPECT_EQ(variableStore().getInt("IMAGE_HEIGHT"), c.expectedHeight);
    }
}

// A 100x100 frame needs 30000 bytes yet gets kMinimumFrameBytes; the 1000000-byte ceiling then
// makes the 2000x2000 request (12000000 bytes) fail.
TEST_F(FrameServiceTest, SetFrameSizeWithoutMemoryKeepsTheFrame) {
    ASSERT_NE(setFrameSize(100, 100), nullptr);
    setAllocationCeilingForTesting(1000000);
    unsigned char* image = executionFrame().image;

    EXPECT_EQ(setFrameSize(2000, 2000), nullptr);

    EXPECT_EQ(executionFrame().width, 100);
    EXPECT_EQ(executionFrame().height, 100);
    EXPECT_EQ(executionFrame().image, image);
    EXPECT_EQ(executionFrame().capacity, kMinimumFrameBytes);
    // rfind at position 0 checks that SYSTEM_ERROR starts with the message.
    EXPECT_EQ(systemError().rfind("Sorry, out of Memory!", 0), 0u);
}

// The size is set by hand to 3x2 so the check can show that capacity grows to 700 * 500 * 3 =
// 1050000 while width and height stay untouched.
TEST_F(FrameServiceTest, MakeFrameRoomGrowsWithoutChangingTheSize) {
    executionFrame().width = 3;
    executionFrame().height = 2;
    unsigned char* image = nullptr;
    unsigned char* auxiliary = nullptr;
    void* wide = nullptr;
    FrameBufferPointers pointers;
    pointers.image = &image;
    pointers.auxiliary = &auxiliary;
    pointers.wide = &wide;

    EXPECT_TRUE(makeFrameRoom(700, 500, pointers));

    EXPECT_EQ(executionFrame().capacity, 1050000u);
    EXPECT_EQ(image, executionFrame().image);
    EXPECT_EQ(auxiliary, executionFrame().auxiliary);
    EXPECT_EQ(wide, executionFrame().wide);
    EXPECT_EQ(executionFrame().width, 3);
    EXPECT_EQ(executionFrame().height, 2);
    // 10 * 10 * 3 = 300 bytes already fit, so the capacity stays 1050000.
    EXPECT_TRUE(makeFrameRoom(10, 10));  // already room: nothing changes
    EXPECT_EQ(executionFrame().capacity, 1050000u);
    EXPECT_FALSE(makeFrameRoom(-1, 10));
}

// OCULANE_TRACE names a log file that receives a line for each allocation and release.
TEST_F(FrameServiceTest, TraceLinesNameEachAllocation) {
    const std::string path = ::testing::TempDir() + "oculane_frame_trace.log";
    std::remove(path.c_str());
    setenv("OCULANE_TRACE", path.c_str(), 1);
    InvertModule module;
    Pixels pixels = patternImage(4, 4);
    unsigned char* image = pixels.data();
    int width = 4, height = 4;
    // Executing a module on a 4x4 image still yields the 320x240 allocation expected below.
    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    makeFrameRoom(500, 400);
    oc_cleanup();
    unsetenv("OCULANE_TRACE");

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    // The Ensure line lists the two sides in the opposite order from the makeFrameRoom(500, 400)
    // call.
    const std::string expected[] = {"Alloc 320,240,6\n", "FreeMem\n", "Ensure 400,500\n", "Alloc 500,400,1\n"};
    std::size_t position = 0;
    // Each search starts where the previous line matched, so the lines must occur in this order,
    // with other lines allowed between them.
    for (const std::string& line : expected) {
        position = log.find(line, position);
        ASSERT_NE(position, std::string::npos) << line << " missing in order from:\n" << log;
    }
    // Searching from the last matched allocation requires one more FreeMem after it, written by
    // oc_cleanup.
    EXPECT_NE(log.find("FreeMem\n", position), std::string::npos) << "cleanup frees the buffers";
}

TEST_F(FrameServiceTest, SelectImageFollowsItsRules) {
    const Pixels stored = patternImage(600, 500, 4);
    ASSERT_NE(storeMarkedImage("frame test stored", stored.data(), 600, 500), nullptr);
    const Pixels source = patternImage(3, 2, 5);
    ASSERT_TRUE(storeSourceImage(source.data(), 3, 2));
    // The name must be absent so that number 6 shows an image being created under it.
    markedImageStore().remove("frame test new");

    Pixels current = patternImage(4, 4);
    unsigned char* moduleBuffer = nullptr;
    std::size_t moduleCapacity = 0;
    struct Case {
        int number;
        const char* name;
        bool withModuleBuffer;
        const char* expected;  // "current", "source", "module", "stored", "new"
    };
    // Per the table: number 0 or below gives the current image whatever the name; 1, or source in
    // any case, gives the source; 2 gives the current image even for a stored name; a null or
    // empty name or CURRENT gives the current image; a stored name matches in any case; an unknown
    // name without a module buffer creates a zeroed 4x4 image.
    const Case cases[] = {
        {0, "Source", false, "current"}, {-3, nullptr, false, "current"}, {1, "", false, "source"},
        {7, "sOuRcE", false, "source"},  {2, "frame test stored", false, "current"},
        {5, "CURRENT", false, "current"}, {4, "", false, "current"},    {3, nullptr, false, "current"},
        {3, "x", true, "module"},        {9, "Frame Test Stored", false, "stored"},
        {3, "frame test stored", false, "stored"}, {6, "frame test new", false, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + (c.name ? c.name : "(null)"));
        const SelectedImage selected =
            selectImage(c.number, c.name, current.data(), 4, 4, false, c.withModuleBuffer ? &moduleBuffer : nullptr,
                        c.withModuleBuffer ? &moduleCapacity : nullptr);
        const std::string expected = c.expected;
        if (expected == "current") {
            EXPECT_EQ(selected.pixels, current.data());
            EXPECT_EQ(selected.width, 4);
        } else if (expected == "source") {
            EXPECT_EQ(selected.pixels, executionFrame().sourceImage);
            EXPECT_EQ(Pixels(selected.pixels, selected.pixels + 18), source);
            EXPECT_EQ(selected.width, 3);
            EXPECT_EQ(selected.height, 2);
        } else if (expected == "module") {
            EXPECT_EQ(selected.pixels, moduleBuffer);
            // With a module buffer, the name x yields a zeroed buffer of 4 * 4 * 3 = 48 bytes.
            EXPECT_EQ(moduleCapacity, 48u);
            EXPECT_EQ(Pixels(moduleBuffer, moduleBuffer + 48), Pixels(48, 0));
        } else if (expected == "stored") {
            EXPECT_EQ(selected.width, 600);
            EXPECT_EQ(selected.height, 500);
            EXPECT_EQ(Pixels(selected.pixels, selected.pixels + stored.size()), stored);
            // 600 * 500 * 3 = 900000 bytes must fit after selecting the stored image.
            EXPECT_GE(executionFrame().capacity, 900000u);  // room made for the stored size
        } else {
            EXPECT_EQ(selected.pixels, markedImageStore().find("frame test new").pixels);
            EXPECT_EQ(selected.width, 4);
            EXPECT_EQ(Pixels(selected.pixels, selected.pixels + 48), Pixels(48, 0));
        }
    }
    // The module buffer is reused while it is large enough and replaced when it is not.
    moduleBuffer[0] = 7;
    // 2 * 2 * 3 = 12 bytes fit in the 48-byte buffer, so it is reused and the 7 remains.
    EXPECT_EQ(selectImage(3, "x", current.data(), 2, 2, false, &moduleBuffer, &moduleCapacity).pixels[0], 7);
    // 8 * 8 * 3 = 192 bytes do not fit, so a new zeroed buffer replaces it.
    EXPECT_EQ(selectImage(3, "x", current.data(), 8, 8, false, &moduleBuffer, &moduleCapacity).pixels[0], 0);
    EXPECT_EQ(moduleCapacity, 192u);
    checkedFree(moduleBuffer);
    // The blank flag clears the current image for number 0 and below only.
    selectImage(2, nullptr, current.data(), 4, 4, true);
    EXPECT_NE(current, Pixels(48, 0));
    selectImage(0, nullptr, current.data(), 4, 4, true);
    EXPECT_EQ(current, Pixels(48, 0));
}

// Uses the width as seed so each pattern differs, and checks the copy, the recorded size and the
// published size variables.
TEST_F(FrameServiceTest, SourceImageIsCopiedAndGrowsWhenNeeded) {
    for (auto [width, height] : {std::pair{5, 4}, std::pair{2, 2}, std::pair{30, 20}}) {
        const Pixels pixels = patternImage(width, height, width);
        ASSERT_TRUE(storeSourceImage(pixels.data(), width, height));
        const ExecutionFrame& frame = executionFrame();
        EXPECT_EQ(frame.sourceWidth, width);
        EXPECT_EQ(frame.sourceHeight, height);
        EXPECT_EQ(Pixels(frame.sourceImage, frame.sourceImage + pixels.size()), pixels);
        EXPECT_EQ(variableStore().getInt("IMAGE_WIDTH"), width);
        EXPECT_EQ(variableStore().getInt("IMAGE_HEIGHT"), height);
    }
    // Bad input and a failed allocation keep the previous source.
    const Pixels big = patternImage(400, 400);
    // 400 * 400 * 3 = 480000 bytes exceeds the 100000-byte ceiling, so that store fails.
    setAllocationCeilingForTesting(100000);
    EXPECT_FALSE(storeSourceImage(big.data(), 400, 400));
    EXPECT_FALSE(storeSourceImage(nullptr, 4, 4));
    EXPECT_FALSE(storeSourceImage(big.data(), 0, 4));
    // The 30x20 source from the last loop pass, 1800 bytes, must still be in place.
    EXPECT_EQ(executionFrame().sourceWidth, 30);
    EXPECT_EQ(Pixels(executionFrame().sourceImage, executionFrame().sourceImage + 1800), patternImage(30, 20, 30));
}

// Walks one name through storing, replacing in place, replacing at a new size, removing by null
// pixels and removing on a failed allocation.
TEST_F(FrameServiceTest, StoreMarkedImageStoresReplacesAndRemoves) {
    const char* name = "frame test marked";
    const Pixels first = patternImage(6, 5, 1);
    unsigned char* stored = storeMarkedImage(name, first.data(), 6, 5);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Pixels(stored, stored + first.size()), first);

    const Pixels sameSize = patternImage(6, 5, 2);
    // The name matches in any case, and the unchanged 6x5 size lets the existing buffer be
    // overwritten and returned.
    EXPECT_EQ(storeMarkedImage("FRAME TEST MARKED", sameSize.data(), 6, 5), stored);  // in place
    EXPECT_EQ(Pixels(stored, stored + sameSize.size()), sameSize);

    const Pixels other = patternImage(3, 3, 3);
    unsigned char* replaced = storeMarkedImage(name, other.data(), 3, 3);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(markedImageStore().find(name).width, 3);
    EXPECT_EQ(Pixels(replaced, replaced + other.size()), other);

    // The name source is routed to the frame's source image and is not kept in the marked image
    // store.
    EXPECT_EQ(storeMarkedImage("source", other.data(), 3, 3), executionFrame().sourceImage);
    EXPECT_EQ(markedImageStore().find("source").pixels, nullptr);

    EXPECT_EQ(storeMarkedImage(name, nullptr, 3, 3), nullptr);  // null pixels remove the name
    EXPECT_EQ(markedImageStore().find(name).pixels, nullptr);

    ASSERT_NE(storeMarkedImage(name, other.data(), 3, 3), nullptr);
    // 40 * 40 * 3 = 4800 bytes exceeds the 1000-byte ceiling; the failure also drops the old 3x3
    // entry.
    setAllocationCeilingForTesting(1000);
    const Pixels big = patternImage(40, 40);
    EXPECT_EQ(storeMarkedImage(name, big.data(), 40, 40), nullptr);  // no memory: the name is removed
    EXPECT_EQ(markedImageStore().find(name).pixels, nullptr);
    EXPECT_EQ(storeMarkedImage(nullptr, big.data(), 4, 4), nullptr);
    EXPECT_EQ(storeMarkedImage("", big.data(), 4, 4), nullptr);
}

}  // namespace
}  // namespace oc::testing
