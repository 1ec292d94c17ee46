#include "gui/elements/GuiCurve.h"

#include "core/RefCounted.h"
#include "gui/core/GuiPropertyWriter.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "tools/texture/TextureWriter.h"

#include "GuiKindFixture.h"

#include <cmath>

namespace {

class GuiCurveTest : public cGuiKindTest {
protected:
    GuiCurveTest() {
        const std::vector<uint8_t> tga = texturewriter::TgaBytes(texturewriter::MakePattern("white", 32, 32));
        folder.Write("pics/dial.tga", std::string(tga.begin(), tga.end()));
        layer = Load("curve");
    }
    cGuiCurve* Curve(const char* name) { return Find<cGuiCurve>(layer, name); }
    static int32_t Triangles(const cGuiCurve& curve) {
        const cMesh* mesh = curve.GetNode()->GetMesh();
        return mesh && mesh->GetSubset(0) ? mesh->GetSubset(0)->GetPrimitiveCount() : 0;
    }
    cGuiLayer* layer = nullptr;
};

} // namespace

TEST_F(GuiCurveTest, TwoPointsMakeAnArrowWithItsTextureSpreadOverTailShaftAndHead) {
    cGuiCurve* arrow = Curve("Arrow_Curve");
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->GetClassName(), "cGuiCurve");
    const auto& v = arrow->Vertices();
    ASSERT_EQ(v.size(), 10u); // 5 rows of 2
    EXPECT_EQ(Triangles(*arrow), 8);
    EXPECT_EQ(arrow->Indices().size(), 24u);
    EXPECT_NEAR(v[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(v[9].x, 0.5f, 1e-6f);
    for (size_t i = 0; i < v.size(); i += 2) {
        EXPECT_NEAR(v[i].y, 0.09f * 0.75f, 1e-6f) << i;
        EXPECT_NEAR(v[i + 1].y, 0.11f * 0.75f, 1e-6f) << i;
        EXPECT_FLOAT_EQ(v[i].v, 0.0f);
        EXPECT_FLOAT_EQ(v[i + 1].v, 1.0f);
    }
    // The added points lie 1.2 apart: m = 1.2 / 4.78, weights (c - 1) m + 1 over four equal steps.
    const float m = 1.2f / 4.78f;
    const float w[4] = {0.9f * m + 1.0f, -0.9025f * m + 1.0f, -0.9f * m + 1.0f, 9.0f * m + 1.0f};
    const float total = w[0] + w[1] + w[2] + w[3];
    float sum = 0.0f;
    for (int row = 0; row < 5; ++row) {
        EXPECT_NEAR(v[2 * row].u, sum / total, 1e-5f) << row;
        if (row < 4) sum += w[row];
    }
    const std::vector<uint16_t> first(arrow->Indices().begin(), arrow->Indices().begin() + 6);
    EXPECT_EQ(first, (std::vector<uint16_t>{0, 2, 1, 2, 3, 1}));
    // "PosArray" goes back out as it came in.
    cGuiPropertyWriter out;
    arrow->WriteProperties(out);
    EXPECT_NE(out.Text().find("{ 0.5, 0.100000001, 0.00999999978 }"), std::string::npos) << out.Text();

    cGuiCurve* lone = Curve("Lone_Curve");
    EXPECT_EQ(lone->PosArrayCount(), 1);
    EXPECT_TRUE(lone->Vertices().empty());
    EXPECT_EQ(Triangles(*lone), 0);
}

TEST_F(GuiCurveTest, RunTimePointsRebuildTheBuffersOnlyWhenTheCountChanges) {
    cGuiCurve* route = Curve("Route_Curve");
    route->AddPoint({0.1f, 0.5f}, 0.02f);
    route->BuildExtended();
    EXPECT_TRUE(route->Vertices().empty()) << "one point draws nothing";
    route->AddPoint({0.3f, 0.5f}, 0.0f);
    route->AddPoint({0.5f, 0.5f}, 0.02f);
    route->BuildExtended();
    ASSERT_EQ(route->Vertices().size(), 63u); // 21 rows of 3
    EXPECT_EQ(Triangles(*route), 80);
    // The half-width runs linearly: halfway along the first span 0.01, pinched to 0 at the middle point.
    const auto& v = route->Vertices();
    EXPECT_NEAR(v[5 * 3].y, (0.5f - 0.01f) * 0.75f, 1e-5f);
    EXPECT_NEAR(v[5 * 3 + 2].y, (0.5f + 0.01f) * 0.75f, 1e-5f);
    EXPECT_NEAR(v[10 * 3].y, v[10 * 3 + 2].y, 1e-6f);
    EXPECT_NEAR(v[10 * 3 + 1].y, 0.5f * 0.75f, 1e-6f);
    // The middle column reads the middle of the texture, the ends U 0 and 1.
    EXPECT_FLOAT_EQ(v[1].v, 0.5f);
    EXPECT_NEAR(v[0].u, 0.0f, 1e-6f);
    EXPECT_NEAR(v[60].u, 1.0f, 1e-5f);
    EXPECT_EQ(route->BufferBuilds(), 1);

    route->AddPoint({0.7f, 0.6f}, 0.02f);
    route->BuildExtended();
    EXPECT_EQ(route->Vertices().size(), 93u);
    EXPECT_EQ(route->BufferBuilds(), 2);
    cD3DVertexBuffer* stream = route->GetNode()->GetMesh()->GetVertexStream(0);
    route->ClearPoints();
    for (float x : {0.1f, 0.2f, 0.4f, 0.8f})
        route->AddPoint({x, 0.3f}, 0.01f);
    route->BuildExtended();
    EXPECT_EQ(route->BufferBuilds(), 2);
    EXPECT_EQ(route->GetNode()->GetMesh()->GetVertexStream(0), stream);
}

TEST_F(GuiCurveTest, ARouteThatTurnsFollowsTheSplineAndWidensAcrossIt) {
    // (0.1, 0.5) -> (0.3, 0.5) -> (0.3, 0.7), half-width 0.02: the added points are (-0.1, 0.5) and
    // (0.3, 0.7). Halfway along the first span the spline is at (0.2125, 0.4875), heading towards its
    // point at t = 0.6, (0.2344, 0.4856): direction (0.99625, -0.08643), so the offset across is
    // (0.0017287, 0.0199252) and the row's three vertices run from the offset's negative end to its positive.
    cGuiCurve* route = Curve("Route_Curve");
    route->AddPoint({0.1f, 0.5f}, 0.02f);
    route->AddPoint({0.3f, 0.5f}, 0.02f);
    route->AddPoint({0.3f, 0.7f}, 0.02f);
    route->BuildExtended();
    ASSERT_EQ(route->Vertices().size(), 63u);
    const auto& v = route->Vertices();
    struct {
        size_t index;
        float x, y;
    } const row5[] = {{15, 0.2107713f, 0.3506811f}, {16, 0.2125f, 0.365625f}, {17, 0.2142287f, 0.3805689f}};
    for (const auto& c : row5) {
        EXPECT_NEAR(v[c.index].x, c.x, 2e-6f) << c.index;
        EXPECT_NEAR(v[c.index].y, c.y, 2e-6f) << c.index;
    }
    // The last row ends on the last point, across the upward heading: x spreads, y does not.
    EXPECT_NEAR(v[61].x, 0.3f, 1e-6f);
    EXPECT_NEAR(v[61].y, 0.7f * 0.75f, 1e-6f);
}

TEST_F(GuiCurveTest, CoincidingPointsAndTooManyPointsStayBounded) {
    cGuiCurve* route = Curve("Route_Curve");
    route->AddPoint({0.4f, 0.4f}, 0.01f);
    route->AddPoint({0.4f, 0.4f}, 0.01f);
    route->BuildExtended();
    ASSERT_EQ(route->Vertices().size(), 10u);
    for (const sGuiVertex& v : route->Vertices()) {
        EXPECT_FLOAT_EQ(v.u, 0.0f);
        EXPECT_FALSE(std::isnan(v.x));
    }
    route->ClearPoints();
    for (int32_t i = 0; i < cGuiCurve::kMaxPoints; ++i)
        ASSERT_TRUE(route->AddPoint({static_cast<float>(i) * 0.001f, 0.5f}, 0.01f));
    EXPECT_FALSE(route->AddPoint({9.0f, 0.5f}, 0.01f));
    route->BuildExtended();
    EXPECT_EQ(route->Vertices().size(), 3u * (10u * 2184u + 1u));
    EXPECT_LE(route->Vertices().size(), 65536u);
    uint16_t highest = 0;
    for (uint16_t index : route->Indices())
        highest = std::max(highest, index);
    EXPECT_EQ(highest + 1u, route->Vertices().size());
}
