#pragma once
// The entity of every weapon mount that fires: guns, flak, torpedo tubes, bomb platforms and
// depth-charge launchers. It keeps the barrels' reload times, decides whether the mount may fire,
// fires its barrels (GunFiring.cpp), steps the barrels' recoil, keeps the "destroyed" state in step
// on every machine through the two failure messages, builds the salvo patterns of a delay group,
// picks the gunner bot that judges a target, saves and loads "_gun" and answers the gun messages.
//
// Recoil runs in fixed steps of 1/120 s: a pushed barrel moves back by its speed, the speed shrinks
// by the class's factor each step until the barrel passes the class's limit, then it runs forward
// at the class's start speed until it is home.
#include "core/math/Vector3.h"
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "units/devices/BulletGenParam.h"
#include "units/devices/Device.h"
#include "units/devices/LineOfFireCache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MBot;
class c3dNode;
class cSceneGeometryInstance;
class cClearingEntityLink;
class MFiringGroup;
class MVehicle;
class cEffect;
class cPropertySink;
class cScriptValue;
class MGunCreateMsg;

// The per-fire-mode counters of one gun.
struct MGunFireModeState {
    // Carried, saved and sent; firing never changes it.
    uint16_t ammo = 0;
    // Shots per cycle (at least 1).
    int32_t tracerInterval = 1;
    std::vector<int32_t> tracerCounters;
    // The gun's row of its delay group's salvo pattern; empty without a group.
    std::vector<int32_t> groupPattern;
};

// One recoiling barrel front.
struct MBarrelRecoil {
    c3dNode* node = nullptr;
    // 0 at rest, negative when pushed back.
    float dist = 0.0f;
    // Per step; 0 when the barrel rests.
    float speed = 0.0f;
    // Time not yet stepped.
    float DT = 0.0f;
    bool moving = false;
};

// The timed entries of the weapon code: each loses the step's time and goes when it falls below 0
// (the last entry takes its place and is examined next).
struct MTimedEntry {
    int32_t first = 0;
    int32_t second = 0;
    float time = 0.0f;
};
class MTimedEntryList {
public:
    void Add(const MTimedEntry& entry) { entries.push_back(entry); }
    void Update(float dt);
    const std::vector<MTimedEntry>& Entries() const { return entries; }

private:
    std::vector<MTimedEntry> entries;
};

// What the unit's gun control last told a mount: its aim point and target angles, whether it
// fires, a pending torpedo launch and the player's aiming ray.
struct MGunControl {
    cVector3 aimPoint;
    float targetPitch = 0.0f;
    float targetYaw = 0.0f;
    bool fire = false;
    bool launchOrder = false;
    float launchHeading = 0.0f;
    cVector3 rayOrigin;
    float rayHeading = 0.0f;
    float rayPitch = 0.0f;
};

class MGun : public MDevice {
public:
    static constexpr int32_t kTypeCode = 32;
    static constexpr float kNoReload = 3.4028235e38f;
    static constexpr float kRecoilStep = 0.008333334f;
    // The gunner groups: 1 anti-aircraft, 2 torpedo-boat and plane, 3 artillery, 4 torpedo,
    // 5 depth charge, 6 depth-charge launcher (index = group - 1).
    static constexpr int32_t kGunnerGroups = 6;

    explicit MGun(int32_t typeCode = kTypeCode, bool lowRange = true, int32_t wantedId = 0);
    // Stops the firing effect and leaves the firing group.
    ~MGun() override;

    // --- Overrides ---
    // Also the shared codes of its kind: 34 for the turning guns, 36 for the depth-charge launcher,
    // 37 for the multiple bomb platform.
    bool IsType(int32_t code) const override;
    // The device's death, then the owner drops the mount (dead owner) or refiles its weapons.
    void OnDeath() override;
    // The device's fields, then "_gun".
    void Save(cPropertySink& visitor) const override;
    // The device's load, then "_gun" when the gun comes from a save (LoadSavedGun).
    void Load() override;
    // The submarine's underwater parts, the device's animation, then the recoil.
    void UpdateFrame(float frameTime) override;
    // The two failure messages, the role messages, the fire mode, continuous fire and the single
    // turning gun's fire message; the rest go to the device.
    bool HandleMessage(const MNetEntMsg& message) override;
    // Nothing while destroyed.
    void TakeDamage(float amount) override;
    // "destroyed" (any case): set and clear post the failure messages, get reads the state.
    bool SetFlag(const char* name, int32_t unused) override;
    bool GetFlag(const char* name, int32_t unused, bool& out) override;
    bool ClearFlag(const char* name, int32_t unused) override;

