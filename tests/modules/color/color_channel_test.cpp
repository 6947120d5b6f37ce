// The channel viewers, grey and channel operations on small fixtures: stated edge cases, the hue
// wrap at 360 degrees, the catalog's option strings, the generic Negative settings, and bad input.
#include <algorithm>
#include <random>
#include <string>

#include "core/parameters.h"
#include "modules/blob/module_runner.h"

namespace oc::testing {
namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

// Runs a freshly created module with `settings` on one pixel and returns its bytes 0, 1, 2 packed
// as pixelAt does.
std::uint32_t onePixel(const ModuleDefinition& definition, const char* name, const Settings& settings, unsigned char b0,
                       unsigned char b1, unsigned char b2) {
    // A fresh module on each call means no setting carries over from an earlier case.
    ModuleRunner module(definition, name);
    for (const auto& [key, value] : settings) module.set(key, value);
    Pixels image = filledImage(1, 1, b0, b1, b2);
    EXPECT_EQ(module.run(image, 1, 1), 1);
    return pixelAt(image, 1, 0, 0);
}

// The packing order is the one pixelAt uses: byte 0 highest, byte 2 lowest.
constexpr std::uint32_t packed(unsigned b0, unsigned b1, unsigned b2) { return (b0 << 16) | (b1 << 8) | b2; }
constexpr std::uint32_t grayOf(unsigned v) { return packed(v, v, v); }

struct PixelCase {
    const ModuleDefinition& definition;
    const char* name;
    Settings settings;
    unsigned char in[3];
    std::uint32_t out;
};

// The trace names the module, every setting and the input bytes, so a failing case can be told
// apart from the rest of the list.
void expectPixelCases(const std::vector<PixelCase>& cases) {
    for (const PixelCase& c : cases) {
        std::string label = c.name;
        for (const auto& [key, value] : c.settings) label += std::string(" ") + key + "=" + value;
        SCOPED_TRACE(label + " on (" + std::to_string(c.in[0]) + "," + std::to_string(c.in[1]) + "," +
                     std::to_string(c.in[2]) + ")");
        EXPECT_EQ(onePixel(c.definition, c.name, c.settings, c.in[0], c.in[1], c.in[2]), c.out);
    }
}

TEST(ColorChannels, StatedEdgeCases) {
    using namespace modules;
    // Channel 4 maps 240 degrees to 240 x 255 / 360 = 170. Max_RGB sets every byte within the
    // tolerance of the largest to that largest value and the others to 0. With tolerance 10, (200,
    // 195, 100) gives (200, 200, 0); with 4, 195 is too far and becomes 0. CMYK on black gives C,
    // M and Y at 0 and K at 255. RGB_Channel keeps one byte, or copies it into all three with
    // convert_to_grayscale.
    expectPixelCases({
        {HSVCoreDefinition, "HSV_Channel", {{"channel", "2"}}, {77, 77, 77}, grayOf(0)},      // grey: no saturation
        {HSVCoreDefinition, "HSV_Channel", {{"channel", "1"}}, {77, 90, 12}, grayOf(90)},     // the largest byte
        {HSVCoreDefinition, "HSV_Channel", {{"channel", "4"}}, {0, 0, 255}, grayOf(170)},     // byte 2 largest: 240 degrees
        {HSVCoreDefinition, "HSV_Channel", {{"channel", "1"}}, {0, 0, 255}, grayOf(255)},
        {HSVCoreDefinition, "HSV_Channel", {{"channel", "4"}}, {255, 0, 0}, grayOf(0)},       // byte 0 is red
        {HSVCoreDefinition, "HSV_Channel", {{"channel", "3"}}, {0, 255, 0}, packed(255, 255, 85)},
        {HLSCoreDefinition, "HLS_Channel", {{"channel", "1"}}, {255, 255, 255}, grayOf(254)},  // (510 / 512) x 255
        {HLSCoreDefinition, "HLS_Channel", {{"channel", "2"}}, {255, 0, 0}, grayOf(255)},
        {HLSCoreDefinition, "HLS_Channel", {{"channel", "4"}}, {0, 0, 255}, grayOf(170)},
        {GrayscaleCoreDefinition, "Grayscale", {{"method", "1"}}, {255, 255, 255}, grayOf(254)},
        {GrayscaleCoreDefinition, "Grayscale", {{"method", "10"}}, {255, 255, 255}, grayOf(254)},
        {GrayscaleCoreDefinition, "Grayscale", {{"method", "12"}}, {255, 255, 255}, grayOf(254)},
        {GrayscaleCoreDefinition, "Grayscale", {{"method", "0"}}, {255, 255, 255}, grayOf(255)},
        {RGBChannelCoreDefinition, "RGB_Channel", {{"channel", "0"}}, {10, 20, 30}, packed(10, 0, 0)},
        {RGBChannelCoreDefinition, "RGB_Channel", {{"channel", "2"}}, {10, 20, 30}, packed(0, 0, 30)},
        {RGBChannelCoreDefinition, "RGB_Channel", {{"channel", "1"}, {"convert_to_grayscale", "1"}}, {10, 20, 30}, grayOf(20)},
        {MaxRGBChannelCoreDefinition, "Max_RGB_Channel", {{"tolerance", "10"}}, {200, 195, 100}, packed(200, 200, 0)},
        {MaxRGBChannelCoreDefinition, "Max_RGB_Channel", {{"tolerance", "4"}}, {200, 195, 100}, packed(200, 0, 0)},
        {MaxRGBChannelCoreDefinition, "Max_RGB_Channel", {{"tolerance", "999"}}, {200, 0, 100}, grayOf(200)},  // held to 255
        {MaxRGBChannelCoreDefinition, "Max_RGB_Channel", {}, {50, 41, 39}, packed(50, 50, 0)},  // default "10"
        {CMYKCoreDefinition, "CMYK_Channel", {{"channel", "0"}}, {0, 0, 0}, grayOf(0)},
        {CMYKCoreDefinition, "CMYK_Channel", {{"channel", "1"}}, {0, 0, 0}, grayOf(0)},
        {CMYKCoreDefinition, "CMYK_Channel", {}, {0, 0, 0}, grayOf(0)},  // default channel 2, Y
        {CMYKCoreDefinition, "CMYK_Channel", {{"channel", "3"}}, {0, 0, 0}, grayOf(255)},
        {CMYKCoreDefinition, "CMYK_Channel", {{"channel", "0"}}, {255, 255, 0}, grayOf(255)},  // byte 2 is red
    });
}

// R = 200, G = 100, B = 50 in bytes 2, 1, 0.
TEST(ColorChannels, GrayscaleMethodsReadByteTwoAsRed) {
    // For R 200, G 100 and B 50, method 0 gives 350 / 3 = 116 and methods 7 to 9 give 200, 100 and
    // 50. A swapped byte order would make method 7 read 50.
    const unsigned expected[13] = {116, 124, 200, 50, 150, 125, 75, 200, 100, 50, 117, 145, 124};
    for (int method = 0; method < 13; ++method) {
        SCOPED_TRACE(method);
        const std::string text = std::to_string(method);
        EXPECT_EQ(onePixel(modules::GrayscaleCoreDefinition, "Grayscale", {{"method", text.c_str()}}, 50, 100, 200),
                  grayOf(expected[method]));
    }
}

// Percentages: white is X 95.05, Y 100, Z 108.9 percent, written truncated.
TEST(ColorChannels, XyzIsWrittenInPercent) {
    // White gives X 95.05, Y 100 and Z 108.9, truncated to 95, 100 and 108.
    const unsigned expected[3] = {95, 100, 108};
    for (int channel = 0; channel < 3; ++channel) {
        const std::string text = std::to_string(channel);
        EXPECT_EQ(onePixel(modules::XYZCoreDefinition, "XYZ_Channel", {{"channel", text.c_str()}}, 255, 255, 255),
                  grayOf(expected[channel]))
            << channel;
    }
}

// A hue byte of 255 stands for 360 degrees, the hue of byte 0: without the wrap it would fall in a
// seventh sextant.
TEST(ColorChannels, HueByte255WrapsToHueZero) {
    using namespace modules;
    for (const auto& [definition, name] : {std::pair{&HSVCoreDefinition, "HSV_Channel"}, std::pair{&HLSCoreDefinition, "HLS_Channel"}}) {
        SCOPED_TRACE(name);
        for (int s : {1, 128, 255}) {
            for (int v : {1, 100, 255}) {
                const auto at = [&](int hue) {
                    // Channel 5 converts the bytes back to colour. The hue goes in byte 2 and the
                    // other two components in bytes 0 and 1, for every combination tried.
                    return onePixel(*definition, name, {{"channel", "5"}}, static_cast<unsigned char>(v),
                                    static_cast<unsigned char>(s), static_cast<unsigned char>(hue));
                };
                EXPECT_EQ(at(255), at(0)) << s << " " << v;
            }
        }
    }
    // Full saturation and value (HSV) at 360 degrees: red in byte 0.
    EXPECT_EQ(onePixel(HSVCoreDefinition, "HSV_Channel", {{"channel", "5"}}, 255, 255, 255), packed(255, 0, 0));
}

// Channel 0 takes the ramp at H + 120 and H - 120 degrees, wrapped into 0..360: a fully saturated,
// full-value colour keeps its own colour at every hue, those near 360 degrees included.
TEST(ColorChannels, PureHueWrapsTheTurnedHues) {
    using namespace modules;
    // (255, 0, 1), (255, 0, 128) and (1, 0, 255) lie near 360 degrees, where H + 120 and H - 120
    // leave 0..360 and must be wrapped back.
    const unsigned char colours[][3] = {{255, 0, 255}, {255, 0, 128}, {255, 0, 1}, {255, 255, 0}, {0, 255, 255},
                                        {1, 0, 255},   {255, 77, 0},  {0, 0, 255}};
    for (const auto& [definition, name] : {std::pair{&HSVCoreDefinition, "HSV_Channel"}, std::pair{&HLSCoreDefinition, "HLS_Channel"}}) {
        for (const auto& c : colours) {
            EXPECT_EQ(onePixel(*definition, name, {{"channel", "0"}}, c[0], c[1], c[2]), packed(c[0], c[1], c[2]))
                << name << " (" << int(c[0]) << "," << int(c[1]) << "," << int(c[2]) << ")";
        }
        // A darker, paler colour of the same hue shows the same pure colour.
        EXPECT_EQ(onePixel(*definition, name, {{"channel", "0"}}, 100, 50, 50), packed(255, 0, 0)) << name;
    }
}

// The option strings are kept as the catalog gives them.
TEST(ColorChannels, CatalogOptionStringsAreKept) {
    using namespace modules;
    const struct {
        const ModuleDefinition& definition;
        const char* options;
    } cases[] = {
        {HSVCoreDefinition, ",list,0:H - Multi Channel Hue;1:V - Value/Lightness;2:S - Saturation;3:HSV as RGB;4:H - Single Channel Hue;5:RGB as HSV,"},
        {HLSCoreDefinition, ",list,0:Multi Channel Hue;1:Lightness;2:Saturation;3:HLS as RGB;4:Single Channel Hue;5:RGB as HLS,"},
        {YUVCoreDefinition, ",list,0:Y Luminance;1:U Chroma Blue;2:V Chroma Red;3:UV Chroma;4:YUV as RGB;5:RGB as YUV,"},
        {YCbCrCoreDefinition, ",list,0:Y Luminance;1:Cb Chroma Blue;2:Cr Chroma Red;3:CbCr Chroma;4:YCbCr as RGB;5:RGB as YCbCr,"},
        {YIQCoreDefinition, ",list,0:Y Dimension;1:I Dimension;2:Q Dimension;3:YIQ as RGB;4:RGB as YIQ,"},
        {XYZCoreDefinition, ",list,0:X Dimension;1:Y Dimension;2:Z Dimension;3:XYZ as RGB;4:RGB as XYZ,"},
        {LabCoreDefinition, ",list,0:L Dimension;1:a Dimension;2:b Dimension;3:Lab as RGB;4:RGB as Lab,"},
        {CMYKCoreDefinition, ",list,0:C Dimension;1:M Dimension;2:Y Dimension;3:K Dimension;4:CMY as RGB,"},
        {GrayscaleCoreDefinition, ",list,0:(R+G+B)/3;1:(R*0.3)+(G*0.6)+(B*0.1);2:Max R G B;3:Min R G B;4:(R+G)/2;5:(R+B)/2;6:(G+B)/2;7:R;8:G;9:B;10:BT709;11:RMY;12:Y,"},
        {RGBChannelCoreDefinition, ",list,0:Red;1:Green;2:Blue,"},
    };
    // Each option list only has to appear somewhere in the definition's inputs text.
    for (const auto& c : cases) EXPECT_NE(std::string(c.definition.inputs).find(c.options), std::string::npos) << c.options;
}

// Conversions and their reverse values bring colours back near where they were (each way
// truncates to bytes, so a few units are lost; a byte-order mix-up would be far off).
TEST(ColorChannels, ConversionsAndTheirReverseComeBackNearTheColour) {
    using namespace modules;
    const struct {
        const ModuleDefinition& definition;
        const char* name;
        const char* forward;
        const char* back;
        int tolerance;
    } cases[] = {{HSVCoreDefinition, "HSV_Channel", "3", "5", 6}, {HLSCoreDefinition, "HLS_Channel", "3", "5", 6},
                 {YUVCoreDefinition, "YUV_Channel", "4", "5", 3}, {YCbCrCoreDefinition, "YCbCr_Channel", "4", "5", 3},
                 {YIQCoreDefinition, "YIQ_Channel", "3", "4", 4}, {LabCoreDefinition, "Lab_Channel", "3", "4", 10}};
    std::mt19937 random(5);
    for (const auto& c : cases) {
        // Two runners are used so that each keeps its own channel setting across its run.
        ModuleRunner forward(c.definition, c.name), back(c.definition, c.name);
        forward.set("channel", c.forward);
        back.set("channel", c.back);
        Pixels image(64 * 3);
        // The bytes stay in 32..223, away from 0 and 255, where clipping would lose more than the
        // tolerance.
        for (unsigned char& b : image) b = static_cast<unsigned char>(32 + random() % 192);  // away from clipping
        Pixels converted = image;
        forward.run(converted, 64, 1);
        back.run(converted, 64, 1);
        for (std::size_t i = 0; i < image.size(); ++i) {
            EXPECT_NEAR(converted[i], image[i], c.tolerance) << c.name << " byte " << i;
        }
    }
}

// ---- Negative ----------------------------------------------------------------------------------

class NegativeTest : public ::testing::Test {
protected:
    // One Negative module serves the whole test, so a setting stays in force for the later runs in
    // that test.
    ModuleRunner negative{modules::NegativeCoreDefinition, "Negative"};
};

// The defaults read back as text are "FALSE" and "0".
TEST_F(NegativeTest, SettingsAreGenericDescriptorsStoredUnderTheirNames) {
    ASSERT_EQ(negative.module().descriptorCount(), 2);
    EXPECT_EQ(negative.module().descriptor(0)->name, "invert_luminance");
    EXPECT_EQ(negative.module().descriptor(1)->name, "border_width");
    EXPECT_EQ(negative.module().readText("invert_luminance"), "FALSE");
    EXPECT_EQ(negative.module().readText("border_width"), "0");
}

TEST_F(NegativeTest, EveryByteIsInvertedOrOnlyTheLuminance) {
    Pixels image = {0, 0, 0, 255, 255, 255, 100, 100, 100, 10, 20, 30};
    negative.run(image, 4, 1);
    // Each byte becomes 255 minus itself: (10, 20, 30) gives (245, 235, 225).
    EXPECT_EQ(image, (Pixels{255, 255, 255, 0, 0, 0, 155, 155, 155, 245, 235, 225}));

    negative.set("invert_luminance", 1);
    image = {0, 0, 0, 255, 255, 255, 100, 100, 100, 0, 0, 200};
    // Greys invert the same way in luminance mode, since they carry no chroma.
    negative.run(image, 4, 1);
    // (0,0,200), byte 2 red: Y 60, U 94, V 228 -> Y 195: R 195 + 140, G 195 - 60, B 195 - 60.
    EXPECT_EQ(image, (Pixels{255, 255, 255, 0, 0, 0, 155, 155, 155, 135, 135, 255}));
}

TEST_F(NegativeTest, BorderWidthKeepsTheEdgeAndNeedsRoomInside) {
    const struct {
        const char* border;
        int width, height;
        int inside;  // pixels from each edge left unchanged; -1: nothing changes
    } cases[] = {{"1", 4, 4, 1}, {"2", 4, 4, -1}, {"2", 5, 5, 2}, {"[1+1]", 6, 5, 2}, {"-3", 3, 3, 0},
                 {"0", 1, 1, 0}, {"99999", 6, 6, -1}, {"abc", 2, 2, 0}, {"1", 2, 6, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.border) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        negative.set("border_width", c.border);
        Pixels image = filledImage(c.width, c.height, 10, 20, 30);
        negative.run(image, c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool inverted = c.inside >= 0 && x >= c.inside && y >= c.inside && x < c.width - c.inside &&
                                      y < c.height - c.inside;
                EXPECT_EQ(pixelAt(image, c.width, x, y), inverted ? packed(245, 235, 225) : packed(10, 20, 30)) << x << "," << y;
            }
        }
    }
}

