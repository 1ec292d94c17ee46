#include "gui/elements/GuiProgressbar.h"
#include "gui/elements/GuiScrollbar.h"

#include "tools/texture/TextureWriter.h"

#include "GuiKindFixture.h"

#include <cmath>

namespace {

class GuiBarsTest : public cGuiKindTest {
protected:
    GuiBarsTest() {
        const std::vector<uint8_t> tga = texturewriter::TgaBytes(texturewriter::MakePattern("white", 64, 8));
        folder.Write("pics/bar.tga", std::string(tga.begin(), tga.end()));
        layer = Load("bars");
    }
    // The drawn right edge of a bar (relative to its left) and the texture's u there.
    static std::pair<float, float> RightEdge(const cGuiProgressbar& bar) {
        return {bar.Quad()[3].x, bar.Quad()[3].u};
    }
    cGuiLayer* layer = nullptr;
};

} // namespace

TEST_F(GuiBarsTest, ProgressBarCutsItsQuadAndTextureAtTheValue) {
    auto* bar = Find<cGuiProgressbar>(layer, "Health_Progbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsKindOf(cGuiIcon::StaticClassId()));
    EXPECT_STREQ(bar->GetClassName(), "cGuiProgressbar");
    // Loaded: the value is the default, the bar drawn whole all the same.
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(RightEdge(*bar).first, 0.4f);
    EXPECT_EQ(bar->GetPartialDisplayType(), cGuiIcon::kWhole);
    bar->SetValue(0.25f); // unchanged: still whole
    EXPECT_FLOAT_EQ(RightEdge(*bar).first, 0.4f);
    struct {
        float value;
        float edge; // of the 0.4 width
        float u;
    } const cases[] = {
        {0.5f, 0.2f, 0.5f},
        {1.5f, 0.4f, 1.0f},  // kept as 1.5, drawn whole
        {-0.2f, 0.0f, 0.0f}, // drawn empty
        {NAN, 0.0f, 0.0f},   // empty, not NaN corners
    };
    for (const auto& c : cases) {
        bar->SetValue(c.value);
        EXPECT_EQ(bar->GetPartialDisplayType(), cGuiIcon::kLeftPart) << c.value;
        EXPECT_NEAR(RightEdge(*bar).first, c.edge, 1e-6f) << c.value;
        EXPECT_NEAR(RightEdge(*bar).second, c.u, 1e-6f) << c.value;
        if (!std::isnan(c.value)) {
            EXPECT_FLOAT_EQ(bar->GetValue(), c.value);
        }
    }
    const int32_t builds = bar->QuadBuilds();
    bar->SetValue(0.5f);
    bar->SetValue(0.5f);
    EXPECT_EQ(bar->QuadBuilds() - builds, 2) << "the repeated value draws nothing (a change: re-apply and cut)";
    auto* plain = Find<cGuiProgressbar>(layer, "Plain_Progbar");
    EXPECT_FLOAT_EQ(plain->GetValue(), 1.0f);
    // A copy keeps the value.
    cGuiElement* copy = bar->Clone(layer);
    EXPECT_FLOAT_EQ(static_cast<cGuiProgressbar*>(copy)->GetValue(), 0.5f);
}

TEST_F(GuiBarsTest, ScrollBarClampsAndPlacesItsChildren) {
    auto* wide = Find<cGuiScrollbar>(layer, "Wide_Scrollbar");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetOrientation(), cGuiScrollbar::kHorizontal);
    EXPECT_FLOAT_EQ(wide->GetValue(), 0.0f);
    auto x = [&](const char* child) { return Find<cGuiElement>(wide, child)->GetPosition().x; };
    wide->SetValue(5.0f); // t = 0.5
    EXPECT_NEAR(x("Bar_Slider_Icon"), 0.1f + 0.5f * (1.0f - 0.3f), 1e-6f);
    EXPECT_FLOAT_EQ(x("Bar_BackArrow_Icon"), 0.0f);
    EXPECT_FLOAT_EQ(x("Bar_ForwArrow_Icon"), 0.9f);
    EXPECT_FLOAT_EQ(x("Bar_Background_Icon"), 0.1f);
    struct {
        const char* name;
        float value;
        float expected;
    } const clamps[] = {{"below", -3.0f, 0.0f}, {"above", 12.0f, 10.0f}, {"inside", 2.5f, 2.5f}};
    for (const auto& c : clamps) {
        wide->SetValue(c.value);
        EXPECT_FLOAT_EQ(wide->GetValue(), c.expected) << c.name;
    }
    EXPECT_NEAR(x("Bar_Slider_Icon"), 0.1f + 0.25f * 0.7f, 1e-6f);
    // A maximum below the minimum lowers the minimum with it and clamps the value.
    wide->SetMaxValue(-1.0f);
    EXPECT_FLOAT_EQ(wide->GetMinValue(), -1.0f);
    EXPECT_FLOAT_EQ(wide->GetValue(), -1.0f);
    // An empty range keeps the slider right after the back arrow.
    EXPECT_FLOAT_EQ(x("Bar_Slider_Icon"), 0.1f);
    wide->SetMinValue(4.0f);
    EXPECT_FLOAT_EQ(wide->GetMaxValue(), 4.0f);
    EXPECT_FLOAT_EQ(wide->GetValue(), 4.0f);

    // Vertical in lower case; a maximum 2 under a minimum 5 ends at 5, the value with them.
    auto* tall = Find<cGuiScrollbar>(layer, "Tall_Scrollbar");
    EXPECT_EQ(tall->GetOrientation(), cGuiScrollbar::kVertical);
    EXPECT_FLOAT_EQ(tall->GetMinValue(), 5.0f);
    EXPECT_FLOAT_EQ(tall->GetMaxValue(), 5.0f);
    EXPECT_FLOAT_EQ(tall->GetValue(), 5.0f);
    tall->SetMaxValue(9.0f);
    tall->SetValue(9.0f);
    EXPECT_NEAR(Find<cGuiElement>(tall, "Knob_Slider_Icon")->GetPosition().y, 0.04f + (0.5f - 0.14f), 1e-6f);
    EXPECT_NEAR(Find<cGuiElement>(tall, "Down_ForwArrow_Icon")->GetPosition().y, 0.46f, 1e-6f);
    EXPECT_EQ(Find<cGuiScrollbar>(layer, "Top_Scrollbar")->GetOrientation(), cGuiScrollbar::kHorizontal);

    // Without a back arrow the track starts at the bar's edge.
    auto* lame = Find<cGuiScrollbar>(layer, "Lame_Scrollbar");
    lame->SetValue(1.0f);
    EXPECT_NEAR(Find<cGuiElement>(lame, "Bar_Slider_Icon")->GetPosition().x, 0.8f, 1e-6f);
}