    // Sets up barrels, fire-mode states, fire mode 0 and the anti-aircraft aimer from the class
    // (before the first use).
    void InitFromClass();
    // The device's activation, then InitModel, the gun joins its owner's step and, but on a
    // multiplayer client (whose guns the host aims), its gunner bots are made.
    void Activate() override;
    // The second phase: the entity sits at its mount, the model (when the class has one) hangs
    // under the owner's at the mount, its "base", "barrel" and recoiling "barrelfront_" nodes are
    // found, and every barrel starts loaded.
    virtual void InitModel();
    // The world matrix shots start from: the aim node's, else the gun's own.
    virtual cMatrix4 AimMatrix();
    // The gun's part of the owner's world step (0.05 s).
    virtual void StepInWorld(float dt) { Step(dt); }
    // Run for every projectile the gun creates, after its owner data is set.
    virtual void OnProjectileCreated(SEntity* projectile) {}
    // Reads "_gun" of the entity's saved table (the rules below); the turning guns read their own
    // sections after it.
    virtual void LoadSavedGun(const cScriptValue& entityTable);

    // --- Barrels ---
    // The first loaded barrel from start (mod the count) on, cyclically; start when none is.
    int32_t NextReadyBarrel(int32_t start) const;
    // The smallest load time, at most 3600 (3600 without barrels).
    float ShortestLoadTime() const;
    bool AnyBarrelCounting() const;
    int32_t BarrelWithShortestLoad() const;
    bool AnyBarrelLoadedBy(float time) const;
    int32_t CountBarrelsLoadedBy(float time) const;
    // Stores the barrel's time (and its full time); a time below "never" is divided by the owner's
    // reload power-up. Barrels the gun does not have are ignored.
    void SetReloadTime(int32_t barrel, float seconds, bool alsoFull);
    // Stores the time as it is: the world step's countdown of a reload already shortened. A class
    // with a loaded-shell model shows the barrel's round while its time is 0 or less.
    void StoreReloadTime(int32_t barrel, float seconds, bool alsoFull);
    // The round shown at the barrel's muzzle while it is loaded, or null.
    c3dNode* LoadedShellNode(int32_t barrel) const;
    // After a shot: a barrel the owner has no stock for never reloads; otherwise the owner pays
    // one round and, with reload, the barrel takes a random time of the current fire mode's range.
    void StartReload(int32_t barrel, bool reload);
    // The owner's stock for this gun's class: ships keep torpedoes, everything else is unlimited.
    bool CanReloadDevice() const;
    void ConsumeDeviceReload();
    // The world pass of the gun (dt 0.05 s): the aimer's answers and the delays age; while the
    // owner lives and the gun is neither destroyed nor frozen the barrels load, and continuous
    // fire tries a shot.
    void Step(float dt);
    // The platform's mount matrix in the owner's frame (identity without an owner class or
    // platform).
    cMatrix4 GetMountMatrix() const;
    // The depth a new torpedo of this gun swims at: a submarine's torpedo tube aims at the depth
    // its submarine target (its torpedo bot's, else that of the owner's current order) will have
    // when the torpedo, at its class's speed in the water, arrives; -2.5 otherwise.
    float GetTorpedoSwimDepth() const;
    // (LoadSavedGun) Values of a saved "_gun" that disagree with the class are mended: the class's
    // barrel and fire-mode counts hold (extras ignored), an unknown fire mode is ignored,
    // nextFireBarrel is kept within the barrels, a delay group has at least one gun, and every
    // barrel starts loaded.
    // --- Firing ---
    // False at the first reason the mount may not fire; with checkReload a barrel must be loaded.
    virtual bool CanFire(bool checkReload) const;
    // Fires one barrel when CanFire(true) allows it: true when it did.
    virtual bool FireIfReady();
    // One shot of the barrel the gun picks (Firing): dispersion (the given one with useGiven),
    // muzzle, tracer, effects, projectiles, recoil and reload. 1 when the shot was the last
    // barrel's of the cycle, else 0. It does not ask CanFire.
    int32_t FireBarrel(bool useGiven, float givenAzimuth, float givenRadius);
    // The effects, the delay group's pattern and the projectiles of one shot; muzzleOffset is the
    // muzzle in the aim node's space.
    void FireShot(const cVector3& muzzle, const cVector3& muzzleOffset, const cVector3& direction, bool tracer);
    // The direction a shot of the barrel takes for the aim direction, before the throw: the aim
    // itself; a depth-charge launcher spreads its barrels on a cone.
    virtual cVector3 BarrelDirection(const cVector3& aim, int32_t barrel) const { return aim; }
    // One projectile of the current fire mode with the gun's owner data; null when none was made.
    SEntity* CreateProjectile(const cVector3& position, const cVector3& direction, bool tracer);
    // The projectiles this gun made (every machine counts its own).
    int32_t projectilesCreated = 0;
    // World time of the last projectile, and whether it was a tracer.
    float lastShotTime = 0.0f;
    bool lastProjectileTracer = false;
    // Whether the gunner for the target's kind would engage it within the bullet's range.
    bool CanTarget(SEntity* entity);
    void ForEachGunner(int32_t value);
    // Hands the target to the gunners that take this kind of target; the others idle.
    void AssignTarget(SEntity* entity, int32_t argument);
    // Idles the gunners 3, 2, 1, 4, 5: the answer of the last that exists (0 without any).
    int32_t QueryGunners();
    // The weapon director's hand on the gunners: whether one would engage the target, handing it
    // over (isFireTarget: the unit's designated fire target), and taking every target away.
    bool CanBotTarget(SEntity* entity) { return CanTarget(entity); }
    void SetBotTarget(SEntity* entity, bool isFireTarget) { AssignTarget(entity, isFireTarget ? 1 : 0); }
    void ClearBotTargets();
    // The "MinRange" of the flak shell the gun fires at planes (0 for other guns).
    float GetFlakMinRange() const;
    // The torpedo gunner's value for function 7; 1 otherwise.
    float GunnerValue(int32_t function) const;
    // Sets the fire mode; an index the class does not have is ignored.
    void SetFireMode(int32_t index, bool keepReload);
    // Continuous fire tries a shot every world step once a random start delay of up to 0.12 s has
    // passed. A rapid turning gun tells the observers; a gun whose owner is gone or dead, or that is
    // frozen, never fires this way and forgets its fire target.
    virtual void SetContinuousFire(bool on);
    // The target continuous fire announces with each shot request (null: none).
    void SetFireTarget(SEntity* target);
    SEntity* FireTarget() const;
    // The anti-aircraft aimer (the gun's line-of-fire cache): made for the anti-aircraft functions
    // only (1, 5 and 6).
    void CreateAaAimer();
    // Whether the gun may fire at the target: always without an aimer, else the aimer's kept
    // answer for it.
    bool CanFireAt(SEntity* target);
    // The aimer's refusal: not CanFireAt.
    bool AaAimerBlocked(SEntity* target);
    // The world step's share of the aimer: its answers age.
    void UpdateAaAimer(float dt);
    MLineOfFireCache* AaAimer() const { return aaAimer.get(); }

