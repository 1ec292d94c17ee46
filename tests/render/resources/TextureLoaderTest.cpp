// Texture loading on the scripted device: sizes and levels as asked, the detail reduction of a
// mip-mapped file, and refused files that make no device object.
#include "render/resources/TextureLoader.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

class TextureLoaderTest : public ::testing::Test {
protected:
    std::shared_ptr<sGraphicsScript> script = std::make_shared<sGraphicsScript>();
    cNullGraphicsDevice device{D3DPRESENT_PARAMETERS{}, script};
};

uint32_t FirstTexel(cGraphicsTexture* texture, uint32_t level) {
    uint32_t texel;
    std::memcpy(&texel, texture->PeekLevel(level)->Bits(), 4);
    return texel;
}

} // namespace

TEST_F(TextureLoaderTest, ASmallerSizeStartsFurtherDownTheFilesMipChainAndOtherSizesAreResampled) {
    // 8 x 8 ARGB: the level sizes are 8, 4, 2, 1; level n's first texel is read back.
    texturewriter::sPicture picture = texturewriter::MakePattern("gradient", 8, 8);
    const std::vector<uint8_t> dds = texturewriter::DdsBytes(picture, false, true);
    const texturewriter::sPicture half = texturewriter::HalfSize(picture);
    const texturewriter::sPicture quarter = texturewriter::HalfSize(half);
    struct {
        uint32_t width, height, levels;
        uint32_t madeWidth, madeLevels, firstTexel;
    } const cases[] = {
        {0, 0, 0, 8, 4, picture.pixels[0]}, // the file's
        {4, 4, 0, 4, 3, half.pixels[0]},    // detail reduction 1
        {2, 2, 1, 2, 1, quarter.pixels[0]}, // reduction 2 and one level
        {8, 8, 2, 8, 2, picture.pixels[0]},
    };
    for (const auto& c : cases) {
        cGraphicsTexture* texture = nullptr;
        ASSERT_EQ(CreateTextureFromFileInMemory(device, dds, c.width, c.height, c.levels, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        EXPECT_EQ(texture->GetDesc().Width, c.madeWidth);
        EXPECT_EQ(texture->GetLevelCount(), c.madeLevels);
        EXPECT_EQ(FirstTexel(texture, 0), c.firstTexel);
        texture->Release();
    }
    // A size outside the chain is resampled from the largest level: twice the size repeats each
    // texel, a third of it averages a solid picture to itself. Block-compressed files are refused.
    cGraphicsTexture* texture = nullptr;
    ASSERT_EQ(CreateTextureFromFileInMemory(device, dds, 16, 16, 0, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetDesc().Width, 16u);
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    const auto* texels = reinterpret_cast<const uint32_t*>(texture->PeekLevel(0)->Bits());
    for (const uint32_t at : {0u, 9u, 27u, 63u})
        EXPECT_EQ(texels[(at / 8 * 2 + 1) * 16 + at % 8 * 2], picture.pixels[at]) << at;
    texture->Release();
    const std::vector<uint8_t> white = texturewriter::DdsBytes(texturewriter::MakePattern("white", 8, 8), false, true);
    ASSERT_EQ(CreateTextureFromFileInMemory(device, white, 3, 3, 0, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    EXPECT_EQ(FirstTexel(texture, 0), 0xFFFFFFFFu);
    EXPECT_EQ(FirstTexel(texture, 1), 0xFFFFFFFFu);
    texture->Release();
    texture = nullptr;
    EXPECT_EQ(CreateTextureFromFileInMemory(device, texturewriter::DdsBytes(picture, true, true), 3, 3, 0,
                                            D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(TextureLoaderTest, TgaFilesGetTheirWholeChainByBoxFiltering) {
    const texturewriter::sPicture picture = texturewriter::MakePattern("checker", 8, 4);
    cGraphicsTexture* texture = nullptr;
    ASSERT_EQ(
        CreateTextureFromFileInMemory(device, texturewriter::TgaBytes(picture), 0, 0, 0, D3DPOOL_MANAGED, &texture),
        D3D_OK);
    EXPECT_EQ(texture->GetDesc().Format, D3DFMT_A8R8G8B8);
    ASSERT_EQ(texture->GetLevelCount(), 4u); // 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(FirstTexel(texture, 0), 0xFFFF0000u);
    EXPECT_EQ(FirstTexel(texture, 1), texturewriter::HalfSize(picture).pixels[0]);
    texture->Release();
}

TEST_F(TextureLoaderTest, RefusedFilesMakeNoDeviceObjectAndSayWhy) {
    std::vector<uint8_t> dds = texturewriter::DdsBytes(texturewriter::MakePattern("white", 4, 4), true, false);
    dds.resize(dds.size() - 1);
    for (const std::vector<uint8_t>& bytes : {dds, std::vector<uint8_t>{1, 2, 3}, std::vector<uint8_t>{}}) {
        cGraphicsTexture* texture = nullptr;
        std::string error;
        EXPECT_EQ(CreateTextureFromFileInMemory(device, bytes, 0, 0, 0, D3DPOOL_MANAGED, &texture, &error),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(texture, nullptr);
        EXPECT_FALSE(error.empty());
        sImageInfo info;
        EXPECT_FALSE(GetImageInfoFromFileInMemory(bytes, info));
    }
    EXPECT_EQ(script->Count("CreateTexture"), 0u);
}
