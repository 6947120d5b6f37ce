// Which files a run reads and which files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runner.h"
#include "tools/temp_folder.h"

namespace {

using host_test::TempFolder;

// Each row gives the -o text, one image path, whether the run has a single image, and the path
// expected. Traced: "result.png" with several images is a folder, so "a.png" goes inside it. A
// folder output renames the image to ".png", replacing only the last extension, so "a.b.tif"
// becomes "a.b.png".
TEST(OutputPath, FileForOneImageElseFolder) {
    struct Case {
        std::string output;
        std::string image;
        bool singleImage;
        std::string expected;
    };
    const Case cases[] = {
        {"result.jpg", "in/a.png", true, "result.jpg"},          // the extension chooses the format
        {"result.png", "in/a.png", false, "result.png/a.png"},   // several images: OUT is a folder
        {"results", "in/a.jpg", true, "results/a.png"},          // no extension: a folder
        {"results/", "in/a.jpg", true, "results/a.png"},
        {"results", "in/a.jpg", false, "results/a.png"},
        {"", "in/a.jpg", true, "oculane-out/a.png"},             // without -o
        {"", "in/a.jpg", false, "oculane-out/a.png"},
        {"results", "in/picture", false, "results/picture.png"},  // an image name without extension
        {"results", "in/a.b.tif", false, "results/a.b.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oculane_host::outputPath(c.output, c.image, c.singleImage), c.expected)
            << c.output << " " << c.image << " single " << c.singleImage;
}

// An extension alone would make a single-image output a file. Here a folder already exists under
// that name, so it is expected to stay the output folder and "a.png" is written into it.
TEST(OutputPath, ExistingFolderWithExtensionStaysAFolder) {
    TempFolder temp;
    std::filesystem::create_directory(temp.path("results.d"));
    EXPECT_EQ(oculane_host::outputPath(temp.path("results.d"), "in/a.jpg", true), temp.path("results.d/a.png"));
}

// `written` is kept across all steps, so each call sees the paths returned before it. The second
// "out/a.png" becomes "-2", and after "b" the third becomes "-3". A name without an extension gets
// the number at its end.
TEST(UniquePath, SameNameGetsTheNextFreeNumber) {
    std::set<std::string> written;
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"out/a.png", "out/a.png"}, {"out/a.png", "out/a-2.png"}, {"out/b.png", "out/b.png"},
        {"out/a.png", "out/a-3.png"}, {"out/c", "out/c"},         {"out/c", "out/c-2"},
    };
    for (const auto& [path, expected] : steps) EXPECT_EQ(oculane_host::uniquePath(path, written), expected) << path;
    EXPECT_EQ(written.size(), steps.size());
}

// Names are expected in plain character order, so "10.png" sorts before "9.png". "sub/z.png" makes
// a subfolder whose file must not appear, and the empty folder adds nothing.
TEST(ExpandImages, FoldersGiveTheirFilesInNameOrderInPlace) {
    TempFolder temp;
    for (const char* name : {"b.png", "a.png", "9.png", "10.png", "noext", "sub/z.png"}) temp.write(name, "x");
    std::filesystem::create_directory(temp.path("empty"));
    const std::string folder = temp.path("");
    const std::vector<std::string> files =
        oculane_host::expandImages({"first.png", temp.path("empty"), folder, "/nonexistent/last.png"});
    const std::vector<std::string> expected = {
        "first.png",                          // files stay, even missing ones: the run reports them
        temp.path("10.png"), temp.path("9.png"), temp.path("a.png"), temp.path("b.png"), temp.path("noext"),
        "/nonexistent/last.png",              // folders inside a folder are not entered
    };
    EXPECT_EQ(files, expected);
}

}  // namespace
