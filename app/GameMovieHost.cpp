#include "app/GameMovieHost.h"

#include "app/Game.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "screens/Messages.h"
#include "screens/MovieCameraNew.h"
#include "screens/hud/Submarine.h"
#include "screens/views/InGameView.h"
#include "units/GameUnit.h"
#include "units/OrderPrototypeList.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/TurningGun.h"
#include "units/naval/Submarine.h"
#include "units/naval/WeaponGameUnit.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

namespace {

// A catapult launch goes to the entity's owner (the delivery flags of PostMessage).
constexpr int32_t kLaunchDelivery = 2;
constexpr int32_t kCommandDelivery = 1;

// The action kinds that fire devices.
constexpr int32_t kFireDepthCharges = 6;
constexpr int32_t kFireTorpedoes = 11;
constexpr int32_t kFireFlak = 17;
// The type codes of the devices: every device, the guns, and the single turning guns (the depth
// charge launchers among them) that the turn and depth-charge actions address.
constexpr int32_t kDeviceType = 30;
constexpr int32_t kSingleTurningGunType = 36;

GIMessages* MessagesScreen() {
    return g_InGameView ? g_InGameView->messages.get() : nullptr;
}

// A device matches platform 0 (every device) or its own platform number.
bool OnPlatform(const MGun& gun, int32_t platform) {
    return platform == 0 || gun.platformIndex == platform;
}

// Whether the action kind fires the gun.
bool FiredBy(MGun& gun, int32_t kind, int32_t platform) {
    const int32_t function = gun.ClassFunction();
    switch (kind) {
    case kFireDepthCharges:
        return gun.IsType(kSingleTurningGunType) && function == DeviceFunction::kDepthCharge &&
               OnPlatform(gun, platform);
    case kFireTorpedoes:
        return true;
    case kFireFlak:
        return (function == DeviceFunction::kFlak || function == DeviceFunction::kAaMachineGun) &&
               OnPlatform(gun, platform);
    default:
        return false;
    }
}

} // namespace

// The cut-scene camera screen's own start (the roots of two other screens hidden, its clock and
// flags reset) belongs to that screen (41j); the start here sets its bars.
void cGameMovieHost::OnMovieStart() {
    // The cut-scene opens nearly black at once (its own blackout action lifts it) while the scene's
    // sound comes up. The fader applies a time of 0 at once; a negative one it would not apply.
    if (GIEngineMovieCamera* screen = GIEngineMovieCamera::Get()) screen->ShowBarsAtOnce();
    if (GIMessages* messages = MessagesScreen()) {
        messages->StartBlackout(kStartBlackout, 0.0f, cString());
        messages->StartSoundFade(1.0f, kSoundFadePace, cString());
    }
}

void cGameMovieHost::OnMovieFinish() {
    game.RunHeldBackStart();
}

void cGameMovieHost::OnMovieUnload() {
    // The end silenced the scene; the mission's sound comes back.
    if (GIMessages* messages = MessagesScreen()) messages->StartSoundFade(1.0f, kSoundFadePace, cString());
}

void cGameMovieHost::SetPause(bool pause, bool keepCamera, bool movieToo) {
    game.SetPause(pause, keepCamera, movieToo);
}

cCamera* cGameMovieHost::SceneCamera() {
    return g_World ? g_World->camera.Get() : nullptr;
}

void cGameMovieHost::MarkDriven(SEntity& entity) {
    // The animation places the unit: the controls and helm its bots would set no longer move it.
    if (auto* plane = dynamic_cast<MPlane*>(&entity)) plane->externallyDriven = true;
    if (auto* ship = dynamic_cast<MShip*>(&entity)) ship->externallyDriven = true;
}

void cGameMovieHost::SetUnitHidden(SEntity& unit, bool hidden) {
    // Asked every frame: only a change touches the model.
    auto* vehicle = dynamic_cast<MVehicle*>(&unit);
    if (vehicle && vehicle->IsVisible() == hidden) vehicle->SetVisible(!hidden);
}

void cGameMovieHost::PostCommand(SEntity& entity, const char* order, SEntity* target) {
    UnitOrderType* prototype = FindOrderPrototype(order);
    if (!prototype) return;
    OrderTarget aim(target, 0);
    game.netServices.PostCommand(&entity, prototype, aim, kCommandDelivery);
}

void cGameMovieHost::PostLaunch(SEntity& entity, float direction) {
    MVehicleUnitLaunchMsg launch;
    launch.value = direction;
    game.netServices.PostMessage(&entity, launch, kLaunchDelivery);
}

void cGameMovieHost::NamedEvent(SEntity& entity, const char* event) {
    if (auto* plane = dynamic_cast<MPlane*>(&entity)) plane->SetFailure(event);
}

