#include "files/Image.h"
#include "files/FileSystemX86.h"
#include "platform/window/null/NullWindowSystem.h"
#include "platform/graphics/PixelFormat.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// An 18-byte TGA header.
std::string TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor,
                      uint8_t idLength = 0) {
    std::string h(18, '\0');
    h[0] = static_cast<char>(idLength);
    h[2] = static_cast<char>(type);
    h[12] = static_cast<char>(width);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(depth);
    h[17] = static_cast<char>(descriptor);
    return h;
}

std::string Pixels(const cImage& image) {
    return {reinterpret_cast<const char*>(image.GetData()), static_cast<size_t>(image.GetLayerSize())};
}

cRefPtr<cImage> Read(const std::string& bytes, eTgaError* error = nullptr) {
    cRefPtr<cFile> file = MemoryOf(bytes);
    return ReadTgaFile(file.Get(), error);
}

// A file system over a temporary folder, with a headless window system that records message boxes.
class ImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<platform::cNullWindowSystem>();
        windows = made.get();
        platform::InstallWindowSystem(std::move(made));
        ASSERT_TRUE(fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1));
    }
    void TearDown() override { platform::ShutdownWindowSystem(); }

    // Runs ImageMagick in the folder; the test is skipped when it is missing.
    bool Convert(const std::string& arguments) {
        return RunIn(folder.Path(), std::string(kConvertTool) + " " + arguments);
    }

    cTempFolder folder;
    cFileSystemX86 fileSystem;
    platform::cNullWindowSystem* windows = nullptr;
};

// Rows top-down: 3 x 2 grey, colour and colour with alpha, as sources in the Netpbm formats.
const std::string kGrey = "\x01\x02\x03\x04\x05\x06";
const std::string kRgb = "\x10\x11\x12\x20\x21\x22\x30\x31\x32\x40\x41\x42\x50\x51\x52\x60\x61\x62";
const std::string kRgba =
    "\x10\x11\x12\xA1\x20\x21\x22\xA2\x30\x31\x32\xA3\x40\x41\x42\xA4\x50\x51\x52\xA5\x60\x61\x62\xA6";

// The same pixels in TGA's byte order: blue first.
std::string Bgr(const std::string& rgb, size_t pixelSize) {
    std::string out = rgb;
    for (size_t i = 0; i + pixelSize <= out.size(); i += pixelSize)
        std::swap(out[i], out[i + 2]);
    return out;
}

} // namespace

TEST(Image, BitsPerPixelSizeTheBuffer) {
    EXPECT_EQ(GetFormatBitsPerPixel(D3DFMT_L8), 8u);
    EXPECT_EQ(GetFormatBitsPerPixel(D3DFMT_X1R5G5B5), 16u);
    EXPECT_EQ(GetFormatBitsPerPixel(D3DFMT_R8G8B8), 24u);
    EXPECT_EQ(GetFormatBitsPerPixel(D3DFMT_A8R8G8B8), 32u);
    EXPECT_EQ(GetFormatBitsPerPixel(12345), 0u);
    cRefPtr<cImage> image = cImage::Create(5, 3, 2, D3DFMT_R8G8B8);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetLayerSize(), 45u);
    EXPECT_EQ(image->GetLayerCount(), 2);
    EXPECT_EQ(image->GetData()[89], 0);
    // Sizes whose 32-bit products wrap are refused rather than allocated short.
    EXPECT_FALSE(cImage::Create(65536, 65536, 1, D3DFMT_A8R8G8B8));
    EXPECT_FALSE(cImage::Create(0xFFFFFFFFu, 0xFFFFFFFFu, 1, D3DFMT_A8R8G8B8));
    EXPECT_FALSE(cImage::Create(1024, 1024, 0x10000, D3DFMT_A8R8G8B8));
    EXPECT_FALSE(cImage::Create(1, 1, 0, D3DFMT_L8));
}

TEST(Image, BottomUpRowsAreFlippedAndTopDownRowsKept) {
    struct Case {
        uint8_t type, depth, descriptor;
        uint16_t width, height;
        std::string pixels, expected;
        uint32_t format;
    } cases[] = {
        // 2 x 3 grey: the three rows come back in reverse file order.
        {3, 8, 0, 2, 3, "abcdef", "efcdab", D3DFMT_L8},
        // Odd height: the middle row stays.
        {3, 8, 0, 1, 5, "12345", "54321", D3DFMT_L8},
        // Top-left origin: as stored.
        {3, 8, 0x20, 2, 3, "abcdef", "abcdef", D3DFMT_L8},
        // 16-bit pixels flip as whole rows.
        {2, 16, 0, 2, 2, "ABCDEFGH", "EFGHABCD", D3DFMT_X1R5G5B5},
        // Right-to-left pixels are mirrored within their rows.
        {2, 16, 0x30, 2, 2, "ABCDEFGH", "CDABGHEF", D3DFMT_X1R5G5B5},
    };
    for (const Case& c : cases) {
        cRefPtr<cImage> image = Read(TgaHeader(c.type, c.width, c.height, c.depth, c.descriptor) + c.pixels);
        ASSERT_TRUE(image) << c.pixels;
        EXPECT_EQ(image->GetFormat(), c.format);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_EQ(Pixels(*image), c.expected) << c.pixels;
    }
}

