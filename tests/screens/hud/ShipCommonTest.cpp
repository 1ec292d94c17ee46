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
#include "support/LayoutGui.h"
#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiSection.h"
#include "units/HudSelection.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/Gun.h"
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

namespace {

SEntity* g_followed = nullptr;

// A live unit the ship launched.
std::unique_ptr<MVehicle> LaunchedUnit(MShip& ship) {
    auto unit = std::make_unique<MVehicle>();
    unit->active = true;
    ship.AddLaunchedUnit(unit.get());
    return unit;
}

} // namespace

// The launch key clears the ship's launched-unit slot as it sends the launch: a unit launched
// before the press is never followed, however long the key is held; the unit this launch puts in
// the slot takes the controls once the key has been held past a second. Letting go first clears
// the slot and keeps the player on the ship.
TEST_F(ShipCommonTest, TheLaunchKeyFollowsOnlyTheUnitItsOwnLaunchPutInTheSlot) {
    g_followed = nullptr;
    SetHudSelection({[](SEntity* unit) { g_followed = unit; }, nullptr});
    cInputActionMap* input = GetInputManager();
    ASSERT_TRUE(input->DefineAction(GIShipCommon::kLaunchAction, {-1}, false));
    GIShipCommon hud;
    hud.Create();
    MShip ship;
    const std::unique_ptr<MVehicle> earlier = LaunchedUnit(ship);
    ASSERT_TRUE(ship.IsLaunchedUnitReady());
    hud.SetShip(&ship);
    hud.Show();
    ASSERT_TRUE(hud.IsShown());

    input->Update(0.05f);
    input->InjectActionPress(GIShipCommon::kLaunchAction, 1.0f, cString());
    hud.Update(0.05f);
    EXPECT_EQ(ship.GetLastLaunchedUnit(), nullptr) << "the press clears the slot";
    EXPECT_FLOAT_EQ(hud.launch.Timer(), 0.05f);
    for (int32_t frame = 0; frame < 4; ++frame) {
        input->Update(0.3f);
        input->ForceActionValue(GIShipCommon::kLaunchAction, 1.0f);
        hud.Update(0.3f);
    }
    EXPECT_EQ(g_followed, nullptr) << "1.25 s held with no new unit";
    const std::unique_ptr<MVehicle> launched = LaunchedUnit(ship);
    input->Update(0.05f);
    input->ForceActionValue(GIShipCommon::kLaunchAction, 1.0f);
    hud.Update(0.05f);
    EXPECT_EQ(g_followed, launched.get());
    EXPECT_TRUE(hud.launch.Idle());

    // A second press let go after half a second: the slot is cleared, nothing is followed.
    g_followed = nullptr;
    const std::unique_ptr<MVehicle> third = LaunchedUnit(ship);
    input->Update(0.05f);
    input->InjectActionPress(GIShipCommon::kLaunchAction, 1.0f, cString());
    hud.Update(0.05f);
    const std::unique_ptr<MVehicle> fourth = LaunchedUnit(ship);
    input->Update(0.5f);
    input->ResetAction(GIShipCommon::kLaunchAction);
    hud.Update(0.5f);
    EXPECT_TRUE(hud.launch.Idle());
    EXPECT_EQ(ship.GetLastLaunchedUnit(), nullptr) << "letting go clears the slot";
    EXPECT_EQ(g_followed, nullptr);
    hud.SetShip(nullptr);
    SetHudSelection({});
}