void cGameMovieHost::ForceRelease(SEntity& plane) {
    if (auto* flying = dynamic_cast<MPlane*>(&plane)) flying->ForceRelease();
}

void cGameMovieHost::SetGunFireMode(SEntity& entity, int8_t mode) {
    // Open fire (+1) runs the pilots' guns, hold fire (-1) stops them: of a plane, or of each plane
    // of a squadron.
    const bool on = mode > 0;
    if (auto* plane = dynamic_cast<MPlane*>(&entity)) {
        plane->SetGunFire(on);
        return;
    }
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(&entity))
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (auto* member = dynamic_cast<MPlane*>(squadron->Plane(place))) member->SetGunFire(on);
}

void cGameMovieHost::SetPeriscopeRaised(SEntity& submarine, bool raised) {
    if (auto* boat = dynamic_cast<MSubmarine*>(&submarine)) boat->periscopeForced = raised;
}

void cGameMovieHost::SetFireTarget(SEntity& entity, SEntity* target) {
    if (auto* command = dynamic_cast<MWeaponGameUnit*>(GetCommandComponent(&entity)))
        command->SetFireTarget(target, true);
}

uint32_t* cGameMovieHost::WeaponHoldMask(SEntity& unit) {
    auto* vehicle = dynamic_cast<MVehicle*>(&unit);
    return vehicle ? &vehicle->weaponHoldMask : nullptr;
}

void cGameMovieHost::SetTargetOnly(SEntity& unit, bool targetOnly) {
    if (MGameUnit* command = GetCommandComponent(&unit)) command->SetFreeFire(!targetOnly);
}

void cGameMovieHost::FireDevices(SEntity& unit, int32_t kind, int32_t platform) {
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        if (!child->IsType(kDeviceType)) continue;
        auto* gun = dynamic_cast<MGun*>(child);
        if (!gun || !FiredBy(*gun, kind, platform)) continue;
        // Torpedoes go at once: every tube is loaded first.
        if (kind == kFireTorpedoes)
            for (size_t barrel = 0; barrel < gun->reloadTime.size(); ++barrel)
                gun->SetReloadTime(static_cast<int32_t>(barrel), 0.0f, false);
        if (auto* single = dynamic_cast<MSTGunEntity*>(gun))
            single->RequestFire();
        else
            gun->FireIfReady();
    }
}

void cGameMovieHost::TurnGuns(SEntity& unit, int32_t platform, float heading, float pitch) {
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        if (!child->IsType(kDeviceType) || !child->IsType(kSingleTurningGunType)) continue;
        auto* gun = dynamic_cast<MTurningGun*>(child);
        if (gun && OnPlatform(*gun, platform)) gun->SetTarget(heading, pitch);
    }
}

void cGameMovieHost::SetDepthLevel(SEntity& submarine, int32_t level) {
    if (auto* boat = dynamic_cast<MSubmarine*>(&submarine)) boat->SetDepthLevel(level);
}

void cGameMovieHost::SetGearMode(SEntity& plane, int32_t mode) {
    // Down and up move the gear at once; automatic leaves it where it is.
    if (auto* flying = dynamic_cast<MPlane*>(&plane)) flying->SetGears(mode, true);
}

void cGameMovieHost::SetWingTipTrail(SEntity& plane, bool on) {
    if (auto* flying = dynamic_cast<MPlane*>(&plane)) flying->wingTipEffectForced = on;
}

void cGameMovieHost::Blackout(float opacity, float seconds) {
    if (GIMessages* messages = MessagesScreen()) messages->StartBlackout(opacity, seconds, cString());
}

void cGameMovieHost::SetBinocular(int32_t choice) {
    if (GISubmarine* screen = g_InGameView ? g_InGameView->submarine.get() : nullptr) screen->ShowCutSceneSight(choice);
}

void cGameMovieHost::SetWideBlackBars(bool in) {
    if (GIEngineMovieCamera* screen = GIEngineMovieCamera::Get()) {
        if (in)
            screen->ShowBars();
        else
            screen->HideBars();
    }
}

void* cGameMovieHost::StartEffect(SEntity& entity, const char* name) {
    cRefPtr<cEffectDef> def;
    def.Attach(GetEffectByName(cString(name), false));
    if (!def) return nullptr;
    entity.UpdateWorldMatrix();
    return AttachEffect(entity.GetSceneNode(), def.Get(), cMatrix4::Identity(), true, false, 0);
}

void cGameMovieHost::UpdateEffect(void* effect, float step) {
    auto* running = static_cast<cEffect*>(effect);
    cCamera* camera = SceneCamera();
    running->UpdateFirst(step, camera);
    running->UpdateSecond(step, camera);
}

void cGameMovieHost::StopEffect(void* effect) {
    auto* running = static_cast<cEffect*>(effect);
    running->Kill();
    running->Release();
}
