#include "screens/hud/ShipCaptain.h"

#include "core/math/Matrix4.h"
#include "media/InputActionMap.h"
#include "net/MultiPlayer.h"
#include "net/messages/ShipMsgs.h"
#include "screens/SessionChecks.h"
#include "screens/hud/AngleUnits.h"
#include "screens/hud/ShipGauges.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "units/OrderPrototypeList.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/buildings/CommandBuilding.h"
#include "units/cameras/ShipCamera.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/LandingShip.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"

#include <algorithm>
#include <cmath>

namespace {

// Roles are messages only in a session; single play has nobody to ask.
void SendRoles(SEntity* ship, int32_t mask, int32_t value) {
    if (ship && session_checks::InSession()) MNetEntity::SendRoleOwner(ship, mask, value);
}

bool ThrottleIsAxis() {
    const cInputActionMap* input = cInputActionMap::Instance();
    if (!input) return false;
    if (input->HasMarkedBinding(GIShipCaptain::kThrottleAction)) return true;
    for (int32_t slot = 0; slot < input->GetBindingCount(GIShipCaptain::kThrottleAction); ++slot) {
        cInputRef ref;
        float mul = 0.0f;
        input->GetBinding(GIShipCaptain::kThrottleAction, slot, ref, mul);
        if (!ref.IsEmpty() && ref.IsAxis()) return true;
    }
    return false;
}

GICameraControl* CameraControl() {
    return g_InGameView ? g_InGameView->cameraControl.get() : nullptr;
}

GIGunControl* GunControl() {
    return g_InGameView ? g_InGameView->gunControl.get() : nullptr;
}

} // namespace

MShip* GIShipCaptain::Ship() const {
    return MShip::FromEntity(links.GetSubject());
}

MShipCamera* GIShipCaptain::Camera() const {
    SEntity* camera = links.GetSecond();
    return camera && camera->IsType(MShipCamera::kShipCameraCode) ? static_cast<MShipCamera*>(camera) : nullptr;
}

void GIShipCaptain::TakeOver(float shipEngine, float shipRudder, float throttleValue) {
    engineOrder = shipEngine;
    rudderOrder = shipRudder;
    lastThrottleValue = throttleValue;
    throttleLatched = true;
}

GIShipCaptain::sHelmOutput GIShipCaptain::StepHelm(const sHelmInput& in) {
    sHelmOutput out;
    if (in.controllable) {
        bool throttleWanted;
        if (in.throttleAxis) {
            throttleWanted = !throttleLatched;
            if (throttleLatched && in.throttle != lastThrottleValue) throttleLatched = false;
        } else {
            throttleWanted = std::fabs(in.throttle) > 0.1f;
        }
        if ((std::fabs(in.rudder) > 0.1f || throttleWanted) && in.commands && !helmHeld) {
            out.claim = true;
            helmHeld = true;
            engineOrder = in.shipEngine;
            rudderOrder = in.shipRudder;
        }
        if (helmHeld) {
            if (in.throttleAxis) {
                // The lever at -1 is full ahead, at 0 stop, at +1 half astern.
                if (in.throttleLive) engineOrder = in.throttle <= 0.0f ? -in.throttle : -in.throttle / 2.0f;
            } else {
                engineOrder -= in.throttle * in.dt;
            }
            engineOrder = std::clamp(engineOrder, -0.5f, 1.0f);
            rudderOrder = std::clamp(rudderOrder - in.rudder * in.dt, -1.0f, 1.0f);
            out.send = true;
            out.engine = ship_gauges::QuantiseEngine(engineOrder);
            out.rudder = ship_gauges::QuantiseRudder(rudderOrder);
        }
    }
    if (helmHeld && in.mapOpen) {
        helmHeld = false;
        out.release = true;
    }
    return out;
}

GIShipCaptain::LandingOrder GIShipCaptain::ChooseLanding(bool pressed, bool canLand, bool commands, bool landingShip,
                                                         bool hasTarget) {
    if (!pressed || !canLand || !commands) return kNoLanding;
    if (!landingShip) return kStartLandingMessage;
    return hasTarget ? kAttackMoveToTarget : kNoLanding;
}

void GIShipCaptain::StepLanding(MShip& ship, bool commands) {
    const bool pressed = InputIsActionDown(kLandingAction);
    if (!pressed) return;
    auto* lander = ship.IsType(MLandingShip::kTypeCode) ? dynamic_cast<MLandingShip*>(&ship) : nullptr;
    const bool canLand = lander ? lander->CanStartLanding() : ship.CanLaunchLandingShips(nullptr);
    MCommandBuilding* target = lander ? ship.GetLandingTarget() : nullptr;
    switch (ChooseLanding(pressed, canLand, commands, lander != nullptr, target != nullptr)) {
    case kAttackMoveToTarget:
        if (UnitOrderType* order = FindOrderPrototype("attackmove"))
            MNetEntity::PostCommand(&ship, order, OrderTarget(target), 1);
        break;
    case kStartLandingMessage: {
        MShipStartLandingMsg message;
        MNetEntity::PostMessage(&ship, message, MNetEntity::kDeliverToServer);
        break;
    }
    case kNoLanding:
        break;
    }
}

void GIShipCaptain::GiveUpHelm(MShip* ship) {
    if (GIGunControl* guns = GunControl()) guns->GiveUpWeaponRoles();
    if (ship) SendRoles(ship, kCrewRolesMask, 0);
    helmHeld = false;
}

