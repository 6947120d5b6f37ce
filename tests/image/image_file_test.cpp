// Image files: formats by extension and signature, round trips, the PPM layout, metadata variables,
// deep-image reduction and the refusal of damaged or oversized files.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/image_file.h"
#include "image/image_header.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Each test process gets its own temporary directory, named with its process id, and the directory
// is removed with its files after every test.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("oculane_image_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // The temporary stream is flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A smooth colour image whose three channels differ, so swapped channels or flipped rows show.
Bytes colorImage(int width, int height) {
    Bytes image(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &image[(std::size_t(y) * width + x) * 3];
            // The cast keeps only the low 8 bits, so on larger images the values wrap around.
            p[0] = static_cast<unsigned char>(20 + 6 * x);
            p[1] = static_cast<unsigned char>(40 + 9 * y);
            p[2] = static_cast<unsigned char>(200 - 4 * x - 3 * y);
        }
    return image;
}

Bytes grayImage(int width, int height) {
    Bytes image(std::size_t(width) * height * 3);
    // p is a byte offset, a multiple of 3, so pixel k gets grey 15 * k mod 256 in all three
    // channels.
    for (std::size_t p = 0; p < image.size(); p += 3) image[p] = image[p + 1] = image[p + 2] = static_cast<unsigned char>(p * 5 % 256);
    return image;
}

int largestDifference(const Bytes& a, const Bytes& b) {
    int largest = 0;
    // Compares only a.size() bytes, so b must be at least as long as a.
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

std::string variableText(const char* name) {
    char text[256] = {};
    variableStore().getText(name, text, sizeof text);
    return text;
}

TEST_F(ImageFileTest, RoundTripsThroughEveryWritableFormat) {
    struct Case {
        const char* name;
        bool gray;
        int tolerance;
    };
    // Lossless formats must round-trip exactly, JPEG may differ by up to 16 and GIF by up to 24
    // per byte. PGM uses the grey image, since it keeps only one channel.
    const Case cases[] = {
        {"a.png", false, 0}, {"a.bmp", false, 0}, {"a.tif", false, 0}, {"a.ppm", false, 0},
        {"a.pgm", true, 0},  {"a.TGA", false, 0}, {"a.jpg", false, 16}, {"a.gif", false, 24},
    };
    const int width = 13, height = 7;  // an odd width, so rows with padding in the files show
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes image = c.gray ? grayImage(width, height) : colorImage(width, height);
        ASSERT_TRUE(saveImageFile(path(c.name), image.data(), width, height));
        ImageFile file;
        ASSERT_EQ(file.load(path(c.name)), kLoadDone);
        ASSERT_EQ(file.width(), width);
        ASSERT_EQ(file.height(), height);
        EXPECT_LE(largestDifference(file.pixels(), image), c.tolerance);
    }
}

TEST_F(ImageFileTest, TiffCompressionsAndJpegQualitiesAllWrite) {
    const Bytes image = colorImage(16, 8);
    for (int compression = 1; compression <= 8; ++compression) {
        SCOPED_TRACE(compression);
        // The second field runs through compressions 1 to 8, and each one must write a file that
        // loads back.
        EXPECT_TRUE(saveImageFile(path("c.tif"), image.data(), 16, 8, {3, compression}));
        ImageFile file;
        EXPECT_EQ(file.load(path("c.tif")), kLoadDone);
        EXPECT_EQ(file.width(), 16);
    }
    // A better quality keeps the image closer.
    ImageFile superb, bad;
    // A first field of 1 must lose less than a first field of 5.
    ASSERT_TRUE(saveImageFile(path("s.jpg"), image.data(), 16, 8, {1, 4}));
    ASSERT_TRUE(saveImageFile(path("b.jpg"), image.data(), 16, 8, {5, 4}));
    ASSERT_EQ(superb.load(path("s.jpg")), kLoadDone);
    ASSERT_EQ(bad.load(path("b.jpg")), kLoadDone);
    EXPECT_LT(largestDifference(superb.pixels(), image), largestDifference(bad.pixels(), image));
}

