// Load_Image and Write_Images through the exported interface: destinations, sequences, numbering,
// limits and their messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "image/image_file.h"
#include "oculane/oculane.h"

namespace oc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes patterned(int width, int height, int seed) {
    Bytes image(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>((i * 11 + seed * 29) % 256);
    return image;
}

// Reads a string variable into a zeroed 512-byte buffer, so if the call writes nothing the result
// is an empty string.
std::string text(const char* name) {
    char out[512] = {};
    oc_getVariable(name, out, sizeof out);
    return out;
}

// The value starts at 0, so a variable the call does not fill reads back as 0.
int number(const char* name) {
    int value = 0;
    oc_getVariable(name, &value);
    return value;
}

class ImageIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each process gets its own folder under the system temp directory, named by its process
        // id, so test processes running side by side never share files. It is removed before being
        // created, so nothing left from an earlier run is seen.
        dir_ = fs::temp_directory_path() / ("oculane_image_io_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // SYSTEM_ERROR is emptied so that any message a test checks comes from that test's own
        // run.
        oc_setVariable("SYSTEM_ERROR", "");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs a module on a small host image and returns the image it hands back.
    Bytes run(void* module, int& width, int& height) {
        // host_ is a member so the buffer outlives the call. The module may hand back another
        // pointer and size in image, width and height (Load_Image returns a 5 x 4 picture), so the
        // copy uses the values after the call.
        host_ = patterned(2, 2, 99);
        unsigned char* image = host_.data();
        width = height = 2;
        oc_execute(module, &image, &width, &height);
        return Bytes(image, image + std::size_t(width) * height * 3);
    }

    fs::path dir_;
    Bytes host_;
};

TEST_F(ImageIoTest, LoadsAFileAsTheCurrentImageAndPublishesItsNames) {
    const Bytes picture = patterned(5, 4, 1);
    ASSERT_TRUE(saveImageFile(path("part42.png"), picture.data(), 5, 4));
    void* load = oc_getModule("Load_Image");
    ASSERT_NE(load, nullptr);
    oc_setParameter(load, "filename", path("part42.png").c_str());
    int width = 0, height = 0;
    EXPECT_EQ(run(load, width, height), picture);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    // From "part42.png" the module publishes the name with its extension, the label without it,
    // the folder as the path, and 42 from the digits in the name as the image number.
    EXPECT_EQ(text("IMAGE_FILENAME"), "part42.png");
    EXPECT_EQ(text("IMAGE_LABEL"), "part42");
    EXPECT_EQ(text("IMAGE_PATH"), dir_.string());
    EXPECT_EQ(number("IMAGE_NUMBER"), 42);
}

TEST_F(ImageIoTest, MarkerDestinationStoresTheImage) {
    const Bytes picture = patterned(3, 6, 2);
    ASSERT_TRUE(saveImageFile(path("m.bmp"), picture.data(), 3, 6));
    struct Case {
        int destination;
        bool display;
    };
    // Destination 1 stores the file only under the marker, so the 2 x 2 host image stays on show.
    // Destination 2 stores it and also shows it, so width becomes 3.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.destination);
        void* load = oc_getModule("Load_Image");
        oc_setParameter(load, "filename", path("m.bmp").c_str());
        oc_setParameter(load, "marker_name", "Part");
        oc_setParameter(load, "load_destination", c.destination);
        int width = 0, height = 0;
        const Bytes shown = run(load, width, height);
        EXPECT_EQ(shown == picture, c.display);
        EXPECT_EQ(width, c.display ? 3 : 2);
        Bytes stored(picture.size());
        int sw = 0, sh = 0;
        ASSERT_TRUE(oc_getMarkedImage("Part", stored.data(), &sw, &sh, static_cast<int>(stored.size())));
        EXPECT_EQ(stored, picture);
        EXPECT_EQ(number("IMAGE_MARKER_WIDTH"), 3);
        EXPECT_EQ(number("IMAGE_MARKER_HEIGHT"), 6);
    }
}

TEST_F(ImageIoTest, SequencesFollowSortingAndLooping) {
    // Each image's width tells which file it came from.
    for (int n : {1, 2, 10}) {
        const Bytes picture = patterned(n, 1, n);
        ASSERT_TRUE(saveImageFile(path("img" + std::to_string(n) + ".png"), picture.data(), n, 1));
    }
    struct Case {
        bool numerical;
        bool loop;
        std::vector<int> widths;  // five passes
    };
    // Numerical sort orders the files img1, img2, img10, and the other sort orders them img1,
    // img10, img2. Without looping, the last file repeats once the sequence ends; with looping,
    // playback goes back to the first.
    const Case cases[] = {
        {true, false, {1, 2, 10, 10, 10}},
        {false, false, {1, 10, 2, 2, 2}},
        {true, true, {1, 2, 10, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerical) + " " + std::to_string(c.loop));
        void* load = oc_getModule("Load_Image");
        // Here the filename is the folder, and with load_numbered_images the module plays the
        // images in it as a sequence.
        oc_setParameter(load, "filename", dir_.string().c_str());
        oc_setParameter(load, "load_numbered_images", "TRUE");
        oc_setParameter(load, "numerical_sort", c.numerical ? "TRUE" : "FALSE");
        oc_setParameter(load, "loop_playback", c.loop ? "TRUE" : "FALSE");
        for (std::size_t pass = 0; pass < c.widths.size(); ++pass) {
            int width = 0, height = 0;
            run(load, width, height);
            EXPECT_EQ(width, c.widths[pass]) << "pass " << pass;
        }
        EXPECT_EQ(number("IMAGE_MAX_SEQUENCE"), 3);
    }
}

