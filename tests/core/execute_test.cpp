// oc_execute, oc_executeGrayscale and oc_annotate with test-only modules.
#include <climits>

#include "core/frame_fixtures.h"

namespace oc::testing {
namespace {

using ExecuteTest = FrameTest;

// The module must run directly on the host's pixels: the same pointer and size come back, and the
// module receives that pointer rather than a copy.
TEST_F(ExecuteTest, WholeImageRunsInPlaceInTheCallersBuffer) {
    const Pixels original = patternImage(100, 100);
    Pixels pixels = original;
    unsigned char* image = pixels.data();
    int width = 100, height = 100;
    InvertModule module;
    // The frame counter is read first; one execute call must advance it by exactly one.
    const std::uint32_t counter = executionFrame().counter;

    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);

    EXPECT_EQ(image, pixels.data());
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 100);
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_EQ(module.calls[0].image, pixels.data());  // no copy
    // The module saw the pixels as they were before its own inversion.
    EXPECT_EQ(module.calls[0].pixels, original);
    EXPECT_EQ(pixels[0], 255 - original[0]);
    EXPECT_EQ(pixels.back(), 255 - original.back());
    EXPECT_EQ(executionFrame().counter, counter + 1);
    EXPECT_EQ(executionFrame().capacity, kMinimumFrameBytes);  // a 100 x 100 frame still gets 320 x 240 x 3
}

TEST_F(ExecuteTest, FrameBuffersAreRoundedAndGrowOnlyWhenExecuting) {
    struct Step {
        const char* call;
        int width, height;
        std::uint32_t capacity;
    };
    // Traced: 333 x 333 x 3 = 332667, which rounds up to the multiple of 4 332668. The grayscale
    // 400 x 300 frame still reserves 3 bytes a pixel, 360000. Annotation then comes down to 332668
    // and to the 230400 floor, and the working image takes 321 x 240 x 3 = 231120.
    const Step steps[] = {
        {"execute", 100, 100, 230400},  // never below 320 x 240 x 3
        {"execute", 333, 333, 332668},  // 332667 rounded up to 4 bytes
        {"execute", 100, 100, 332668},  // executing never shrinks
        {"gray", 400, 300, 360000},
        {"annotate", 333, 333, 332668},  // annotation takes the exact size
        {"annotate", 10, 10, 230400},
        {"working", 321, 240, 231120},
    };
    // The same module and frame state serve all steps, so each capacity depends on the steps
    // before it.
    InvertModule module;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.call) + " " + std::to_string(step.width) + "x" + std::to_string(step.height));
        Pixels pixels = patternImage(step.width, step.height);
        unsigned char* image = pixels.data();
        int width = step.width, height = step.height;
        const std::string call = step.call;
        // Only one of these calls matches step.call; the working step allocates through
        // oc_allocWorkingImage, which sets the capacity as well.
        if (call == "execute") oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
        if (call == "gray") oc_executeGrayscale(static_cast<ModuleCore*>(&module), &image, &width, &height);
        if (call == "annotate") oc_annotate(static_cast<ModuleCore*>(&module), &image, &width, &height);
        if (call == "working") {
            ASSERT_NE(oc_allocWorkingImage(step.width, step.height), nullptr);
        }
        EXPECT_EQ(executionFrame().capacity, step.capacity);
    }
}

TEST_F(ExecuteTest, ChangedParametersAreLoadedOnceBeforeTheNextRun) {
    InvertModule module;
    Pixels pixels = patternImage(4, 4);
    unsigned char* image = pixels.data();
    int width = 4, height = 4;
    // Marking the module changed makes the next run load its parameters first.
    module.changed = true;
    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    // The second run finds changed already cleared, so loads stays at 1.
    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    EXPECT_EQ(module.loads, 1);
    EXPECT_FALSE(module.changed);
    module.changed = true;
    // Annotation loads changed parameters just as execution does, and clears the flag too.
    oc_annotate(static_cast<ModuleCore*>(&module), &image, &width, &height);
    EXPECT_EQ(module.loads, 2);
    EXPECT_FALSE(module.changed);
}

