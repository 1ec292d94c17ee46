#include "screens/hud/PlaneHud.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "screens/TypedChildLookup.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/CockpitCamera.h"
#include "units/cameras/PlaneCamera.h"
#include "units/classes/PlaneClass.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BombPlatformEntity.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The pilot's seat: the plane's role 1.
constexpr int32_t kPilotSeatMask = 2;
// The engine's buzz in the pilot's head at full power: metres of head movement and the seconds
// of one wobble.
constexpr float kEngineBuzzSize = 0.003f;
constexpr float kEngineBuzzTimeMin = 0.04f;
constexpr float kEngineBuzzTimeMax = 0.09f;

void SetLine(cGuiLayer* layer, const char* name, const std::string& key) {
    if (cGuiText* text = typed_child::FindIn<cGuiText>(layer, name)) text->SetText(cString(key.c_str()), true);
}

} // namespace

GIPlaneHud::~GIPlaneHud() {
    if (cGuiManager* gui = cGuiManager::Instance(); gui && layer && gui->FindLayer("GUI_plane") == layer)
        layer->SetVisible(false);
}

GIPlaneHud::sReadout GIPlaneHud::Readout(float speed, float height, float heading, float power) {
    sReadout out;
    out.speedKmh = static_cast<int32_t>(std::lround(std::max(speed, 0.0f) * 3.6f));
    out.altitude = static_cast<int32_t>(std::lround(height));
    constexpr float kDegrees = 57.29578f;
    int32_t degrees = static_cast<int32_t>(std::lround(heading * kDegrees)) % 360;
    if (degrees < 0) degrees += 360;
    out.heading = degrees;
    out.throttle = static_cast<int32_t>(std::lround(std::clamp(power, 0.0f, 1.0f) * 100.0f));
    return out;
}

PlaneNetControlRecord GIPlaneHud::Controls(float pitchAxis, float rollAxis, float throttleAxis, bool fire, float dt,
                                           float& power) {
    // The throttle action reads like the ship's telegraph lever: negative (W) opens it.
    power = std::clamp(power - throttleAxis * kThrottleRate * std::max(dt, 0.0f), 0.0f, 1.0f);
    PlaneNetControlRecord record;
    record.pitch = std::clamp(pitchAxis, -1.0f, 1.0f);
    record.roll = std::clamp(rollAxis, -1.0f, 1.0f);
    record.power = power;
    record.gunFire = fire;
    return record;
}

GIPlaneHud::sOrdnance GIPlaneHud::OrdnanceOf(const MPlane& plane) {
    // The platforms' own codes: 42 anything dropped, then the kinds the text names.
    constexpr int32_t kAnyDropped = 42;
    static const struct {
        int32_t code;
        cUnitPanel::Ordnance kind;
    } kKinds[] = {{43, cUnitPanel::kTorpedoes}, {44, cUnitPanel::kDepthCharges}, {51, cUnitPanel::kRockets}};
    sOrdnance out;
    for (const MBombPlatformEntity* platform : plane.PlatformEntities()) {
        const bool rocket = platform->CarriesKind(51);
        if (!platform->CarriesKind(kAnyDropped) && !rocket) continue;
        cUnitPanel::Ordnance kind = cUnitPanel::kBombs;
        for (const auto& k : kKinds)
            if (platform->CarriesKind(k.code)) kind = k.kind;
        if (out.kind == cUnitPanel::kNoOrdnance) out.kind = kind;
        if (kind == out.kind) out.count += platform->GetTotalAmmo();
    }
    if (out.count <= 0) out = sOrdnance{};
    return out;
}

std::string GIPlaneHud::WeaponText(const MPlane& plane) const {
    const sOrdnance ordnance = OrdnanceOf(plane);
    return cUnitPanel::PlaneWeaponText(ordnanceMode, ordnance.kind, ordnance.count, plane.hasPilotGuns);
}

bool GIPlaneHud::SwitchWeapon(const MPlane& plane) {
    const sOrdnance ordnance = OrdnanceOf(plane);
    if (!ordnanceMode && ordnance.count <= 0) {
        DebugPrintf("GIPlaneHud: %s carries guns only", plane.GetName());
        return false;
    }
    ordnanceMode = !ordnanceMode;
    DebugPrintf("GIPlaneHud: weapon %s", ordnanceMode ? "ordnance" : "guns");
    return true;
}