    // --- Destroyed state ---
    void HandleSetDestroyed(const MNetEntMsg& message);
    void HandleClearDestroyed(const MNetEntMsg& message);
    void StopFiringEffect();
    void SetFiringEffectLevel(bool quiet);

    // --- Delay group ---
    void SetDelayGroup(int32_t size, int32_t index);
    // Each fire mode's salvo pattern: the gun's row of the group's grid.
    void BuildGroupPatterns();
    void SetGenParam(std::unique_ptr<MBulletGenParam> param);
    // Model flags: bit 4 follows the class's shadow switch, bit 2 its reflection switch.
    void UpdateVisibilityFlags();
    // The recoil of every barrel front for frameTime; a turning gun's barrel-front nodes follow.
    virtual void UpdateRecoil(float frameTime);
    // A model with a barrel, of a class with recoil: its nodes "barrelfront_1", "barrelfront_2" and
    // so on (up to the first missing number) recoil, and their rest positions go to the class.
    void FindBarrelFronts();
    // Each recoiling node at its rest position moved by its recoil along its own forward row.
    void PlaceBarrelFronts();

    // Applies a received creation message to this new gun (platform, ammunition, fire mode, angles,
    // destroyed); fire modes the class does not have are ignored.
    void ApplyCreateMessage(const MGunCreateMsg& message);
    // The creation message of this gun.
    void BuildCreateMessage(MGunCreateMsg& message) const;
    // The host's announcement of the mount to a player that now observes it (MT_GUN_CREATE).
    void AnnounceUnitTo(PlayerRecord* player) override;

