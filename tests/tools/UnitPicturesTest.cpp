// The front end's unit and mission pictures in data/ are what the picture studio draws from the
// demo's models now: drawn again on llvmpipe, stored through DXT1 as the tool stores them, and
// compared with the committed files pixel by pixel. A model that breaks, moves or loses its paint
// changes its picture; rerun mkunitpics on data/ after changing one on purpose.
#include "support/TestPaths.h"
#include "render/shaders/ShaderCache.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "tools/model/PictureStudio.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kPictures = VARDECK_SOURCE_PATH("/data/interface/textures/");
// A DDS file's magic word and header.
constexpr size_t kDdsHeader = 128;

class UnitPicturesTest : public GlRendererFixture {
protected:
    void StartStudio() {
        Start(2 * kUnitPictureWidth, 2 * kUnitPictureHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        MountDemoData({"shaderfx\\", "shaderfx\\common\\"});
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
        studio = std::make_unique<cPictureStudio>();
    }
    void TearDown() override {
        studio.reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    // The drawing as its stored file holds it and the stored file, both decoded; the share of
    // pixels with a channel more than 24 levels apart.
    static double Differing(const texturewriter::sPicture& drawn, const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.size(), kDdsHeader + static_cast<size_t>(kUnitPictureWidth) * kUnitPictureHeight / 2) << file;
        EXPECT_EQ(drawn.width, static_cast<uint32_t>(kUnitPictureWidth));
        EXPECT_EQ(drawn.height, static_cast<uint32_t>(kUnitPictureHeight));
        if (bytes.size() < kDdsHeader + drawn.width * drawn.height / 2 || drawn.pixels.empty()) return 1.0;
        const std::vector<uint8_t> blocks = texturewriter::EncodeDxt1(drawn);
        const texturewriter::sPicture fresh = texturewriter::DecodeDxt1(blocks.data(), drawn.width, drawn.height);
        const texturewriter::sPicture stored = texturewriter::DecodeDxt1(
            reinterpret_cast<const uint8_t*>(bytes.data()) + kDdsHeader, drawn.width, drawn.height);
        size_t differing = 0;
        for (size_t i = 0; i < fresh.pixels.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((fresh.pixels[i] >> shift) & 0xFF) -
                             static_cast<int>((stored.pixels[i] >> shift) & 0xFF)) > 24) {
                    ++differing;
                    break;
                }
        return static_cast<double>(differing) / static_cast<double>(fresh.pixels.size());
    }

    std::unique_ptr<cPictureStudio> studio;
};

} // namespace

// Every unit of the library and both missions' island; an edge pixel or two may fall apart
// where a unit's outline crosses a block of the compression.
TEST_F(UnitPicturesTest, TheStoredPicturesAreTheModelsAsTheyAreDrawnNow) {
    StartStudio();
    if (IsSkipped()) return;
    for (const sUnitPicture& unit : cPictureStudio::Units()) {
        const texturewriter::sPicture drawn = studio->UnitPicture(unit);
        EXPECT_LT(Differing(drawn, kPictures + "fe/units/" + unit.name + ".dds"), 0.01) << unit.name;
    }
    for (const sMissionView& mission : cPictureStudio::Missions()) {
        const texturewriter::sPicture island = studio->IslandPicture(mission);
        EXPECT_LT(Differing(island, kPictures + "missions/" + mission.name + ".dds"), 0.01) << mission.name;
    }
}
