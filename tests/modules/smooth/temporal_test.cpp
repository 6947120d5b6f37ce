// The modules that combine each pixel over the recent frames (Temporal_Median, Temporal_Mode,
// Temporal_Bilateral, Average, and Integrate of the motion family), which share one frame ring:
// exact results over short sequences, the frame counts and sizes that empty the ring, "continuous"
// off, and the plain rule of each module on random sequences of changing sizes and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "modules/blob/module_runner.h"
#include "platform/memory.h"

namespace oc::testing {
namespace {

enum class Kind { kMedian, kMode, kBilateral, kAverage, kSum, kIntegrateMean, kMaximum };

struct ModuleCase {
    const char* name;
    const ModuleDefinition& definition;
    Kind kind;
    const char* countKey;
    int mode;  // Integrate's "mode"; -1 for the others
};

const std::vector<ModuleCase>& allModules() {
    static const std::vector<ModuleCase> modules = {
        {"Temporal_Median", modules::TemporalMedianCoreDefinition, Kind::kMedian, "number_of_frames", -1},
        {"Temporal_Mode", modules::TemporalModeCoreDefinition, Kind::kMode, "number_of_frames", -1},
        {"Temporal_Bilateral", modules::TemporalBilateralCoreDefinition, Kind::kBilateral, "num_frames", -1},
        {"Average", modules::AverageCoreDefinition, Kind::kAverage, "num_frames", -1},
        {"Integrate", modules::IntegrateCoreDefinition, Kind::kSum, "frames", 0},
        {"Integrate", modules::IntegrateCoreDefinition, Kind::kIntegrateMean, "frames", 1},
        {"Integrate", modules::IntegrateCoreDefinition, Kind::kMaximum, "frames", 2},
    };
    return modules;
}

const ModuleCase& moduleOf(Kind kind) {
    return *std::find_if(allModules().begin(), allModules().end(), [&](const ModuleCase& m) { return m.kind == kind; });
}

// One module instance fed frame after frame.
class Sequence {
public:
    explicit Sequence(const ModuleCase& module) : module_(module), runner_(module.definition, module.name) {
        if (module.mode >= 0) runner_.set("mode", module.mode);
    }

    void set(const char* key, const char* value) { runner_.set(key, value); }
    void set(const char* key, int value) { runner_.set(key, value); }
    void frames(const char* value) { runner_.set(module_.countKey, value); }
    void continuous(bool on) { runner_.set("continuous", on ? "TRUE" : "FALSE"); }

    Pixels run(Pixels image, int width, int height) {
        EXPECT_EQ(runner_.run(image, width, height), 1);
        return image;
    }
    // A 1 x 1 gray frame: the value all three bytes come out with (-1 when they differ).
    int runGray(int value) {
        const Pixels out = run(filledImage(1, 1, value, value, value), 1, 1);
        return out[0] == out[1] && out[1] == out[2] ? out[0] : -1;
    }
    std::vector<int> runGray(const std::vector<int>& values) {
        std::vector<int> outs;
        for (int value : values) outs.push_back(runGray(value));
        return outs;
    }