TEST_F(ExecuteTest, BadArgumentsLeaveEverythingUntouched) {
    using Run = void (*)(void*, unsigned char**, int*, int*);
    const Run runs[] = {oc_execute, oc_executeGrayscale, oc_annotate};
    struct Case {
        const char* what;
        bool nullModule, nullImagePointer, nullImage, nullWidth;
        int width, height;
        bool reported;
    };
    // A null module is the only case not reported in SYSTEM_ERROR. 40000 x 40000 x 3 = 4800000000
    // bytes exceeds 32 bits, and INT_MAX x INT_MAX overflows int.
    const Case cases[] = {
        {"null module", true, false, false, false, 8, 8, false},
        {"null image pointer", false, true, false, false, 8, 8, true},
        {"null image", false, false, true, false, 8, 8, true},
        {"null width pointer", false, false, false, true, 8, 8, true},
        {"zero width", false, false, false, false, 0, 8, true},
        {"negative height", false, false, false, false, 8, -1, true},
        {"size beyond 32 bits", false, false, false, false, 40000, 40000, true},
        {"int overflow of the sides", false, false, false, false, INT_MAX, INT_MAX, true},
    };
    for (Run run : runs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Clearing SYSTEM_ERROR first lets the check at the end tell whether this very call
            // reported.
            variableStore().remove("SYSTEM_ERROR");
            InvertModule module;
            Pixels pixels = patternImage(8, 8);
            const Pixels original = pixels;
            unsigned char* image = c.nullImage ? nullptr : pixels.data();
            int width = c.width, height = c.height;
            const std::uint32_t counter = executionFrame().counter;
            // Each flag swaps one argument for nullptr, while the width and height values carry
            // the size cases.
            run(c.nullModule ? nullptr : static_cast<ModuleCore*>(&module), c.nullImagePointer ? nullptr : &image,
                c.nullWidth ? nullptr : &width, &height);
            // Nothing may run or count: no process or annotation call, the host's pointer, sizes
            // and pixels unchanged, the counter kept and no frame buffer allocated.
            EXPECT_TRUE(module.calls.empty());
            EXPECT_EQ(module.annotations, 0);
            EXPECT_EQ(image, c.nullImage ? nullptr : pixels.data());
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            EXPECT_EQ(pixels, original);
            EXPECT_EQ(executionFrame().counter, counter);
            EXPECT_EQ(executionFrame().capacity, 0u);
            EXPECT_EQ(!systemError().empty(), c.reported);
        }
    }
}

TEST_F(ExecuteTest, FrameBuffersThatCannotBeAllocatedSkipTheCall) {
    setAllocationCeilingForTesting(1000000);  // the wide buffer of a 640 x 480 frame is larger
    InvertModule module;
    Pixels pixels = patternImage(640, 480);
    const Pixels original = pixels;
    unsigned char* image = pixels.data();
    int width = 640, height = 480;

    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    // rfind at position 0 matches only at the start, so this checks that the error text begins
    // with the out of memory message.
    EXPECT_EQ(systemError().rfind("Sorry, out of Memory!", 0), 0u) << systemError();
    // Annotation after the failed execute must be skipped as well.
    oc_annotate(static_cast<ModuleCore*>(&module), &image, &width, &height);

    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(module.annotations, 0);
    EXPECT_EQ(image, pixels.data());
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(pixels, original);
    // No partial allocation remains: capacity is still 0, and a working image of the same size
    // fails too.
    EXPECT_EQ(executionFrame().capacity, 0u);
    EXPECT_EQ(oc_allocWorkingImage(640, 480), nullptr);
}

// The host's buffer is exactly width x height x 3 bytes: a module that makes the frame larger
// must get the library's buffer (AddressSanitizer would catch a write past the host's buffer).
TEST_F(ExecuteTest, ModuleThatResizesHandsTheNewImageBack) {
    struct Case {
        int width, height, targetWidth, targetHeight;
        bool callersBuffer;  // the result stays in the host's buffer
    };
    // Byte counts: 200 x 200 x 3 = 120000 exceeds the host's 30000 yet fits the 230400 floor. 640
    // x 480 x 3 = 921600 exceeds that floor, so the frame buffers grow. 100 x 50 is smaller than
    // 200 x 200, and 48 x 64 and 64 x 48 both take 9216 bytes.
    const Case cases[] = {
        {100, 100, 200, 200, false},  // fits the frame buffers but not the host's buffer
        {320, 240, 640, 480, false},  // the frame buffers grow
        {200, 200, 100, 50, true},    // smaller: stays in place
        {64, 48, 48, 64, true},       // same byte count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight));
        ResizeModule module(c.targetWidth, c.targetHeight);
        Pixels pixels = patternImage(c.width, c.height);
        const Pixels original = pixels;
        unsigned char* image = pixels.data();
        int width = c.width, height = c.height;

        oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);

        ASSERT_EQ(width, c.targetWidth);
        ASSERT_EQ(height, c.targetHeight);
        // The result leaves the host's buffer exactly when it needs more bytes than that buffer
        // holds.
        EXPECT_EQ(image == pixels.data(), c.callersBuffer);
        if (!c.callersBuffer) {
            EXPECT_EQ(image, executionFrame().ownImage);
            // When the result moves to the library's buffer, the host's pixels stay as they were.
            EXPECT_EQ(pixels, original);
        }
        // Whichever buffer holds it, the image must be the original scaled to the target size.
        EXPECT_EQ(Pixels(image, image + static_cast<std::size_t>(width) * height * 3),
                  scaled(original, c.width, c.height, c.targetWidth, c.targetHeight));
        // The new size is also published as the IMAGE_WIDTH and IMAGE_HEIGHT variables.
        EXPECT_EQ(variableStore().getInt("IMAGE_WIDTH"), c.targetWidth);
        EXPECT_EQ(variableStore().getInt("IMAGE_HEIGHT"), c.targetHeight);
        // Cleanup between cases releases the frame buffers, so one case's growth does not decide
        // where the next result lands.
        oc_cleanup();
    }
}

