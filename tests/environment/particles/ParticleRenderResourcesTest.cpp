// The shared particle resources load the demo's particle atlas, whose smoke frame the demo smoke
// names.
#include "environment/particles/ParticleRenderResources.h"

#include "core/SingletonRegistry.h"
#include "environment/particles/ParticleFrames.h"
#include "gui/text/TextureAtlasManager.h"

#include "support/DemoDataMount.h"

#include <gtest/gtest.h>

TEST(ParticleRenderResources, TheDemoAtlasHoldsTheSmokeFrame) {
    MountDemoData({});
    auto* atlases = new cTextureAtlasManager();
    auto* resources = new cParticleRenderResources();
    const cTextureAtlasItem* puff = atlases->FindItem("puff000.dds");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->u2, 1.0f);
    EXPECT_EQ(CountNumberedFrames("puff000.dds"), 1);
    delete resources;
    EXPECT_EQ(atlases->FindItem("puff000.dds"), nullptr);
    DestroySingletons();
}
