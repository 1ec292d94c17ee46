// The gun-control and camera-control screens as the unit screens use them: the weapon role steps
// on to the next weapon the ship still has, a lost one falls back to "look", both screens let go
// of a deleted unit or camera, and the camera is kept inside its limits; the weapon role's gun
// group is aimed along the view and fires while the fire key is held.
#include "screens/hud/CameraControl.h"
#include "screens/hud/GunControl.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/link/LinkRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiGroup.h"
#include "gui/text/FontManager.h"
#include "screens/ScreenTable.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "tests/units/entity/VehicleFixture.h"
#include "units/naval/Ship.h"
#include "units/cameras/ObjectCamera.h"
#include "units/net/NetEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using G = GIGunControl;

// The world's deletion: the observers hear of it, then the entity goes.
void DeleteEntity(SEntity* entity) {
    GetLinkRegistry()->NotifyDeleted(entity);
    delete entity;
}

} // namespace

TEST(GunControlScreenTest, TheNextRoleIsTheNextWeaponAfterTheCurrentOneWrappingRoundAndNeverLook) {
    const G::RoleSet guns = G::RoleBit(G::kArtilleryRole) | G::RoleBit(G::kTorpedoRole);
    const struct {
        int32_t current;
        G::RoleSet available;
        int32_t next;
    } cases[] = {
        {G::kLookRole, guns, G::kArtilleryRole},
        {G::kArtilleryRole, guns, G::kTorpedoRole},
        {G::kTorpedoRole, guns, G::kArtilleryRole},
        {G::kDepthChargeRole, G::RoleBit(G::kAaRole), G::kAaRole},
        {G::kDepthChargeRole, G::RoleBit(G::kLookRole) | G::RoleBit(G::kAaRole), G::kAaRole},
        {G::kAaRole, 0, G::kAaRole},
        {-4, G::RoleBit(G::kDepthChargeRole), G::kDepthChargeRole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(G::NextRole(c.current, c.available), c.next);
    }
}

TEST(GunControlScreenTest, TheCameraControlKeepsItsCameraInsideItsLimitsAndLetsGoOfADeletedOne) {
    GICameraControl control;
    auto* camera = new MObjectCamera();
    camera->minPitch = -0.5f;
    camera->maxPitch = 1.0f;
    camera->pitch = 1.2f;
    camera->distance = 40.0f;
    control.SetLinkedUnit(camera);
    ASSERT_EQ(control.Camera(), camera);
    control.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->pitch, 1.0f);
    EXPECT_FLOAT_EQ(camera->distance, 40.0f) << "no distance range";
    camera->pitch = -0.7f;
    camera->minDistance = 65.0f;
    camera->maxDistance = 80.0f;
    control.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->pitch, -0.5f);
    EXPECT_FLOAT_EQ(camera->distance, 65.0f);
    camera->distance = 90.0f;
    control.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->distance, 80.0f);
    DeleteEntity(camera);
    EXPECT_EQ(control.Camera(), nullptr);
    control.Step(0.1f);
}

TEST(GunControlScreenTest, EachWeaponRoleAimsItsGunGroupAndEachGroupHasItsNetworkRole) {
    const int32_t groups[] = {0, 2, 2, 3, 4, 5};
    for (int32_t role = 0; role < G::kRoleCount; ++role)
        EXPECT_EQ(G::GunGroupOfRole(role), groups[role]) << role;
    EXPECT_EQ(G::GunGroupOfRole(G::kRoleCount), 0);
    EXPECT_EQ(G::GunGroupOfRole(-1), 0);
    const int32_t roles[] = {-1, -1, 3, 4, 5, 7, -1};
    for (int32_t group = 0; group <= 6; ++group)
        EXPECT_EQ(G::NetRoleOfGroup(group), roles[group]) << group;
}