int32_t GIPlaneHud::RoundsFired(const MPlane& plane) {
    int32_t rounds = 0;
    for (SEntity* child = plane.firstChild; child; child = child->nextSibling)
        if (const auto* gun = child->IsType(MGun::kTypeCode) ? dynamic_cast<const MGun*>(child) : nullptr)
            rounds += gun->projectilesCreated;
    return rounds;
}

SEntity* GIPlaneHud::LastDropped(const MPlane& plane) {
    for (const MBombPlatformEntity* platform : plane.PlatformEntities())
        if (platform->lastBombId != 0)
            if (SEntity* dropped = GetObjectById(platform->lastBombId); dropped && !dropped->deadMeat) return dropped;
    return nullptr;
}

void GIPlaneHud::TurnHead(float lookYaw, float lookPitch, const sPlaneCameraTuning& tuning, float& yaw, float& pitch) {
    yaw = std::clamp(yaw + lookYaw * kHeadTurnPerLook, -tuning.cockpitViewHMax, tuning.cockpitViewHMax);
    pitch = std::clamp(pitch + lookPitch * kHeadTurnPerLook, -tuning.cockpitViewVMax, tuning.cockpitViewVMin);
}

bool GIPlaneHud::ToggleCockpit() {
    if (!sPlayerSettings::Current().CockpitMode) {
        cockpitWanted = false;
        DebugPrintf("GIPlaneHud: the cockpit view is off in the options");
        return false;
    }
    cockpitWanted = !cockpitWanted;
    return true;
}

MCameraEntity* GIPlaneHud::ViewCamera() const {
    return dynamic_cast<MCameraEntity*>(links.GetSecond());
}

bool GIPlaneHud::InCockpit() const {
    return isShown && dynamic_cast<MCockpitCamera*>(ViewCamera()) != nullptr;
}

MCameraEntity* GIPlaneHud::CameraFor(MPlane& plane) {
    MCameraEntity* camera = ViewCamera();
    if (camera && camera->removalPending) {
        links.SetSecond(nullptr);
        camera = nullptr;
    }
    // The option may have been switched off in the pause menu while the player sat inside.
    if (!sPlayerSettings::Current().CockpitMode) cockpitWanted = false;
    c3dNode* cockpitNode = plane.GetCockpitNode();
    if (cockpitWanted && !cockpitNode) {
        DebugPrintf("GIPlaneHud: %s has no cockpit", plane.GetName());
        cockpitWanted = false;
    }
    auto* cockpit = dynamic_cast<MCockpitCamera*>(camera);
    MCameraEntity* replaced = nullptr;
    if (camera && (cockpit != nullptr) != cockpitWanted) {
        // The other kind: the plane leaves its cockpit now; the camera goes once the new one has
        // the view.
        if (cockpit) cockpit->SeatIn(nullptr);
        links.SetSecond(nullptr);
        replaced = camera;
        camera = nullptr;
        cockpit = nullptr;
    }
    if (!camera && g_World && g_World->worldObjects) {
        if (cockpitWanted) {
            cockpit = new MCockpitCamera();
            camera = cockpit;
        } else {
            camera = new MPlaneCamera();
        }
        camera->Insert(nullptr, g_World->worldObjects.get(), plane.GetWorldMatrix());
        camera->Activate();
        links.SetSecond(camera);
        DebugPrintf("GIPlaneHud: %s view %s", cockpitWanted ? "cockpit" : "chase", plane.GetName());
    }
    if (cockpit) {
        if (cockpit->SeatedIn() != &plane) {
            // In the pilot's seat: the head straight ahead at once, at the model's eye point with
            // the sight's line a metre ahead of it.
            headYawTarget = 0.0f;
            headPitchTarget = 0.0f;
            cockpit->SetHeadAngles(0.0f, 0.0f, true);
            cockpit->SeatIn(&plane);
            const MPlaneClass* cls = plane.Class();
            const cVector3 eye = cls ? cls->cockpitViewPos : cVector3{};
            cockpit->SetCockpit(cockpitNode, eye, eye + cVector3{0.0f, 0.0f, 1.0f});
            // Without the renderer's cockpit pass (no post-processing) the eye is there, the model not.
            if (!plane.IsCockpitShown())
                DebugPrintf("GIPlaneHud: %s: no cockpit pass to draw its cockpit", plane.GetName());
        }
    } else if (auto* chase = dynamic_cast<MPlaneCamera*>(camera); chase && chase->GetFollowedEntity() != &plane) {
        chase->SetFollowedPlane(&plane);
    }
    if (replaced) {
        // The world removes the camera mover it replaces; one that had not the view goes by itself.
        if (camera && g_World && g_World->CameraMover() == replaced)
            g_World->SetCameraMover(camera);
        else if (!replaced->removalPending)
            replaced->Remove(2);
    }
    return camera;
}

