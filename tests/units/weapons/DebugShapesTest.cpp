#include "units/weapons/DebugShapes.h"
#include "render/RenderBatchManager.h"
#include "scene/Camera.h"
#include "support/ScriptedRenderer.h"
#include "units/Fragile.h"
#include "units/weapons/DamageInspector.h"
#include "world/DebugDrawCallbacks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const cVector4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST(DebugShapes, ColoursPackSaturatedIntoARGB) {
    EXPECT_EQ(PackColourARGB({1.0f, 0.5f, 0.25f, 1.0f}), 0xFFFF7F3Fu);
    // Out of range and NaN saturate instead of wrapping.
    EXPECT_EQ(PackColourARGB({1.5f, -0.5f, std::nanf(""), 1e30f}), 0xFFFF0000u);
    EXPECT_EQ(PackColourARGB({0.0f, 0.0f, 0.0f, 0.0f}), 0u);
    TakeDebugLines();
    DebugDrawLine({0, 0, 0}, {1, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 1});
    const std::vector<cDebugLine> lines = TakeDebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].argbFrom, 0xFF0000FFu);
    EXPECT_EQ(lines[0].argbTo, 0xFF00FF00u);
    EXPECT_FALSE(lines[0].screen);
    DebugDrawLine2D(kRed, 1, 2, 3, 4);
    EXPECT_TRUE(TakeDebugLines().at(0).screen);
}

TEST(DebugShapes, SegmentCountsOfArcsBoxesCrossesAndCorridors) {
    TakeDebugLines();
    const struct {
        const char* name;
        void (*draw)();
        size_t lines;
    } cases[] = {
        {"half turn at 8 per turn", [] { DebugDrawArc(cMatrix4(), kRed, 1.0f, 0.0f, kPi, 8); }, 4},
        {"tiny sweep", [] { DebugDrawArc(cMatrix4(), kRed, 1.0f, 0.0f, 0.01f, 8); }, 1},
        {"negative sweep", [] { DebugDrawArc(cMatrix4(), kRed, 1.0f, 0.0f, -kPi, 8); }, 4},
        {"hostile sweep", [] { DebugDrawArc(cMatrix4(), kRed, 1.0f, 0.0f, 1e30f, 64); }, 65536},
        {"ellipse",
         [] {
             DebugDrawEllipse({}, {1, 0, 0}, {0, 0, 2}, kRed, 16);
         },
         16},
        {"horizontal circle", [] { DebugDrawCircleXZ({}, kRed, 3.0f); }, 64},
        {"box", [] { DebugDrawBox(0, 0, 0, 1, 2, 3, kRed); }, 12},
        {"coarse cross", [] { DebugDrawCross({}, kRed, 1.0f, false); }, 3 + 3 * 4},
        {"fine cross", [] { DebugDrawCross({}, kRed, 1.0f, true); }, 3 + 3 * 64},
        {"corridor 9.9 by 2",
         [] {
             DebugDrawCorridor(1, 1, {}, {0, 0, 1}, 2.0f, 9.9f);
         },
         4 * 4},
        {"corridor of step 0",
         [] {
             DebugDrawCorridor(1, 1, {}, {0, 0, 1}, 0.0f, 9.9f);
         },
         0},
        {"range marker below its target",
         [] {
             DebugDrawRangeMarker({1, 0, 1}, 5.0f, {1, 30, 1});
         },
         64},
        {"range marker",
         [] {
             DebugDrawRangeMarker({0, 0, 0}, 5.0f, {10, 0, 0});
         },
         65},
    };
    for (const auto& c : cases) {
        c.draw();
        EXPECT_EQ(TakeDebugLines().size(), c.lines) << c.name;
    }
}

TEST(DebugShapes, ShapesLieWhereTheySay) {
    TakeDebugLines();
    DebugDrawRangeMarker({0, 0, 0}, 5.0f, {10, 0, 0});
    const std::vector<cDebugLine> marker = TakeDebugLines();
    // The radius line runs from the centre towards the target, 5 long; orange.
    EXPECT_NEAR(marker.back().to.x, 5.0f, 1e-5f);
    EXPECT_EQ(marker.back().argbFrom, 0xFFFF7F00u);
    for (size_t i = 0; i + 1 < marker.size(); ++i)
        EXPECT_NEAR(std::hypot(marker[i].from.x, marker[i].from.z), 5.0f, 1e-4f);

    DebugDrawCircle({0, 0, 0}, {0, 1, 0}, 2.0f, kRed, 16);
    for (const cDebugLine& line : TakeDebugLines()) {
        EXPECT_NEAR(line.from.y, 0.0f, 1e-5f);
        EXPECT_NEAR(std::hypot(line.from.x, line.from.z), 2.0f, 1e-4f);
    }
    DebugDrawOrientedBox({1, 1, 1}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, kRed);
    for (const cDebugLine& line : TakeDebugLines())
        EXPECT_NEAR((line.to - line.from).Length(), 2.0f, 1e-5f);
    EXPECT_TRUE(IsNearZero({0.00009f, -0.00009f, 0.0f}));
    EXPECT_FALSE(IsNearZero({0.0f, 0.0f, 0.0001f}));
}