TEST(GunControlScreenTest, TheAimingRayLeavesTheCameraThroughTheAimPoint) {
    // A camera at (5, 20, -3) looking along +z, its right +x and its up +y.
    cMatrix4 camera = cMatrix4::Identity();
    camera.SetTranslation({5.0f, 20.0f, -3.0f});
    constexpr float kQuarter = 0.78539816f;
    const struct {
        float x, y, tanHalfFov, aspect;
        float heading, pitch;
    } cases[] = {
        {0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f},
        {1.0f, 0.5f, 1.0f, 1.0f, kQuarter, 0.0f},
        {0.0f, 0.5f, 1.0f, 1.0f, -kQuarter, 0.0f},
        {0.5f, 0.0f, 1.0f, 1.0f, 0.0f, kQuarter},
        {0.5f, 1.0f, 1.0f, 1.0f, 0.0f, -kQuarter},
        // Twice as wide as high: the right edge at half the vertical field's tangent is atan(1).
        {1.0f, 0.5f, 0.5f, 2.0f, kQuarter, 0.0f},
        {0.75f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.tanHalfFov << " " << c.aspect);
        const G::sAimRay ray = G::AimRay(camera, c.x, c.y, c.tanHalfFov, c.aspect);
        EXPECT_FLOAT_EQ(ray.origin.x, 5.0f);
        EXPECT_FLOAT_EQ(ray.origin.y, 20.0f);
        EXPECT_FLOAT_EQ(ray.origin.z, -3.0f);
        EXPECT_NEAR(ray.heading, c.heading, 1e-5f);
        EXPECT_NEAR(ray.pitch, c.pitch, 1e-5f);
    }
    // Turned to face +x (heading 90 degrees): the centre aims that way.
    cMatrix4 east = cMatrix4::Identity();
    east.SetAxis(0, {0.0f, 0.0f, -1.0f});
    east.SetAxis(2, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(G::AimRay(east, 0.5f, 0.5f, 1.0f, 1.0f).heading, 2.0f * kQuarter, 1e-5f);
}

namespace {

class GunControlAimTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        gun = AddGun(3);
        ASSERT_NE(gun, nullptr);
        gun->SetRoleOwner(0, 1); // a player's mount, not free
        gun->verticalAngle = 1.0f;
        camera = new MObjectCamera();
        // At 20 m looking 0.02 rad down along +z: the water 1000 m ahead.
        cMatrix4 m = cMatrix4::Identity();
        m.SetAxis(1, {0.0f, std::cos(0.02f), std::sin(0.02f)});
        m.SetAxis(2, {0.0f, -std::sin(0.02f), std::cos(0.02f)});
        m.SetTranslation({0.0f, 20.0f, 0.0f});
        camera->SetCameraMatrix(m);
        guns.SetShipAndCamera(&unit, camera);
    }
    void TearDown() override {
        DeleteEntity(camera);
        VehicleFixture::TearDown();
    }
    void Settle() {
        gun->horizontalAngle = gun->control.targetYaw;
        gun->verticalAngle = gun->control.targetPitch;
    }

    MGun* gun = nullptr;
    MObjectCamera* camera = nullptr;
    G guns;
};

} // namespace

