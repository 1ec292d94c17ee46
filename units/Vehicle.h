#pragma once
// The damage levels report what they fire through OnDamageLevelFired.
//
// The unit entity built from a vehicle class: every ship, plane, base and ground unit. It keeps
// its operational gun mounts in lists by gun function with their ranges and strengths, its flags,
// its damage levels and visibility, the inferior failure of an installation of a command building,
// the gunnery throw factor and the "_vehicle" part of the saved state.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/Fragile.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/scene/FlagCloth.h"

#include <array>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class MEntityModel;
class cEffect;
class cEffectDef;
class MFlag;
class MFormation;
class MGun;
class MPlatformDef;
class MVehicleClass;
class c3dNode;
class cScriptValue;
struct MEquipmentItem;
struct MFakeExplosionEffect;
struct FirepowerQuery;
struct FirepowerProfileRequest;
class MBulletClass;
class MVehicleGunControlMsg;
class MUnitHelperBot;

// The bot level handler of a unit: the skill level of its bots (1 at first).
class MBotLevelHandler {
public:
    virtual ~MBotLevelHandler() = default;
    virtual void SetSkillLevel(int32_t level) { skillLevel = level; }
    int32_t skillLevel = 1;
};

// A position in the gun lists of a set of functions.
struct GunIterator {
    // The index into the function list of the current mount's function, and the mount's place.
    int32_t listIndex = 0;
    int32_t position = 0;
    MGun* current = nullptr;
};

// What a device is bound to on its platform (bomb platforms and guns).
struct PlatformBinding {
    int32_t platformIndex = 0;
    SEntity* device = nullptr;
    int32_t kindCode = 0;
    int32_t party = 0;
};

// The timing table of a device: the game time each platform was bound at, by platform + 116.
struct DeviceTimingTable {
    std::vector<float> entries;
};

class MVehicle : public MFragile, public MBotLevelHandler {
public:
    static constexpr int32_t kGunFunctions = 12;
    static constexpr float kMinGunRange = 10.0f;
    // The reader's defaults of the saved timers (the constructor's own values differ on purpose,
    // so a fresh unit always writes them).
    static constexpr float kSavedExitTimerDefault = 90.0f;
    static constexpr float kSavedTimeDefault = -1e10f;
    static constexpr float kDamageLevelInterval = 0.2f;
    static constexpr float kVisibilityRate = 0.5f;
    static constexpr int32_t kLaunchSlots = 10;
    // The role-owner value of a message that makes the unit anyone's.
    static constexpr int32_t kOwnerAnyone = 9;

    // Takes a game id as every game entity does (the low range holds the network's ids).
    explicit MVehicle(bool lowRange = true, int32_t wantedId = 0);
    ~MVehicle() override;

    // Every unit answers the vehicle type besides its own.
    bool IsType(int32_t code) const override { return code == EntityType::kVehicle || MFragile::IsType(code); }
    const char* GetClassName() const override;
    // The unit leaves the scene: player control ends; a unit destroyed in play (after its first
    // second) stops every gun mount's fire; the player's unit is given up unless it is a plane
    // whose squadron flies on with others.
    void OnRemoved() override;
    // Whether a unit destroyed in play raises the kill event when it is removed: a ship reports
    // its kill when it dies and a kamikaze that struck home is no loss.
    virtual bool ReportsKillWhenRemoved() const;
    // MFragile's lists, then the world's list of units (5).
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // MFragile's part, "vehicleclass" and "_vehicle".
    void Save(cPropertySink& visitor) const override;
    void PredictPosition(cVector3& out, float seconds) override;
    // Where a point fixed to the unit will be after the time: carried along the unit's straight
    // course, or round its turn circle while it turns.
    void PredictCarriedPoint(const cVector3& point, float seconds, cVector3& out);
    // The unit's own messages (roles, gun control, inferior failure, party and race); the rest go
    // to MFragile.
    bool HandleMessage(const MNetEntMsg& message) override;
    // Ignored while an installation's failure runs; the local player's unit in single play takes
    // the difficulty's cheat factor.
    void TakeDamage(float amount) override;
    // Spent hit points: the inferior failure of an installation, else death.
    void OnHPChanged() override { UpdateInferiorFailure(); }
    // The developer side switch's word that the local player now plays the side; the value is the
    // unit's for that side (SideValue). The kinds that show sides differently answer it.
    virtual void OnSideChange(int32_t side, int32_t value) {}
    // The first of the side's pair of values while the side's flag (bit side of sideFlags) is
    // clear, the second while it is set; 0 for a side outside 0..1.
    int32_t SideValue(int32_t side) const {
        if (side < 0 || side > 1) return 0;
        return sideValues[static_cast<size_t>(side)][(sideFlags >> side) & 1u];
    }
    std::array<std::array<int32_t, 2>, 2> sideValues{};
    uint32_t sideFlags = 0;
    // Stores the level and hands it to the weapon director and the gun mounts (not while dead).
    void SetSkillLevel(int32_t level) override;
    int32_t GetSkillLevel() const { return skillLevel; }
    // The 3-bit value a creation message carries for a vehicle: its bots' skill level.
    virtual uint32_t CreationValue() const { return static_cast<uint32_t>(std::clamp(skillLevel, 0, 7)); }