namespace {

// The ship HUD on the game's own layouts, with a ship carrying guns of made-up classes.
class ShipCommonLayoutTest : public ShipCommonTest {
protected:
    void SetUp() override {
        ShipCommonTest::SetUp();
        gui = std::make_unique<cLayoutGui>(
            std::initializer_list<const char*>{"GUI_ship", "GUI_repair", "GUI_ship_effects", "GUI_ship_damage"});
        hud = std::make_unique<GIShipCommon>();
        hud->Create();
    }
    void TearDown() override {
        hud->SetShip(nullptr);
        for (auto& gun : guns)
            gun->SetParent(nullptr);
        guns.clear();
        hud.reset();
        gui.reset();
        ShipCommonTest::TearDown();
    }
    // A turning gun of a class of the function, with the ammunition in its one fire mode and the share
    // of its hit points left.
    MGun& AddGun(int32_t function, int32_t ammo, float hpLeft) {
        cRefPtr<MDeviceClass> cls;
        cls.Attach(MakeDeviceClassOfType("Single_Turning_Gun"));
        cls->function = function;
        classes.push_back(cls);
        std::unique_ptr<SEntity> made = cls->CreateEntity(0);
        std::unique_ptr<MGun> gun(dynamic_cast<MGun*>(made.get()));
        EXPECT_TRUE(gun);
        made.release();
        gun->fireModeStates.resize(1);
        gun->fireModeStates[0].ammo = static_cast<uint16_t>(ammo);
        gun->maxHP = 100.0f;
        gun->hp = 100.0f * hpLeft;
        gun->SetParent(&ship);
        guns.push_back(std::move(gun));
        return *guns.back();
    }
    cGuiElement* ShipElement(const char* name) const {
        cGuiLayer* layer = cGuiManager::Instance()->FindLayer(cString("GUI_ship"));
        return layer ? layer->FindChild(name) : nullptr;
    }

    std::unique_ptr<cLayoutGui> gui;
    std::unique_ptr<GIShipCommon> hud;
    std::vector<cRefPtr<MDeviceClass>> classes;
    MShip ship;
    std::vector<std::unique_ptr<MGun>> guns;
};

} // namespace

// The torpedo counter shows by the ammunition of the ship's torpedo guns: a torpedo reserve
// without a launcher holding any shows none.
TEST_F(ShipCommonLayoutTest, TheTorpedoCounterShowsByTheTorpedoGunsAmmunitionNotTheReserve) {
    ASSERT_NE(ShipElement("ship_torpedo_Icon"), nullptr);
    ship.torpedoStock = 6;
    AddGun(DeviceFunction::kHeavyArtillery, 40, 1.0f);
    hud->SetShip(&ship);
    hud->Show();
    EXPECT_FALSE(ShipElement("ship_torpedo_Icon")->IsShown()) << "a reserve, artillery ammunition";
    AddGun(DeviceFunction::kTorpedo, 2, 1.0f);
    hud->RefreshShipInfo();
    EXPECT_TRUE(ShipElement("ship_torpedo_Icon")->IsShown());
}

// The damage circles: leak over its peak, fire over its total, the worst lost share of hit
// points of the live guns that are not machine guns; each set directly on the first frame after
// the ship came and eased at one a second afterwards.
TEST_F(ShipCommonLayoutTest, TheDamageCirclesShowLeakFireAndTheWorstGunAndEaseAfterTheFirstFrame) {
    ship.damageControl.AddLeak(10.0f);
    ship.damageControl.SetLeak(4.0f);
    ship.damageControl.AddFire(8.0f);
    ship.damageControl.SetFire(2.0f);
    AddGun(DeviceFunction::kHeavyArtillery, 40, 0.7f);
    AddGun(DeviceFunction::kAaMachineGun, 500, 0.1f);
    AddGun(DeviceFunction::kHeavyArtillery, 40, 0.2f).deadMeat = true;
    hud->Show();
    hud->SetShip(&ship);
    hud->Update(0.05f);
    const struct {
        int32_t circle;
        bool shown;
        float value;
    } first[] = {{0, true, 0.4f}, {1, true, 0.25f}, {2, false, 0.0f}, {3, true, 0.3f}};
    for (const auto& c : first) {
        cGuiSection* circle = hud->DamageCircle(c.circle);
        ASSERT_NE(circle, nullptr) << c.circle;
        EXPECT_EQ(circle->IsShown(), c.shown) << c.circle;
        if (c.shown) {
            EXPECT_NEAR(circle->GetValue(), c.value, 1e-5f) << c.circle;
        }
    }
    // Afterwards a new share is the target of the circle's fill track: 0.4 toward 0.1 by a
    // second's rate of 1 over 0.1 s.
    ship.damageControl.SetLeak(1.0f);
    hud->Update(0.05f);
    cGuiSection& leak = *hud->DamageCircle(0);
    EXPECT_NEAR(leak.GetValue(), 0.4f, 1e-5f);
    leak.Update(0.1f);
    EXPECT_NEAR(leak.GetValue(), 0.3f, 1e-5f);
    // At most a hundredth the circle goes.
    ship.damageControl.SetLeak(0.1f);
    hud->Update(0.05f);
    EXPECT_FALSE(leak.IsShown());
}
