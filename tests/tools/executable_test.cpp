// The built `oculane` executable, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/temp_folder.h"

namespace {

using host_test::TempFolder;

// Path of the sample images and programs, supplied by the build as a macro.
const std::string kSamples = OCULANE_SAMPLES_DIR;

struct Outcome {
    // Stays -1 when popen fails or the process does not exit normally.
    int exitCode = -1;
    std::string out;  // standard output; standard error is dropped
};

// The binary path is single-quoted here, but arguments go to the shell as they are, so callers
// quote their own paths. Standard error is discarded and all of standard output is read before
// pclose, whose status is decoded with WIFEXITED and WEXITSTATUS.
Outcome runHost(const std::string& arguments) {
    const std::string command = "'" OCULANE_HOST_BINARY "' " + arguments + " 2>/dev/null";
    Outcome outcome;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

bool hasLine(const std::string& text, const std::string& line) {
    // The leading "\n" lets the first line match; the trailing one requires the line to be
    // complete, so a last line with no newline does not match.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(HostExecutable, FindsTheCoinsOfTheSample) {
    TempFolder temp;
    const std::string output = temp.path("coins_found.png");
    const std::string image = kSamples + "/coins.png";
    const Outcome run = runHost("program '" + kSamples + "/find_coins.rzd' '" + image + "' -o '" + output + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(hasLine(run.out, "== " + image + " -> " + output)) << run.out;
    // Variables are printed as NAME;value lines: 81 blobs before the filter and 24 after it.
    EXPECT_TRUE(hasLine(run.out, "BLOB_FILTER_START_COUNT;81")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "BLOB_COUNT;24")) << run.out;
    EXPECT_GT(std::filesystem::file_size(output), 0u);
}

// The chain's settings reach its modules: the threshold of the sample program leaves 81 blobs.
TEST(HostExecutable, RunsAChainAndReportsItInJson) {
    TempFolder temp;
    const std::string output = temp.path("labels.png");
    const std::string image = kSamples + "/coins.png";
    const Outcome run =
        runHost("run '" + image + "' Threshold start=110 end=255 -- Blob_Label -o '" + output + "' --vars json");
    EXPECT_EQ(run.exitCode, 0);
    // accept is checked first, so parse cannot throw on malformed output; the report is an array
    // with one entry for the single image.
    ASSERT_TRUE(nlohmann::json::accept(run.out)) << run.out;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    ASSERT_EQ(report.size(), 1u) << run.out;
    const nlohmann::json& result = report[0];
    EXPECT_EQ(result.value("image", ""), image);
    EXPECT_EQ(result.value("output", ""), output);
    ASSERT_TRUE(result.contains("variables")) << run.out;
    ASSERT_TRUE(result["variables"].contains("BLOB_COUNT")) << run.out;
    EXPECT_TRUE(result["variables"]["BLOB_COUNT"].is_number());
    EXPECT_EQ(result["variables"]["BLOB_COUNT"], 81);
    EXPECT_GT(std::filesystem::file_size(output), 0u);
}

// 0 for success, 2 for usage errors, and 1 when a known command fails on its input.
TEST(HostExecutable, ExitCodesTellUsageErrorsAndFailedImages) {
    TempFolder temp;
    struct Case {
        std::string arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"--version", 0},
        {"", 2},
        {"frobnicate", 2},
        {"run '" + kSamples + "/coins.png'", 2},                  // no module
        {"run '" + kSamples + "/coins.png' Threshold start", 2},  // a value without '='
        {"program", 2},
        {"info No_Such_Module", 1},
        {"run /nonexistent/picture.png Threshold -o '" + temp.path("x.png") + "'", 1},
        {"program /nonexistent/program.rzd '" + kSamples + "/coins.png' -o '" + temp.path("y.png") + "'", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(runHost(c.arguments).exitCode, c.exitCode) << c.arguments;
}

}  // namespace