    ModuleRunner& runner() { return runner_; }

private:
    const ModuleCase& module_;
    ModuleRunner runner_;
};

// ---- Exact results over short sequences -----------------------------------------------------------

// 1 x 1 gray frames with three frames combined; the first frames are combined over the frames seen
// so far (means divide by the frames held, never by empty slots).
TEST(TemporalTest, ShortSequencesGiveExactResults) {
    struct Case {
        Kind kind;
        std::vector<int> in, out;
        const char* threshold = nullptr;
    };
    const std::vector<Case> cases = {
        {Kind::kAverage, {10, 20, 60, 0}, {10, 15, 30, 27}},  // 80 / 3 = 26.7 rounds to 27
        {Kind::kAverage, {0, 1, 1, 1}, {0, 1, 1, 1}},  // 1 / 2 rounds half up; 2 / 3 up
        {Kind::kIntegrateMean, {10, 20, 60, 0}, {10, 15, 30, 27}},
        {Kind::kSum, {100, 100, 100, 10}, {100, 200, 255, 210}},  // clamped at 255
        {Kind::kMaximum, {10, 50, 20, 5, 1}, {10, 50, 50, 50, 20}},
        {Kind::kMedian, {10, 20, 60, 0, 90}, {10, 20, 20, 20, 60}},  // two held: the upper middle
        {Kind::kMode, {10, 20, 10, 20, 30, 30}, {10, 20, 10, 20, 30, 30}},  // ties go to the newest
        {Kind::kMode, {7, 7, 9, 8, 9}, {7, 7, 7, 8, 9}},
        {Kind::kBilateral, {10, 20, 60, 0, 12}, {10, 15, 60, 0, 6}, "15"},  // |v - current| <= 15 averaged
        {Kind::kBilateral, {10, 20, 25}, {10, 15, 18}, "15"},  // 55 / 3 = 18.3
        {Kind::kBilateral, {10, 20, 25}, {10, 20, 25}, "0"},
    };
    for (const Case& c : cases) {
        Sequence sequence(moduleOf(c.kind));
        sequence.frames("3");
        if (c.threshold != nullptr) sequence.set("threshold", c.threshold);
        EXPECT_EQ(sequence.runGray(c.in), c.out) << moduleOf(c.kind).name << " mode " << moduleOf(c.kind).mode;
    }
}

// Each byte of a pixel is combined on its own.
TEST(TemporalTest, EveryByteIsCombinedOnItsOwn) {
    Sequence average(moduleOf(Kind::kAverage));
    average.frames("2");
    Pixels first = filledImage(2, 1, 0, 100, 255);
    setPixel(first, 2, 1, 0, 9, 8, 7);
    Pixels second = filledImage(2, 1, 10, 0, 255);
    average.run(first, 2, 1);
    Pixels want = filledImage(2, 1, 5, 50, 255);
    setPixel(want, 2, 1, 0, 10, 4, 131);  // (9 + 10) / 2, (8 + 0) / 2, (7 + 255) / 2, rounded
    EXPECT_EQ(average.run(second, 2, 1), want);
}

// ---- Frame counts -------------------------------------------------------------------------------

// A frame count of 0 or below (or a text that is no number) combines the current frame alone: no
// module divides by zero and every frame comes out as it went in.
TEST(TemporalTest, CountsOfZeroOrLessCombineTheCurrentFrameAlone) {
    for (const ModuleCase& module : allModules()) {
        for (const char* count : {"0", "-1", "-2147483648", "", "abc", "1"}) {
            Sequence sequence(module);
            sequence.frames(count);
            sequence.set("threshold", "0");
            EXPECT_EQ(sequence.runGray({10, 200, 3, 3, 77}), (std::vector<int>{10, 200, 3, 3, 77}))
                << module.name << " mode " << module.mode << " count \"" << count << "\"";
        }
    }
}

// Counts above 1000 hold 1000 frames: the 1001st frame back is dropped.
TEST(TemporalTest, CountsStopAt1000) {
    for (const char* count : {"1000", "5000", "2147483647"}) {
        Sequence maximum(moduleOf(Kind::kMaximum));
        maximum.frames(count);
        EXPECT_EQ(maximum.runGray(200), 200);
        for (int i = 0; i < 998; ++i) maximum.runGray(0);
        EXPECT_EQ(maximum.runGray(0), 200) << count;  // the 200 is the oldest of 1000 frames
        EXPECT_EQ(maximum.runGray(0), 0) << count;
    }
}

// A new frame count empties the ring: the frames before it are forgotten.
TEST(TemporalTest, ANewFrameCountEmptiesTheRing) {
    for (const ModuleCase& module : allModules()) {
        Sequence sequence(module);
        sequence.frames("3");
        sequence.set("threshold", "255");
        sequence.runGray({200, 100});
        sequence.frames("4");
        EXPECT_EQ(sequence.runGray(40), 40) << module.name << " mode " << module.mode;
        sequence.frames("2");
        EXPECT_EQ(sequence.runGray(30), 30) << module.name << " mode " << module.mode;
        sequence.frames("2");  // the same count again keeps the frames
        EXPECT_EQ(sequence.runGray(30), module.kind == Kind::kSum ? 60 : 30) << module.name << " mode " << module.mode;
    }
}

// ---- Frame sizes --------------------------------------------------------------------------------

// A frame of another width or height empties the ring, also when it has as many pixels.
TEST(TemporalTest, ANewFrameSizeEmptiesTheRing) {
    struct Size {
        int width, height;
    };
    for (const ModuleCase& module : allModules()) {
        Sequence sequence(module);
        sequence.frames("4");
        sequence.set("threshold", "255");
        const std::vector<Size> sizes = {{2, 1}, {1, 2}, {2, 2}, {1, 1}, {2, 1}};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto value = static_cast<unsigned char>(40 * (i + 1));
            const Size size = sizes[i];
            sequence.run(filledImage(size.width, size.height, 255, 255, 255), size.width, size.height);
            const Pixels current = filledImage(size.width, size.height, value, value, value);
            Pixels want = current;
            if (module.kind == Kind::kAverage || module.kind == Kind::kIntegrateMean || module.kind == Kind::kBilateral)
                want = filledImage(size.width, size.height, (255 + value + 1) / 2, (255 + value + 1) / 2,
                                   (255 + value + 1) / 2);
            if (module.kind == Kind::kMedian || module.kind == Kind::kMaximum || module.kind == Kind::kSum)
                want = filledImage(size.width, size.height, 255, 255, 255);
            EXPECT_EQ(sequence.run(current, size.width, size.height), want)
                << module.name << " mode " << module.mode << " frame " << i;
        }
    }
}

// Empty frames are left alone and do not disturb the frames held.
TEST(TemporalTest, EmptyFramesAreLeftAlone) {
    for (const ModuleCase& module : allModules()) {
        Sequence sequence(module);
        sequence.frames("3");
        sequence.set("threshold", "255");
        EXPECT_EQ(sequence.runGray(100), 100);
        ModuleCore& core = sequence.runner().module();
        EXPECT_EQ(core.process(nullptr, nullptr, nullptr, 0, 0, 0), 1);
        EXPECT_EQ(core.process(nullptr, nullptr, nullptr, -3, 5, 0), 1);
        EXPECT_EQ(core.process(nullptr, nullptr, nullptr, 4, -2147483647 - 1, 0), 1);
        const int want = module.kind == Kind::kMaximum || module.kind == Kind::kMedian ? 100
                         : module.kind == Kind::kSum                                   ? 120
                         : module.kind == Kind::kMode                                  ? 20
                                                                                       : 60;
        EXPECT_EQ(sequence.runGray(20), want) << module.name << " mode " << module.mode;
    }
}

// ---- "continuous" -------------------------------------------------------------------------------

// With "continuous" off the ring stops taking frames in once it is full, and every later frame is
// replaced by the result over the frames held (Temporal_Bilateral still measures closeness to the
// current frame and keeps the current value where no held value is close).
TEST(TemporalTest, WithoutContinuousTheFullRingIsKept) {
    struct Case {
        Kind kind;
        std::vector<int> in, out;
        int afterTen;  // switched back on, a frame of 10 joins the newest frame held
    };
    const std::vector<Case> cases = {
        {Kind::kAverage, {10, 21, 90, 0, 255}, {10, 16, 16, 16, 16}, 16},
        {Kind::kMedian, {10, 20, 90, 0}, {10, 20, 20, 20}, 20},
        {Kind::kMode, {10, 20, 90, 10}, {10, 20, 20, 20}, 10},
        {Kind::kBilateral, {10, 20, 100, 12, 30}, {10, 15, 100, 15, 20}, 15},
    };
    for (const Case& c : cases) {
        Sequence sequence(moduleOf(c.kind));
        sequence.frames("2");
        sequence.continuous(false);
        sequence.set("threshold", "15");
        EXPECT_EQ(sequence.runGray(c.in), c.out) << moduleOf(c.kind).name;
        sequence.continuous(true);
        EXPECT_EQ(sequence.runGray(10), c.afterTen) << moduleOf(c.kind).name;
    }
}

// ---- Settings of Temporal_Bilateral and Integrate -----------------------------------------------

TEST(TemporalTest, BilateralThresholdsAreClampedTo0To255) {
    struct Case {
        const char* threshold;
        int last;
    };
    for (const Case& c : std::vector<Case>{{"-5", 255}, {"0", 255}, {"254", 255}, {"255", 128}, {"1000", 128}}) {
        Sequence sequence(moduleOf(Kind::kBilateral));
        sequence.frames("2");
        sequence.set("threshold", c.threshold);
        sequence.runGray(0);
        EXPECT_EQ(sequence.runGray(255), c.last) << c.threshold;
    }
}

// "reset" empties the ring once and switches itself off.
TEST(TemporalTest, IntegrateResetStartsAgainFromTheCurrentFrame) {
    Sequence sum(moduleOf(Kind::kSum));
    sum.frames("4");
    EXPECT_EQ(sum.runGray({60, 60}), (std::vector<int>{60, 120}));
    sum.set("reset", "TRUE");
    EXPECT_EQ(sum.runGray(50), 50);
    EXPECT_FALSE(sum.runner().module().readBool("reset", true));
    EXPECT_EQ(sum.runGray({50, 50}), (std::vector<int>{100, 150}));
}

TEST(TemporalTest, IntegrateModesOutsideTheListLeaveTheImageAlone) {
    for (int mode : {-1, 3, 100}) {
        Sequence sequence(moduleOf(Kind::kSum));
        sequence.set("mode", mode);
        sequence.frames("3");
        EXPECT_EQ(sequence.runGray({100, 100, 7}), (std::vector<int>{100, 100, 7})) << mode;
        sequence.set("mode", 0);  // the frames were still taken in
        EXPECT_EQ(sequence.runGray(1), 108) << mode;
    }
}

// ---- Memory -------------------------------------------------------------------------------------

// Without memory for a frame the ring holds nothing and frames come out as they went in; release
// frees the frames, and the module starts over afterwards.
TEST(TemporalTest, FramesThatCannotBeHeldAreLeftAlone) {
    for (const ModuleCase& module : allModules()) {
        Sequence sequence(module);
        sequence.frames("3");
        setAllocationCeilingForTesting(2);
        EXPECT_EQ(sequence.runGray({40, 80}), (std::vector<int>{40, 80})) << module.name;
        setAllocationCeilingForTesting(0);
        sequence.runner().module().release();
        sequence.set("threshold", "255");
        EXPECT_EQ(sequence.runGray({10, 10}),
                  module.kind == Kind::kSum ? (std::vector<int>{10, 20}) : (std::vector<int>{10, 10}))
            << module.name << " mode " << module.mode;
    }
}

// ---- The plain rule on random sequences ---------------------------------------------------------

// The statistic of one byte over `held` (the newest first), `current` being its incoming value.
int plainStatistic(Kind kind, std::vector<int> held, int current, int threshold) {
    if (held.empty()) return current;
    const int count = static_cast<int>(held.size());
    int sum = 0;
    for (int v : held) sum += v;
    switch (kind) {
        case Kind::kAverage:
        case Kind::kIntegrateMean: return (sum + count / 2) / count;
        case Kind::kSum: return std::min(sum, 255);
        case Kind::kMaximum: return *std::max_element(held.begin(), held.end());
        case Kind::kMedian: std::sort(held.begin(), held.end()); return held[count / 2];
        case Kind::kMode: {
            int best = held[0];
            for (int v : held) {
                if (std::count(held.begin(), held.end(), v) > std::count(held.begin(), held.end(), best)) best = v;
            }
            return best;
        }
        case Kind::kBilateral: {
            int closeSum = 0, close = 0;
            for (int v : held) {
                if (std::abs(v - current) <= threshold) closeSum += v, ++close;
            }
            return close == 0 ? current : (closeSum + close / 2) / close;
        }
    }
    return -1;
}

// What the modules should do, frame by frame: keep the last `count` frames of one size, newest first.
class PlainRing {
public:
    Pixels run(Kind kind, const Pixels& image, int width, int height, int count, bool continuous, int threshold) {
        count = std::clamp(count, 1, 1000);
        if (width != width_ || height != height_ || count != count_) frames_.clear();
        width_ = width;
        height_ = height;
        count_ = count;
        const bool integrate = kind == Kind::kSum || kind == Kind::kIntegrateMean || kind == Kind::kMaximum;
        if (integrate || continuous || static_cast<int>(frames_.size()) < count) {
            frames_.push_front(image);
            if (static_cast<int>(frames_.size()) > count) frames_.pop_back();
        }
        Pixels out(image.size());
        for (std::size_t i = 0; i < image.size(); ++i) {
            std::vector<int> held;
            for (const Pixels& frame : frames_) held.push_back(frame[i]);
            out[i] = static_cast<unsigned char>(plainStatistic(kind, held, image[i], threshold));
        }
        return out;
    }

private:
    std::deque<Pixels> frames_;
    int width_ = -1, height_ = -1, count_ = -1;
};

// Random frames of 1 x 1 to 7 x 7 pixels, few distinct values (so modes and close values occur),
// with the size, the count and "continuous" changing now and then.
TEST(TemporalTest, EveryModuleFollowsThePlainRuleOnRandomSequences) {
    for (const ModuleCase& module : allModules()) {
        std::mt19937 random(2024 + static_cast<unsigned>(module.kind));
        Sequence sequence(module);
        PlainRing plain;
        int width = 3, height = 2, count = 4, threshold = 40;
        bool continuous = true;
        sequence.set("threshold", threshold);
        for (int step = 0; step < 120; ++step) {
            switch (random() % 12) {
                case 0:
                    width = 1 + static_cast<int>(random() % 7);
                    height = 1 + static_cast<int>(random() % 7);
                    break;
                case 1: count = static_cast<int>(random() % 9) - 1; break;
                case 2: continuous = !continuous; break;
                default: break;
            }
            sequence.frames(std::to_string(count).c_str());
            sequence.continuous(continuous);
            Pixels image(static_cast<std::size_t>(width) * height * 3);
            for (unsigned char& byte : image) byte = static_cast<unsigned char>(20 * (random() % 13));
            const Pixels want = plain.run(module.kind, image, width, height, count, continuous, threshold);
            ASSERT_EQ(sequence.run(image, width, height), want)
                << module.name << " mode " << module.mode << " step " << step << " " << width << "x" << height
                << " count " << count << " continuous " << continuous;
        }
    }
}

}  // namespace
}  // namespace oc::testing
