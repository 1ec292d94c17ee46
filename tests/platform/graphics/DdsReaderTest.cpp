// The DDS reader against files made by the texture writer, and against damaged ones.
#include "platform/graphics/DdsReader.h"
#include "platform/graphics/PixelFormat.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace platform;

namespace {

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Offsets of header words in the file (after the 4-byte magic).
constexpr size_t kHeaderSize = 4, kHeight = 12, kWidth = 16, kDepth = 24, kMipCount = 28, kFormatSize = 76,
                 kFourCc = 84, kCaps2 = 112;

std::vector<uint8_t> Dxt1WithMips() {
    return texturewriter::DdsBytes(texturewriter::MakePattern("checker", 16, 8), true, true);
}

} // namespace

TEST(DdsReaderTest, ReadsDxt1WithItsMipChainAndArgbAsWritten) {
    sDdsImage image;
    ASSERT_EQ(ReadDds(Dxt1WithMips(), image), eDdsError::None);
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.height, 8u);
    EXPECT_EQ(image.levels, 5u);
    EXPECT_EQ(image.format, D3DFMT_DXT1);
    // 4x2 + 2x1 + 1x1 + 1x1 + 1x1 blocks of 8 bytes.
    EXPECT_EQ(image.data.size(), (8u + 2 + 1 + 1 + 1) * 8);

    const texturewriter::sPicture gradient = texturewriter::MakePattern("gradient", 3, 2);
    ASSERT_EQ(ReadDds(texturewriter::DdsBytes(gradient, false, false), image), eDdsError::None);
    EXPECT_EQ(image.format, D3DFMT_A8R8G8B8);
    ASSERT_EQ(image.data.size(), 24u);
    EXPECT_EQ(std::memcmp(image.data.data(), gradient.pixels.data(), 24), 0);
}

TEST(DdsReaderTest, RefusesDamagedFilesWithTheirReason) {
    using Bytes = std::vector<uint8_t>;
    const auto word = [](size_t at, uint32_t value) { return [=](Bytes& b) { PutWord(b, at, value); }; };
    const auto keep = [](size_t size) { return [=](Bytes& b) { b.resize(size); }; };
    struct sCase {
        const char* what;
        std::function<void(Bytes&)> edit;
        eDdsError error;
    } const cases[] = {
        {"empty", keep(1), eDdsError::Truncated},
        {"header cut", keep(100), eDdsError::Truncated},
        {"magic", word(0, 0x20534445), eDdsError::NotDds},
        {"header size", word(kHeaderSize, 100), eDdsError::BadHeader},
        {"pixel format size", word(kFormatSize, 0), eDdsError::BadHeader},
        {"zero width", word(kWidth, 0), eDdsError::BadSize},
        {"zero height", word(kHeight, 0), eDdsError::BadSize},
        {"huge width", word(kWidth, 0x7FFFFFFF), eDdsError::BadSize},
        {"height past the limit", word(kHeight, kDdsMaxSide + 1), eDdsError::BadSize},
        {"too many levels", word(kMipCount, 6), eDdsError::BadMipCount},
        {"all the levels a word holds", word(kMipCount, 0xFFFFFFFF), eDdsError::BadMipCount},
        {"unknown four-cc", word(kFourCc, 0x31495441), eDdsError::UnknownFormat},
        {"pixels cut", [](Bytes& b) { b.pop_back(); }, eDdsError::Truncated},
        {"a cube of unequal sides", word(kCaps2, 0xFE00), eDdsError::BadSize},
        {"a cube without its faces", [](Bytes& b) { PutWord(b, kCaps2, 0xFE00), PutWord(b, kHeight, 16); },
         eDdsError::Truncated},
        {"a volume too deep", [](Bytes& b) { PutWord(b, kCaps2, 0x200000), PutWord(b, kDepth, kDdsMaxDepth + 1); },
         eDdsError::BadSize},
        {"a volume without depth", word(kCaps2, 0x200000), eDdsError::BadSize},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Dxt1WithMips();
        c.edit(bytes);
        sDdsImage image;
        image.width = 77;
        EXPECT_EQ(ReadDds(bytes, image), c.error);
        EXPECT_EQ(image.width, 77u) << "a refused file leaves the image alone";
    }
}

TEST(DdsReaderTest, LevelSizesCountInSixtyFourBits) {
    EXPECT_EQ(DdsLevelSize(D3DFMT_A8R8G8B8, 16384, 16384, 2048), 16384ull * 16384 * 4 * 2048);
    EXPECT_EQ(DdsLevelSize(D3DFMT_DXT1, 1, 1), 8u);
    EXPECT_EQ(DdsLevelSize(D3DFMT_DXT5, 5, 5), 4u * 16);
    EXPECT_EQ(DdsLevelSize(D3DFMT_UNKNOWN, 4, 4), 0u);
}