// Frame 8 x 6; each case is one region, the module inverts what it gets.
TEST_F(ExecuteTest, RegionsAreCutProcessedAndPutBackWhereTheyWereCut) {
    struct Case {
        const char* what;
        int x, y, width, height;
        int cutX, cutY, cutWidth, cutHeight;
    };
    // A region spans (x, y) to (x + width, y + height) inclusive, clipped to the frame's last
    // pixel. Width 0 and height 2 at (2, 1) give one column and rows 1 to 3. (-2, 1, 4, 1) gives
    // columns 0 to 2 and rows 1 to 2. (6, 4, -3, -2) gives columns 3 to 6 and rows 2 to 4. (20,
    // 20, 5, 5) shrinks to the single pixel (7, 5).
    const Case cases[] = {
        {"whole frame", 0, 0, 8, 6, 0, 0, 8, 6},
        {"width 0 is one column", 2, 1, 0, 2, 2, 1, 1, 3},
        {"far corner beyond the frame", 5, 3, 10, 10, 5, 3, 3, 3},
        {"negative x", -2, 1, 4, 1, 0, 1, 3, 2},
        {"corners in reverse order", 6, 4, -3, -2, 3, 2, 4, 3},
        {"entirely outside", 20, 20, 5, 5, 7, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvertModule module;
        // The region is added before the run, so execute hands the module only the cut, not the
        // whole frame.
        oc_addROI(static_cast<ModuleCore*>(&module), c.x, c.y, c.width, c.height);
        const Pixels original = patternImage(8, 6);
        Pixels pixels = original;
        unsigned char* image = pixels.data();
        int width = 8, height = 6;
        const std::uint32_t counter = executionFrame().counter;

        oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);

        EXPECT_EQ(image, pixels.data());
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 6);
        EXPECT_EQ(executionFrame().counter, counter + 1);
        ASSERT_EQ(module.calls.size(), 1u);
        EXPECT_EQ(module.calls[0].width, c.cutWidth);
        EXPECT_EQ(module.calls[0].height, c.cutHeight);
        // The module receives exactly the pixels of the cut block of the original.
        EXPECT_EQ(module.calls[0].pixels, block(original, 8, c.cutX, c.cutY, c.cutWidth, c.cutHeight));
        // Pixels inside the cut come back inverted and every pixel outside is left as it was.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= c.cutX && x < c.cutX + c.cutWidth && y >= c.cutY && y < c.cutY + c.cutHeight;
                const std::size_t i = (static_cast<std::size_t>(y) * 8 + x) * 3;
                ASSERT_EQ(pixels[i], inside ? 255 - original[i] : original[i]) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(ExecuteTest, EachRegionSeesTheResultsOfTheOnesBefore) {
    InvertModule module;
    const int regions[2][4] = {{0, 0, 3, 2}, {2, 1, 3, 2}};  // overlap: columns 2..3, rows 1..2
    // Regions are processed in the order they were added.
    for (const auto& r : regions) oc_addROI(static_cast<ModuleCore*>(&module), r[0], r[1], r[2], r[3]);
    const Pixels original = patternImage(6, 4);
    Pixels pixels = original;
    unsigned char* image = pixels.data();
    int width = 6, height = 4;
    const std::uint32_t counter = executionFrame().counter;

    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);

    ASSERT_EQ(module.calls.size(), 2u);
    EXPECT_EQ(executionFrame().counter, counter + 1);  // once per call, not per region
    // The second region starts from the composite, with the first region already inverted.
    EXPECT_EQ(module.calls[1].pixels[0], 255 - original[(1 * 6 + 2) * 3]);
    // The blue byte of its last pixel (5, 3) lies outside the first region and arrives unchanged.
    EXPECT_EQ(module.calls[1].pixels.back(), original[(3 * 6 + 5) * 3 + 2]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Pixels covered by both regions are inverted twice and end as the original; those
            // covered once end inverted.
            const int covered = (x <= 3 && y <= 2) + (x >= 2 && x <= 5 && y >= 1 && y <= 3);
            // The offset + 1 checks the green byte of each pixel.
            const std::size_t i = (static_cast<std::size_t>(y) * 6 + x) * 3 + 1;
            ASSERT_EQ(pixels[i], covered == 1 ? 255 - original[i] : original[i]) << "pixel " << x << "," << y;
        }
}