TEST_F(GunControlAimTest, TheArtilleryRoleAimsTheGroupAlongTheViewAndFiresWhileTheKeyIsHeld) {
    guns.Aim(true, true, 0.05f);
    EXPECT_EQ(guns.AimedGroup(), 0) << "look aims nothing";
    EXPECT_EQ(gun->control.aimPoint.z, 0.0f);

    guns.SetWeaponRole(G::kArtilleryRole);
    guns.Aim(true, true, 0.05f);
    EXPECT_EQ(guns.AimedGroup(), 3);
    EXPECT_NEAR(gun->control.aimPoint.z, 20.0f / std::tan(0.02f), 1.0f);
    EXPECT_FALSE(gun->control.fire) << "the barrel still points elsewhere";
    Settle();
    guns.Aim(true, false, 0.05f);
    EXPECT_TRUE(gun->control.fire);
    guns.Aim(false, false, 0.05f);
    EXPECT_FALSE(gun->control.fire) << "the key let go";
    guns.Aim(true, false, 0.05f);
    ASSERT_TRUE(gun->control.fire);

    // Whatever stops the aiming leaves the group holding its fire.
    const struct {
        const char* what;
        void (*stop)(G&);
        void (*resume)(G&);
    } stops[] = {
        {"input blocked", [](G& g) { g.BlockInput(); }, [](G& g) { g.EnableInput(); }},
        {"suspended", [](G& g) { g.Suspend(); }, [](G& g) { g.Resume(); }},
        {"a role without guns", [](G& g) { g.SetWeaponRole(G::kTorpedoRole); },
         [](G& g) { g.SetWeaponRole(G::kArtilleryRole); }},
        {"roles given up", [](G& g) { g.GiveUpWeaponRoles(); }, [](G& g) { g.SetWeaponRole(G::kArtilleryRole); }},
    };
    for (const auto& s : stops) {
        SCOPED_TRACE(s.what);
        s.stop(guns);
        guns.Aim(true, false, 0.05f);
        EXPECT_FALSE(gun->control.fire);
        EXPECT_EQ(guns.AimedGroup(), 0);
        // Once told, the group hears nothing more.
        const int64_t posted = MNetEntity::postedMessages.Count();
        guns.Aim(true, false, 0.05f);
        EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
        s.resume(guns);
        guns.Aim(true, false, 0.05f);
        EXPECT_TRUE(gun->control.fire);
    }

    // A camera that goes stops the aiming too.
    DeleteEntity(camera);
    camera = nullptr;
    guns.Aim(true, false, 0.05f);
    EXPECT_FALSE(gun->control.fire);
    camera = new MObjectCamera();
}

namespace {

class GunControlRolesTest : public VehicleFixture {};

} // namespace

TEST_F(GunControlRolesTest, TheWeaponSwitchStepsThroughTheGroupsTheUnitCarriesArtilleryFirst) {
    G guns;
    guns.StepToNextRole();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "no unit";
    guns.SetShipAndCamera(&unit, nullptr);
    EXPECT_EQ(G::AvailableRoles(unit), 0u);
    guns.TakeFirstRole();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "a unit without weapons has none";

    // Torpedo tubes and an anti-aircraft gun: the switch goes round the two.
    ASSERT_NE(AddGun(7), nullptr);
    ASSERT_NE(AddGun(1), nullptr);
    EXPECT_EQ(G::AvailableRoles(unit), G::RoleBit(G::kAaRole) | G::RoleBit(G::kTorpedoRole));
    guns.TakeFirstRole();
    EXPECT_EQ(guns.WeaponRole(), G::kAaRole);
    guns.StepToNextRole();
    EXPECT_EQ(guns.WeaponRole(), G::kTorpedoRole);
    guns.StepToNextRole();
    EXPECT_EQ(guns.WeaponRole(), G::kAaRole);

    // With artillery and depth charges as well the unit starts on its artillery, and the switch
    // takes every group in turn.
    ASSERT_NE(AddGun(3), nullptr);
    ASSERT_NE(AddGun(8), nullptr);
    guns.SetWeaponRole(G::kLookRole);
    guns.TakeFirstRole();
    EXPECT_EQ(guns.WeaponRole(), G::kArtilleryRole);
    const int32_t order[] = {G::kTorpedoRole, G::kDepthChargeRole, G::kAaRole, G::kArtilleryRole};
    for (int32_t expected : order) {
        guns.StepToNextRole();
        EXPECT_EQ(guns.WeaponRole(), expected);
    }

    // A group the unit lost falls back to "look".
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling)
        if (auto* mount = dynamic_cast<MGun*>(child); mount && mount->ClassFunction() == 3) mount->deadMeat = true;
    guns.Step();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole);
    EXPECT_STREQ(G::RoleTextKey(G::kArtilleryRole), "ingame.selector_atrillery");
    EXPECT_STREQ(G::RoleTextKey(G::kLookRole), "");
}