void GIPlaneHud::DriveCockpit(MPlane& plane, MCockpitCamera& camera) {
    const MPlaneGlobals* globals = GetPlaneGlobals();
    if (!globals) return;
    TurnHead(InputGetActionValue(kLookYawAction), InputGetActionValue(kLookPitchAction), globals->planeCamera,
             headYawTarget, headPitchTarget);
    camera.SetHeadAngles(headYawTarget, headPitchTarget, false);
    // The plane turns the head the camera's way for its view matrices, banks it against the stick
    // and shakes it while the pilot's guns fire.
    plane.headYaw = camera.headAngles[0].current;
    plane.headPitch = camera.headAngles[1].current;
    plane.UpdateCockpitCamera(camera);
    // The engine's buzz grows with the power setting; it fades out with the engine off.
    cRandomShake& buzz = camera.shakes[1];
    buzz.amplitudeMin = 0.5f * kEngineBuzzSize * power;
    buzz.amplitudeMax = kEngineBuzzSize * power;
    buzz.durationMin = kEngineBuzzTimeMin;
    buzz.durationMax = kEngineBuzzTimeMax;
    buzz.fadeTime = kEngineBuzzTimeMax + 0.2f;
    const float running = power > 0.0f ? 1.0f : -1.0f;
    if (running > 0.0f && !(buzz.remainingTime > 0.0f)) buzz.NewSegment();
    buzz.remainingTime = running;
}

void GIPlaneHud::OnShow() {
    if (!layer)
        if (cGuiManager* gui = cGuiManager::Instance()) layer = gui->GetScreen("GUI_plane", true, false);
    if (layer) layer->SetVisible(true);
}

void GIPlaneHud::OnHide() {
    if (layer) layer->SetVisible(false);
    MPlane* plane = Plane();
    if (plane) MNetEntity::SendRoleOwner(plane, kPilotSeatMask, 0);
    MCameraEntity* camera = ViewCamera();
    // Out of the seat: the plane shows its outer cockpit again while another screen has the view.
    if (auto* cockpit = dynamic_cast<MCockpitCamera*>(camera)) {
        cockpit->SeatIn(nullptr);
        links.SetSecond(nullptr);
        if (!cockpit->removalPending && (!g_World || g_World->CameraMover() != cockpit)) cockpit->Remove(2);
    }
    if (camera && g_World && g_World->CameraMover() == camera) g_World->SetCameraMover(nullptr);
    links.SetSubject(nullptr);
}

void GIPlaneHud::TakePlane(MPlane& plane) {
    if (links.GetSubject() != &plane) {
        if (MPlane* old = Plane()) MNetEntity::SendRoleOwner(old, kPilotSeatMask, 0);
        links.SetSubject(&plane);
        MNetEntity::SendRoleOwner(&plane, kPilotSeatMask, 1);
        power = 1.0f;
        DebugPrintf("GIPlaneHud: flying %s", plane.GetName());
    }
    MCameraEntity* camera = CameraFor(plane);
    if (!camera) return;
    if (!g_World || (g_InGameView && g_InGameView->freeCamera)) return;
    if (MCameraEntity* mover = g_World->CameraMover(); mover && mover != camera && !mover->removalPending) return;
    if (g_World->CameraMover() != camera) g_World->SetCameraMover(camera);
}

void GIPlaneHud::Update(float dt) {
    if (!IsShown()) return;
    MPlane* plane = g_InGameView ? MPlane::FromEntity(g_InGameView->ShownEntity()) : nullptr;
    if (!plane || plane->deadMeat) return;
    // A plane still being launched, parked after its landing or with its wings folded waits for
    // its pilot; one the player flies already stays in hand.
    if (plane != Plane() && !plane->IsReadyForPlayer()) return;
    Fly(*plane, dt);
}