    // --- Initialisation ---
    // The second phase, then InitModel.
    void Activate() override;
    // The third phase, then LoadVehicle with the saved "_vehicle" table of a restored unit.
    void Load() override;
    // Phase 2: the class's hit points and armour; without an entity model yet, one over a new node
    // tree of the class's mesh, which the unit owns; the model root from the entity model, placed
    // under the parent unit's model or into the game's scene.
    void InitModel();
    // The root of the unit's model (null without one).
    c3dNode* GetSceneNode() override { return modelRoot; }
    // Moves the model with the unit.
    void SetLocalMatrix(const cMatrix4& matrix) override;
    // Phase 3: skill, flags, gun lists, the saved "_vehicle" values (from the table when given),
    // the launch stock and the air-defence summary.
    void LoadVehicle(const cScriptValue* savedVehicle);
    // Reads the "_vehicle" table of a save.
    void ReadSavedVehicle(const cScriptValue& savedVehicle);

    // Takes a reference to the class the unit was built from, releasing the one held; null for a
    // unit made without one.
    void SetVehicleClass(MVehicleClass* newClass);
    MVehicleClass* VehicleClass() const { return vehicleClass; }
    // What the player reads for the unit: its display name when one was given, else its class's
    // name (a scene's entity names are for scripts, not players), else the entity name.
    const char* GetGuiName() const override;

    // --- Gun lists ---
    // Refiles the child mounts (type 32) that are alive: operational ones go into the list of
    // their function and into allGuns; then the ranges and strengths per function.
    void RebuildGunLists();
    // Takes the mount out of allGuns and out of its function's list.
    void RemoveGunFromLists(MGun* mount);
    // The first mount of the first non-empty listed function; the list ends at any value of 12
    // or more.
    void GunsFirst(const int32_t* functions, GunIterator& it) const;
    void GunsNext(const int32_t* functions, GunIterator& it) const;
    static bool GunsAtEnd(const GunIterator& it) { return it.current == nullptr; }
    // The air-defence summary: muzzle velocity, squared range and whether shells take the
    // firer's speed.
    void ComputeAntiAirSummary();
    // Whether the mount may act now: its owner has no inferior failure, it is not destroyed and
    // not dead.
    bool IsGunOperational(const MGun& mount) const;
    // The mount belongs to the gun group (1 and 2 air defence, 3 artillery, 4 torpedoes, 5 depth
    // charges) and is operational.
    bool GunInGroup(int32_t group, const MGun& mount) const;

    // --- Behaviour ---
    // The world's per-frame call for every unit: the process update once, then the kind's own
    // frame work. Final, so that no kind can skip the countdowns or run them twice.
    void UpdateFrame(float frameTime) final;
    // The kind's own part of the frame; nothing at this level.
    virtual void UpdateUnitFrame(float frameTime) {}
    // The process update: throw factor, held marker, the two countdowns, the player-control flag.
    void Update(float dt);
    // The throw factor of a player's gunnery, from the fire input (action 193 held) and whether the
    // HUD has a target.
    void UpdateThrow(float dt);
    void UpdateThrowWith(float dt, bool fireHeld, bool hudHasTarget);
    // Alive time, failure time, the damage levels every 0.2 s, the damage animation and the
    // visibility fade.
    void UpdateDamageLevels(float dt);
    // The script's looping animation on the model root: its group (the first one for no name) at
    // the time since it started, wrapped into the group's length.
    void PlayDamageAnimation();
    // Called for every damage level that fires, at its position.
    virtual void OnDamageLevelFired(const MFakeExplosionEffect& level, const cVector3& position);
    // The failure of an installation at 0 hit points, its end and its repair.
    void UpdateInferiorFailure();
    // Only "InferiorFailure" (any case): the set and clear post their message, the get reads it.
    bool SetInferiorFailureByName(const char* name);
    bool GetInferiorFailureByName(const char* name, bool& out) const;
    bool ClearInferiorFailureByName(const char* name);
    void SetVisible(bool on);
    bool IsVisible() const { return visible; }
    // The looping effect of the unit's class: none at this level (the vehicle tables name none);
    // the kinds that loop one answer it.
    virtual cEffectDef* ClassLoopEffect() const { return nullptr; }
    // On: starts the class's looping effect on the model root at its origin unless one runs (nothing
    // without an effect or a model root). Off: stops the running one and lets it go.
    void SetClassEffect(bool on);
    cEffect* ClassEffect() const { return classEffect; }
    // Stops the class effect and takes the flags down.
    void StopEffects();
    // Called each update while no player steers the unit (the unit's think step); nothing at this
    // level.
    virtual void ControlledStep(float dt) {}