// ---- Combine_RGB and Color_Balance -----------------------------------------------------------------

TEST(ColorAdjusters, CombineRgbAppliesGainThenOffsetPerChannel) {
    using namespace modules;
    // Each byte is scaled by its gain, shifted by its offset and held to 0..255. Red is byte 2: 30
    // x 2 gives 60. Blue in byte 0 gives 10 - 15, held to 0. Green gives 21 x 0.5 + 3 = 13. Gains
    // and offsets far out of range pin a byte at 255 or 0.
    expectPixelCases({
        {CombineRGBCoreDefinition, "Combine_RGB", {}, {10, 20, 30}, packed(10, 20, 30)},
        {CombineRGBCoreDefinition, "Combine_RGB", {{"red_gain", "2.0"}, {"blue_offset", "-15"}}, {10, 20, 30}, packed(0, 20, 60)},
        {CombineRGBCoreDefinition, "Combine_RGB", {{"green_gain", "0.5"}, {"green_offset", "3"}}, {10, 21, 30}, packed(10, 13, 30)},
        {CombineRGBCoreDefinition, "Combine_RGB", {{"red_gain", "50"}, {"green_offset", "999"}}, {10, 20, 30}, packed(10, 255, 255)},
        {CombineRGBCoreDefinition, "Combine_RGB", {{"blue_gain", "-4"}, {"red_offset", "-999"}}, {10, 20, 30}, packed(0, 20, 0)},
    });
}