void GIPlaneHud::Fly(MPlane& plane, float dt) {
    TakePlane(plane);
    const bool switchHeld = InputIsActionActive(kWeaponSwitchAction);
    const bool fireHeld = InputIsActionActive(kFireAction);
    const bool bombViewHeld = InputIsActionActive(kBombViewAction);
    const bool cockpitKeyHeld = InputIsActionActive(kCockpitViewAction);
    if (cockpitKeyHeld && !cockpitKeyWasHeld && ToggleCockpit()) TakePlane(plane);
    cockpitKeyWasHeld = cockpitKeyHeld;
    if (auto* cockpit = dynamic_cast<MCockpitCamera*>(ViewCamera())) DriveCockpit(plane, *cockpit);
    if (switchHeld && !switchWasHeld) SwitchWeapon(plane);
    // The last load gone, the guns are in hand again.
    if (ordnanceMode && OrdnanceOf(plane).count <= 0) ordnanceMode = false;
    if (plane.IsOwnedByLocalPlayer(1)) {
        // In the ordnance mode a press releases one load and the guns are quiet.
        if (ordnanceMode && fireHeld && !fireWasHeld) {
            plane.ForceRelease();
            DebugPrintf("GIPlaneHud: release %s", plane.GetName());
        }
        const float pitchAxis = InputGetActionValue(kPitchAction);
        const float rollAxis = InputGetActionValue(kRollAction);
        plane.SetControlRecord(
            Controls(pitchAxis, rollAxis, InputGetActionValue(kThrottleAction), fireHeld && !ordnanceMode, dt, power));
        // The stick's moves in the log, with where the plane flies at each.
        const int32_t pitchSign = (pitchAxis > 0.5f) - (pitchAxis < -0.5f);
        const int32_t rollSign = (rollAxis > 0.5f) - (rollAxis < -0.5f);
        if (pitchSign != lastPitchSign || rollSign != lastRollSign) {
            const sReadout now = Readout(plane.GetSpeed(), plane.GetWorldPosition().y, -plane.GetWorldHeading(), power);
            DebugPrintf("GIPlaneHud: stick pitch %d roll %d, heading %03d, altitude %d m", pitchSign, rollSign,
                        now.heading, now.altitude);
            lastPitchSign = pitchSign;
            lastRollSign = rollSign;
        }
    }
    // A burst of the guns in the log: its start, and its rounds once the key is let go.
    const int32_t rounds = RoundsFired(plane);
    if (fireHeld && !fireWasHeld && !ordnanceMode) {
        DebugPrintf("GIPlaneHud: fire guns %s", plane.GetName());
        burstStart = rounds;
    }
    if (!fireHeld && fireWasHeld && burstStart >= 0) {
        DebugPrintf("GIPlaneHud: burst %s, %d rounds", plane.GetName(), rounds - burstStart);
        burstStart = -1;
    }
    switchWasHeld = switchHeld;
    fireWasHeld = fireHeld;
    // The bomb view follows the last load down while its key is held.
    if (bombViewHeld && !bombViewWasHeld && g_InGameView)
        if (SEntity* dropped = LastDropped(plane)) {
            DebugPrintf("GIPlaneHud: bomb view %s", dropped->GetName());
            g_InGameView->SelectInterface(INTF_BOMBVIEW, dropped);
        }
    bombViewWasHeld = bombViewHeld;
    if (layer) SetLine(layer, "plane_weapon_Text", WeaponText(plane));
    const cVector3 at = plane.GetWorldPosition();
    // The entity's heading grows to the left; the compass's to the right.
    ShowReadout(Readout(plane.GetSpeed(), at.y, -plane.GetWorldHeading(), power));
}

void GIPlaneHud::ShowReadout(const sReadout& readout) {
    if (!layer) return;
    char text[64];
    std::snprintf(text, sizeof(text), "|. %d km/h", readout.speedKmh);
    SetLine(layer, "plane_speed_Text", std::string("ingame.plane_speed") + text);
    std::snprintf(text, sizeof(text), "|. %d m", readout.altitude);
    SetLine(layer, "plane_altitude_Text", std::string("ingame.plane_altitude") + text);
    std::snprintf(text, sizeof(text), "|. %03d", readout.heading);
    SetLine(layer, "plane_heading_Text", std::string("ingame.plane_heading") + text);
    std::snprintf(text, sizeof(text), "|. %d %%", readout.throttle);
    SetLine(layer, "plane_throttle_Text", std::string("ingame.plane_throttle") + text);
}
