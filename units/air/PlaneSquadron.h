#pragma once
// A squadron of one to five planes of one class that fly and fight together: the first plane leads,
// the others hold numbered formation slots behind it. The squadron carries the order queue
// (MSquadronGameUnit) that scripts and command screens fill, steps its planes in the world step and
// hands the lead on when its leader goes.
#include "core/math/Vector3.h"
#include "units/Vehicle.h"
#include "world/update/PriorityList.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class MPlane;
class CPropTree;
class cPropertyVisitor;
class MPlaneSquadronCreateMsg;
class MAirBase;
class MPlaneClass;
class TerrainGridLayer;
class MSquadronGameUnit;
class MGameUnitSnapshot;
class MSquadronStepRecord;
class UnitOrderType;
struct OrderWithTarget;

// Where a follower's slot lies, with the leader's yaw and turn rate.
struct SquadronSlot {
    cVector3 position;
    float yaw = 0.0f;
    float turnRate = 0.0f;
};

// The formation tuning a slot offset is computed from (the plane tuning's Pilot.Follow values).
struct SquadronFormationParams {
    cVector3 displacement;
    // The class's "Width"; the lateral spacing is the larger of displacement.x and 1.8 x width.
    float width = 0.0f;
    bool symmetricalPosition = false;
    bool symmetricalAltitude = false;
};

// The map's rectangle in x and z (MPlane::PlayfieldBounds gives the world's; without map sizes it
// holds everything).
struct MapBounds {
    float minX = -1e9f;
    float minZ = -1e9f;
    float maxX = 1e9f;
    float maxZ = 1e9f;
    bool Contains(const cVector3& p) const { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
    cVector3 Centre() const { return {0.5f * (minX + maxX), 0.0f, 0.5f * (minZ + maxZ)}; }
};

class MPlaneSquadron : public MVehicle {
public:
    static constexpr int32_t kTypeCode = EntityType::kPlaneSquadron;
    static constexpr int32_t kPlaces = 5;
    // The unit type id a squadron reports until its leader gives one.
    static constexpr int32_t kDefaultUnitTypeId = 19;
    // How long before a timed removal (a sale) the planes are hidden.
    static constexpr float kRemovalFadeTime = 2.0f;

    explicit MPlaneSquadron(bool lowRange = true, int32_t wantedId = 0);
    ~MPlaneSquadron() override;

    const char* GetClassName() const override { return "MPlaneSquadron"; }
    // What the player reads: a given display name, else its planes' class name; the scene's
    // entity name ("fighters") is for scripts.
    const char* GetGuiName() const override;
    // The squadron of the entity, or null when it is none.
    static MPlaneSquadron* FromEntity(SEntity* entity);

    // --- Initialisation ---
    // Scene properties: the plane class ("Type"), "WingCount" planes made under the squadron's
    // name, "PlaneParentID", "Behaviour".
    void ReadProperties() override;
    // The order part, the travel speed, "FireStance", "PlayerCommandsEnabled", "ReloadEnabled".
    void Activate() override;
    // The squadron's end: its removal reason counts once for every plane it still has, and
    // those planes, last first, are taken out of it and removed with the same reason.
    void OnRemoved() override;
    // A kamikaze squadron whose last plane struck home reports no loss.
    bool ReportsKillWhenRemoved() const override;
    // Slots, "State", "Vel3D", placement in formation and the first order.
    void Load() override;
    cCommandObject* GetCommandObject() override;
    // The base lists, then the world's squadron list (24), where scripts find squadrons by name.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    MSquadronGameUnit* GameUnit() const { return gameUnit.get(); }
    cPriorityList* GetUpdateCallback() override { return &updateNode; }

