// The map's order arrows as the GUI draws them: a shape made on a layer has curves that can draw (a
// node, a material), a segment builds its arrow's geometry between the two map points and binds the
// style's picture, and the dark order colours are shown at full brightness over the map's dark sea.
#include "screens/map/Map.h"
#include "screens/map/MapShapeLines.h"

#include "gui/elements/GuiCurve.h"
#include "gui/elements/GuiKindFixture.h"
#include "render/Material.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MapShapeLinesDrawTest : public cGuiKindTest {
protected:
    MapShapeLinesDrawTest() {
        const std::vector<uint8_t> tga = texturewriter::TgaBytes(texturewriter::MakePattern("maparrow", 64, 16));
        for (const char* style : {"arrow_ai", "arrow_other", "arrow_actunit"})
            folder.Write(std::string("gui/map/") + style + ".tga", std::string(tga.begin(), tga.end()));
        layer = Load("curve");
        // 7000 x 5000 round the origin: a view of 7700 x 5775 on (0, 0).
        map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
        map.levelFactor = 0.5f;
    }
    cGuiLayer* layer = nullptr;
    GIMap map;
};

} // namespace

TEST_F(MapShapeLinesDrawTest, ASegmentBuildsItsArrowBetweenTheMapPointsInTheOrderColourAtFullBrightness) {
    ASSERT_NE(layer, nullptr);
    MapShapeLines shape(layer);
    cGuiCurve* curve = shape.Curve(0);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(curve->GetMaterial(), nullptr) << "a curve without a material draws nothing";
    EXPECT_EQ(curve->GetParent(), layer);
    EXPECT_FALSE(curve->IsShown());

    // From (0.6, 0.4) to (0.3, 0.7) on the map, 0.01 wide on either side (level factor 0.5 x 0.02).
    shape.DrawSegment(map, {770.0f, 0.0f, 577.5f}, {-1540.0f, 0.0f, -1155.0f}, MapShapeLines::kBlue, 1);
    const auto& v = curve->Vertices();
    // A two-point arrow: five rows of two, from the first end to the second (y scaled by 0.75).
    ASSERT_EQ(v.size(), 10u);
    EXPECT_NEAR(0.5f * (v[0].x + v[1].x), 0.6f, 1e-4f);
    EXPECT_NEAR(0.5f * (v[0].y + v[1].y), 0.4f * 0.75f, 1e-4f);
    EXPECT_NEAR(0.5f * (v[8].x + v[9].x), 0.3f, 1e-4f);
    EXPECT_NEAR(0.5f * (v[8].y + v[9].y), 0.7f * 0.75f, 1e-4f);
    // Across the line: 2 x 0.01 at right angles to it (in the unscaled frame).
    const float across = std::hypot(v[1].x - v[0].x, (v[1].y - v[0].y) / 0.75f);
    EXPECT_NEAR(across, 0.02f, 1e-4f);
    EXPECT_TRUE(curve->IsShown());
    EXPECT_NE(curve->GetMaterial()->GetTexture(0), nullptr) << "the style's arrow picture";

    // Blue (17, 44, 89) shown as (17/89, 44/89, 1) with its alpha 0.8; the record keeps the order's.
    const cVector4 shown = curve->GetColor();
    EXPECT_NEAR(shown.x, 17.0f / 89.0f, 1e-5f);
    EXPECT_NEAR(shown.y, 44.0f / 89.0f, 1e-5f);
    EXPECT_NEAR(shown.z, 1.0f, 1e-6f);
    EXPECT_NEAR(shown.w, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(shape.Drawn()[0].colour[2], 89.0f / 255.0f);

    // A second draw of the same shape moves the arrow; hiding takes it off the map.
    shape.DrawSegment(map, {0.0f, 0.0f, 0.0f}, {770.0f, 0.0f, 0.0f}, MapShapeLines::kRed, 2);
    EXPECT_NEAR(0.5f * (curve->Vertices()[0].x + curve->Vertices()[1].x), 0.5f, 1e-4f);
    EXPECT_NEAR(0.5f * (curve->Vertices()[8].x + curve->Vertices()[9].x), 0.6f, 1e-4f);
    EXPECT_NEAR(curve->GetColor().x, 1.0f, 1e-6f) << "red's strongest channel";
    EXPECT_NEAR(curve->GetColor().y, 17.0f / 124.0f, 1e-5f);
    shape.HideAll();
    EXPECT_FALSE(curve->IsShown());
}

TEST(MapShapeLinesColourTest, EachOrderColourKeepsItsHueWithItsStrongestChannelAtFull) {
    struct sCase {
        const float* colour;
        float r, g, b;
    };
    for (const sCase c : {sCase{MapShapeLines::kRed, 1.0f, 17.0f / 124.0f, 9.0f / 124.0f},
                          sCase{MapShapeLines::kBlue, 17.0f / 89.0f, 44.0f / 89.0f, 1.0f},
                          sCase{MapShapeLines::kGreen, 20.0f / 69.0f, 1.0f, 9.0f / 69.0f}}) {
        const std::array<float, 4> shown = MapShapeLines::DisplayColour(c.colour);
        EXPECT_NEAR(shown[0], c.r, 1e-5f);
        EXPECT_NEAR(shown[1], c.g, 1e-5f);
        EXPECT_NEAR(shown[2], c.b, 1e-5f);
        EXPECT_FLOAT_EQ(shown[3], 0.8f);
    }
    // Black stays black rather than dividing by nothing.
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    const std::array<float, 4> shown = MapShapeLines::DisplayColour(black);
    EXPECT_EQ(shown[0], 0.0f);
    EXPECT_EQ(shown[3], 0.5f);
}