    MVehicle* Owner() const;
    // The owner unit's skill level, handed to every gunner bot of the mount.
    void SetSkillLevel(int32_t level);
    bool IsDestroyed() const { return destroyed; }
    int32_t FireModeIndex() const { return fireModeIndex; }
    int32_t BarrelCount() const { return barrelCount; }
    int32_t ClassFunction() const;

    std::vector<float> reloadTime;
    std::vector<float> fullReloadTime;
    std::vector<MGunFireModeState> fireModeStates;
    std::vector<MBarrelRecoil> recoil;
    std::array<std::unique_ptr<MBot>, kGunnerGroups> gunners;
    MFiringGroup* firingGroup = nullptr;
    cEffect* firingEffect = nullptr;
    // Take the mount out of its firing group when the firing effect stops.
    bool notifyGroup = false;
    int32_t nextFireBarrel = 0;
    float barrelDelay = 0.0f;
    // While above 0 a loaded shot waits (continuous fire's start delay).
    float contFireStartDelay = 0.0f;
    static constexpr float kContFireStartDelayMax = 0.12f;
    std::unique_ptr<cClearingEntityLink> fireTargetLink;
    float throwAzimuth = 0.0f;
    float throwRadius = 0.0f;
    bool continuousFire = false;
    int32_t delayGroupSize = 1;
    int32_t delayGroupIndex = -1;
    void AttachClassModel();
    void ReleaseClassModel();
    int32_t delayGroupCounter = 0;
    float horizontalAngle = 0.0f;
    float verticalAngle = 0.0f;
    // The barrel the last single-turning-gun fire message named, and the shots made from messages.
    int32_t messageBarrel = 0;
    int32_t shotsFired = 0;
    std::unique_ptr<MBulletGenParam> genParam;
    // The model's nodes (all null without a model); shots and effects start at aimNode.
    c3dNode* baseNode = nullptr;
    c3dNode* barrelNode = nullptr;
    c3dNode* aimNode = nullptr;
    // The first part named "underwater": hidden while the model is built.
    c3dNode* underwaterNode = nullptr;
    // One entry a barrel when the class has a loaded-shell model: the round's instance, made at the
    // barrel's muzzle under aimNode while the barrel is loaded, and a reference to its root node,
    // which keeps the node readable when the owner's tree goes first.
    struct sLoadedShell {
        cRefPtr<cSceneGeometryInstance> instance;
        cRefPtr<c3dNode> root;
    };
    std::vector<sLoadedShell> loadedShells;
    // Makes or deletes the barrel's round as its time says (loaded at 0 or less).
    void UpdateLoadedShell(int32_t barrel);
    // Takes every round off its muzzle; the entries stay for a model built again.
    void DropLoadedShellNodes();
    void DeleteLoadedShells();
    // The class's model, instantiated for this gun and hung under the owner's model; the gun
    // takes it off again when it goes.
    bool ownsClassModel = false;
    // The gun's place in its owner's step; the owner's list deletes it.
    class MGunStepItem* stepItem = nullptr;
    std::unique_ptr<MLineOfFireCache> aaAimer;
    MGunControl control;