TEST(ColorAdjusters, ColorBalanceManualShiftsEachTone) {
    using namespace modules;
    const Settings manual = {{"adjustment_mode", "1"}};
    Settings shadowRed = manual;
    shadowRed.push_back({"shadow_red_adjust", "255"});
    Settings highlightBlue = manual;
    highlightBlue.push_back({"highlight_blue_adjust", "0"});
    Settings midtoneGreen = manual;
    midtoneGreen.push_back({"midtone_green_adjust", "192"});
    // Each setting acts on its own tone. Shadow red lifts dark red bytes to 127 but leaves 200
    // alone. Highlight blue 0 halves a full byte 0 to 127. Midtone green 192 moves 128 to 192 and
    // leaves 255 unchanged.
    expectPixelCases({
        {ColorBalanceCoreDefinition, "Color_Balance", manual, {0, 128, 255}, packed(0, 128, 255)},  // all neutral
        {ColorBalanceCoreDefinition, "Color_Balance", shadowRed, {0, 0, 0}, packed(0, 0, 127)},
        {ColorBalanceCoreDefinition, "Color_Balance", shadowRed, {0, 0, 64}, packed(0, 0, 127)},    // 64 + 127 x 64 / 128
        {ColorBalanceCoreDefinition, "Color_Balance", shadowRed, {0, 0, 200}, packed(0, 0, 200)},  // no shadow
        {ColorBalanceCoreDefinition, "Color_Balance", highlightBlue, {255, 0, 0}, packed(127, 0, 0)},
        {ColorBalanceCoreDefinition, "Color_Balance", midtoneGreen, {0, 128, 0}, packed(0, 192, 0)},
        {ColorBalanceCoreDefinition, "Color_Balance", midtoneGreen, {0, 255, 0}, packed(0, 255, 0)},
    });
}