TEST_F(ExecuteTest, ModuleThatResizesInsideARegionIsClippedToTheFrame) {
    // The module turns whatever it receives into an 8 x 8 image.
    ResizeModule module(8, 8);
    // Corners 4 to 7 in both directions give a 4 x 4 cut at (4, 4).
    oc_addROI(static_cast<ModuleCore*>(&module), 4, 4, 3, 3);
    const Pixels original = patternImage(10, 10);
    Pixels pixels = original;
    unsigned char* image = pixels.data();
    int width = 10, height = 10;

    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);

    EXPECT_EQ(image, pixels.data());
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 10);
    // The 4 x 4 cut grew to 8 x 8; what falls beyond the 10 x 10 frame is dropped.
    const Pixels grown = scaled(block(original, 10, 4, 4, 4, 4), 4, 4, 8, 8);
    // Only 6 x 6 of the grown block fits between (4, 4) and the frame's edge at 10, and that part
    // is written back at (4, 4).
    EXPECT_EQ(block(pixels, 10, 4, 4, 6, 6), block(grown, 8, 0, 0, 6, 6));
    // Rows 0 to 3, and columns 0 to 3 below them, keep the original pixels.
    EXPECT_EQ(block(pixels, 10, 0, 0, 10, 4), block(original, 10, 0, 0, 10, 4));
    EXPECT_EQ(block(pixels, 10, 0, 4, 4, 6), block(original, 10, 0, 4, 4, 6));
}

TEST_F(ExecuteTest, RegionBackupThatCannotBeAllocatedSkipsTheCall) {
    InvertModule module;
    Pixels pixels = patternImage(400, 400);
    const Pixels original = pixels;
    unsigned char* image = pixels.data();
    int width = 400, height = 400;
    ASSERT_NE(oc_allocWorkingImage(400, 400), nullptr);  // frame buffers in place first
    // The ceiling is set only after the frame buffers exist (400 x 400 x 3 = 480000 bytes, above
    // it), so the allocation that fails comes from handling the region.
    setAllocationCeilingForTesting(100000);
    oc_addROI(static_cast<ModuleCore*>(&module), 0, 0, 10, 10);

    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);

    // The module is never called, and the host's pixels and pointer stay as they were while the
    // failure is reported.
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(pixels, original);
    EXPECT_EQ(image, pixels.data());
    EXPECT_FALSE(systemError().empty());
}

// Sets every pixel to (0, gray + 1, 255) so that only the middle byte carries the result.
class GrayStepModule : public virtual ModuleCore {
public:
    std::vector<Pixels> inputs;
    // Overrides ModuleCore::process, uses only the image, width and height, and returns 1.
    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const std::size_t count = static_cast<std::size_t>(width) * height;
        // Records the three-bytes-a-pixel image it was given.
        inputs.emplace_back(image, image + 3 * count);
        for (std::size_t i = 0; i < count; ++i) {
            // The middle byte is written from the first byte before that byte is set to 0; the
            // reverse order would lose the gray value.
            image[3 * i + 1] = static_cast<unsigned char>(image[3 * i] + 1);
            image[3 * i] = 0;
            image[3 * i + 2] = 255;
        }
        return 1;
    }
};