    // --- Generic answers of a unit ---
    void GetFloatPair(float& first, float& second) const override { first = second = 0.0f; }
    float GetFloatValue() const override { return 0.0f; }
    bool IsShownOnMinimap() const override { return true; }
    // Alive in the game: active and neither dead, killed nor detached.
    bool IsSelectable() const override { return CheckStateFlags(); }
    // The local matrix, or the adjusted one while it is in use, kept as the previous transform.
    const cMatrix4* StorePreviousTransform() override;
    // The root of the second model's loaded model; none without one (planes answer their cockpit).
    virtual c3dNode* GetCockpitNode() const { return nullptr; }
    virtual void EnterCockpitView() {}
    virtual void LeaveCockpitView() {}
    virtual bool MatchesObject(const SEntity* object) const { return false; }
    virtual int32_t CountMatchingObjects() const { return 0; }
    virtual bool IsImmuneToHit(const HitRecord& hit) const { return false; }
    virtual void SecondaryStep(float time) {}
    // The game-wide switch of device reloading.
    virtual bool IsDeviceReloadEnabled() const { return deviceReloadEnabled; }
    static inline bool deviceReloadEnabled = true;
    // A weapon of the unit fired (the integer is ignored): the last firing times, the artillery
    // one for a weapon of an artillery function.
    virtual void OnWeaponFired(SEntity* weapon, int32_t unused);
    bool useAdjustedMatrix = false;
    cMatrix4 adjustedMatrix;
    cMatrix4 previousWorldMatrix;
    // The highest damaged-graphics level of the model.
    int32_t HighestDamageLevel() const;

    // --- Launch slots ---
    // The first empty slot takes the unit (a full set drops it); either way one launch fewer is
    // left.
    void AddLaunchedUnit(SEntity* launched);
    int32_t CountLaunchedUnits() const;
    // The unit of the slot filled last, or null.
    SEntity* GetLastLaunchedUnit() const;
    // The HUD forgets the unit launched last (a new launch, or the launch key let go): only a unit
    // launched after this counts as the one to follow.
    void ClearLaunchedUnitSlot() { lastLaunchSlot = -1; }
    // The unit of the slot filled last can take the controls: a squadron whose leading plane can,
    // or a unit that is active, alive, not on its way out and not frozen.
    bool IsLaunchedUnitReady() const;
    // Hands the unit of the slot filled last to the HUD's selection when it is ready (above).
    // True when it was handed over.
    bool SelectLastLaunchedUnit();
    // With a launch stock in the class: 0 for a negative count, else the count up to the stock.
    void SetLaunchesLeft(int32_t count);

    // --- Placement ---
    // The entity and placedPosition move to the point; the model follows. A ship also moves its
    // hull and places its formation.
    virtual void SetPosition(const cVector3& position);
    // Turns the unit about the vertical axis to the heading, keeping its position; the model
    // follows. The heading is the entity's own (SetLocalHeading, GetWorldHeading: radians, growing
    // from +z toward -x), the one MT_ENTITY_RELOCATE carries; a host tells the observers of a unit
    // that is no ship or plane (those send their own motion).
    virtual void SetHeading(float heading);
    // The whole matrix; placedPosition takes its translation. A ship's hull follows.
    virtual void SetTransform(const cMatrix4& matrix);
    // The model takes the entity's local matrix under a parent, else its world matrix.
    void ApplyTransformToModel();
    // Takes the node tree InitModel built out of its scene and lets it go, after the entity model.
    void ReleaseModelTree();