// Red spans 50..200 while green and blue span 0..255: red is stretched onto 0..255.
TEST(ColorAdjusters, ColorBalanceAutomaticMatchesTheChannelEnds) {
    const int width = 256;
    Pixels image(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        image[3 * x] = static_cast<unsigned char>(x);
        image[3 * x + 1] = static_cast<unsigned char>(255 - x);
        // Byte 2 runs from 50 at x = 0 to 200 at x = 255. At x = 128 it is 50 + 75 = 125, and
        // stretching it onto 0..255 moves it to 128.
        image[3 * x + 2] = static_cast<unsigned char>(50 + x * 150 / 255);
    }
    ModuleRunner balance(modules::ColorBalanceCoreDefinition, "Color_Balance");
    Pixels balanced = image;
    balance.run(balanced, width, 1);
    // 1% of 256 pixels is 2: the two lowest and two highest values of each channel are cut.
    EXPECT_EQ(balanced[2], 0);
    EXPECT_EQ(balanced[3 * (width - 1) + 2], 255);
    EXPECT_EQ(balanced[3 * 128 + 2], 128);
    for (int x = 3; x < width - 3; ++x) EXPECT_EQ(balanced[3 * x], x) << x;  // blue was full range already

    balance.set("max_contrast_adjust", "0");  // gain 1: red is only moved down to the common low end
    balanced = image;
    balance.run(balanced, width, 1);
    EXPECT_EQ(balanced[3 * (width - 1) + 2], 151);  // 200 from the low end 51 to the common low end 2

    balance.set("max_contrast_adjust", "2");
    balance.set("preserve_intensity", 1);
    balanced = image;
    balance.run(balanced, width, 1);
    // With preserve_intensity, the byte sum of a pixel may drop after balancing but never rise.
    // From x = 32 on, it drops by at most 3.
    for (int x = 0; x < width; ++x) {
        const int before = image[3 * x] + image[3 * x + 1] + image[3 * x + 2];
        const int after = balanced[3 * x] + balanced[3 * x + 1] + balanced[3 * x + 2];
        EXPECT_LE(after, before) << x;
        if (x >= 32) {  // below 32 green is scaled past 255 and cut
            EXPECT_GE(after, before - 3) << x;
        }
    }
}