TEST_F(ExecuteTest, GrayscaleImagesAreExpandedAroundTheModule) {
    for (bool withRegion : {false, true}) {
        SCOPED_TRACE(withRegion ? "with a region" : "whole image");
        GrayStepModule module;
        // Corners (1, 2) to (3, 3) inclusive give the 3 x 2 cut named by cutW and cutH below.
        if (withRegion) oc_addROI(static_cast<ModuleCore*>(&module), 1, 2, 2, 1);
        const int w = 5, h = 4;
        const Pixels gray = patternImage(w, h, 3, 1);
        // Only the first w x h bytes hold gray values, while the rest of the three-bytes-a-pixel
        // buffer starts as 0xEE.
        Pixels pixels(static_cast<std::size_t>(w) * h * 3, 0xEE);  // the buffer holds 3 bytes a pixel
        std::copy(gray.begin(), gray.end(), pixels.begin());
        unsigned char* image = pixels.data();
        int width = w, height = h;

        oc_executeGrayscale(static_cast<ModuleCore*>(&module), &image, &width, &height);

        EXPECT_EQ(image, pixels.data());
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
        const int cutX = withRegion ? 1 : 0, cutY = withRegion ? 2 : 0;
        const int cutW = withRegion ? 3 : w, cutH = withRegion ? 2 : h;
        ASSERT_EQ(module.inputs.size(), 1u);
        Pixels expectedInput;
        // The module must see each gray value repeated in all three bytes of its pixel.
        for (unsigned char value : block(gray, w, cutX, cutY, cutW, cutH, 1))
            expectedInput.insert(expectedInput.end(), {value, value, value});
        EXPECT_EQ(module.inputs[0], expectedInput);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= cutX && x < cutX + cutW && y >= cutY && y < cutY + cutH;
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                // Only the middle byte of the module's output comes back as the gray result, so
                // inside the cut each value is one higher; the unsigned char cast wraps 255 to 0.
                ASSERT_EQ(pixels[i], inside ? static_cast<unsigned char>(gray[i] + 1) : gray[i]);
            }
    }
}

TEST_F(ExecuteTest, AnnotateDrawsWithoutRegionsOrCountingAndTakesTheExactSize) {
    InvertModule module;
    oc_addROI(static_cast<ModuleCore*>(&module), 0, 0, 1, 1);  // annotation ignores regions
    // Annotation must not advance the frame counter.
    const std::uint32_t counter = executionFrame().counter;

    // First allocation: the image comes back in the library's buffer with the host's contents.
    Pixels first = patternImage(20, 10);
    unsigned char* image = first.data();
    int width = 20, height = 10;
    oc_annotate(static_cast<ModuleCore*>(&module), &image, &width, &height);
    EXPECT_EQ(image, executionFrame().ownImage);
    // The annotation pass ran once, and the region added above caused no process call.
    EXPECT_EQ(module.annotations, 1);
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(executionFrame().counter, counter);
    // Byte 0 holds 9 after the annotation, while bytes 3 to 599 are the host's bytes unchanged.
    EXPECT_EQ(image[0], 9);
    EXPECT_EQ(Pixels(image + 3, image + 600), Pixels(first.begin() + 3, first.end()));

    // Capacity already right: the host's own buffer is used in place.
    Pixels second = patternImage(20, 10);
    image = second.data();
    oc_annotate(static_cast<ModuleCore*>(&module), &image, &width, &height);
    // With a capacity of exactly 20 x 10 x 3 = 600 bytes from the first call, the second
    // annotation works in the host's buffer.
    EXPECT_EQ(image, second.data());
    EXPECT_EQ(second[0], 9);
}

// A resize of the frame buffers reads only bytes the library owns or the running caller
// described: here the earlier host buffer is already freed (AddressSanitizer would see a read).
TEST_F(ExecuteTest, ResizingNeverReadsAnEarlierCallersBuffer) {
    InvertModule module;
    {
        Pixels pixels = patternImage(100, 100);
        unsigned char* image = pixels.data();
        int width = 100, height = 100;
        // Leaves frame state from a 100 x 100 host buffer that is freed when this block ends.
        oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    }
    // Growing to 640 x 480 must not copy from that freed buffer, and the working image is the
    // library's own.
    unsigned char* working = oc_allocWorkingImage(640, 480);
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working, executionFrame().ownImage);

    Pixels pixels = patternImage(320, 240);
    unsigned char* image = pixels.data();
    int width = 320, height = 240;
    oc_execute(static_cast<ModuleCore*>(&module), &image, &width, &height);
    // Same size again: still the library's buffer, never the pointer the last caller left behind.
    EXPECT_EQ(oc_allocWorkingImage(640, 480), executionFrame().ownImage);
    // A smaller request must not return the running host's buffer either.
    EXPECT_NE(oc_allocWorkingImage(320, 240), pixels.data());
}

}  // namespace
}  // namespace oc::testing
