// The host's runner on small generated images: saved programs ("If_Statement" / "else" / "end_if"
// choose the modules that run, "Exit" ends the pass) and runs over several images.
#include <gtest/gtest.h>

#include <oculane/oculane.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runner.h"
#include "tools/temp_folder.h"

namespace {

using host_test::TempFolder;

const std::string kSteps = "ABCDEFG";

std::string stepVariable(char step) { return std::string("HOST_TEST_STEP_") + step; }

// A Set_Variable that marks `step` as run.
std::string step(char step) {
    return "<Set_Variable><variable_1>" + stepVariable(step) + "</variable_1><value_1>ran</value_1></Set_Variable>";
}

// An If_Statement that holds when the variable's text is "yes".
std::string ifYes(const std::string& variable) {
    return "<If_Statement><variable_1>" + variable + "</variable_1><value_1>yes</value_1></If_Statement>";
}

const std::string kHead = "<head><version>2.71.8</version></head>";
const std::string kElse = "<else></else>";
const std::string kEndIf = "<end_if></end_if>";
const std::string kExit = "<Exit></Exit>";

class ProgramFlowTest : public ::testing::Test {
protected:
    // Runs the program on a small grey image with the conditions' variables set; returns the steps
    // that ran, in step order.
    std::string stepsRun(const std::string& program, const char* outer, const char* inner) {
        for (char s : kSteps) oc_setVariable(stepVariable(s).c_str(), "");
        oc_setVariable("HOST_TEST_OUTER", outer);
        oc_setVariable("HOST_TEST_INNER", inner);
        oculane_host::RunRequest request;
        request.program = temp_.write("flow.rzd", kHead + program);
        request.images = {image_};
        request.output = temp_.path("out.png");
        EXPECT_EQ(oculane_host::runRequest(request, false, report_.get()), 0);
        std::string ran;
        for (char s : kSteps) {
            char text[16] = {};
            oc_getVariable(stepVariable(s).c_str(), text, sizeof text);
            if (std::string(text) == "ran") ran += s;
        }
        return ran;
    }

    TempFolder temp_;
    const std::string image_ = temp_.write("grey.ppm", host_test::netpbmImage(8, 6, 128, true));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> report_{std::tmpfile(), &std::fclose};
};

// Each step of a test program sets its own variable, so the variables tell which steps ran.
TEST_F(ProgramFlowTest, StepsFollowIfElseEndIfAndExit) {
    const std::string ifElse = ifYes("HOST_TEST_OUTER") + step('A') + kElse + step('B') + kEndIf + step('C');
    const std::string ifOnly = ifYes("HOST_TEST_OUTER") + step('A') + kEndIf + step('B');
    // The inner if/else sits in the outer true branch: a false outer condition must skip it whole,
    // its "else" and "end_if" included.
    const std::string nested = ifYes("HOST_TEST_OUTER") + step('A') + ifYes("HOST_TEST_INNER") + step('B') + kElse +
                               step('C') + kEndIf + step('D') + kElse + step('E') + kEndIf + step('F');
    const std::string exitBetween = step('A') + kExit + step('B');
    const std::string exitInBranch = ifYes("HOST_TEST_OUTER") + kExit + kEndIf + step('A');
    struct Case {
        const char* name;
        const std::string& program;
        const char* outer;
        const char* inner;
        std::string ran;
    };
    const Case cases[] = {
        {"if/else, true", ifElse, "yes", "", "AC"},
        {"if/else, false", ifElse, "no", "", "BC"},
        {"if, true", ifOnly, "yes", "", "AB"},
        {"if, false", ifOnly, "no", "", "B"},
        {"nested, both true", nested, "yes", "yes", "ABDF"},
        {"nested, inner false", nested, "yes", "no", "ACDF"},
        {"nested, outer false", nested, "no", "yes", "EF"},
        {"exit", exitBetween, "", "", "A"},
        {"exit in the branch taken", exitInBranch, "yes", "", ""},
        {"exit in the branch skipped", exitInBranch, "no", "", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(stepsRun(c.program, c.outer, c.inner), c.ran) << c.name;
}

// A folder holding two images of the same name and a file that is no image: both images are run and
// written under distinct names, the bad file is skipped and the exit code says so.
TEST(RunImages, SkipsUnreadableFilesAndKeepsSameNamedOutputsApart) {
    TempFolder temp;
    temp.write("shots/a.pgm", host_test::netpbmImage(8, 6, 200, false));
    temp.write("shots/a.ppm", host_test::netpbmImage(8, 6, 50, true));
    temp.write("shots/broken.png", "no image");
    oculane_host::RunRequest request;
    request.images = {temp.path("shots")};
    request.chain = {{"Threshold", {{"start", "100"}}}};
    request.output = temp.path("out");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> report{std::tmpfile(), &std::fclose};
    EXPECT_EQ(oculane_host::runRequest(request, false, report.get()), 1);

    EXPECT_TRUE(std::filesystem::is_regular_file(temp.path("out/a.png")));
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.path("out/a-2.png")));
    EXPECT_FALSE(std::filesystem::exists(temp.path("out/broken.png")));
    std::vector<std::string> headers;
    std::rewind(report.get());
    char line[4096];
    while (std::fgets(line, sizeof line, report.get()) != nullptr)
        if (std::string(line).rfind("== ", 0) == 0) headers.push_back(line);
    const std::vector<std::string> expected = {
        "== " + temp.path("shots/a.pgm") + " -> " + temp.path("out/a.png") + "\n",
        "== " + temp.path("shots/a.ppm") + " -> " + temp.path("out/a-2.png") + "\n",
    };
    EXPECT_EQ(headers, expected);
}

}  // namespace
