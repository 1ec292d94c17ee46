// Numbered animation frames found among the atlas items, and a type's frames from its texture.
#include "environment/particles/ParticleFrames.h"

#include "environment/particles/SpriteParticleType.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextureAtlasManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An atlas of smoke000 to smoke004 side by side and one flare100, loaded into a new manager.
cTextureAtlasManager* LoadAtlas() {
    auto* atlases = new cTextureAtlasManager();
    std::string text = "TextureAtlas fx.dds\n{\n";
    for (int i = 0; i < 5; ++i)
        text += "TextureItem fx/smoke00" + std::to_string(i) + ".dds\n{\nParam U1 " + std::to_string(i * 0.2) +
                "\nParam V1 0\nParam U2 " + std::to_string(i * 0.2 + 0.2) + "\nParam V2 0.5\n}\n";
    text += "TextureItem fx/flare100\n{\nParam U1 0\nParam V1 0.5\nParam U2 1\nParam V2 1\n}\n}\n";
    cParticleDefReader reader;
    reader.SetText(text.data(), text.size());
    EXPECT_TRUE(atlases->ParseAtlas(reader, "fx.ats"));
    return atlases;
}

} // namespace

TEST(ParticleFrames, NumberedFramesAreCountedInTheAtlases) {
    std::unique_ptr<cTextureAtlasManager> atlases(LoadAtlas());
    EXPECT_EQ(CountNumberedFrames("smoke000.dds"), 5);
    EXPECT_EQ(CountNumberedFrames("smoke.dds"), 0);
    EXPECT_EQ(CountNumberedFrames("flare100.dds"), 0);
    // Two trailing zeros are no sequence, even where the cut name would find the frames.
    EXPECT_EQ(CountNumberedFrames("smoke100.dds"), 0);
    EXPECT_EQ(CountNumberedFrames("fire000.dds"), 0);
    EXPECT_STREQ(NumberedFrameName("smoke000.dds", 7).CStr(), "smoke007.dds");
    EXPECT_STREQ(NumberedFrameName("smoke000", 3).CStr(), "smoke003");

    // A texture with numbered followers gives one frame each; the end frame is clamped to them.
    cSpriteParticleType type("t", nullptr, nullptr);
    type.animEndFrame = 9;
    ASSERT_TRUE(type.SetTexture("smoke000.dds"));
    ASSERT_EQ(type.Frames().size(), 5u);
    EXPECT_FLOAT_EQ(type.Frames()[3].umin, 0.6f);
    EXPECT_FLOAT_EQ(type.Frames()[3].vmax, 0.5f);
    EXPECT_EQ(type.animEndFrame, 4);
    // An unknown texture is drawn whole; an empty name changes nothing.
    ASSERT_TRUE(type.SetTexture("other.dds"));
    ASSERT_EQ(type.Frames().size(), 1u);
    EXPECT_EQ(type.Frames()[0].umax, 1.0f);
    EXPECT_FALSE(type.SetTexture(""));
    EXPECT_EQ(type.Frames().size(), 1u);
}