void GIShipCaptain::OnShow() {
    MShip* ship = Ship();
    if (GIGunControl* guns = GunControl()) guns->SetShipAndCamera(ship, Camera());
    if (ship) AttachCamera(*ship);
}

void GIShipCaptain::OnHide() {
    GiveUpHelm(Ship());
    // A camera or movie view takes the view over: the bridge camera goes (the world removes the
    // mover it replaces) and comes back when the screen does.
    if (MShipCamera* camera = Camera(); camera && g_World && g_World->CameraMover() == camera)
        g_World->SetCameraMover(nullptr);
}

void GIShipCaptain::AttachCamera(MShip& ship) {
    MShipCamera* camera = Camera();
    // A camera the world is removing (it stopped being the mover) is not taken again.
    if (camera && camera->removalPending) {
        links.SetSecond(nullptr);
        camera = nullptr;
    }
    if (!camera && g_World) {
        camera = new MShipCamera();
        camera->Insert(nullptr, g_World->worldObjects.get(), cMatrix4::Identity());
        if (const MShipGlobals* globals = GetShipGlobals()) {
            camera->minPitch = globals->shipCamera.minCameraAngle * angle_units::kDegrees;
            camera->maxPitch = globals->shipCamera.maxCameraAngle * angle_units::kDegrees;
        }
        links.SetSecond(camera);
    }
    if (!camera) return;
    const bool moved = camera->GetFollowedEntity() != &ship;
    // Re-attached: the zoom reaches out to the class's length and the sway starts again.
    camera->SetFollowedWithZoom(&ship, nullptr);
    if (moved && !camera->userPosition) {
        // Behind the ship, a little above it, at 0.65 of its length.
        ship.UpdateWorldMatrix();
        const cVector3 forward = ship.GetWorldMatrix().Axis(2);
        const float heading = std::atan2(forward.x, forward.z);
        camera->yaw = -heading;
        camera->pitch = -10.0f * angle_units::kDegrees;
        const MVehicleClass* cls = ship.VehicleClass();
        if (cls && cls->length > 0.0f)
            camera->distance = camera->minDistance = camera->maxDistance = 0.65f * cls->length;
    }
    // The view stands behind the ship from the first frame on, before its own update places it.
    if (moved) camera->PlaceImmediately(0.0f);
    if (GICameraControl* control = CameraControl()) control->SetLinkedUnit(camera);
    if (GIGunControl* guns = GunControl()) guns->SetShipAndCamera(&ship, camera);
    // The "freecam" switch keeps the view on the free camera, and a camera that a script or
    // another view placed keeps the view until it goes.
    if (!g_World || (g_InGameView && g_InGameView->freeCamera)) return;
    if (MCameraEntity* mover = g_World->CameraMover(); mover && mover != camera && !mover->removalPending) return;
    g_World->SetCameraMover(camera);
}

void GIShipCaptain::SetShip(MShip* ship) {
    MShip* old = Ship();
    if (old == ship) return;
    GiveUpHelm(old);
    // The camera-control screen lets the bridge camera go; the camera stays for the next ship.
    if (GICameraControl* control = CameraControl(); control && control->Camera() == Camera())
        control->SetLinkedUnit(nullptr);
    links.SetSubject(ship);
    if (!ship) return;
    if (IsShown()) AttachCamera(*ship);
    TakeOver(ship->helm.thrust, ship->helm.toTurn, InputGetActionValue(kThrottleAction));
}

void GIShipCaptain::Update(float dt) {
    MShip* ship = Ship();
    if (!ShouldBeVisible() || !ship) return;
    // The view came back from a camera that has gone (a bomb's chase camera): the bridge takes it.
    if (g_World && !g_World->CameraMover()) AttachCamera(*ship);
    GICameraControl* control = CameraControl();
    GIGunControl* guns = GunControl();
    if (control) control->Step(dt);
    if (guns && Camera()) guns->SetAimPoint(0.5f, 0.5f, control ? control->Zoom() : 1.0f);
    sHelmInput in;
    in.dt = dt;
    in.throttle = InputGetActionValue(kThrottleAction);
    in.rudder = InputGetActionValue(kRudderAction);
    in.throttleAxis = ThrottleIsAxis();
    const cInputAction* throttle =
        cInputActionMap::Instance() ? cInputActionMap::Instance()->GetAction(kThrottleAction) : nullptr;
    in.throttleLive = throttle && throttle->enabled;
    in.controllable = !ship->deadMeat;
    in.commands = !session_checks::InSession() || ship->IsOwnedByLocalPlayer(0);
    in.mapOpen = g_InGameView && g_InGameView->map && g_InGameView->map->IsShown();
    in.shipEngine = ship->helm.thrust;
    in.shipRudder = ship->helm.toTurn;
    const sHelmOutput out = StepHelm(in);
    if (out.claim) SendRoles(ship, kHelmRoleMask, 1);
    if (out.release) SendRoles(ship, kHelmRoleMask, 0);
    if (out.send) ship->SetHelm(out.engine, out.rudder, false);
    // The bridge aims the ship's guns: without a weapon it takes the next one the ship carries,
    // also once the guns of its weapon are lost (the step below drops such a role first).
    if (guns && guns->WeaponRole() == GIGunControl::kLookRole) guns->TakeFirstRole();
    if (guns) guns->Step(dt);
    StepLanding(*ship, in.commands);
}