TEST_F(ImageIoTest, LoadFailuresAreReported) {
    std::FILE* f = std::fopen(path("words.png").c_str(), "wb");
    std::fputs("not an image at all", f);
    std::fclose(f);
    // A missing file and a text file with a .png name fail with different messages. In both cases
    // run hands back the unchanged host image.
    const std::pair<std::string, std::string> cases[] = {
        {path("missing.png"), "Failed to load image: " + path("missing.png")},
        {path("words.png"), "Unrecognized image type! Please select a jpg, png, gif, etc. image file."},
    };
    for (const auto& [file, message] : cases) {
        void* load = oc_getModule("Load_Image");
        oc_setParameter(load, "filename", file.c_str());
        int width = 0, height = 0;
        // run refills host_ with the same seed 99 pattern, so a load that fails must return
        // exactly this buffer.
        const Bytes before = patterned(2, 2, 99);
        EXPECT_EQ(run(load, width, height), before);
        EXPECT_EQ(text("SYSTEM_ERROR"), message);
    }
}

TEST_F(ImageIoTest, WritesNumberedFilesWithinTheFrameLimit) {
    void* write = oc_getModule("Write_Images");
    ASSERT_NE(write, nullptr);
    // The folder "out" does not exist yet; create_folder lets the module make it.
    oc_setParameter(write, "filename", path("out/shot.png").c_str());
    oc_setParameter(write, "number_images", "TRUE");
    oc_setParameter(write, "number_from", 7);
    oc_setParameter(write, "limit_frames", 2);
    oc_setParameter(write, "create_folder", "TRUE");
    int width = 0, height = 0;
    // Three passes numbered from 7 with limit_frames 2 write shot000007 and shot000008, with
    // numbers padded to six digits. The third pass is past the limit and writes nothing.
    for (int pass = 0; pass < 3; ++pass) run(write, width, height);
    EXPECT_TRUE(fs::exists(path("out/shot000007.png")));
    EXPECT_TRUE(fs::exists(path("out/shot000008.png")));
    EXPECT_FALSE(fs::exists(path("out/shot000009.png")));
    ImageFile file;
    ASSERT_EQ(file.load(path("out/shot000008.png")), kLoadDone);
    EXPECT_EQ(file.pixels(), patterned(2, 2, 99));
}

TEST_F(ImageIoTest, WriteRefusalsAndSwitches) {
    struct Case {
        const char* filename;
        const char* recording;
        const char* createFolder;
        const char* silent;
        std::string message;
    };
    const std::string noFolder = path("none/x.png");
    // The first three cases refuse with a message: no extension, an unknown extension, and a
    // missing folder without create_folder. silent_errors drops that last message. With
    // is_recording FALSE nothing is written, even with create_folder on, so the folder never
    // appears.
    const Case cases[] = {
        {"plain", "TRUE", "FALSE", "FALSE",
         "Please enter an extension for 'plain'.\nValid image extensions are .jpg, .gif, and .ppm."},
        {"a.webp", "TRUE", "FALSE", "FALSE", "Unknown Image Format!\na.webp"},
        {noFolder.c_str(), "TRUE", "FALSE", "FALSE", "Failed to Save Image!\n" + noFolder},
        {noFolder.c_str(), "TRUE", "FALSE", "TRUE", ""},
        {noFolder.c_str(), "FALSE", "TRUE", "FALSE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filename);
        // Emptied for each case, or a message from one case would still be there when the next
        // case is checked.
        oc_setVariable("SYSTEM_ERROR", "");
        void* write = oc_getModule("Write_Images");
        oc_setParameter(write, "filename", c.filename);
        oc_setParameter(write, "is_recording", c.recording);
        oc_setParameter(write, "create_folder", c.createFolder);
        oc_setParameter(write, "silent_errors", c.silent);
        int width = 0, height = 0;
        run(write, width, height);
        EXPECT_EQ(text("SYSTEM_ERROR"), c.message);
        EXPECT_FALSE(fs::exists(noFolder));
    }
}

TEST_F(ImageIoTest, WritesAStoredImageByName) {
    const Bytes stored = patterned(4, 3, 5);
    oc_setMarkedImage("Kept", stored.data(), 4, 3);
    void* write = oc_getModule("Write_Images");
    oc_setParameter(write, "filename", path("kept.ppm").c_str());
    // "kept" differs in case from the marker "Kept", and the test expects the stored image to be
    // written anyway.
    oc_setParameter(write, "image_to_save", "kept");
    int width = 0, height = 0;
    run(write, width, height);
    ImageFile file;
    ASSERT_EQ(file.load(path("kept.ppm")), kLoadDone);
    EXPECT_EQ(file.pixels(), stored);
}

}  // namespace
}  // namespace oc