TEST(Image, FilesThatCannotBeReadAreRefusedWithTheReason) {
    struct Case {
        std::string bytes;
        eTgaError error;
    } cases[] = {
        {TgaHeader(3, 1, 1, 8, 0).substr(0, 17), eTgaError::Truncated},
        {TgaHeader(1, 1, 1, 8, 0) + "x", eTgaError::ColourMapped},
        {TgaHeader(9, 1, 1, 8, 0) + "x", eTgaError::RunLength},
        {TgaHeader(10, 1, 1, 24, 0) + "xxx", eTgaError::RunLength},
        {TgaHeader(11, 1, 1, 8, 0) + "x", eTgaError::RunLength},
        {TgaHeader(0, 1, 1, 8, 0) + "x", eTgaError::UnknownType},
        {TgaHeader(32, 1, 1, 8, 0) + "x", eTgaError::UnknownType},
        {TgaHeader(2, 1, 1, 8, 0) + "x", eTgaError::UnsupportedDepth},
        {TgaHeader(3, 1, 1, 16, 0) + "xx", eTgaError::UnsupportedDepth},
        {TgaHeader(2, 1, 1, 15, 0) + "xx", eTgaError::UnsupportedDepth},
        // Pixels missing at the end, and an image ID longer than the file.
        {TgaHeader(2, 2, 2, 24, 0) + std::string(11, 'x'), eTgaError::Truncated},
        {TgaHeader(3, 1, 1, 8, 0, 200) + "x", eTgaError::Truncated},
        // 65535 x 65535 x 32 bits wraps in 32-bit arithmetic; in 64 bits it is far more than the file.
        {TgaHeader(2, 65535, 65535, 32, 0) + std::string(64, 'x'), eTgaError::Truncated},
    };
    std::string truecolourWithMap = TgaHeader(2, 1, 1, 24, 0) + "xxx";
    truecolourWithMap[1] = 1;
    for (const Case& c : cases) {
        eTgaError error = eTgaError::None;
        EXPECT_FALSE(Read(c.bytes, &error));
        EXPECT_EQ(error, c.error) << TgaErrorText(c.error);
    }
    eTgaError error = eTgaError::None;
    EXPECT_FALSE(Read(truecolourWithMap, &error));
    EXPECT_EQ(error, eTgaError::ColourMapped);
    EXPECT_FALSE(ReadTgaFile(nullptr, &error));
    EXPECT_EQ(error, eTgaError::NoFile);
}

TEST_F(ImageFilesTest, ReadsWhatImageMagickWrites) {
    if (!HasTool(kConvertTool)) GTEST_SKIP() << "ImageMagick is missing";
    folder.Write("grey.pgm", "P5 3 2 255\n" + kGrey);
    folder.Write("rgb.ppm", "P6 3 2 255\n" + kRgb);
    folder.Write("rgba.pam", "P7\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + kRgba);
    struct Case {
        const char* source;
        // ImageMagick 6 keeps rows in the image's order and only records the orientation: flipping
        // first makes a true bottom-up file.
        const char* options;
        uint8_t descriptorOrigin;
        uint32_t format;
        std::string expected;
    } cases[] = {
        {"grey.pgm", "-flip", 0, D3DFMT_L8, kGrey},
        {"grey.pgm", "-orient TopLeft -set comment 'an image ID'", 0x20, D3DFMT_L8, kGrey},
        {"rgb.ppm", "-flip", 0, D3DFMT_R8G8B8, Bgr(kRgb, 3)},
        {"rgb.ppm", "-orient TopLeft", 0x20, D3DFMT_R8G8B8, Bgr(kRgb, 3)},
        {"rgba.pam", "-flip", 0, D3DFMT_A8R8G8B8, Bgr(kRgba, 4)},
        {"rgba.pam", "-orient TopLeft -set comment id", 0x20, D3DFMT_A8R8G8B8, Bgr(kRgba, 4)},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.source) + " " + c.options;
        ASSERT_TRUE(Convert(std::string(c.source) + " " + c.options + " -compress None out.tga")) << what;
        const std::string bytes = folder.Read("out.tga");
        ASSERT_GT(bytes.size(), 18u);
        EXPECT_EQ(bytes[17] & 0x20, c.descriptorOrigin) << what;
        EXPECT_EQ(bytes[0] != 0, std::string(c.options).find("comment") != std::string::npos) << what;
        eTgaError error = eTgaError::None;
        cRefPtr<cImage> image = ReadTga("OUT.TGA", &error);
        ASSERT_TRUE(image) << what << ": " << TgaErrorText(error);
        EXPECT_EQ(image->GetFormat(), c.format) << what;
        EXPECT_EQ(image->GetWidth(), 3u);
        EXPECT_EQ(image->GetHeight(), 2u);
        EXPECT_EQ(Pixels(*image), c.expected) << what;
    }
    for (const char* options : {"rgb.ppm -compress RLE", "grey.pgm -compress RLE", "rgb.ppm -type Palette"}) {
        ASSERT_TRUE(Convert(std::string(options) + " refused.tga")) << options;
        eTgaError error = eTgaError::None;
        EXPECT_FALSE(ReadTga("refused.tga", &error)) << options;
        EXPECT_TRUE(error == eTgaError::RunLength || error == eTgaError::ColourMapped) << options;
    }
}

