// Stored images, the working image and the capture entry points, through the public interface.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "oculane/oculane.h"

namespace {

using Pixels = std::vector<unsigned char>;

// The bytes come from (i * 11 + seed) mod 253, so seed 1 gives 1, 12, 23, and so on. Each seed
// gives a different image, and no random state is involved.
Pixels pattern(std::size_t bytes, int seed) {
    Pixels pixels(bytes);
    for (std::size_t i = 0; i < bytes; ++i) pixels[i] = static_cast<unsigned char>((i * 11 + seed) % 253);
    return pixels;
}

// The buffer is zeroed, so the result is empty when SYSTEM_ERROR holds nothing.
std::string systemError() {
    char text[1024] = {};
    oc_getVariable("SYSTEM_ERROR", text, sizeof text);
    return text;
}

class ImagesTest : public ::testing::Test {
protected:
    // SYSTEM_ERROR is cleared first so that a test can treat any text found there as a reported
    // failure. oc_cleanup after each test keeps stored images from carrying over to the next one.
    void SetUp() override { oc_setVariable("SYSTEM_ERROR", ""); }
    void TearDown() override { oc_cleanup(); }
};

TEST_F(ImagesTest, MarkedImagesRoundTripWithAnyCaseOfTheName) {
    const Pixels color = pattern(4 * 3 * 3, 1);
    oc_setMarkedImage("Api Colour", color.data(), 4, 3);
    // The five extra bytes are filled with 0xAB to show that the read copies exactly width x
    // height x 3 bytes.
    Pixels buffer(color.size() + 5, 0xAB);
    int width = 0, height = 0;

    // The image is stored as "Api Colour" and read back as "API COLOUR", so lookup ignores letter
    // case.
    ASSERT_TRUE(oc_getMarkedImage("API COLOUR", buffer.data(), &width, &height, static_cast<int>(buffer.size())));

    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(Pixels(buffer.begin(), buffer.begin() + color.size()), color);
    EXPECT_EQ(buffer[color.size()], 0xAB);  // nothing written beyond the image
}

TEST_F(ImagesTest, GrayMarkedImagesAreStoredAsColor) {
    const Pixels gray = pattern(5 * 2, 2);
    oc_setGrayMarkedImage("api gray", gray.data(), 5, 2);
    Pixels buffer(30);
    int width = 0, height = 0;
    // A 5 x 2 gray image is read back from a 30-byte buffer, three bytes per pixel, each one a
    // copy of the gray value.
    ASSERT_TRUE(oc_getMarkedImage("api gray", buffer.data(), &width, &height, 30));
    for (std::size_t i = 0; i < gray.size(); ++i) {
        EXPECT_EQ(buffer[3 * i], gray[i]);
        EXPECT_EQ(buffer[3 * i + 1], gray[i]);
        EXPECT_EQ(buffer[3 * i + 2], gray[i]);
    }
}

TEST_F(ImagesTest, ANameIsReplacedByAnImageOfAnySize) {
    const Pixels first = pattern(2 * 2 * 3, 3), second = pattern(3 * 5 * 3, 4);
    oc_setMarkedImage("api replaced", first.data(), 2, 2);
    // Storing under the same name again replaces both the pixels and the size, here 2 x 2 with 3 x
    // 5.
    oc_setMarkedImage("api replaced", second.data(), 3, 5);
    Pixels buffer(second.size());
    int width = 0, height = 0;
    ASSERT_TRUE(oc_getMarkedImage("api replaced", buffer.data(), &width, &height, static_cast<int>(buffer.size())));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(buffer, second);
}

TEST_F(ImagesTest, GetMarkedImageReportsUnknownNamesAndSmallBuffers) {
    const Pixels color = pattern(3 * 2 * 3, 5);
    oc_setMarkedImage("api small", color.data(), 3, 2);
    Pixels buffer(color.size(), 0);
    int width = -1, height = -1;

    EXPECT_FALSE(oc_getMarkedImage("api never stored", buffer.data(), &width, &height, 100));
    // An unknown name leaves width and height as they were.
    EXPECT_EQ(width, -1);
    EXPECT_FALSE(oc_getMarkedImage(nullptr, buffer.data(), &width, &height, 100));

    // One byte too small: false, but the size has been written.
    EXPECT_FALSE(oc_getMarkedImage("api small", buffer.data(), &width, &height, 17));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(buffer, Pixels(color.size(), 0));
    EXPECT_FALSE(oc_getMarkedImage("api small", buffer.data(), &width, &height, -5));
    EXPECT_FALSE(oc_getMarkedImage("api small", nullptr, &width, &height, 100));
    // Null width and height pointers are allowed, and an exact size of 18 succeeds.
    EXPECT_TRUE(oc_getMarkedImage("api small", buffer.data(), nullptr, nullptr, 18));
    EXPECT_EQ(buffer, color);
}

TEST_F(ImagesTest, BadStoreRequestsKeepThePreviousImage) {
    const Pixels color = pattern(2 * 2 * 3, 6);
    oc_setMarkedImage("api kept", color.data(), 2, 2);
    struct Case {
        const unsigned char* image;
        int width, height;
    };
    // 40000 x 40000 x 3 bytes and an INT_MAX width both pass the int range. Null pixels and zero
    // or negative sizes are the other bad cases.
    const Case cases[] = {{nullptr, 2, 2}, {color.data(), 0, 2}, {color.data(), 2, -1},
                          {color.data(), 40000, 40000}, {color.data(), INT_MAX, 2}};
    for (const Case& c : cases) {
        oc_setVariable("SYSTEM_ERROR", "");
        oc_setMarkedImage("api kept", c.image, c.width, c.height);
        // Every refusal writes text to SYSTEM_ERROR, and the gray setter refuses the same
        // requests, leaving the stored 2 x 2 image intact.
        EXPECT_FALSE(systemError().empty());
        oc_setGrayMarkedImage("api kept", c.image, c.width, c.height);
        Pixels buffer(12);
        int width = 0, height = 0;
        ASSERT_TRUE(oc_getMarkedImage("api kept", buffer.data(), &width, &height, 12));
        EXPECT_EQ(width, 2);
        EXPECT_EQ(buffer, color);
    }
    // Without a name nothing is stored, and nothing is reported.
    oc_setVariable("SYSTEM_ERROR", "");
    oc_setMarkedImage(nullptr, color.data(), 2, 2);
    oc_setMarkedImage("", color.data(), 2, 2);
    oc_setGrayMarkedImage("", color.data(), 2, 2);
    EXPECT_TRUE(systemError().empty());
    int width = 0, height = 0;
    Pixels buffer(12);
    // An empty name is never stored, so reading it fails.
    EXPECT_FALSE(oc_getMarkedImage("", buffer.data(), &width, &height, 12));
}

TEST_F(ImagesTest, WorkingImageHoldsTheRequestedSize) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1, 1}, Case{640, 480}, Case{333, 7}}) {
        unsigned char* image = oc_allocWorkingImage(c.width, c.height);
        ASSERT_NE(image, nullptr);
        const std::size_t bytes = static_cast<std::size_t>(c.width) * c.height * 3;
        // The write covers the larger of width x height x 3 and 320 x 240 x 3, so even a 1 x 1
        // request must return at least the 320 x 240 x 3 bytes.
        std::memset(image, 0x5A, std::max<std::size_t>(bytes, 320 * 240 * 3));  // at least 320 x 240 x 3
        EXPECT_EQ(image[bytes - 1], 0x5A);
    }
    // Zero or negative sizes and a byte count past the int range return null and report an error.
    for (const Case& c : {Case{0, 10}, Case{10, -1}, Case{40000, 40000}}) {
        oc_setVariable("SYSTEM_ERROR", "");
        EXPECT_EQ(oc_allocWorkingImage(c.width, c.height), nullptr);
        EXPECT_FALSE(systemError().empty());
    }
}

TEST_F(ImagesTest, WorkingImageIsKeptForTheSameSize) {
    unsigned char* image = oc_allocWorkingImage(64, 48);
    ASSERT_NE(image, nullptr);
    // Asking again for the same size returns the same buffer. After oc_cleanup a new allocation
    // still succeeds.
    EXPECT_EQ(oc_allocWorkingImage(64, 48), image);  // same size: the same buffer
    oc_cleanup();
    EXPECT_NE(oc_allocWorkingImage(64, 48), nullptr);  // usable again after a cleanup
}

TEST_F(ImagesTest, CaptureEntryPointsDoNothing) {
    int width = 5, height = 6;
    unsigned char buffer[4] = {1, 2, 3, 4};
    // Each capture call returns 0 and leaves the sizes and the buffer untouched.
    EXPECT_EQ(oc_startImageCapture("camera", &width, &height, 1, buffer), 0);
    EXPECT_EQ(oc_getImageCapture(1, buffer, 2, 2), 0);
    EXPECT_EQ(oc_stopImageCapture(1), 0);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 6);
    EXPECT_EQ(buffer[0], 1);
}

}  // namespace
