#include "scene/FogSettings.h"

#include <gtest/gtest.h>

TEST(FogSettingsTest, DefaultsAndPlainStorage) {
    cFogSettings* fog = new cFogSettings();
    struct sCase {
        float value;
        float expected;
    };
    const sCase defaults[] = {
        {fog->GetDistStart(), 200.0f},           {fog->GetDistEnd(), 7000.0f},
        {fog->GetDistDensity(), 0.4f},           {fog->GetHeightDensity(), 0.4f},
        {fog->GetHeightEnd(), 200.0f},           {fog->GetUnderwaterHeightEnd(), -120.0f},
        {fog->GetUnderwaterDistMax(), 800.0f},   {fog->GetUnderwaterDistMinValue(), 0.97f},
        {fog->GetUnderwaterCutDepth(), -200.0f}, {fog->GetUnderwaterMaxDepth(), -140.0f},
        {fog->GetUnderwaterMaxValue(), 0.995f},  {fog->GetFogColor()[3], 0.0f},
        {fog->GetDirFogColor(3)[0], 0.0f},
    };
    for (const sCase& c : defaults)
        EXPECT_FLOAT_EQ(c.value, c.expected);

    fog->SetDirFogColor(2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_FLOAT_EQ(fog->GetDirFogColor(2)[3], 0.4f);
    for (int32_t i : {0, 1, 3})
        EXPECT_FLOAT_EQ(fog->GetDirFogColor(i)[1], 0.0f);
    fog->SetDistEnd(50.0f);
    EXPECT_FLOAT_EQ(fog->GetDistEnd(), 50.0f);
    EXPECT_FLOAT_EQ(fog->GetDistStart(), 200.0f);
    fog->Release();
}