    // --- Gunner bots ---
    // One bot in each empty gunner slot the gun's function needs, with the class of its kind, each
    // given the owner's skill level: an anti-aircraft turning gun gets a tail gunner on a plane and
    // an anti-aircraft gunner elsewhere; flak a flak gunner; artillery an artillery gunner (light
    // artillery flak both); torpedo tubes a torpedo gunner; depth-charge racks a depth-charge
    // gunner and launchers an artillery gunner in the launcher slot.
    void CreateBots();
    // The gunners' think for the world step, before the turret turns and the barrels load.
    void UpdateGunners(float dt);
    // A turning gun turns back to its default angles (its gunner rested); a fixed gun has none
    // and answers false.
    virtual bool SetTargetToDefault() { return false; }

    // --- The player's hand (the unit's gun control) ---
    // The angles the player's aim asks of the mount, kept in the control record; a turning gun
    // turns to them. True when the mount's platform lets it point there.
    virtual bool SetControlAngles(float pitch, float yaw);
    // The player's fire key on the mount: while on, the mount fires each barrel as it loads.
    void SetControlFire(bool on);
    // A torpedo along the world heading at the swim depth: the launch order replaces the pending
    // one and the mount fires (a single turning tube at its next chance). False when it cannot.
    bool LaunchTorpedoAlong(float heading, float swimDepth);
    // The crew has the mount again: nobody's, its fire stopped and its aim back at rest.
    void HandBackToCrew();

private:
    bool destroyed = false;
    int32_t fireModeIndex = -1;
    int32_t barrelCount = 0;
};

// The turn of a torpedo of tube b of n about the launcher's up axis for a fan of the throw angle:
// evenly from -throw/2 to throw/2; 0 for a single tube.
float TorpedoFanAngle(float throwAngle, int32_t barrel, int32_t muzzleCount);
// The direction of the projectile i of n of one shot, spread on a cone around d: to the right,
// up, left and down for four.
cVector3 MultiBulletDirection(const cVector3& d, float coneAngle, int32_t i, int32_t n);

// The scripted hit-the-target shot (HitTarget): a projectile of fire mode 0 of the device class,
// from startOffset to aimOffset (both in the target's frame), at speed, aimed so that its falling
// flight meets the moving target. Null when the class has no projectile or none was made.
SEntity* FireProjectileAtTarget(SEntity* shooter, int32_t deviceClassId, SEntity* target, const cVector3& startOffset,
                                const cVector3& aimOffset, float speed, int32_t flags);
// Its aim: the start moved by the target's motion over the flight time and the direction.
struct MTargetShot {
    cVector3 start;
    cVector3 direction;
    float flightTime = 0.0f;
};
MTargetShot SolveTargetShot(const cVector3& start, const cVector3& aim, const cVector3& targetVelocity, float speed,
                            float speedRatio);

// The salvo pattern row of a gun of a delay group of size groupSize (at index groupIndex) for a
// fire mode of shotsPerCycle shots: 3 marks the gun's tracer slot, 1 its other shots. An index
// outside the group gives an all-zero row.
std::vector<int32_t> BuildSalvoPattern(int32_t groupSize, int32_t groupIndex, int32_t shotsPerCycle);

// The target priorities: row = target-choice class (a device function), column = entity type
// code; 1 is the first choice, higher numbers later, 0 not a target of that class. Each row comes
// from a list of type codes in order of preference.
using TargetPriorityTable = std::array<std::array<int32_t, 97>, 12>;
TargetPriorityTable BuildTargetPriorityTable();
// Built once, at start-up.
extern const TargetPriorityTable TargetPriority;

// The small helpers of the weapon code: the entity when it is a submarine (ship), else null.
SEntity* AsSubmarine(SEntity* entity);
SEntity* AsShip(SEntity* entity);
// Wraps an angle into (-pi, pi].
float WrapAngle(float angle);
