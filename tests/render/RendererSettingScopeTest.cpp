#include "render/RendererSettingScope.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(RendererSettingScope, RestoresThePreviousValueOnEveryExit) {
    cRenderer renderer;
    renderer.SetDrawSetting(3);
    {
        cRendererSettingScope outer(renderer, 7);
        EXPECT_EQ(renderer.DrawSetting(), 7);
        {
            cRendererSettingScope inner(renderer, 9);
            EXPECT_EQ(renderer.DrawSetting(), 9);
        }
        EXPECT_EQ(renderer.DrawSetting(), 7);
    }
    EXPECT_EQ(renderer.DrawSetting(), 3);

    // Thrown by a draw call outside our code: the setting is still restored.
    try {
        cRendererSettingScope scope(renderer, 1);
        throw std::runtime_error("draw failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(renderer.DrawSetting(), 3);
}