// ---- Bad input ---------------------------------------------------------------------------------

// Values outside the options and odd texts on images of 1x1 to 6x6: list values that are no
// option leave the image unchanged; nothing reads or writes outside the image.
TEST(ColorChannelsBadInput, OutOfRangeOptionsLeaveTheImageAndOddTextsStayInside) {
    using namespace modules;
    const struct {
        const ModuleDefinition& definition;
        const char* name;
        const char* key;
        // Values in unchanged are expected to leave the image exactly as it was. Values in odd
        // only have to run and return 1.
        std::vector<const char*> unchanged;
        std::vector<const char*> odd;  // any result, but inside the image
    } cases[] = {
        {HSVCoreDefinition, "HSV_Channel", "channel", {"-1", "6", "99999"}, {"", "abc"}},
        {HLSCoreDefinition, "HLS_Channel", "channel", {"-1", "6", "-99999"}, {"", "x"}},
        {YUVCoreDefinition, "YUV_Channel", "channel", {"-1", "6"}, {""}},
        {YCbCrCoreDefinition, "YCbCr_Channel", "channel", {"-1", "6"}, {""}},
        {YIQCoreDefinition, "YIQ_Channel", "channel", {"-1", "5"}, {""}},
        {XYZCoreDefinition, "XYZ_Channel", "channel", {"-1", "5"}, {""}},
        {LabCoreDefinition, "Lab_Channel", "channel", {"-1", "5"}, {""}},
        {CMYKCoreDefinition, "CMYK_Channel", "channel", {"-1", "5"}, {"", "zz"}},
        {GrayscaleCoreDefinition, "Grayscale", "method", {"-1", "13", "2147483647"}, {""}},
        {RGBChannelCoreDefinition, "RGB_Channel", "channel", {"-1", "3"}, {""}},
        {ColorBalanceCoreDefinition, "Color_Balance", "adjustment_mode", {"-1", "2"}, {""}},
        {MaxRGBChannelCoreDefinition, "Max_RGB_Channel", "tolerance", {}, {"", "abc", "-5", "99999", "[NO_SUCH]"}},
        {CombineRGBCoreDefinition, "Combine_RGB", "red_gain", {}, {"", "nan", "-inf", "1e30"}},
        {NegativeCoreDefinition, "Negative", "border_width", {"3", "2147483647"}, {"", "-2147483648", "zz"}},
    };
    std::mt19937 random(11);
    for (const auto& c : cases) {
        // One module serves every size and value. Each value is set again before its run, and
        // process must still return 1.
        ModuleRunner module(c.definition, c.name);
        for (int size = 1; size <= 6; ++size) {
            Pixels image(static_cast<std::size_t>(size) * size * 3);
            for (unsigned char& b : image) b = static_cast<unsigned char>(random());
            for (const char* value : c.unchanged) {
                SCOPED_TRACE(std::string(c.name) + " " + c.key + "=" + value + " " + std::to_string(size));
                module.set(c.key, value);
                Pixels result = image;
                EXPECT_EQ(module.run(result, size, size), 1);
                EXPECT_EQ(result, image);
            }
            for (const char* value : c.odd) {
                module.set(c.key, value);
                Pixels result = image;
                EXPECT_EQ(module.run(result, size, size), 1) << c.name << " " << value;
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
