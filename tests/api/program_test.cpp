/*
 * Checks the result of oc_loadRuzeDazi for short program texts written to a temporary file, and
 * for a path that does not exist. A result of 1 means loaded, while -1 and -2 mark refusals that
 * depend on the version in the head and on the module names that follow. A missing file or null
 * path still yields 1, and the missing path is named in SYSTEM_ERROR.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "oculane/oculane.h"

namespace {

// The file name includes the process id, and TearDown deletes the file after each test.
class LoadRuzeDaziTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }
    const char* write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return path_.c_str();
    }
    std::string path_ =
        (std::filesystem::temp_directory_path() / ("oculane_api_program_" + std::to_string(::getpid()) + ".rzd")).string();
};

TEST_F(LoadRuzeDaziTest, ResultsFollowTheVersionAndTheModuleNames) {
    struct Case {
        const char* text;
        int result;
    };
    const std::string head = "<head><version>2.71.8</version></head>";
    for (const Case& c : {
             // Treshold yields -2 only after a head with version 2.71.8. With no head, a head
             // without a version, or a stray closing tag, every text here loads as 1, as does an
             // empty text. Versions 3.0.0 and 2.80.5 load, while 2.80.9 and 2.71.9 are refused
             // with -1.
             Case{"<head><version>2.71.8</version></head><Threshold><start>9</start></Threshold><Threshold:2/>", 1},
             Case{"<head><version>2.71.9</version></head><No_Such_Module/>", -1},
             Case{"<head><version>2.80.9</version></head><Threshold/>", -1},
             Case{"<head><version>3.0.0</version></head><Threshold/>", 1},
             Case{"<head><version>2.80.5</version></head><Threshold/>", 1},
             Case{"<head><name>no version</name></head><Threshold/>", 1},
             Case{"<head><version>2.71.8</version></head><Treshold/>", -2},
             Case{"<Threshold/><Sample_Edge><x>1</x></Sample_Edge>", 1},
             Case{"</head><Treshold/>", 1},
             Case{"", 1},
         }) {
        EXPECT_EQ(oc_loadRuzeDazi(write(c.text)), c.result) << c.text;
    }
}

TEST_F(LoadRuzeDaziTest, MissingFileIsAnEmptyProgramAndSaysSo) {
    EXPECT_EQ(oc_loadRuzeDazi("/nonexistent/folder/program.rzd"), 1);
    char error[256] = {};
    oc_getVariable("SYSTEM_ERROR", error, sizeof error);
    // The error text must name the missing path.
    EXPECT_NE(std::string(error).find("/nonexistent/folder/program.rzd"), std::string::npos);
    EXPECT_EQ(oc_loadRuzeDazi(nullptr), 1);
}

}  // namespace
