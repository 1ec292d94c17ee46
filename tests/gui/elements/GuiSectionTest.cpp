#include "gui/elements/GuiSection.h"

#include "render/Material.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "tools/texture/TextureWriter.h"

#include "GuiKindFixture.h"

#include <cmath>

namespace {

class GuiSectionTest : public cGuiKindTest {
protected:
    GuiSectionTest() {
        const std::vector<uint8_t> tga = texturewriter::TgaBytes(texturewriter::MakePattern("white", 32, 32));
        folder.Write("pics/dial.tga", std::string(tga.begin(), tga.end()));
        layer = Load("section");
    }
    cGuiSection* Section(const char* name) { return Find<cGuiSection>(layer, name); }
    static const cMeshSubset* Subset(const cGuiSection& section) {
        const cMesh* mesh = section.GetNode()->GetMesh();
        return mesh ? mesh->GetSubset(0) : nullptr;
    }
    cGuiLayer* layer = nullptr;
};

} // namespace

TEST_F(GuiSectionTest, StepCountsAndTheFilledArc) {
    cGuiSection* half = Section("Half_Section");
    ASSERT_NE(half, nullptr);
    EXPECT_STREQ(half->GetClassName(), "cGuiSection");
    EXPECT_EQ(half->GetStepCount(), 36);
    EXPECT_EQ(half->VertexCount(), 38);
    EXPECT_EQ(half->PrimitiveCount(), 36);
    // The centre, the top of the box, then clockwise on screen to the bottom for a half disc.
    const auto& v = half->Vertices();
    EXPECT_NEAR(v[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(v[0].y, 0.1f, 1e-6f);
    EXPECT_NEAR(v[1].x, 0.1f, 1e-6f);
    EXPECT_NEAR(v[1].y, 0.0f, 1e-6f);
    EXPECT_NEAR(v[19].x, 0.2f, 1e-5f); // 18 steps: 90 degrees, the right edge
    EXPECT_NEAR(v[19].y, 0.1f, 1e-5f);
    EXPECT_NEAR(v[37].x, 0.1f, 1e-5f);
    EXPECT_NEAR(v[37].y, 0.2f, 1e-5f);
    // Mode 0 reads the texture's middle column, bottom at the centre, top at the rim.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[5].v, 0.0f);
    EXPECT_EQ(half->Indices()[0], 0);
    EXPECT_EQ(half->Indices()[1], 1);
    EXPECT_EQ(half->Indices()[2], 2);
    const cMeshSubset* subset = Subset(*half);
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(subset->GetPrimitiveCount(), 36);
    EXPECT_EQ(half->GetNode()->GetMesh()->GetIndexBuffer()->GetCount(), 432u);

    struct {
        float value;
        int32_t steps;
        float lastAngle; // of the last rim point, radians clockwise from the top
    } const cases[] = {
        {0.0f, 0, 0.0f},
        {0.51f, 37, 0.51f * 6.283185f}, // 36.72 steps: the last one shorter than 5 degrees
        {1.2f, 72, 6.283185f},
        {NAN, 0, 0.0f},
    };
    for (const auto& c : cases) {
        half->SetValues(c.value, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(half->GetStepCount(), c.steps) << c.value;
        EXPECT_EQ(half->PrimitiveCount(), c.steps) << c.value;
        const sGuiVertex& last = v[c.steps + 1];
        EXPECT_NEAR(last.x, 0.2f * (std::sin(c.lastAngle) / 2.0f + 0.5f), 1e-5f) << c.value;
        EXPECT_NEAR(last.y, 0.2f * (0.5f - std::cos(c.lastAngle) / 2.0f), 1e-5f) << c.value;
    }
    EXPECT_FLOAT_EQ(half->GetValue(), 0.0f);
    half->SetValues(1.2f, 4.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(half->GetValue(), 1.0f);
    EXPECT_NEAR(half->GetStartAngle(), 4.0f - 6.283185f, 1e-6f);
    // The start angle is kept in (-pi, pi]: the remainder of a turn, then a turn off or on.
    const struct {
        float given, kept;
    } angles[] = {{-4.0f, 6.283185f - 4.0f}, {7.0f, 7.0f - 6.283185f}, {-10.0f, 12.56637f - 10.0f}};
    for (const auto& a : angles) {
        half->SetValues(0.5f, a.given, 0.0f, 1.0f);
        EXPECT_NEAR(half->GetStartAngle(), a.kept, 1e-5f) << a.given;
    }
}

TEST_F(GuiSectionTest, CounterClockwiseMirrorsTheFillAndKeepsTheFacing) {
    cGuiSection* half = Section("Half_Section");
    half->clockWise = false;
    half->SetValues(0.25f, 0.0f, 0.0f, 1.0f);
    // A quarter running left from the top: ends at the left edge.
    const sGuiVertex& last = half->Vertices()[19];
    EXPECT_NEAR(last.x, 0.0f, 1e-5f);
    EXPECT_NEAR(last.y, 0.1f, 1e-5f);
    EXPECT_EQ(half->Indices()[1], 2);
    EXPECT_EQ(half->Indices()[2], 1);
    // The triangle's corners turn the same way on screen as a clockwise fill's.
    auto cross = [&](const std::array<uint16_t, 432>& ix, const std::array<sGuiVertex, 146>& vx) {
        const sGuiVertex& a = vx[ix[0]];
        const sGuiVertex& b = vx[ix[1]];
        const sGuiVertex& c = vx[ix[2]];
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const float mirrored = cross(half->Indices(), half->Vertices());
    half->clockWise = true;
    half->SetValues(0.5f, 0.0f, 0.0f, 1.0f);
    EXPECT_GT(mirrored * cross(half->Indices(), half->Vertices()), 0.0f);
}

TEST_F(GuiSectionTest, RingSpreadsTheTextureRangeOverItsSteps) {
    cGuiSection* ring = Section("Ring_Section");
    EXPECT_EQ(ring->GetStepCount(), 18);
    EXPECT_EQ(ring->VertexCount(), 38);
    EXPECT_EQ(ring->PrimitiveCount(), 36);
    const auto& v = ring->Vertices();
    // Inner rim at scale 0.75 of a 0.4 x 0.2 box, top centre.
    EXPECT_NEAR(v[0].y, 0.2f * (0.5f - 0.75f / 2.0f), 1e-6f);
    EXPECT_NEAR(v[1].y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.0f);
    // u from 0.2 to 0.6 in 18 steps.
    EXPECT_NEAR(v[0].u, 0.2f, 1e-6f);
    EXPECT_NEAR(v[1].u, 0.2f, 1e-6f);
    EXPECT_NEAR(v[36].u, 0.6f, 1e-5f);
    // A quarter: the outer rim ends at the right edge.
    EXPECT_NEAR(v[37].x, 0.4f, 1e-5f);
    const std::vector<uint16_t> first(ring->Indices().begin(), ring->Indices().begin() + 6);
    EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 3, 0, 3, 2}));

    cGuiSection* odd = Section("Odd_Section");
    EXPECT_EQ(odd->PrimitiveCount(), 0);
    ASSERT_NE(Subset(*odd), nullptr);
    EXPECT_EQ(Subset(*odd)->GetPrimitiveCount(), 0);
}

TEST_F(GuiSectionTest, UntexturedGaugeWaitsForItsFirstChangeAndFadesToTheTarget) {
    cGuiSection* gauge = Section("Gauge_Section");
    EXPECT_EQ(gauge->Rebuilds(), 0);
    gauge->SetTexture(cString(""));
    gauge->SetValues(0.5f, 0.0f, 0.0f, 1.0f); // as loaded: nothing changes
    EXPECT_EQ(gauge->Rebuilds(), 0);
    gauge->SetValues(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(gauge->Rebuilds(), 1);
    auto* fade = static_cast<cGuiSectionValueFade*>(gauge->GetAnimationTrack(2));
    fade->SetFade(1.0f, 0.5f);
    fade->delay = 0.5f;
    float seconds = 0.0f;
    while (gauge->HasAnimationTrack() && seconds < 10.0f) {
        gauge->Update(0.25f);
        seconds += 0.25f;
        if (seconds == 1.5f) {
            EXPECT_FLOAT_EQ(gauge->GetValue(), 0.5f);
        }
    }
    EXPECT_FLOAT_EQ(gauge->GetValue(), 1.0f);
    // Full after the delay and two seconds; the track ends at the next update.
    EXPECT_FLOAT_EQ(seconds, 2.75f);
    // Another kind's value fade ends at once.
    cGuiElement* plain = CreateGuiElementWithNode(kGuiGroup, "Plain_Group", nullptr);
    EXPECT_FALSE(plain->GetAnimationTrack(2)->Update(0.1f));
    delete plain;
}

TEST_F(GuiSectionTest, ADiscShowsTheWindowOfAGivenPictureTurnedByItsTextureAngle) {
    cGuiSection* disc = Section("Disc_Section");
    ASSERT_NE(disc, nullptr);
    cRefPtr<cTexture> picture;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float size[2] = {0.0f, 0.0f};
    picture.Attach(GetGuiManager()->GetTexture(cString("pics/dial.tga"), rect, size, 1.0f));
    ASSERT_NE(picture.Get(), nullptr);
    // The window (0.2, 0.3)-(0.6, 0.7): its middle (0.4, 0.5) at the disc's centre, its top edge at
    // the top of the rim, its right edge at the rim's right (a quarter of 72 steps on).
    const float window[4] = {0.2f, 0.3f, 0.6f, 0.7f};
    disc->SetTextureWindow(picture.Get(), window);
    const auto& v = disc->Vertices();
    EXPECT_EQ(disc->VertexCount(), 74);
    EXPECT_NEAR(v[0].u, 0.4f, 1e-6f);
    EXPECT_NEAR(v[0].v, 0.5f, 1e-6f);
    EXPECT_NEAR(v[1].u, 0.4f, 1e-6f);
    EXPECT_NEAR(v[1].v, 0.3f, 1e-6f);
    EXPECT_NEAR(v[19].u, 0.6f, 1e-5f);
    EXPECT_NEAR(v[19].v, 0.5f, 1e-5f);
    ASSERT_NE(Subset(*disc), nullptr);
    EXPECT_EQ(Subset(*disc)->GetMaterial()->GetTexture(0), picture.Get());
    // The same window again builds nothing; a turn of a quarter brings the right edge to the top.
    const int32_t builds = disc->Rebuilds();
    disc->SetTextureWindow(picture.Get(), window);
    EXPECT_EQ(disc->Rebuilds(), builds);
    disc->SetTextureAngle(1.5707963f);
    EXPECT_NEAR(v[1].u, 0.6f, 1e-5f);
    EXPECT_NEAR(v[1].v, 0.5f, 1e-5f);
    // A moved window moves the picture: the centre follows.
    const float moved[4] = {0.5f, 0.3f, 0.9f, 0.7f};
    disc->SetTextureWindow(picture.Get(), moved);
    EXPECT_NEAR(v[0].u, 0.7f, 1e-6f);
}
