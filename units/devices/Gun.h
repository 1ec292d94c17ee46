#pragma once
// The entity of every weapon mount that fires: guns, flak, torpedo tubes, bomb platforms and
// depth-charge launchers. It keeps the barrels' reload times, decides whether the mount may fire,
// steps the barrels' recoil, keeps the "destroyed" state in step on every machine through the two
// failure messages, builds the salvo patterns of a delay group, picks the gunner bot that judges a
// target, saves "_gun" and answers the gun messages.
//
// Recoil runs in fixed steps of 1/120 s: a pushed barrel moves back by its speed, the speed shrinks
// by the class's factor each step until the barrel passes the class's limit, then it runs forward
// at the class's start speed until it is home.
#include "core/math/Vector3.h"
#include "units/devices/Device.h"
#include "units/devices/LineOfFireCache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MBot;
class MFiringGroup;
class MVehicle;
class cEffect;
class cPropertySink;
class MGunCreateMsg;

// The bullet-generation parameter handed to the projectiles (flak fuse error, torpedo heading).
class MBulletGenParam {
public:
    virtual ~MBulletGenParam() = default;
    virtual void Save(cPropertySink& visitor) const = 0;
};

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

    // --- Barrels ---
    // The first loaded barrel from start (mod the count) on, cyclically; start when none is.
    int32_t NextReadyBarrel(int32_t start) const;
    // The smallest load time, at most 3600 (3600 without barrels).
    float ShortestLoadTime() const;
    bool AnyBarrelCounting() const;
    int32_t BarrelWithShortestLoad() const;
    bool AnyBarrelLoadedBy(float time) const;
    int32_t CountBarrelsLoadedBy(float time) const;
    void SetReloadTime(int32_t barrel, float seconds, bool alsoFull);

    // --- Firing ---
    // False at the first reason the mount may not fire; with checkReload a barrel must be loaded.
    bool CanFire(bool checkReload) const;
    // Fires when CanFire(true) allows it: true when it did.
    bool FireIfReady();
    // Whether the gunner for the target's kind would engage it within the bullet's range.
    bool CanTarget(SEntity* entity);
    void ForEachGunner(int32_t value);
    // Hands the target to the gunners that take this kind of target; the others idle.
    void AssignTarget(SEntity* entity, int32_t argument);
    // Idles the gunners 3, 2, 1, 4, 5: the answer of the last that exists (0 without any).
    int32_t QueryGunners();
    // The torpedo gunner's value for function 7; 1 otherwise.
    float GunnerValue(int32_t function) const;
    // Sets the fire mode; an index the class does not have is ignored.
    void SetFireMode(int32_t index, bool keepReload);
    void SetContinuousFire(bool on);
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
    void UpdateRecoil(float frameTime);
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
    float throwAzimuth = 0.0f;
    float throwRadius = 0.0f;
    bool continuousFire = false;
    int32_t delayGroupSize = 1;
    int32_t delayGroupIndex = -1;
    int32_t delayGroupCounter = 0;
    float horizontalAngle = 0.0f;
    float verticalAngle = 0.0f;
    // The barrel the last single-turning-gun fire message named, and the shots made from messages.
    int32_t messageBarrel = 0;
    int32_t shotsFired = 0;
    std::unique_ptr<MBulletGenParam> genParam;
    std::unique_ptr<MLineOfFireCache> aaAimer;
    MGunControl control;

    // --- Gunner bots ---
    // The second set-up phase: the device's, then the gunner bots (not on a multiplayer client,
    // whose guns are aimed by the host).
    void Activate() override;
    // One bot in each empty gunner slot the gun's function needs, with the class of its kind, each
    // given the owner's skill level: an anti-aircraft turning gun gets a tail gunner on a plane and
    // an anti-aircraft gunner elsewhere; flak a flak gunner; artillery an artillery gunner (light
    // artillery flak both); torpedo tubes a torpedo gunner; depth-charge racks a depth-charge
    // gunner and launchers an artillery gunner in the launcher slot.
    void CreateBots();
    // A turning gun turns back to its default angles (its gunner rested); a fixed gun has none.
    virtual void SetTargetToDefault() {}

private:
    bool destroyed = false;
    int32_t fireModeIndex = -1;
    int32_t barrelCount = 0;
};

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
