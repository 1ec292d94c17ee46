#include "screens/frontend/TBoatHelmsman.h"

#include "core/math/Matrix4.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "media/InputDevice.h"
#include "media/InputDeviceManager.h"
#include "net/MultiPlayer.h"
#include "screens/ScreenHelpers.h"
#include "screens/SessionChecks.h"
#include "screens/hud/CameraControl.h"
#include "screens/hud/GunControl.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/ShipCamera.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace {

GICameraControl* CameraControl() {
    return g_InGameView ? g_InGameView->cameraControl.get() : nullptr;
}

GIGunControl* GunControl() {
    return g_InGameView ? g_InGameView->gunControl.get() : nullptr;
}

bool MapOpen() {
    return g_InGameView && g_InGameView->map && g_InGameView->map->IsShown();
}

// A key of the first keyboard that went down at its last poll.
bool KeyPressed(int32_t key) {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    const cInputDevice* keyboard = devices ? devices->GetDevice(cInputDevice::kKeyboard, 0) : nullptr;
    return keyboard && IsButtonNewlyPressed(*keyboard, key);
}

} // namespace

MShip* GITBoatHelmsman::Unit() const {
    return MShip::FromEntity(links.GetSubject());
}

MShipCamera* GITBoatHelmsman::Camera() const {
    SEntity* camera = links.GetSecond();
    return camera && camera->IsType(MShipCamera::kShipCameraCode) ? static_cast<MShipCamera*>(camera) : nullptr;
}

float GITBoatHelmsman::QuarterSpeed(float setting) {
    return std::floor(setting * 4.0f + 0.49f) * 0.25f;
}

GITBoatHelmsman::sHelmOutput GITBoatHelmsman::StepHelm(const sHelmInput& in) {
    sHelmOutput out;
    const float steer = std::clamp(in.steer, -1.0f, 1.0f);
    const float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    if (!in.throttleEngaged)
        // Keys and springing sticks move the setting: pushed forward (negative) it rises.
        speedSetting -= throttle * in.dt;
    else if (in.throttleByteSet)
        // A lever stands for the speed: forward of its middle ahead up to full, behind it astern up
        // to half.
        speedSetting = throttle <= 0.0f ? -throttle : -0.5f * throttle;
    boostHeld = in.boostHeld;
    speedSetting = std::clamp(speedSetting, kMinSpeed, kMaxSpeed);
    const bool input = std::fabs(steer) > kDeadZone || std::fabs(throttle) > kDeadZone || boostHeld;
    out.takeHelm = input && in.helmFree && in.ownsUnit && !in.ownsHelm;
    out.drive = in.ownsHelm;
    out.speed = QuarterSpeed(speedSetting);
    out.rudder = -steer;
    out.boost = boostHeld;
    return out;
}

void GITBoatHelmsman::Create() {
    GInterface::Create();
    // The camera-control screen shows the binoculars; here the layout only has to be there.
    if (cGuiManager* gui = cGuiManager::Instance())
        if (cGuiLayer* binoculars = gui->GetScreen("GUI_binoculars", true, false)) binoculars->SetVisible(false);
    links.SetSubject(nullptr);
    links.SetSecond(nullptr);
    boostHeld = false;
}

void GITBoatHelmsman::TakeSpeedFromUnit() {
    if (MShip* ship = Unit()) speedSetting = ship->helm.thrust;
}

bool GITBoatHelmsman::OwnsRole(const MShip& ship, int32_t role) const {
    // Single play sends no role messages: the player commands the controlled ship and holds its
    // helm from the first input until it is given back.
    if (!session_checks::InSession()) return role == 0 || helmHeld;
    return ship.IsOwnedByLocalPlayer(role);
}

void GITBoatHelmsman::SendRoles(MShip* ship, int32_t mask, bool take) {
    if (!ship) return;
    if (session_checks::InSession()) MNetEntity::SendRoleOwner(ship, mask, take ? 1 : 0);
    if (mask & kHelmRoleMask) helmHeld = take;
}

void GITBoatHelmsman::SetUnit(SEntity* unit) {
    if (GIGunControl* guns = GunControl()) guns->GiveUpWeaponRoles();
    SendRoles(Unit(), kCrewRolesMask, false);
    links.SetSubject(unit);
    MShip* ship = Unit();
    if (Camera()) {
        if (GICameraControl* control = CameraControl()) control->ResetZoom();
    }
    AttachCamera(ship);
    TakeSpeedFromUnit();
}