    // --- Membership ---
    // Puts the plane into the place (null empties it) without moving the others; places outside
    // 0..4 are ignored.
    void SetPlane(int32_t place, SEntity* plane);
    // The live plane in the place, or null for an empty place or a plane that is gone.
    SEntity* Plane(int32_t place) const;
    MPlane* PlaneAt(int32_t place) const;
    MPlane* Leader() const { return PlaneAt(0); }
    // Number of live planes.
    int32_t Count() const;
    // The armament number of the first plane, in order, that carries one (MPlane::ArmamentNumber);
    // 0 when none does.
    int32_t ArmamentNumber() const;
    // Inserts the plane before the first plane of a larger index. A full squadron refuses it
    // (false, with a log line).
    bool AddPlane(MPlane* plane, int32_t index);
    int32_t IndexOfPlane(const SEntity* plane) const;
    // Takes the plane out, counts its removal reason ("landed" when landed) and closes the gap;
    // the squadron goes with its last plane, keeping that plane's loss-warning suppression unless
    // it landed. True when the squadron went and suppresses its loss warning.
    bool RemovePlane(MPlane* plane, bool landed);
    // A plane of the squadron went into the base after landing: the base becomes the home base and
    // has the plane back in its stock; the last one's landing ends the squadron there (host and
    // single play: the base takes the squadron as landed). The plane leaves as landed.
    void OnPlaneEnteredBase(MAirBase* base, MPlane* plane);
    // Leader slot 0; each follower the lowest free slot, keeping its side within a row.
    void AssignFormationSlots();
    // Where the pilots leave what they ask of the squadron while a batch of the world step runs.
    MSquadronStepRecord& StepRecord() { return *stepRecord; }
    const MSquadronStepRecord& StepRecord() const { return *stepRecord; }
    // For 0 < i < Count() moves plane i to the front; anything else does nothing.
    void SetLeaderIndex(int32_t i);
    // Posts MT_PLANESQUADRON_SETLEADER for the plane (nothing for the leader itself, a
    // one-plane squadron or on a session client).
    void RequestLeader(MPlane* plane);
    // The seats were let go (a role-owner message of no flag and no last value): an unarmed
    // leader hands the lead to the first armed follower with no forced release pending.
    void PassLeadToArmedFollower();
    // The follow command's value for the plane in the place (negative: not following). Each
    // follower's pilot writes its own place while the leader's pilot, deciding on another worker,
    // reads them all: a value of this step or the last is as good to the leader.
    void SetFollowValue(int32_t place, float value) {
        if (place >= 0 && place < kPlaces) followValues[place].store(value, std::memory_order_relaxed);
    }
    // 1 for at most one plane or formation 0, else the smallest follower follow value below 1.
    float GetFollowValue() const;
    MPlaneClass* PlaneClass() const { return planeClass; }
    void SetPlaneClass(MPlaneClass* cls) { planeClass = cls; }

    // --- Formation geometry ---
    // Kinds outside 1..5 (from saves or messages) are taken as 1.
    void SetFormation(int32_t kind);
    int32_t Formation() const { return formation; }
    // The local offset of a slot from the leader (slot 0: none).
    static cVector3 SlotOffset(int32_t slot, int32_t formation, float spacing, const SquadronFormationParams& params);
    SquadronFormationParams FormationParams() const;
    // False for slot 0 or without a leader.
    bool GetSlotPosition(int32_t slot, SquadronSlot& out) const;
    // The leader at the squadron, every follower at its slot.
    void PlaceInFormation();
    // The push away from the planes inside the box round the plane (its local frame), per axis.
    void GetSeparation(MPlane* plane, const cVector3& box, const cVector3& gains, cVector3& push, cVector3& magnitude,
                       bool useNeighbourList) const;

    // --- Orders and attacks ---
    bool AcceptsOrder(const char* orderName, const SEntity* target) const override;
    bool AcceptsOrderName(const char* name) const;
    // The attack order that fits the target, null for none ("moveto" without a leader).
    UnitOrderType* ChooseAttackOrder(SEntity* target, bool allowGroundAttack, bool allowAirAttack) const;
    bool CanAttackWith(const UnitOrderType* order, SEntity* target, bool targetable, bool reloadPossible) const;
    void SetTarget(SEntity* target);
    void SetAttackMode(int32_t mode) { attackMode = mode; }
    void RaiseAttackMode(int32_t mode) { attackMode = std::max(attackMode, mode); }
    int32_t AttackMode() const { return attackMode; }
    // True when some plane carries ordnance of the projectile kind.
    bool AnyPlaneCarries(int32_t kind) const;
    // The release rules. A plane let go of ordnance: with too few planes still carrying any (the
    // share below the drop-all percentage) every plane is told to release everything (the leader
    // only while its automatic drop is on); a player's leader releasing outside an attack run has
    // every other plane release one.
    void OnPlaneReleased(MPlane* plane);
    // The pilot of the leader keeps its load for itself: no drop-all for it, none pending.
    void CancelLeaderAutoDrop();
    // The leader drops with the others again while enough planes carry ordnance.
    void RestoreLeaderAutoDrop();
    // The share of living planes with ordnance left; 0 without a living plane. (The platforms count
    // a drop as it is made, so a releasing plane's load already lacks the item it let go.)
    float ComputeEquipmentRatio() const;
    // Notes which places carry ordnance, once a world step: a release reads these for the other
    // planes (which may be stepping on other workers) and its own plane's load as it is now.
    void PublishEquipment();
    float PublishedEquipmentRatio(const MPlane* releasing) const;
    // The script's drop-all percentage, else the pilots' tuning's.
    float DropAllEquipmentPercent() const;
    void SetDropAllEquipmentPercent(float fraction) {
        dropAllEquipmentPercent = fraction;
        dropAllPercentSet = true;
    }
    bool leaderAutoDrop = true;
    bool LeaderHasPilotGun() const;