TEST_F(GunControlRolesTest, TheRayLeavesTheOwnHullAndALockedRayMeetsTheTargetAtTheWaterLine) {
    // A 100 m unit at the origin: the sphere round it has 60 m. From 40 m astern and 20 m up, looking
    // level ahead, the ray leaves it 40 + sqrt(60^2 - 20^2) = 96.5685 m on, at z = 56.5685.
    vehicleClass->length = 100.0f;
    G::sAimRay ray;
    ray.origin = {0.0f, 20.0f, -40.0f};
    const cVector3 past = G::PastOwnHull(unit, ray);
    EXPECT_NEAR(past.x, 0.0f, 1e-3f);
    EXPECT_NEAR(past.y, 20.0f, 1e-3f);
    EXPECT_NEAR(past.z, 56.5685f, 1e-3f);
    // Looking steeply down the exit lies under the water: the ray starts where it meets the water,
    // 20 / sin 1.2 = 21.458 m on, at z = -40 + 21.458 cos 1.2 = -32.2245 (not at the camera, from
    // which it would meet the own deck). A ray that passes the sphere keeps its origin.
    ray.pitch = -1.2f;
    const cVector3 water = G::PastOwnHull(unit, ray);
    EXPECT_NEAR(water.y, 0.0f, 1e-4f);
    EXPECT_NEAR(water.z, -32.2245f, 1e-3f);
    ray.pitch = 0.0f;
    ray.origin = {100.0f, 20.0f, -40.0f};
    EXPECT_FLOAT_EQ(G::PastOwnHull(unit, ray).z, -40.0f);

    // A target 1000 m ahead at rest, seen from 20 m up: the ray points at its water line.
    MVehicle target;
    cMatrix4 at = cMatrix4::Identity();
    at.SetTranslation({0.0f, -3.0f, 1000.0f});
    target.SetLocalMatrix(at);
    G guns;
    const G::sAimRay locked = guns.RayToTarget({0.0f, 20.0f, 0.0f}, target, 400.0f);
    EXPECT_NEAR(locked.heading, 0.0f, 1e-5f);
    EXPECT_NEAR(locked.pitch, -std::atan(20.0f / 1000.0f), 1e-5f);
}

namespace {

// A screen of play whose one element the overlays move aside.
class cHudScreen : public GInterface {
public:
    cHudScreen() : GInterface(68) {}
    void CollectElements(std::vector<cGuiElement*>& out) override { out.push_back(&root); }
    cGuiGroup root;
};

} // namespace

// The sight on its own layout: up while the guns are aimed from the view, aside while an overlay
// has moved the screens of play aside (it is no screen's own, so nothing else would take it), and
// gone with the gun control, as at the end of a scene (the front end must not show it).
TEST_F(GunControlAimTest, TheSightStandsAsideWithTheScreensOfPlayAndGoesWithTheGuns) {
    AddEvenFont("Main");
    cScriptFolder folder;
    for (const char* name : {"_Common", "GUI_guncontrol"})
        folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
    folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
    folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
    cGuiManager* gui = GetGuiManager();
    gui->Init();
    cHudScreen hud;
    hud.Create();
    {
        G sighted;
        sighted.SetShipAndCamera(&unit, camera);
        sighted.SetWeaponRole(G::kArtilleryRole);
        sighted.Step(0.1f);
        cGuiLayer* layer = gui->FindLayer(cString("GUI_guncontrol"));
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->IsShown());
        EXPECT_FALSE(sighted.SightView().weapon.empty());
        ShiftScreens({GInterface::GIID_PAUSE}, true);
        sighted.Step(0.1f);
        EXPECT_FALSE(layer->IsShown()) << "the menu's overlay has the screen";
        ShiftScreens({GInterface::GIID_PAUSE}, false);
        sighted.Step(0.1f);
        EXPECT_TRUE(layer->IsShown());
    }
    EXPECT_EQ(gui->FindLayer(cString("GUI_guncontrol")), nullptr);
    hud.Hide();
    DestroyGuiManager();
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cScreenTable::Instance();
    delete cFontManager::Instance();
}
