#pragma once
// The guns whose turret turns (type code 34): anti-aircraft guns, flak, machine-gun turrets and
// tail guns (the rapid turning gun, 35), artillery turrets, torpedo tubes and depth-charge
// launchers (the single turning gun, 36 and 39). A turret keeps a horizontal and a vertical angle
// and turns them every world step toward the angles its bots or the player set, at the class's
// rates and inside the windows of its platform; it fires only into a firing window, replicates
// its angles to the other machines and hands its aim line to the shells it fires.
//
// Angles are radians in (-pi, pi]; the horizontal angle is the negated compass heading relative to
// the mount, so the barrel points along (-sin h cos v, sin v, cos h cos v) in the mount's frame.
#include "units/devices/Gun.h"

#include <array>
#include <cstdint>

class MPlatformDef;
class MTGunTurnSyncMsg;

// The slow-down of a single turning gun's turn near its target: 0.5 at the target, rising to 1 at
// ten degrees away.
float TurretSlowDown(float remaining);
// The world ticks between two turret syncs to an observer at the distance: 1 up close, 3 at 300,
// 10 at 800, 20 at 2000 and 200 far beyond (linear between the rows).
float TurretSyncInterval(float distance);

class MTurningGun : public MGun {
public:
    static constexpr int32_t kTypeCode = 34;
    // Angles closer than this to their targets need no turn.
    static constexpr float kSettled = 0.00017453294f;
    // A received angle farther than this from the local one is jumped to.
    static constexpr float kSyncJump = 0.8f;
    static constexpr float kAimLineLife = 0.25f;

    explicit MTurningGun(int32_t typeCode, bool lowRange = true, int32_t wantedId = 0);

    // The windows of the gun's platform in the owner's class; null without (then every angle is
    // allowed).
    const MPlatformDef* Platform() const;
    MPlatformDef* MutablePlatform() const;
    // Clears the aim line; false (nothing stored) when the wrapped angles lie in no open window or
    // a turn rate of the class is 0.
    bool SetTarget(float h, float v);
    // The platform's rest angles through SetTarget; false without them.
    bool SetTargetToDefault() override;
    // The turret turns to the player's angles (SetTarget): false when it cannot point there.
    bool SetControlAngles(float pitch, float yaw) override;
    bool CanTurnTo(float h, float v) const;
    float GetNearestFireAngle(float h, float maxDiff) const;
    void SetAimLine(const cVector3& start, float pitch, float heading);
    bool IsDamaged() const { return hp < maxHP; }

    // The gun's model step; a fixed platform (no open window) of a class without a model gets a
    // turn-and-fire window of no width where the mount points. Then the angles: from a creation
    // message, else the platform's rest angles, else the middle of its first window that allows
    // turning and firing.
    void InitModel() override;
    // Poses the model: the base turns about its up axis, the barrel about its right axis.
    void PoseModel();
    // The world matrix shots start from: the barrel node's, else the gun's turned by its angles.
    cMatrix4 AimMatrix() override;
    // The turret's turn for one world step (before the gun's step) and the commit after it.
    void TurnStep(float dt);
    void PostStep();
    void StepInWorld(float dt) override;
    // Also false while holdFire is set or the angles lie in no firing window.
    bool CanFire(bool checkReload) const override;
    // A shot made within kAimLineLife of the last aim line follows it.
    void OnProjectileCreated(SEntity* projectile) override;
    void UpdateRecoil(float frameTime) override;

    // --- Turret sync (MT_T_GUN_TURN_SYNC) ---
    // Due when at least the distance's interval of ticks passed since the last sync to the
    // observer. A gun on a ship never syncs by itself: the ship's own sync carries its turrets.
    bool IsSyncDue(int32_t ticksSinceLast, float distance) const;
    // Fills a sync for an observer; the controlling player gets no angles.
    void BuildSync(MTGunTurnSyncMsg& message, bool toController);
    // Applies a received sync; false when it was dropped.
    bool ApplySync(const MTGunTurnSyncMsg& message);
    bool HandleMessage(const MNetEntMsg& message) override;
    // The host's replication of a turret that stands on no ship: forced for every player but the
    // one that controls one of its unit's roles, for whom it is due by the turret's distance
    // table; the state goes out for the table's segments (not the map's rotation), without angles
    // to the controlling player.
    void ComputeUnitSync(MNetObserver& observer) override;
    void SendUnitSync(MNetObserver& observer, int32_t segment) override;
    int32_t UnitSyncSlot() const override { return Id() % 12; }
    // Whether the player's slot (8 for none) controls one of the roles of the gun's unit.
    bool IsControlledBySlot(int32_t slot) const;

    void Save(cPropertySink& visitor) const override;
    void LoadSavedGun(const cScriptValue& entityTable) override;

    float committedHorz = 0.0f;
    float committedVert = 0.0f;
    float targetHorz = 0.0f;
    float targetVert = 0.0f;
    int32_t horzRotDir = 0;
    bool holdFire = false;
    float aimTime = -1.0f;
    cVector3 aimStart;
    cVector3 aimDir;
    int32_t lastSyncTick = -1;
    // The last angles sent (host) or received (client), in the order of the angle block.
    std::array<float, 4> syncState{};
    // Set by a creation message: InitModel starts at these angles.
    bool hasCreateAngles = false;
};

// The rapid turning gun's entity (35): full turn rate up to its target.
class MRTGunEntity : public MTurningGun {
public:
    explicit MRTGunEntity(int32_t typeCode = 35, bool lowRange = true, int32_t wantedId = 0)
        : MTurningGun(typeCode, lowRange, wantedId) {}
};

// The single turning gun's entity (36; the depth-charge launcher's is one too): one shot at a time
// on request, each told to the other machines with MT_S_T_GUN_FIRE.
class MSTGunEntity : public MTurningGun {
public:
    explicit MSTGunEntity(int32_t typeCode = 36, bool lowRange = true, int32_t wantedId = 0)
        : MTurningGun(typeCode, lowRange, wantedId) {}

    // A shot is tried every world step until one is made.
    virtual void RequestFire() { fireRequested = true; }
    void StepInWorld(float dt) override;
    bool FireIfReady() override;
    void SetContinuousFire(bool on) override;
    // MT_S_T_GUN_FIRE: the barrel (one the gun does not have is ignored), the angles, the fire mode
    // by the flak flag, the throw (cleared without one) and the ammunition of the host's shot.
    bool HandleMessage(const MNetEntMsg& message) override;
    void Save(cPropertySink& visitor) const override;
    void LoadSavedGun(const cScriptValue& entityTable) override;

    bool fireRequested = false;
    int32_t lastFiredBarrel = 0;
    bool singleShot = false;
    // The flak setting of the last fire message.
    float flakSetting = 0.0f;
};

// The rapid fixed slave gun's entity (33): a plane's fixed guns, grouped for their salvo patterns.
class MRFSGunEntity : public MGun {
public:
    explicit MRFSGunEntity(int32_t typeCode = 33, bool lowRange = true, int32_t wantedId = 0)
        : MGun(typeCode, lowRange, wantedId) {}
};
