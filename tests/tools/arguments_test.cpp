// The `run` and `program` command lines read into a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.h"

namespace {

using oculane_host::RunRequest;
using Args = std::vector<std::string>;

// Module names parseRunArguments matches chain words against, without regard to case.
const std::vector<std::string> kCatalog = {"Threshold", "Blob_Label", "Blob_Filter"};

// "run" goes to the chain parser with the catalogue; any other command goes to the program parser.
bool parse(const std::string& command, const Args& args, RunRequest& request, std::string& error) {
    return command == "run" ? oculane_host::parseRunArguments(args, kCatalog, request, error)
                            : oculane_host::parseProgramArguments(args, request, error);
}

// Each chain step as "MODULE name=value ...".
std::vector<std::string> chainText(const RunRequest& request) {
    // Flattens each step for comparison, settings in stored order; an empty value shows as
    // "name=".
    std::vector<std::string> steps;
    for (const oculane_host::ChainStep& step : request.chain) {
        std::string text = step.module;
        for (const auto& [name, value] : step.settings) text += " " + name + "=" + value;
        steps.push_back(text);
    }
    return steps;
}

TEST(CommandLine, ReadsImagesChainProgramAndOptions) {
    struct Case {
        std::string command;
        Args args;
        std::vector<std::string> images;
        std::vector<std::string> chain;  // `run`
        std::string program;             // `program`
        std::string output;
        bool annotate;
        bool json;
    };
    // Arguments before the first module name are images, kept as given whether file or folder.
    // json becomes true only for "--vars json": a later "--vars text" turns it back off, and
    // --annotate sets annotate.
    const Case cases[] = {
        {"run", {"a.png", "Threshold"}, {"a.png"}, {"Threshold"}, "", "", false, false},
        // Several images and folders, settings in order, chains joined by "--" or by the next module's name.
        {"run",
         {"a.png", "shots", "b.jpg", "Threshold", "start=110", "end=255", "--", "Blob_Label", "Blob_Filter", "x=1"},
         {"a.png", "shots", "b.jpg"},
         {"Threshold start=110 end=255", "Blob_Label", "Blob_Filter x=1"},
         "", "", false, false},
        // Modules are matched without regard to case; a value is everything after the first '='; an image
        // name may hold '='.
        {"run",
         {"x=1.png", "blob_label", "filename=a=b.png", "start="},
         {"x=1.png"},
         {"blob_label filename=a=b.png start="},
         "", "", false, false},
        // Options after the chain and between settings; the later --vars wins.
        {"run",
         {"a.png", "Threshold", "start=1", "-o", "out.png", "end=9", "--annotate", "--vars", "json"},
         {"a.png"},
         {"Threshold start=1 end=9"},
         "", "out.png", true, true},
        {"run", {"a.png", "Threshold", "--vars", "json", "--vars", "text"}, {"a.png"}, {"Threshold"}, "", "", false, false},
        {"program", {"find.rzd", "a.png"}, {"a.png"}, {}, "find.rzd", "", false, false},
        // Options before, between and after the images.
        {"program",
         {"-o", "out", "find.rzd", "a.png", "--vars", "json", "shots", "--annotate"},
         {"a.png", "shots"},
         {},
         "find.rzd", "out", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + ::testing::PrintToString(c.args));
        // A fresh request per case, so fields from an earlier case cannot carry over.
        RunRequest request;
        std::string error;
        // ASSERT skips the field checks when parsing fails and prints the parser's message.
        ASSERT_TRUE(parse(c.command, c.args, request, error)) << error;
        EXPECT_EQ(request.images, c.images);
        EXPECT_EQ(chainText(request), c.chain);
        EXPECT_EQ(request.program, c.program);
        EXPECT_EQ(request.output, c.output);
        EXPECT_EQ(request.annotate, c.annotate);
        EXPECT_EQ(request.json, c.json);
    }
}

TEST(CommandLine, RefusesIncompleteOrUnknownArguments) {
    struct Case {
        std::string command;
        Args args;
        std::string inError;  // a part of the message
    };
    // Each case must make the parser return false with a message containing inError. For program,
    // the first non-option is the program and at least one image must follow it. --vars accepts
    // json and text; xml and yaml are refused by name.
    const Case cases[] = {
        {"run", {}, "no module"},
        {"run", {"a.png"}, "no module"},
        {"run", {"Threshold", "start=1"}, "no image"},
        {"run", {"a.png", "Threshold", "start"}, "\"start\""},  // a value without '='
        {"run", {"a.png", "Threshold", "--bogus"}, "--bogus"},
        {"run", {"a.png", "Threshold", "--", "start=1"}, "start=1"},  // "--" must be followed by a module
        {"run", {"a.png", "Threshold", "--", "No_Such_Module"}, "No_Such_Module"},
        {"run", {"a.png", "Threshold", "-o"}, "-o needs a value"},
        {"run", {"a.png", "Threshold", "--vars"}, "--vars needs a value"},
        {"run", {"a.png", "Threshold", "--vars", "xml"}, "xml"},
        {"program", {}, "no program"},
        {"program", {"-o", "out"}, "no program"},
        {"program", {"find.rzd"}, "no image"},
        {"program", {"find.rzd", "a.png", "-o"}, "-o needs a value"},
        {"program", {"find.rzd", "a.png", "--vars"}, "--vars needs a value"},
        {"program", {"find.rzd", "a.png", "--vars", "yaml"}, "yaml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + ::testing::PrintToString(c.args));
        RunRequest request;
        std::string error;
        EXPECT_FALSE(parse(c.command, c.args, request, error));
        // The message names the offending word, so a substring check is enough.
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
    }
}

}  // namespace