    // --- Impulses ---
    void DecayImpulse(float dt);
    // Moves the unit by the current offsets: the linear one alone moves it, angular offsets turn it.
    void ApplyImpulse();
    void ResetImpulse();

    // --- Gun control ---
    void ApplyGunControl(const MVehicleGunControlMsg& message);
    // The angle a torpedo tube turns to so that it bears along the world heading: the bearing in
    // the unit's own frame (the negated heading relative to the bow, as the tubes count), or the
    // nearest angle its platform fires at within 45 degrees of it; 3.4028235e38 when none is.
    float TubeTurnForHeading(const MGun& tube, float heading) const;
    static constexpr float kNoBearing = 3.4028235e38f;
    // Whether the local player may direct the gun group (0 always, 1 never; 2..5 by the role's
    // owner slot and the unit's mounts).
    bool CanControlGunGroup(int32_t group) const;
    // Tells every mount of the class's firing groups its place in its group.
    void NumberGunGroups();

    // --- Platforms and flags ---
    // Creates the devices of the equipment and, when asked, the default devices of the platforms
    // left empty (mask: one bit per existing platform, in order). Always true.
    bool CreatePlatforms(const std::vector<MEquipmentItem>& equipment, bool createDefaults,
                         const std::vector<bool>* mask);
    bool PlatformAcceptsDevice(const MPlatformDef& platform, int32_t mountClassId) const;
    // Binds the device and stamps the platform's entry (platform + 116) of its timing table.
    void BindDeviceToPlatform(SEntity* device, PlatformBinding& binding, DeviceTimingTable* timing) const;
    // The flag texture of the unit's race.
    void FlagTextureForRace(FlagDesc& desc) const;
    // One flag per "zaszlo" point list of the class model (while the ship tuning asks for flags).
    void BuildFlags();
    // Takes the flags' nodes out of the scene and empties the list.
    void ClearFlags();
    // Hangs flag n (1-based), standing at the model point 'at', on the unit's model. The root
    // here; a ship files it with its hull section and hangs it on the half that keeps it.
    virtual void AttachFlag(c3dNode* flag, int32_t n, const cVector3& at);
    // The point lists of the flags; the class model's "zaszlo" lists unless set here.
    std::vector<std::vector<cVector3>> flagPoints;
    bool flagPointsSet = false;

    // --- Firepower ---
    float EstimateFirepower(FirepowerQuery& query) const;
    void FillFirepowerProfile(FirepowerProfileRequest& request) const;
    float HitsToDestroy(const MBulletClass* shell, float taken) const;

    // --- Fields ---
    bool playerCommand = false;
    // The slot of the player that owns the unit; 8 or more for none.
    int32_t ownerSlot = 8;
    // The cheat speed factor.
    float turboFactor = 1.0f;
    // The formation the unit belongs to, or null.
    MFormation* formation = nullptr;
    // The unit rule all kinds keep: "follow" into a formation (see Vehicle.cpp); kinds add theirs.
    virtual bool AcceptsOrder(const char* orderName, const SEntity* target) const;
    // Starts the script's looping animation of the name, as if it had started offset seconds ago.
    void StartScriptAnim(const cString& animation, float offset);
    void StopScriptAnim() { damageAnimActive = false; }
    bool ScriptAnimActive() const { return damageAnimActive; }
    const cString& ScriptAnimName() const { return damageAnimName; }
    float ScriptAnimStart() const { return damageAnimStart; }

