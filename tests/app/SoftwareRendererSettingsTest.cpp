// The first start's settings by renderer: a software rasteriser starts at the lowest level of each
// graphics setting, any other renderer at the full ones, and VARDECK_QUALITY overrides either way.
#include "app/SoftwareRendererSettings.h"

#include "app/Options.h"

#include <gtest/gtest.h>

using eLevel = cSoftwareRendererSettings::eLevel;

TEST(SoftwareRendererSettings, LevelByRendererStringAndSwitch) {
    const struct {
        const char* renderer;
        const char* quality;
        eLevel level;
    } rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "", eLevel::kLowest},
        {"softpipe", "", eLevel::kLowest},
        {"Gallium 0.4 on LLVMPIPE (LLVM 3.4, 128 bits)", "auto", eLevel::kLowest},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", eLevel::kFull},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", "", eLevel::kFull},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", "", eLevel::kFull},
        // No device yet: nothing says the machine is slow.
        {"", "", eLevel::kFull},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "full", eLevel::kFull},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", "lowest", eLevel::kLowest},
        // An unknown word chooses by the renderer.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "ultra", eLevel::kLowest},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", "Lowest", eLevel::kFull},
    };
    for (const auto& row : rows)
        EXPECT_EQ(cSoftwareRendererSettings::Choose(row.renderer, row.quality), row.level)
            << row.renderer << " / " << row.quality;
}

TEST(SoftwareRendererSettings, LowestTakesEveryGraphicsSettingDownAndLeavesTheRest) {
    MOptions options;
    options.antialias = 4;
    options.antialiasIndex = 1;
    options.resolutionWidth = 1280;
    options.resolutionHeight = 720;
    options.masterVolume = 0.75f;
    options.gamma = 0.25f;
    ASSERT_TRUE(options.shadow && options.reflection && options.clouds && options.foliage && options.MotionBlur);
    cSoftwareRendererSettings::ApplyLowest(options);
    EXPECT_EQ(options.antialias, 0);
    EXPECT_EQ(options.antialiasIndex, 0);
    EXPECT_EQ(options.textureDetail, 0);
    EXPECT_EQ(options.objectDetail, 0);
    EXPECT_FALSE(options.shadow);
    EXPECT_FALSE(options.secondShadow);
    EXPECT_FALSE(options.reflection);
    EXPECT_FALSE(options.clouds);
    EXPECT_FALSE(options.foliage);
    EXPECT_FALSE(options.MotionBlur);
    EXPECT_EQ(options.oldFilmEffect, 0);
    EXPECT_EQ(options.renderScale, 50);
    // The window, the picture's brightness and the sound are no cost of drawing.
    EXPECT_EQ(options.resolutionWidth, 1280);
    EXPECT_EQ(options.resolutionHeight, 720);
    EXPECT_TRUE(options.vsync);
    EXPECT_FLOAT_EQ(options.gamma, 0.25f);
    EXPECT_FLOAT_EQ(options.masterVolume, 0.75f);
    // The lowest detail levels give the game camera its smallest detail factor.
    EXPECT_FLOAT_EQ(options.CameraDetailFactor(), 0.5f);
}
