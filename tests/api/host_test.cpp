// The host-support calls: the result of a module's last run and programs loaded with settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "oculane/oculane.h"

namespace {

// A null module reads as 0, and each module reads 0 until it has run. After one run it reports -1
// for Exit, 1 for Write_Images with nothing to write, and 0 for Load_Image given a missing file.
TEST(LastResult, FollowsEachModulesLastRun) {
    EXPECT_EQ(oc_getLastResult(nullptr), 0);
    struct Case {
        const char* module;
        const char* parameter;
        const char* value;
        int result;
    };
    const Case cases[] = {
        {"Exit", nullptr, nullptr, -1},
        {"Write_Images", nullptr, nullptr, 1},  // nothing to write is no failure
        {"Load_Image", "filename", "/nonexistent/picture.png", 0},
    };
    for (const Case& c : cases) {
        void* module = oc_getModule(c.module);
        ASSERT_NE(module, nullptr) << c.module;
        EXPECT_EQ(oc_getLastResult(module), 0) << c.module;  // not run yet
        if (c.parameter) oc_setParameter(module, c.parameter, c.value);
        // A zeroed 4 x 4 colour image is handed over by the address of its pointer and sizes, the
        // form oc_execute takes.
        unsigned char pixels[4 * 4 * 3] = {};
        unsigned char* image = pixels;
        int width = 4, height = 4;
        oc_execute(module, &image, &width, &height);
        EXPECT_EQ(oc_getLastResult(module), c.result) << c.module;
    }
}

// The temporary program file is named after the process id so that separate test processes do not
// share it. TearDown removes the file, and write truncates it before each new text.
class LoadProgramTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }
    const char* write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return path_.c_str();
    }
    std::string path_ =
        (std::filesystem::temp_directory_path() / ("oculane_host_program_" + std::to_string(::getpid()) + ".rzd")).string();
};

// The head element is not returned as a module, so five modules come back in file order. The
// settings inside the Threshold element come back as its start and end parameters.
TEST_F(LoadProgramTest, ModulesComeInFileOrderWithTheirSettings) {
    const char* path = write(
        "<head><version>2.71.8</version></head>"
        "<Threshold><start>77</start><end>200</end></Threshold>"
        "<If_Statement/><Exit/><else/><end_if/>");
    void* modules[8] = {};
    const char* names[8] = {};
    int count = 0;
    ASSERT_EQ(oc_loadProgram(path, modules, names, 8, &count), 1);
    ASSERT_EQ(count, 5);
    const std::vector<std::string> expected = {"Threshold", "If_Statement", "Exit", "else", "end_if"};
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(modules[i], nullptr);
        EXPECT_EQ(names[i], expected[static_cast<std::size_t>(i)]);
    }
    int start = 0, end = 0;
    oc_getParameter(modules[0], "start", &start);
    oc_getParameter(modules[0], "end", &end);
    EXPECT_EQ(start, 77);
    EXPECT_EQ(end, 200);

    // A short array receives the first modules; the count still tells them all.
    void* first[2] = {};
    // Names may be null, and with room for only two modules the array is filled while the count
    // still reports five.
    ASSERT_EQ(oc_loadProgram(path, first, nullptr, 2, &count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_NE(first[1], nullptr);
}

TEST_F(LoadProgramTest, RefusalsKeepTheLoaderCodes) {
    // The count starts at -1, so the final check proves that loading a missing file writes 0 to it
    // and still returns 1.
    int count = -1;
    // Version 2.80.9 is refused with -1, and the misspelled module name Treshold under version
    // 2.71.8 is refused with -2.
    EXPECT_EQ(oc_loadProgram(write("<head><version>2.80.9</version></head><Threshold/>"), nullptr, nullptr, 0, &count), -1);
    EXPECT_EQ(oc_loadProgram(write("<head><version>2.71.8</version></head><Treshold/>"), nullptr, nullptr, 0, &count), -2);
    EXPECT_EQ(oc_loadProgram("/nonexistent/program.rzd", nullptr, nullptr, 0, &count), 1);
    EXPECT_EQ(count, 0);
}

}  // namespace