TEST_F(ImageFileTest, PpmWriterWritesHeaderAndBufferBytes) {
    const Bytes image = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(writePpm(path("two.ppm"), image.data(), 2, 1));
    // writePpm copies the buffer bytes unchanged after the P6 header with width, height and 255.
    const std::string expected = std::string("P6\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06";
    const Bytes bytes = readFile(path("two.ppm"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    ASSERT_TRUE(writePgm(path("two.pgm"), image.data(), 2, 1, 3));
    const Bytes gray = readFile(path("two.pgm"));
    // With 3 as the last argument, every third byte is taken: 1 from pixel 0 and 4 from pixel 1.
    EXPECT_EQ(std::string(gray.begin(), gray.end()), std::string("P5\n2 1\n255\n") + "\x01\x04");
}

TEST_F(ImageFileTest, SavedPpmIsTopDownRgb) {
    // Memory row 0 is the picture's bottom row; the file starts with the top row, red first.
    const Bytes image = {10, 20, 30, /* row 1 */ 40, 50, 60};
    ASSERT_TRUE(saveImageFile(path("col.ppm"), image.data(), 1, 2));
    const Bytes bytes = readFile(path("col.ppm"));
    const std::string header = "P6\n1 2\n255\n";
    ASSERT_EQ(bytes.size(), header.size() + 6);
    // The top row in memory, {40, 50, 60}, comes first with its bytes reversed, and the bottom row
    // follows the same way.
    EXPECT_EQ(Bytes(bytes.begin() + header.size(), bytes.end()), (Bytes{60, 50, 40, 30, 20, 10}));
}

TEST(ImageFormat, ExtensionsAreReadWithoutRegardToCase) {
    const std::pair<const char*, int> cases[] = {
        {"picture.JPEG", FIF_JPEG}, {"a.b/c.Tif", FIF_TIFF}, {"x.targa", FIF_TARGA}, {"x.wbm", FIF_WBMP},
        {"doc.PDF", kPdfImageFormat}, {"noext", kUnknownImageFormat}, {"dir.png/file", kUnknownImageFormat},
        {"x.webp", kUnknownImageFormat},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(formatFromExtension(name), format) << name;
}

TEST(ImageFormat, SignaturesWithFallbacks) {
    const std::pair<std::string, int> cases[] = {
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", FIF_PNG},
        {"GIF87a", FIF_GIF},
        {"GIFxx", FIF_GIF},          // not a GIF header FreeImage accepts, still named GIF
        {"P6 junk", FIF_PPMRAW},
        {"%PDF-1.4\n", kPdfImageFormat},
        {"hello world", kUnknownImageFormat},
    };
    for (const auto& [bytes, format] : cases)
        EXPECT_EQ(formatFromSignature(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), format)
            << bytes;
}

TEST_F(ImageFileTest, FileWithoutExtensionIsReadBySignature) {
    const Bytes image = colorImage(5, 4);
    ASSERT_TRUE(saveImageFile(path("p.png"), image.data(), 5, 4));
    // Without an extension, the loader must fall back to the signature. PNG is lossless, so the
    // pixels must match exactly.
    fs::rename(path("p.png"), path("picture"));
    ImageFile file;
    ASSERT_EQ(file.load(path("picture")), kLoadDone);
    EXPECT_EQ(file.pixels(), image);
}

TEST_F(ImageFileTest, BrokenAndUnknownFilesFailCleanly) {
    const Bytes image = colorImage(40, 30);
    ASSERT_TRUE(saveImageFile(path("whole.png"), image.data(), 40, 30));
    Bytes truncated = readFile(path("whole.png"));
    truncated.resize(truncated.size() / 2);
    writeFile(path("half.png"), truncated);
    writeFile(path("text.png"), Bytes{'h', 'e', 'l', 'l', 'o'});
    writeFile(path("empty.png"), Bytes{});

    // Truncated, empty and missing files fail, while bytes with no known signature are reported as
    // unrecognised.
    const std::pair<const char*, int> cases[] = {
        {"half.png", kLoadFailed}, {"text.png", kLoadUnrecognized}, {"empty.png", kLoadFailed},
        {"missing.png", kLoadFailed},
    };
    for (const auto& [name, result] : cases) {
        ImageFile file;
        EXPECT_EQ(file.load(path(name)), result) << name;
        // A failed load must leave no pixels behind.
        EXPECT_TRUE(file.pixels().empty()) << name;
    }
}

// A BMP header that claims width x height pixels of 24 bits, followed by a few bytes.
Bytes bmpHeader(std::int32_t width, std::int32_t height) {
    // A 14-byte file header plus a 40-byte info header, then 16 pixel bytes. The fields are
    // little-endian: data offset at 10, info size at 14, width at 18, height at 22, one plane at
    // 26 and 24 bits at 28.
    Bytes b(54 + 16, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    return b;
}

// A GIF with a small logical screen whose one frame claims width x height pixels.
Bytes gifHeader(std::uint16_t width, std::uint16_t height) {
    // A 10 x 10 logical screen with no colour table, then an image descriptor with the claimed
    // frame size, a short LZW block and the trailer.
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0, 0, 0,
               0x2C, 0, 0, 0, 0, static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>(width >> 8),
               static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>(height >> 8), 0,
               2, 2, 0x4C, 0x01, 0, 0x3B};
    return b;
}

TEST(ImageFileLimits, OversizedHeadersAreRefusedBeforeDecoding) {
    // The PBM width has 11 digits, more than a 32-bit int holds. The PPM claims 800 x 600 pixels
    // but carries 3 bytes.
    const std::pair<const char*, Bytes> cases[] = {
        {"bmp 50000 x 50000", bmpHeader(50000, 50000)},
        {"bmp wide", bmpHeader(kMaxImageSide + 1, 1)},
        {"bmp tall", bmpHeader(1, 20000)},
        {"gif frame 60000 x 60000", gifHeader(60000, 60000)},
        {"gif frame wide", gifHeader(kMaxImageSide + 1, 1)},
        {"pbm with an overlong number", Bytes{'P', '4', ' ', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9',
                                              ' ', '1', '\n', 0, 0, 0, 0}},
        {"ppm claiming more pixels than it holds", Bytes{'P', '6', '\n', '8', '0', '0', ' ', '6', '0', '0', '\n',
                                                         '2', '5', '5', '\n', 1, 2, 3}},
    };
    for (const auto& [label, bytes] : cases) {
        ImageFile file;
        EXPECT_EQ(file.loadMemory(bytes.data(), bytes.size()), kLoadFailed) << label;
        EXPECT_TRUE(file.pixels().empty()) << label;
    }
}

// A JPEG with an Exif block naming the camera; the block is placed right after the start marker.
Bytes jpegWithExif(const Bytes& jpeg, const std::string& make, const std::string& model) {
    // A little-endian TIFF header, with the first directory at offset 8.
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const int entries = model.empty() ? 1 : 2;
    auto put16 = [&](std::uint16_t v) { tiff.push_back(v & 0xFF); tiff.push_back(v >> 8); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    // Strings start after the header (8), the entry count (2), 12 bytes per entry and the 4-byte
    // next-directory offset. With two entries this gives 8 + 2 + 24 + 4 = 38.
    std::uint32_t dataAt = 8 + 2 + 12 * entries + 4;
    put16(static_cast<std::uint16_t>(entries));
    // Tag 0x010F (Make) is of type 2, ASCII, with a count that includes the terminating zero. The
    // model string follows the make string.
    put16(0x010F); put16(2); put32(static_cast<std::uint32_t>(make.size() + 1)); put32(dataAt);
    if (!model.empty()) {
        put16(0x0110); put16(2); put32(static_cast<std::uint32_t>(model.size() + 1));
        put32(dataAt + static_cast<std::uint32_t>(make.size() + 1));
    }
    // A next-directory offset of 0 ends the chain.
    put32(0);
    for (const std::string& text : {make, model}) {
        if (text.empty()) continue;
        tiff.insert(tiff.end(), text.begin(), text.end());
        tiff.push_back(0);
    }
    Bytes app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // A JPEG segment length counts its own two bytes but not the marker, hence size - 2, stored
    // big-endian.
    const std::size_t length = app1.size() - 2;
    app1[2] = static_cast<unsigned char>(length >> 8);
    app1[3] = static_cast<unsigned char>(length & 0xFF);
    // The Exif segment goes right after the 2-byte start marker.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST_F(ImageFileTest, ExifTagsBecomeVariablesAndOldOnesGo) {
    const Bytes image = colorImage(8, 8);
    ASSERT_TRUE(saveImageFile(path("plain.jpg"), image.data(), 8, 8));
    const Bytes jpeg = readFile(path("plain.jpg"));
    writeFile(path("first.jpg"), jpegWithExif(jpeg, "Oculane Optics", "Model Seven"));
    writeFile(path("second.jpg"), jpegWithExif(jpeg, "Other Maker", ""));

    ImageFile file;
    ASSERT_EQ(file.load(path("first.jpg")), kLoadDone);
    EXPECT_EQ(variableText("EXIF_MAKE"), "Oculane Optics");
    EXPECT_EQ(variableText("EXIF_MODEL"), "Model Seven");

    ASSERT_EQ(file.load(path("second.jpg")), kLoadDone);
    EXPECT_EQ(variableText("EXIF_MAKE"), "Other Maker");
    // Loading the second file must remove the EXIF_MODEL left behind by the first.
    EXPECT_FALSE(variableStore().contains("EXIF_MODEL"));
}

TEST_F(ImageFileTest, DamagedExifBlocksAreSkippedAndTheImageStillLoads) {
    const Bytes image = colorImage(8, 8);
    ASSERT_TRUE(saveImageFile(path("plain.jpg"), image.data(), 8, 8));
    const Bytes sound = jpegWithExif(readFile(path("plain.jpg")), "Damaged Maker", "");
    const std::size_t tiff = 2 + 4 + 6;  // start marker, segment marker and length, "Exif\0\0"
    struct Case {
        const char* label;
        std::size_t at;  // offset in the TIFF block
        unsigned char value;
    };
    Bytes untouched = sound;
    // A sound block is left byte for byte as it was, and the call returns false.
    EXPECT_FALSE(disarmUnsoundExif(untouched));
    EXPECT_EQ(untouched, sound);
    const Case cases[] = {
        {"first directory at 0", 4, 0},
        {"first directory beyond the block", 5, 0x7F},
        {"value beyond the block", 8 + 2 + 8 + 1, 0x7F},
        {"unknown byte order", 0, 'X'},
    };
    for (const Case& c : cases) {
        Bytes damaged = sound;
        damaged[tiff + c.at] = c.value;
        // The damaged copy is written before disarming, so load must cope with the damage itself,
        // and EXIF_MAKE must not appear.
        writeFile(path("damaged.jpg"), damaged);
        EXPECT_TRUE(disarmUnsoundExif(damaged)) << c.label;
        ImageFile file;
        ASSERT_EQ(file.load(path("damaged.jpg")), kLoadDone) << c.label;
        EXPECT_EQ(file.width(), 8) << c.label;
        EXPECT_FALSE(variableStore().contains("EXIF_MAKE")) << c.label;
    }
}

TEST_F(ImageFileTest, ExifBlocksTheMarkerWalkCannotReachAreSkippedToo) {
    const Bytes image = colorImage(8, 8);
    ASSERT_TRUE(saveImageFile(path("plain.jpg"), image.data(), 8, 8));
    Bytes hidden = jpegWithExif(readFile(path("plain.jpg")), "Hidden Maker", "");
    // A segment claiming to run past the end stops the walk before the Exif block.
    const unsigned char stray[] = {0xFF, 0x25, 0xFF, 0xFF};
    // The stray segment 0xFF25, with length 0xFFFF, is placed right after the start marker. After
    // disarming, the Exif signature must be gone entirely.
    hidden.insert(hidden.begin() + 2, std::begin(stray), std::end(stray));
    EXPECT_TRUE(disarmUnsoundExif(hidden));
    const char signature[] = {'E', 'x', 'i', 'f', 0, 0};
    EXPECT_EQ(std::search(hidden.begin(), hidden.end(), signature, signature + 6), hidden.end());
}

TEST(TargaLayout, FooterOffsetsMustLieInsideTheFile) {
    // Builds size zero bytes. If asked, it adds a 26-byte footer: a 4-byte extension offset, then
    // after 4 more bytes the 18-byte signature, whose last copied byte is the string's terminating
    // zero.
    auto targa = [](std::size_t size, std::uint32_t extension, bool footer) {
        Bytes bytes(size, 0);
        if (footer && size >= 26) {
            std::memcpy(&bytes[size - 26], &extension, 4);  // little-endian machine, as the file is
            std::memcpy(&bytes[size - 18], "TRUEVISION-XFILE.", 18);
        }
        return bytes;
    };
    struct Case {
        const char* label;
        Bytes bytes;
        bool sound;
    };
    // The header takes 18 bytes. A 42-byte file cannot hold both the header and the footer. An
    // extension area needs 495 bytes between offset 18 and the footer, and an offset of 4 points
    // inside the header.
    const Case cases[] = {
        {"shorter than the header", targa(17, 0, false), false},
        {"header only, no footer", targa(18, 0, false), true},
        {"footer overlapping the header", targa(24 + 18, 0, true), false},
        {"footer without extension", targa(18 + 26, 0, true), true},
        {"extension area inside", targa(18 + 495 + 26, 18, true), true},
        {"extension area past the footer", targa(18 + 100 + 26, 18, true), false},
        {"extension offset inside the header", targa(18 + 495 + 26, 4, true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targaLayoutSound(c.bytes.data(), c.bytes.size()), c.sound) << c.label;
}

// A 16-bit grey PNG of the given samples in one row.
void writeSixteenBitPng(const std::string& path, const std::vector<std::uint16_t>& samples) {
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_UINT16, static_cast<int>(samples.size()), 1);
    ASSERT_NE(bitmap, nullptr);
    // Samples are copied in the machine's byte order into the single scan line.
    std::memcpy(FreeImage_GetScanLine(bitmap, 0), samples.data(), samples.size() * 2);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
    FreeImage_Unload(bitmap);
}

TEST_F(ImageFileTest, SixteenBitImagesAreReducedByMode) {
    writeSixteenBitPng(path("deep.png"), {0, 1000, 2000, 4000});
    struct Case {
        LargeBitMode mode;
        std::vector<int> expected;  // the grey value of each pixel
    };
    // max 4000 has 12 significant bits; the mean is 1750.
    const Case cases[] = {
        {LargeBitMode::High, {0, 1000 >> 4, 2000 >> 4, 4000 >> 4}},
        {LargeBitMode::Low, {0, 1000 & 255, 2000 & 255, 4000 & 255}},
        {LargeBitMode::Normalize, {0, 64, 128, 255}},
        {LargeBitMode::Sqrt, {0, 128, 180, 255}},
        {LargeBitMode::InvSqrt, {0, 16, 64, 255}},
        {LargeBitMode::BelowMean, {0, 146, 255, 255}},
        {LargeBitMode::AboveMean, {0, 0, 28, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ImageFile file;
        ASSERT_EQ(file.load(path("deep.png"), 0, c.mode), kLoadDone);
        ASSERT_EQ(file.width(), 4);
        for (int x = 0; x < 4; ++x) {
            // Bytes 0 and 2 of each grey pixel must both carry the expected value.
            EXPECT_EQ(file.pixels()[x * 3], c.expected[x]) << x;
            EXPECT_EQ(file.pixels()[x * 3 + 2], c.expected[x]) << x;
        }
    }
    // The pseudo colours run from a cold to a warm end.
    ImageFile file;
    ASSERT_EQ(file.load(path("deep.png"), 0, LargeBitMode::PseudoColor1), kLoadDone);
    // Byte 0 is blue and byte 2 is red, as the PPM test shows. Bytes 9 to 11 are pixel 3, the
    // highest sample.
    EXPECT_GT(file.pixels()[0], file.pixels()[2]);    // blue at the lowest value
    EXPECT_GT(file.pixels()[11], file.pixels()[9]);   // red at the highest
}

TEST_F(ImageFileTest, PagesOfAMultiPageFileByNumber) {
    // Creates a new, writable multi-page TIFF that is kept in memory until it is closed.
    FIMULTIBITMAP* pages = FreeImage_OpenMultiBitmap(FIF_TIFF, path("pages.tif").c_str(), TRUE, FALSE, TRUE);
    ASSERT_NE(pages, nullptr);
    for (const int width : {4, 6}) {
        FIBITMAP* page = FreeImage_Allocate(width, 3, 24);
        FreeImage_AppendPage(pages, page);
        FreeImage_Unload(page);
    }
    ASSERT_TRUE(FreeImage_CloseMultiBitmap(pages, 0));
    // Page 5 of a two-page file must fail and leave the width at 0.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 6}, {5, 0}};  // page, width (0: no such page)
    for (const auto& [page, width] : cases) {
        ImageFile file;
        EXPECT_EQ(file.load(path("pages.tif"), page), width ? kLoadDone : kLoadFailed) << page;
        EXPECT_EQ(file.width(), width) << page;
    }
}

TEST_F(ImageFileTest, UnknownExtensionAndUnwritablePathAreRefused) {
    const Bytes image = colorImage(4, 4);
    // An unknown or missing extension, a directory that does not exist (for both the PNG and the
    // PPM path), and null pixel data must all be refused. No a.png may be left behind.
    EXPECT_FALSE(saveImageFile(path("a.xyz"), image.data(), 4, 4));
    EXPECT_FALSE(saveImageFile(path("none"), image.data(), 4, 4));
    EXPECT_FALSE(saveImageFile(path("no/such/dir/a.png"), image.data(), 4, 4));
    EXPECT_FALSE(saveImageFile(path("no/such/dir/a.ppm"), image.data(), 4, 4));
    EXPECT_FALSE(saveImageFile(path("a.png"), nullptr, 4, 4));
    EXPECT_FALSE(fs::exists(path("a.png")));
}

}  // namespace
}  // namespace oc
