// The ship HUD's edge flashes show only while the camera-control screen looks through the
// binoculars, and the binoculars come and go by the view key or the zoom axis. The repair cross
// holds interface layer 3 and action list 3 while it is up.
#include "screens/hud/ShipCommon.h"

#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "render/PostProcessPipeline.h"
#include "screens/ScreenTable.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "support/ActionSetRecorder.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "world/update/WorldClock.h"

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

// Opening, the repair cross puts the order cross away at once and takes layer 3 with the cross's
// input groups (its keys and the pointing) as action list 3; both stay through the fade and the
// view empties them at its end.
TEST_F(ShipCommonTest, TheRepairCrossHoldsLayerThreeAndTheCrossInputsUntilItsFadeEnds) {
    auto recorder = std::make_unique<cActionSetRecorder>();
    const cActionSetRecorder& host = *recorder;
    g_InGameView->pause = std::make_unique<GIPause>();
    g_InGameView->pause->AdoptHost(std::move(recorder));
    g_InGameView->shipCommon = std::make_unique<GIShipCommon>();
    GIShipCommon& hud = *g_InGameView->shipCommon;
    hud.Create();
    GIOverlayShortcut& orders = *g_InGameView->overlayShortcut;
    orders.Show();
    sRepairFrame frame;
    frame.dt = 0.05f;
    frame.keyHeld = true;
    ASSERT_TRUE(hud.repair.Update(frame));
    ASSERT_TRUE(hud.repair.IsOpen());
    EXPECT_FALSE(orders.IsShown());
    EXPECT_EQ(cScreenTable::Instance()->Layer(3), std::vector<int32_t>{GIShipCommon::GIID_SHIPCOMMON});
    EXPECT_EQ(host.lists[3], (std::vector<int32_t>{24, 25}));
    frame.keyHeld = false;
    frame.keyReleased = true;
    hud.repair.Update(frame);
    frame.keyReleased = false;
    ASSERT_TRUE(hud.repair.IsClosing());
    int32_t frames = 1;
    while (hud.IsRepairActive() && frames < 40) {
        EXPECT_EQ(host.lists[3], (std::vector<int32_t>{24, 25})) << frames;
        hud.repair.Update(frame);
        ++frames;
    }
    ASSERT_FALSE(hud.IsRepairActive()) << "a second of fading";
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
    EXPECT_TRUE(host.lists[3].empty());
    EXPECT_EQ(host.installed3, (std::vector<std::vector<int32_t>>{{24, 25}, {}}));

    // The pause menu ends a cross that is still open before it keeps the layer to give back.
    frame.keyHeld = true;
    hud.repair.Update(frame);
    ASSERT_TRUE(hud.repair.IsOpen());
    g_InGameView->pause->Open();
    EXPECT_FALSE(hud.IsRepairActive());
    EXPECT_TRUE(host.lists[3].empty());
    g_InGameView->pause->Resume();
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
}

TEST_F(ShipCommonTest, AHitWhileAimingBlursThePictureThroughTheChainsSightPass) {
    auto* pipeline = new cPostProcessPipeline(); // owned by the singleton registry
    MShipGlobals& globals = *GetShipGlobals();
    globals.pipeSight.enabled = true;
    globals.pipeSight.blurAdd = {0.6f, 0.4f, 0.15f, 0.0f};
    globals.pipeSight.blurSpring = 40.0f;
    globals.pipeSight.blurDrag = 6.0f;
    globals.pipeSight.blurRate = 0.5f;
    cInputActionMap* input = GetInputManager();
    ASSERT_TRUE(input->DefineAction(GIShipCommon::kAimAction, {-1}, false));
    input->Update(0.05f);
    input->ForceActionValue(GIShipCommon::kAimAction, 1.0f);
    GIShipCommon hud;
    MShip ship;
    hud.SetShip(&ship);
    GetWorldClock().worldTime = 10.0f;
    ship.lastClassHitTime = {9.97f, -1e10f, -1e10f};
    hud.Update(0.05f);
    // A heavy hit: blur 0.6 swings to 0.54 in the frame; the sight gets 3 - 2 x 0.54 and 0.5 x 0.54.
    EXPECT_TRUE(pipeline->IsPipeSightOn());
    EXPECT_NEAR(pipeline->PipeSightStrength(), 1.92f, 1e-5f);
    // Without the tuning's switch the blur is off at once.
    globals.pipeSight.enabled = false;
    hud.Update(0.05f);
    EXPECT_FALSE(pipeline->IsPipeSightOn());
    hud.SetShip(nullptr);
    GetWorldClock().worldTime = 0.0f;
}