TEST_F(ImageFilesTest, SavedImagesReadBackAndImageMagickAgrees) {
    cRefPtr<cImage> grey = cImage::Create(3, 2, 1, D3DFMT_L8);
    std::copy(kGrey.begin(), kGrey.end(), grey->GetData());
    ASSERT_TRUE(SaveTga("grey.tga", grey.Get()));
    // Type 3, depth 8, descriptor 8 with the origin bit clear, rows bottom-up.
    EXPECT_EQ(folder.Read("grey.tga"), TgaHeader(3, 3, 2, 8, 8) + "\x04\x05\x06\x01\x02\x03");
    cRefPtr<cImage> back = ReadTga("grey.tga");
    ASSERT_TRUE(back);
    EXPECT_EQ(Pixels(*back), kGrey);

    cRefPtr<cImage> colour = cImage::Create(3, 2, 1, D3DFMT_A8R8G8B8);
    const std::string bgra = Bgr(kRgba, 4);
    std::copy(bgra.begin(), bgra.end(), colour->GetData());
    ASSERT_TRUE(SaveTga("colour.tga", colour.Get()));
    const std::string bytes = folder.Read("colour.tga");
    EXPECT_EQ(bytes.substr(0, 18), TgaHeader(2, 3, 2, 32, 8));
    back = ReadTga("colour.tga");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(Pixels(*back), bgra);

    // A width above 255 keeps its high byte: 300 is 0x012C, stored low byte first.
    cRefPtr<cImage> wide = cImage::Create(300, 1, 1, D3DFMT_L8);
    std::fill_n(wide->GetData(), 300, uint8_t{7});
    ASSERT_TRUE(SaveTga("wide.tga", wide.Get()));
    const std::string wideBytes = folder.Read("wide.tga");
    ASSERT_EQ(wideBytes.size(), 18u + 300u);
    EXPECT_EQ(static_cast<uint8_t>(wideBytes[12]), 0x2Cu);
    EXPECT_EQ(static_cast<uint8_t>(wideBytes[13]), 0x01u);
    back = ReadTga("wide.tga");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetWidth(), 300u);

    if (!HasTool(kConvertTool)) GTEST_SKIP() << "ImageMagick is missing";
    ASSERT_TRUE(Convert("wide.tga wide.pgm"));
    EXPECT_EQ(folder.Read("wide.pgm"), "P5\n300 1\n255\n" + std::string(300, '\x07'));
    ASSERT_TRUE(Convert("grey.tga -auto-orient grey.pgm"));
    EXPECT_EQ(folder.Read("grey.pgm"), "P5\n3 2\n255\n" + kGrey);
    ASSERT_TRUE(Convert("colour.tga -auto-orient colour.pam"));
    const std::string pam = folder.Read("colour.pam");
    EXPECT_EQ(pam.substr(pam.size() - kRgba.size()), kRgba);
}

TEST_F(ImageFilesTest, NamesAndUnwritableFiles) {
    folder.Write("a.tga.bak", TgaHeader(3, 1, 1, 8, 0) + "x");
    folder.Write("b.dds", TgaHeader(3, 1, 1, 8, 0) + "x");
    EXPECT_TRUE(LoadImageFile("A.TGA.BAK"));
    EXPECT_FALSE(LoadImageFile("b.dds"));
    eTgaError error = eTgaError::None;
    EXPECT_FALSE(ReadTga("missing.tga", &error));
    EXPECT_EQ(error, eTgaError::NoFile);

    folder.Write("taken/inside.txt", "x");
    cRefPtr<cImage> image = cImage::Create(1, 1, 1, D3DFMT_L8);
    EXPECT_FALSE(SaveTga("taken", image.Get()));
    ASSERT_EQ(windows->MessageBoxes().size(), 1u);
    const platform::cNullWindowSystem::sMessageBoxCall& box = windows->MessageBoxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.text, "taken");
    EXPECT_EQ(box.caption, "File is write protected");
    EXPECT_EQ(box.type, platform::MB_OK);

    // Images no TGA can hold are refused before any file is made.
    cRefPtr<cImage> layered = cImage::Create(1, 1, 2, D3DFMT_L8);
    cRefPtr<cImage> wide = cImage::Create(65536, 1, 1, D3DFMT_L8);
    EXPECT_FALSE(SaveTga("layered.tga", layered.Get()));
    EXPECT_FALSE(SaveTga("wide.tga", wide.Get()));
    EXPECT_FALSE(SaveTga("none.tga", nullptr));
    EXPECT_FALSE(folder.Exists("layered.tga") || folder.Exists("wide.tga") || folder.Exists("none.tga"));
    EXPECT_EQ(windows->MessageBoxes().size(), 1u);
}