    std::array<std::vector<MGun*>, kGunFunctions> gunLists;
    std::vector<MGun*> allGuns;
    std::array<float, kGunFunctions> gunRange{};
    std::array<float, kGunFunctions> gunStrength{};
    float artilleryRange = kMinGunRange;
    float maxGunRange = kMinGunRange;
    float antiAirMuzzleVelocity = -1.0f;
    float antiAirRangeSquared = 0.0f;
    bool antiAirAddsSpeed = false;
    c3dNode* modelRoot = nullptr;
    // The node tree under modelRoot was built by InitModel: the unit takes it out of its scene and
    // lets it go with itself (a tree handed in with an entity model stays its giver's).
    bool ownsModelTree = false;
    cVector3 impulseLinear;
    cVector3 impulseAngular;
    cVector3 impulseLinearStart;
    cVector3 impulseAngularStart;
    float impulseTime = 0.0f;
    bool impulseActive = false;
    bool playerControl = false;
    float aliveTime = 0.0f;
    float staticShadowFactor = 0.0f;
    int32_t launchClassId = -1;
    int32_t launchEquipment = -1;
    std::array<std::unique_ptr<cClearingEntityLink>, kLaunchSlots> launchSlots;
    int32_t lastLaunchSlot = -1;
    bool launchSelected = false;
    int32_t heldMarker = 0;
    int32_t launchesLeft = 0;
    float throwFactor = 1.0f;
    float lastThrowTime = 0.0f;
    bool throwFiring = false;
    cVector3 acceleration;
    struct sFlag {
        MFlag* node = nullptr;
        cMatrix4 frame;
    };
    std::vector<sFlag> flags;
    cVector3 placedPosition;
    bool controlledUnit = false;
    // The unit selector's word that the unit became, or stopped being, the player's controlled
    // unit (a formation then keeps its station as it is).
    void SetControlled(bool on) { controlledUnit = on; }
    int32_t dummyObjectId = -1;
    bool enablePlayerSteer = true;
    float torpedoDeviation = 0.0f;
    // The next sideways offset of the unit's torpedo aim, so that successive torpedoes fan out:
    // 0, -35, 35, -70, 70, -105, then 0 again.
    void AdvanceTorpedoDeviation() {
        torpedoDeviation = torpedoDeviation >= 0.0f ? -torpedoDeviation - 35.0f : -torpedoDeviation;
        if (torpedoDeviation > 80.0f) torpedoDeviation = 0.0f;
    }
    // The weapon hold mask: while a bit is set the unit's gunner bots of that kind hold their fire
    // (movie scenes set it so that a shot does not spoil the scene).
    static constexpr uint32_t kHoldAirDefence = 1;
    static constexpr uint32_t kHoldArtillery = 2;
    static constexpr uint32_t kHoldTorpedoes = 4;
    static constexpr uint32_t kHoldDepthCharges = 8;
    uint32_t weaponHoldMask = 0;
    bool IsWeaponHeld(uint32_t bits) const { return (weaponHoldMask & bits) != 0; }
    // The unit's weapon director, or null for a unit without one.
    virtual MUnitHelperBot* WeaponDirector() const { return nullptr; }
    float damageLevelTimer = 0.0f;
    // Gives the unit its weapon director when it has none, at the unit's skill level: a unit read
    // back from saved state that had one gets it again. The kinds that own a director make it;
    // the others have none.
    virtual void CreateWeaponDirector() {}
    bool hasTorpedoTubes = false;
    int32_t fireState = 0;
    // Set by MT_ROLEOWNER when the helm is handed over; a plane's next sync takes it whole and clears it.
    bool roleOwnerFlag = false;
    int32_t exitState = 1;
    float exitTimer = 60.0f;
    // The two countdowns of the update: while above 0 the artillery, and the torpedo tubes, wait.
    float artilleryPause = 0.0f;
    float torpedoPause = 0.0f;
    float lastFireTime = -1.0f;
    float lastSmokeTime = -1.0f;
    float lastArtilleryFireTime = -1.0f;
    bool damageAnimActive = false;
    float damageAnimStart = 0.0f;
    cString damageAnimName;
    // The command building this installation belongs to, or null.
    MVehicle* commandBuilding = nullptr;
    bool inferiorFailure = false;
    float inferiorFailureTime = 0.0f;
    // The command building's class values read by an installation's failure.
    float inferiorRepairTime = 0.0f;
    float shipYardRepairTime = 0.0f;
    float capturePostDamage = 0.0f;
    bool capturePost = false;
    // The hit points at which a failed installation counts as repaired.
    float repairThreshold = 0.0f;

private:
    void ApplyRoleOwner(const MNetEntMsg& message);
    void ReleaseAirDefence(int32_t releasedOwner);
    void HandOverGuns(const int32_t* functions, uint32_t state, int32_t owner);

    // Counted.
    MVehicleClass* vehicleClass = nullptr;
    bool visible = true;
    bool inUnitList = false;
    // Counted.
    cEffect* classEffect = nullptr;
};

// The simulated time that the unit code reads.
float VehicleWorldTime();
// out = centre + the rotation of (point - centre) by the angle about the axis.
void RotatePointAroundAxis(cVector3& out, const cVector3& centre, const cVector3& axis, const cVector3& point,
                           float angle);