    // --- Losses and exit ---
    // Adds n to the script table's "PlaneKillReasons"[reason name].
    void CountKill(int32_t reason, int32_t n);
    // Starts the retreat and sends every plane, last first, out of the zone.
    void LeaveMap();
    // A plane has left the map's rectangle: a lone plane takes its squadron with it; a leader
    // takes the followers that are outside too, and the rest retreat beyond the edge.
    void OnPlaneExitedMap(MPlane* plane, int32_t exitParty, const MapBounds& map);
    // The squadron is ordered out of the map (or retreats); includePlayer adds a leader that a
    // player flies.
    bool IsLeavingMap(bool includePlayer, const MapBounds& map) const;

    // --- Home base and launch ---
    // Registers the base with its air-base part (in a session for the take-off queue, else for a
    // slot); a squadron inside it is sent out by a launch watcher of the base.
    void SetHomeBase(MAirBase* base, bool inside);
    // It has planes and every one is out of its base: flying, on water or rolling on the runway.
    bool AllPlanesOut() const;
    // "State" and "HomeBase" of the creation properties: planes below state 2 start inside.
    void ReadHomeBase(const CPropTree& tree);
    // Hands the first plane still waiting inside to the base's launch station (removed when the
    // base is gone); true when none waits.
    bool LaunchNextWaiting();
    // The planes that never left the base are removed.
    void RemoveWaitingPlanes();
    bool retreatInProgress = false;
    // Counts down to the next exit-zone warning while the leader is outside the playfield.
    float exitWarningTimer = 0.0f;

    // --- Messages and save ---
    bool HandleMessage(const MNetEntMsg& message) override;
    void Save(cPropertySink& visitor) const override;
    // Reads the "_planeSquadron" section: at most five planes, the formation checked.
    void ReadSaveRecord(cPropertyVisitor& visitor);
    // The message that makes this squadron on a peer.
    void FillCreateMessage(MPlaneSquadronCreateMsg& out) const;
    // MT_PLANESQUADRON_CREATE (with the unit's common fields and name) to the player; its planes
    // announce themselves after it.
    void AnnounceUnitTo(PlayerRecord* player) override;
    // A peer's squadron takes the set-up of the host's; false (and the class kept) when the class
    // id names no plane class.
    bool ApplyCreateMessage(const MPlaneSquadronCreateMsg& message);

    // --- Terrain avoidance ---
    // Chooses the two layers of the terrain grid the planes read heights from: the climb layer for
    // the climb-angle tangent, the steep layer for 1.5 rad.
    void ChooseAvoidLayers(float climbAngleTangent);
    // The chosen layers; null before a choice or when the grid was reloaded with fewer layers.
    TerrainGridLayer* ClimbLayer() const;
    TerrainGridLayer* SteepLayer() const;
    // The tangent the climb layer was chosen for (it travels in the save and the create message).
    float ClimbAngleTangent() const { return climbAngleTangent; }

    // The per-step update: timers, spacing relaxation, follower count; steps planes that have no
    // world step of their own; the squadron follows its leader, and in the last kRemovalFadeTime
    // before a timed removal every plane's network part is given visibility 0.
    void Update(float dt);