TEST(DebugShapes, ArrowHeadsFaceTheViewAndScaleWithTheArrow) {
    TakeDebugLines();
    DebugDrawArrowFacing({0, 0, 0}, {10, 0, 0}, kRed, {0, 0, 1, 1}, {0, 0, 1});
    std::vector<cDebugLine> lines = TakeDebugLines();
    ASSERT_EQ(lines.size(), 3u);
    // The head starts 1 back from the tip, 0.1 to each side, in the end colour.
    EXPECT_NEAR(lines[1].from.x, 9.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(lines[1].from.y), 0.1f, 1e-5f);
    EXPECT_EQ(lines[1].argbFrom, 0xFF0000FFu);
    // A point to itself, or an arrow along the view: the line only.
    DebugDrawArrowFacing({1, 1, 1}, {1, 1, 1}, kRed, kRed, {0, 0, 1});
    EXPECT_EQ(TakeDebugLines().size(), 1u);
    DebugDrawArrowFacing({0, 0, 0}, {0, 0, 5}, kRed, kRed, {0, 0, 1});
    EXPECT_EQ(TakeDebugLines().size(), 1u);
}

class cInspectedShip : public MFragile {
public:
    float GetFloodingLevel() const override { return 0.25f; }
};

TEST(DamageInspector, PrintsTheEntityAndItsDamageableChildrenIndented) {
    const int32_t callbacks = cDebugDrawCallbacks::Count();
    auto made = std::make_unique<MDamageInspector>();
    MDamageInspector& inspector = *made;
    // The game's debug pass draws it while it exists.
    EXPECT_EQ(cDebugDrawCallbacks::Count(), callbacks + 1);
    auto ship = std::make_unique<cInspectedShip>();
    ship->SetName("escort");
    ship->SetTypeCode(6);
    inspector.SetEntity(ship.get());
    inspector.Draw();
    EXPECT_TRUE(inspector.LastLines().empty()); // not enabled
    inspector.SetEnabled(true);
    auto* gun = new MFragile;
    gun->SetName("gun");
    gun->SetParent(ship.get());
    cDebugDrawCallbacks::RunAll();
    ASSERT_EQ(inspector.LastLines().size(), 3u);
    EXPECT_EQ(inspector.LastLines()[0].text, "escort");
    EXPECT_EQ(inspector.LastLines()[0].x, 540.0f);
    EXPECT_EQ(inspector.LastLines()[0].y, 52.0f);
    EXPECT_EQ(inspector.LastLines()[1].text, "flooded: 0.250");
    EXPECT_EQ(inspector.LastLines()[1].y, 65.0f);
    EXPECT_EQ(inspector.LastLines()[2].text, "gun");
    EXPECT_EQ(inspector.LastLines()[2].x, 560.0f);
    EXPECT_EQ(inspector.LastLines()[2].y, 80.0f);
    // An entity the world deletes lets go of the inspector.
    ship->NotifyRemoved();
    ship.reset();
    EXPECT_EQ(inspector.Entity(), nullptr);
    inspector.Draw();
    EXPECT_TRUE(inspector.LastLines().empty());
    made.reset();
    EXPECT_EQ(cDebugDrawCallbacks::Count(), callbacks);
}

} // namespace

TEST(DebugShapes, TextLabelsPrintOnlyInFrontOfTheCamera) {
    cScriptedRenderer renderer;
    cRenderBatchManager* manager = GetRenderBatchManager();
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera("text"));
    camera->SetPassIndex(0);
    // The camera stands at (0, 100, 0) looking along +z.
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    const int32_t before = manager->GetDebugLabelCount();
    DebugDrawText3D({0.0f, 100.0f, 50.0f}, "ahead");
    DebugDrawText3D({0.0f, 100.0f, -50.0f}, "behind");
    DebugDrawText3D({0.0f, 100.0f, 60.0f}, nullptr);
    EXPECT_EQ(manager->GetDebugLabelCount(), before + 3);
    manager->FlushDebugLabels(camera.Get());
    const auto& printed = manager->GetPrintedLabels();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_STREQ(printed[0].text.CStr(), "ahead");
    EXPECT_EQ(printed[1].text.Length(), 0);
    EXPECT_EQ(manager->GetDebugLabelCount(), 0);
}