void GITBoatHelmsman::AttachCamera(MShip* ship) {
    MShipCamera* camera = Camera();
    // A camera the world is removing is not taken again: a new one is made.
    if (camera && camera->removalPending) {
        links.SetSecond(nullptr);
        camera = nullptr;
    }
    if (!camera && g_World) {
        camera = new MShipCamera();
        camera->Insert(nullptr, g_World->worldObjects.get(), cMatrix4::Identity());
        camera->minPitch = -kPitchLimit;
        camera->maxPitch = kPitchLimit;
        links.SetSecond(camera);
    }
    if (!camera) return;
    if (ship && camera->GetFollowedEntity() != ship) {
        camera->SetFollowedWithZoom(ship, nullptr);
        if (!camera->userPosition) {
            // Straight ahead, level, at three quarters of the ship's height.
            camera->yaw = camera->pitch = 0.0f;
            const MVehicleClass* cls = ship->VehicleClass();
            const float distance = cls ? 0.75f * cls->height : 0.0f;
            camera->distance = camera->minDistance = camera->maxDistance = distance;
        }
        // Placed at once along the boat's heading (the placement turns in the world's frame).
        ship->UpdateWorldMatrix();
        const cVector3 forward = ship->GetWorldMatrix().Axis(2);
        camera->PlaceImmediately(-std::atan2(forward.x, forward.z));
    }
    // The "freecam" switch keeps the view on the free camera.
    if (g_World && !(g_InGameView && g_InGameView->freeCamera)) g_World->SetCameraMover(camera);
    if (GICameraControl* control = CameraControl()) control->SetLinkedUnit(camera);
    if (GIGunControl* guns = GunControl()) guns->SetShipAndCamera(ship, camera);
}

void GITBoatHelmsman::OnShow() {
    if (GIGunControl* guns = GunControl()) guns->SetShipAndCamera(Unit(), Camera());
    TakeSpeedFromUnit();
}

void GITBoatHelmsman::OnHide() {
    if (GIGunControl* guns = GunControl()) guns->GiveUpWeaponRoles();
    SendRoles(Unit(), kCrewRolesMask, false);
    if (GICameraControl* control = CameraControl()) control->ResetZoom();
}

void GITBoatHelmsman::Update(float dt) {
    if (KeyPressed(kReloadShipGlobalsKey)) {
        DestroyShipGlobals();
        GetShipGlobals();
    }
    GICameraControl* control = CameraControl();
    GIGunControl* guns = GunControl();
    if (control) control->Step(dt);
    if (guns && Camera()) guns->SetAimPoint(0.5f, 0.5f, control ? control->Zoom() : 1.0f);
    MShip* ship = Unit();
    if (ship && ship->enablePlayerSteer) {
        const cInputActionMap* input = cInputActionMap::Instance();
        const cInputAction* speed = input ? input->GetAction(kSpeedAction) : nullptr;
        sHelmInput in;
        in.dt = dt;
        in.steer = InputGetActionValue(kSteerAction);
        in.throttle = InputGetActionValue(kSpeedAction);
        in.throttleEngaged = input && input->HasMarkedBinding(kSpeedAction);
        in.throttleByteSet = speed && speed->enabled;
        in.boostHeld = IsInputActionActive(input, kBoostAction);
        in.helmFree = ship->helmBlocking == 0;
        in.ownsUnit = OwnsRole(*ship, 0);
        in.ownsHelm = OwnsRole(*ship, 1);
        const sHelmOutput out = StepHelm(in);
        if (out.takeHelm) SendRoles(ship, kHelmRoleMask, true);
        // Single play holds the helm at once; a session's role comes back from the host later.
        if (out.drive || OwnsRole(*ship, 1)) ship->SetHelm(out.speed, out.rudder, out.boost);
    }
    if (guns && guns->WeaponRole() == GIGunControl::kLookRole) guns->TakeFirstRole();
    if (guns) guns->Step(dt);
    // The map's orders steer the ship while it is open.
    if (ship && OwnsRole(*ship, 1) && MapOpen()) SendRoles(ship, kHelmRoleMask, false);
}
