#pragma once
// The plane HUD: shown while the player flies a plane. It takes the plane's pilot seat, puts the
// view on the pilot camera behind the plane, flies the plane with the arrows (pitch and roll), the
// throttle keys and the fire key for its guns, and shows the speed, altitude, heading and throttle
// with a crosshair ahead and the weapon in hand (the layout "GUI_plane"). The weapon switch steps
// from the guns to the ordnance the plane carries (bombs, a torpedo, depth charges or rockets) and
// back; in the ordnance mode the fire key releases it, and the bomb-view key, held, follows the
// last one dropped. The cockpit key switches between the chase camera and the pilot's seat (unless
// the player turned "CockpitMode" off): inside, the look axes turn the pilot's head, the head
// banks against the stick and shakes with the engine and the guns.
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"
#include "screens/hud/UnitPanel.h"
#include "units/air/Plane.h"

#include <cstdint>
#include <string>

class cGuiLayer;
class MCameraEntity;
class MCockpitCamera;
class MPlaneCamera;
struct sPlaneCameraTuning;

class GIPlaneHud : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_PLANEHUD = 62;
    // Plane pitch and roll (the arrows), the throttle (W and S) and the fire key.
    static constexpr int32_t kPitchAction = 154;
    static constexpr int32_t kRollAction = 155;
    static constexpr int32_t kThrottleAction = 147;
    static constexpr int32_t kFireAction = 193;
    static constexpr int32_t kWeaponSwitchAction = 190;
    static constexpr int32_t kBombViewAction = 168;
    static constexpr int32_t kCockpitViewAction = 169;
    // The look axes (the mouse's motion, the right stick).
    static constexpr int32_t kLookYawAction = 157;
    static constexpr int32_t kLookPitchAction = 156;
    // A look value of 1 (100 mouse counts) turns the pilot's head by half a radian.
    static constexpr float kHeadTurnPerLook = 0.5f;
    // The throttle keys move the power setting by half its range a second.
    static constexpr float kThrottleRate = 0.5f;

    GIPlaneHud() : GInterface(GIID_PLANEHUD) {}
    ~GIPlaneHud() override;

    // Whether the weapon text shows the ordnance (only while the HUD is shown).
    bool InOrdnanceMode() const { return isShown && ordnanceMode; }

    // The instruments' values: speed in km/h from m/s, altitude in metres, the compass heading in
    // whole degrees 0..359 (0 north, 90 east) from the heading in radians, and the throttle in per cent.
    struct sReadout {
        int32_t speedKmh = 0;
        int32_t altitude = 0;
        int32_t heading = 0;
        int32_t throttle = 0;
    };
    static sReadout Readout(float speed, float height, float heading, float power);
    // The control record of one frame: the stick from the pitch and roll axes (each within -1..1),
    // the power setting moved by the throttle axis over dt (kept in 0..1; the axis is negative
    // forward, as for the ships, so -1 opens it), the guns while fire is held.
    static PlaneNetControlRecord Controls(float pitchAxis, float rollAxis, float throttleAxis, bool fire, float dt,
                                          float& power);

    // What the plane can drop: the kind of its first loaded platform and the loads left on the
    // platforms of that kind (none and 0 for a plane with guns only).
    struct sOrdnance {
        cUnitPanel::Ordnance kind = cUnitPanel::kNoOrdnance;
        int32_t count = 0;
    };
    static sOrdnance OrdnanceOf(const MPlane& plane);
    // The weapon text of the plane in hand: its ordnance with the count in the ordnance mode,
    // else its guns.
    std::string WeaponText(const MPlane& plane) const;
    // The weapon switch: to the ordnance when the plane carries any and back to the guns; a plane
    // with guns only stays on them. False when nothing changed.
    bool SwitchWeapon(const MPlane& plane);
    // The bomb, torpedo or rocket the plane dropped last while it is still on its way (null
    // after it struck).
    static SEntity* LastDropped(const MPlane& plane);
    // The rounds the plane's guns have fired so far.
    static int32_t RoundsFired(const MPlane& plane);

    // The pilot's head targets moved by one frame's look values: positive yaw looks right,
    // positive pitch down; kept within "CockpitViewHMax" either side, "CockpitViewVMax" up and
    // "CockpitViewVMin" down.
    static void TurnHead(float lookYaw, float lookPitch, const sPlaneCameraTuning& tuning, float& yaw, float& pitch);
    // The cockpit key: toggles the wish to fly from the cockpit. False (and no wish) while the
    // player's "CockpitMode" is off.
    bool ToggleCockpit();
    bool CockpitWanted() const { return cockpitWanted; }
    // The camera that drives the view of the plane in hand: the chase camera or the cockpit camera.
    MCameraEntity* ViewCamera() const;
    // Whether the view is the cockpit's now (only while the HUD is shown).
    bool InCockpit() const;

    MPlane* Plane() const { return MPlane::FromEntity(links.GetSubject()); }
    void OnShow() override;
    void OnHide() override;
    void Update(float dt) override;
    // One frame of flying the plane in hand: its seat, its camera, the controls and the readout.
    void Fly(MPlane& plane, float dt);

    bool ordnanceMode = false;

private:
    void TakePlane(MPlane& plane);
    // Makes or keeps the camera of the view wanted for the plane, seated in its cockpit or behind it.
    MCameraEntity* CameraFor(MPlane& plane);
    // The pilot's head, the bank and the shakes of the cockpit camera for this frame.
    void DriveCockpit(MPlane& plane, MCockpitCamera& camera);
    void ShowReadout(const sReadout& readout);

    cEntityPairListener links;
    cGuiLayer* layer = nullptr;
    float power = 1.0f;
    bool switchWasHeld = false;
    bool fireWasHeld = false;
    bool bombViewWasHeld = false;
    bool cockpitKeyWasHeld = false;
    bool cockpitWanted = false;
    float headYawTarget = 0.0f;
    float headPitchTarget = 0.0f;
    // The rounds counted when the burst began (-1: no burst).
    int32_t burstStart = -1;
    int32_t lastPitchSign = 0;
    int32_t lastRollSign = 0;
};
