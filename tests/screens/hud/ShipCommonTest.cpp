// The ship HUD's edge flashes show only while the camera-control screen looks through the
// binoculars, and the binoculars come and go by the view key or the zoom axis.
#include "screens/hud/ShipCommon.h"

#include "core/SingletonRegistry.h"
#include "screens/views/InGameView.h"
#include "units/Ship.h"

#include <gtest/gtest.h>

namespace {

class ShipCommonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_InGameView = std::make_unique<GVInGame>();
        g_InGameView->cameraControl = std::make_unique<GICameraControl>();
    }
    void TearDown() override {
        g_InGameView.reset();
        DestroySingletons();
    }
};

} // namespace

TEST_F(ShipCommonTest, TheEdgeFlashesLastOnlyThroughTheBinoculars) {
    GIShipCommon hud;
    GICameraControl& camera = *g_InGameView->cameraControl;
    hud.hitIndicator.Flash(cHitDirectionIndicator::kRight);
    hud.Update(0.05f);
    EXPECT_EQ(hud.hitIndicator.Intensity(cHitDirectionIndicator::kRight), 0.0f) << "the normal view";
    hud.hitIndicator.Flash(cHitDirectionIndicator::kRight);
    camera.SetViewMode(GICameraControl::kBinocularView);
    hud.Update(0.05f);
    // 1.5 less a fifth.
    EXPECT_FLOAT_EQ(hud.hitIndicator.Intensity(cHitDirectionIndicator::kRight), 1.2f);
    camera.SetViewMode(GICameraControl::kNormalView);
    hud.Update(0.05f);
    EXPECT_EQ(hud.hitIndicator.Intensity(cHitDirectionIndicator::kRight), 0.0f);
}

TEST(CameraControlTest, TheViewKeyOrTheZoomAxisPastHalfWayTogglesTheBinoculars) {
    const struct {
        int32_t from;
        bool pressed;
        float axis;
        int32_t to;
    } cases[] = {
        {GICameraControl::kNormalView, true, 0.0f, GICameraControl::kBinocularView},
        {GICameraControl::kNormalView, false, -0.51f, GICameraControl::kBinocularView},
        {GICameraControl::kNormalView, false, -0.5f, GICameraControl::kNormalView},
        {GICameraControl::kNormalView, false, 0.9f, GICameraControl::kNormalView},
        {GICameraControl::kBinocularView, true, 0.0f, GICameraControl::kNormalView},
        {GICameraControl::kBinocularView, false, 0.51f, GICameraControl::kNormalView},
        {GICameraControl::kBinocularView, false, 0.5f, GICameraControl::kBinocularView},
        {GICameraControl::kBinocularView, false, -0.9f, GICameraControl::kBinocularView},
    };
    for (const auto& c : cases) {
        GICameraControl camera;
        camera.SetViewMode(c.from);
        camera.StepZoomInput(c.pressed, c.axis, 0.05f);
        EXPECT_EQ(camera.ViewMode(), c.to) << c.from << " " << c.pressed << " " << c.axis;
    }
}

TEST_F(ShipCommonTest, TheBinocularsHideTheShipsOwnMuzzleFlashesWhileTheyLast) {
    GIShipCommon hud;
    GICameraControl& camera = *g_InGameView->cameraControl;
    MShip ship;
    hud.SetShip(&ship);
    ASSERT_EQ(hud.Ship(), &ship);
    for (const bool binoculars : {true, false, true}) {
        camera.SetViewMode(binoculars ? GICameraControl::kBinocularView : GICameraControl::kNormalView);
        hud.Update(0.05f);
        EXPECT_EQ(ship.fireEffectsHidden, binoculars);
    }
    hud.SetShip(nullptr);
}