    // --- Fields ---
    int32_t unitTypeId = kDefaultUnitTypeId;
    int32_t behaviour = -1;
    bool reloadEnabled = true;
    // The avoidances its pilots may run: 1 terrain, 2 vehicles, 4 gunfire (the script's
    // SquadronEnable...Avoidance switches).
    int32_t avoidanceMask = 255;
    bool suppressLossWarning = false;
    int32_t attackMode = 1;
    float equipmentRatio = 0.0f;
    // Two of the squadron's planes may release in the same world step, each on its own worker:
    // their reports to the squadron take turns.
    std::mutex releaseLock;
    bool landingFlag = false;
    bool landingFlagNext = false;
    int32_t numFollowers = 0;
    float followerCountPeriod = 1.0f;
    float followerCountTimer = 0.0f;
    int32_t initialSize = 0;
    float spacing = 1.0f;
    bool membershipChanged = false;
    bool isInsideHomeBase = false;
    float collectedDamage = 0.0f;
    float peakCollectedDamage = 0.0f;
    // The pilots' travel speed (m/s) and altitude (m). The speed is reset by whichever pilot takes
    // up a new command while the others read it, each on its own worker: a lone value, so any
    // step's is fine (the code reads and writes it relaxed).
    std::atomic<float> travelSpeed{61.111115f};
    // A travel speed a script holds survives the pilots' change of command.
    bool travelSpeedHold = false;
    // A script's speed stays fresh for its timer ("newtravelspd" until a pilot first takes it up).
    float travelSpeedTimer = -1.0f;
    bool newTravelSpeed = false;
    // A pilot took up another command: unless held, a fresh speed is taken (its flag cleared), and
    // one whose timer ran out and was taken before goes back to the class's.
    void ResetSpeedRequest();
    // The script's speed, fresh for half a second, kept through changes of command while held.
    void SetScriptTravelSpeed(float speed, bool hold);
    // The class's speed again, fresh as a script's, no longer held.
    void RestoreTravelSpeed();
    float travelAltitude = 0.0f;
    // Who chose the travel altitude: a height held by a script, or one a script gave that is still
    // fresh (its timer at or above 0) or just set ("newtravelalt"), stays; a height the pilots chose
    // themselves lets each leader fly a random part below it ("enablealtrnd").
    bool travelAltHold = false;
    float travelAltTimer = -1.0f;
    bool newTravelAlt = false;
    bool enableAltRandom = true;
    // A script's travel altitude: fresh for half a second, held while hold is set, flown without
    // the random part.
    void SetScriptTravelAltitude(float height, bool hold = false) {
        travelAltitude = height;
        travelAltTimer = 0.5f;
        travelAltHold = hold;
        newTravelAlt = true;
        enableAltRandom = false;
    }
    // The pilots' attack altitude ("maxattackalt"), chosen like the travel altitude: a script's
    // stays while held, fresh or just set ("newattackalt").
    float attackAltitude = 0.0f;
    bool attackAltHold = false;
    float attackAltTimer = -1.0f;
    bool newAttackAlt = false;
    void SetScriptAttackAltitude(float height, bool hold = false) {
        attackAltitude = height;
        attackAltTimer = 0.5f;
        attackAltHold = hold;
        newAttackAlt = true;
        enableAltRandom = false;
    }
    // The highest altitude the pilots release from ("maxreleasealt"), chosen like the attack
    // altitude; below 0 until chosen, read as the pilots' cruising altitude then.
    float releaseAltitude = -1.0f;
    bool releaseAltHold = false;
    float releaseAltTimer = -1.0f;
    bool newReleaseAlt = false;
    float MaxReleaseAltitude() const;
    void SetScriptReleaseAltitude(float height, bool hold = false) {
        releaseAltitude = height;
        releaseAltTimer = 0.5f;
        releaseAltHold = hold;
        newReleaseAlt = true;
        enableAltRandom = false;
    }
    // A script's choice that the leader may set its own release altitude: none of a held, fresh or
    // just given one.
    bool ReleaseAltitudeFree() const { return !releaseAltHold && releaseAltTimer < 0.0f && !newReleaseAlt; }
    // Dive bombers fly over the target and tip into the dive from above (or commit to a pass),
    // rather than glide in on the new release (the script's SquadronSetOldStyleBombing).
    bool oldStyleBombing = false;
    // Level bombers let their string go from a spoiled run rather than go round
    // (SquadronSetForceRelease).
    bool forceRelease = false;
    // The game id of the home base, 0 for none.
    int32_t homeBaseId = 0;
    // The home base and command settings of a creation message, for the second phase.
    uint16_t receivedHomeBase = 0;
    std::unique_ptr<MGameUnitSnapshot> receivedCommandSettings;
    // The torpedo attack's release altitude (below 0 until the leading command sets it) and the cap
    // on the far release distance.
    float torpedoReleaseAltitude = -1.0f;
    float torpedoFarDistanceCap = 9999.0f;

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MPlaneSquadron& squadron) : cPriorityList(&squadron, 0), squadron(squadron) {}
        void AdvanceLate(float dt) override { squadron.Update(dt); }

    private:
        MPlaneSquadron& squadron;
    };

    // Creates the squadron's planes from its creation record.
    void CreatePlanes(const class CPropTree& properties);
    void RenamePlanes();
    void RecountFollowers();

    MPlaneClass* planeClass = nullptr;
    bool inSquadronList = false;
    std::unique_ptr<MSquadronGameUnit> gameUnit;
    std::unique_ptr<MSquadronStepRecord> stepRecord;
    int32_t formation = 1;
    // The planes' game ids; 0 marks an empty place. Ids, not pointers: a plane can be deleted
    // while the squadron lives on.
    std::array<int32_t, kPlaces> planeIds{};
    std::array<std::atomic<float>, kPlaces> followValues{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // PublishEquipment's record: the place holds a living plane, and one with ordnance left.
    std::array<uint8_t, kPlaces> publishedLiving{};
    std::array<uint8_t, kPlaces> publishedCarrying{};
    float dropAllEquipmentPercent = 0.0f;
    bool dropAllPercentSet = false;
    // Indices into the terrain grid's layers (not pointers: a scene load replaces the layers).
    int32_t avoidGridClimb = -1;
    int32_t avoidGridSteep = -1;
    float climbAngleTangent = 0.0f;
    UpdateNode updateNode{*this};
};
