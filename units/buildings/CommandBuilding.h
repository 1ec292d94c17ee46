#pragma once
// The headquarters of an island: a land fort with a level (0 Basic .. 3 Expert) that rises while a
// party holds it, the installations around it (forts, airfields, shipyards) that exist from a given
// level on and that it repairs, and a capture rule. Spent hit points do not destroy it: it goes
// neutral, and a neutral building falls to the party whose ships, landed landing ships and
// paratroopers near it push its capture progress to the capture value. Owner, level and capture
// changes travel as messages, so that the host (or single play) decides and every machine applies
// the same change.
#include "core/RecursiveLock.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "script/proptree/PropTree.h"
#include "units/ground/LandFort.h"
#include "world/PowerupManager.h"
#include "world/update/PriorityList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class LandingPoint;
class MCommandBuildingClass;
class MCommandBuildingInferiorListMsg;
class Paratrooper;
class SpawnPoint;
class WorldOperator;
struct PlayerRecord;

// One installation of a command building, kept so that the building can create it again.
struct MInferiorRecord {
    // The installation while it exists, or null.
    SEntity* Entity() const;
    void Link(SEntity* entity);

    uint16_t entityId = 0;
    cMatrix4 transform;
    // The installation's own scene properties.
    std::unique_ptr<CPropTree> properties;
    // The level from which it exists; 4: only once an unlock lets it in.
    int32_t minLevel = 0;
    // The highest unlock key that lets it in.
    int32_t levelX = 0;
};

class MCommandBuilding : public MLandFort {
public:
    static constexpr int32_t kTypeCode = 28;
    // The range kinds of FindInRange; any other value means the landing range.
    static constexpr int32_t kInferiorRange = 0;
    static constexpr int32_t kCaptureRange = 1;
    static constexpr int32_t kLandingRange = 2;
    static constexpr int32_t kMaxLevel = 3;
    // The level that is an unlock request, never a level.
    static constexpr int32_t kUnlockLevel = 4;
    // The owner players that make the building neutral: by a capture that found nobody, or by its
    // spent hit points.
    static constexpr int32_t kNeutralPlayer = 8;
    static constexpr int32_t kExhaustedPlayer = 9;
    static constexpr int32_t kPlayerSlots = 8;
    // The power-up kind that strengthens a unit's capture power.
    static constexpr int32_t kCapturePowerup = 10;
    static constexpr float kCapturePeriod = 1.0f;
    // The capture decay per evaluation when no session setting gives one.
    static constexpr float kDefaultCaptureDecay = 10.0f;

    explicit MCommandBuilding(int32_t wantedId = 0);
    ~MCommandBuilding() override;

    // True for 0, 1, 2, 4, 5, 27 and 28.
    bool IsType(int32_t code) const override { return code == kTypeCode || MLandFort::IsType(code); }
    // The land fort's lists, then the command buildings'.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // Offered among the player's units while active, except class 88 in an island-capture match.
    bool IsSelectable() const override;
    const MCommandBuildingClass* BuildingClass() const;

    // --- Initialisation ---
    // The land fort's second phase, then the scene properties (level, ranges, capture value).
    void Activate() override;
    // The land fort's third phase, then the installations, spawn points and landing points in
    // range.
    void Load() override;

    // --- Installations and levels ---
    void CollectAttachments();
    // Removes the installations above the level, creates those at or below it that went (but on
    // a session client) and gives the rest the building's skill.
    void UpdateInferiors();
    // The handler of MT_COMMANDBUILDING_SETLEVEL: 4 lets in the unlock installations whose key is
    // at most unlockKey; the current level does nothing; levels above 4 are refused.
    void SetLevel(int32_t newLevel, int32_t unlockKey);
    // The handler of MT_COMMANDBUILDING_INFERIORLIST: links the records without an installation to
    // the ids; ids beyond the records are ignored.
    void ApplyInferiorList(const std::vector<uint16_t>& ids);
    // An existing installation of the type reports its inferior failure.
    bool HasInferiorFailure(int32_t typeCode) const;
    // Restores the target's hit points by the repair factor of the building's level x dt / repair
    // time of its maximum, and its guns' by dt x factor / the gun repair time; a gun whole again
    // loses its "destroyed".
    void Repair(MVehicle& target, float dt, float time) const;
    const std::vector<MInferiorRecord>& Inferiors() const { return inferiors; }
    // An order ("settarget", "cleartarget", "clearorders") goes to every installation first, then
    // to the building as to a land fort.
    void ExecuteOrder(const char* orderName, SEntity* target) override;

    // Posts MT_COMMANDBUILDING_SETLEVEL (here, to the host and to the observers).
    void PostSetLevel(int32_t newLevel, int32_t unlockKey);
    // Posts MT_COMMANDBUILDING_SETOWNER (here, to the host and to the observers).
    void PostSetOwner(int32_t player, bool silent);

    // --- The world step ---
    // Posts the installations' ids, repairs, runs the level timer of an owned building and the
    // capture timer of a neutral one (but on a session client), counts the invulnerability down.
    void Step(float dt);

    // --- Damage and capture ---
    // Nothing while invulnerable; otherwise the land fort's damage under the building's lock.
    void TakeDamage(float amount) override;
    // Spent hit points make an owned building neutral (player 9) instead of killing it.
    void OnHPChanged() override;
    // One capture evaluation of a neutral building: the parties' capture power in range moves the
    // progress; at the capture value the leading party takes the building.
    void EvaluateCapture();
    // The handler of MT_COMMANDBUILDING_UPDATECAPTURE.
    void OnCaptureUpdate(int32_t value, float progress, int32_t leader);
    // The handler of MT_COMMANDBUILDING_SETOWNER: 0..7 a player slot, 8 and 9 neutral; above 9
    // refused.
    void SetOwnerPlayer(int32_t player, bool silent);
    // Messages 211-214; the rest the land fort's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // captureProgress / captureValue; 0 without a capture value.
    float GetCaptureFraction() const;
    float GetCaptureRangeSquared() const { return static_cast<float>(captureRange) * static_cast<float>(captureRange); }

    // --- The capture rule, apart from the world ---
    // The progress after one evaluation with the parties' totals and the decay: both present, the
    // difference; one present, an opposite progress first decays towards 0, then the party's total;
    // nobody, the decay towards 0.
    static float AdvanceProgress(float progress, int32_t s0, int32_t s1, float decay);
    // 0 or 1 for the greater total, 2 for a tie.
    static int32_t LeadingParty(int32_t s0, int32_t s1);
    // The capturing slot: among the slots of the leading party, those not in use and switched-off
    // computer players, the greatest contribution + commander total (the first on a tie); 8 for
    // none. A null record counts as not in use.
    static int32_t ChooseCapturingSlot(const std::array<const PlayerRecord*, kPlayerSlots>& records, int32_t leader,
                                       const std::array<int32_t, kPlayerSlots>& contribution,
                                       const std::array<int32_t, kPlayerSlots>& commander);

    // --- Landing points ---
    // The nearest command building of another party whose range of the kind reaches the point.
    // error tells why none was found: 3 none in the world, 2 only the party's own, 1 others but
    // none in range; 0 with a building.
    static MCommandBuilding* FindInRange(const WorldOperator& world, const cVector3& point, int32_t party, int32_t kind,
                                         int32_t& error);
    // The range of the kind: 0 inferiors, 1 capture, any other landing. The entity's own range
    // query stays in view beside it.
    using SEntity::GetRange;
    float GetRange(int32_t kind) const;
    // The free landing point nearest the requester, now reserved for it; without a requester the
    // first free point in list order, reserved for nobody. Null without a free point.
    LandingPoint* ReserveNearestLandingPoint(SEntity* requester);
    // The free point nearest the requester, unreserved; with freeOnly false a point the requester
    // holds ends the walk. Null without a requester.
    LandingPoint* FindLandingPoint(SEntity* requester, bool freeOnly);
    // Frees what the occupant holds and gives it the point (null: frees only); nothing when it
    // holds that point already.
    void MoveReservation(SEntity* occupant, LandingPoint* point);
    void ReleaseLandingPoints(SEntity* occupant);
    bool HasFreeLandingPoint();
    // The x and z of the landing point nearest from pushed out of the AI map's obstacles for the
    // clearance class (margin 10), at height 0; from itself without landing points or map.
    cVector3 GetLandingApproachPosition(const cVector3& from, int32_t clearanceClass);
    // The building's landing points that still exist.
    std::vector<LandingPoint*> LandingPoints() const;
    // Troops fight on one of the building's beaches: the traffic manager has a landing of a lane of
    // one of its landing points that still has its ship and an attacker.
    bool IsLandingTrafficActive() const;
    // The traffic's landing troops of every landing point are handed back (let go to fade out).
    void ResetLandingTraffic();
    void AddLandingPoint(LandingPoint* point);
    const std::vector<SpawnPoint*>& SpawnPoints() const { return spawnPoints; }

    // --- Paratroopers ---
    // A paratrooper that landed in range now counts for the capture (under the lock).
    void AddParatrooper(Paratrooper* trooper);
    // Its first entry goes, the last entry taking its place; nothing when absent (under the lock).
    void RemoveParatrooper(Paratrooper* trooper);
    // A copy of the list, taken under the lock.
    std::vector<Paratrooper*> Paratroopers();
    // --- Power-up ---
    // The class the "PowerupClassID" selection text names (several "[...]" pieces grant each class
    // they name; the last one stays the building's), each granted to the building's owner. A
    // session client holds none.
    void ReadPowerupBinding(const cString& selection);
    // The building's power-up moves to its new owner.
    void MovePowerupBinding();
    // Whoever holds the building's power-up loses it (the building leaves the world).
    void ReleasePowerupBinding();
    const MPowerupBinding& PowerupBinding() const { return powerupBinding; }

    // Held while landing points are reserved and while the capture reads them.
    cRecursiveLock& Lock() { return lock; }

    int32_t levelUpSeconds = 10;
    int32_t level = 0;
    float levelTimer = 0.0f;
    bool islandCaptureMode = false;
    int32_t captureRange = 500;
    int32_t captureValue = 1000;
    float captureProgress = 0.0f;
    int32_t leadingParty = 2;
    int32_t lastOwnerParty = 2;
    int32_t lastDamagePlayer = -1;
    float capturePeriod = kCapturePeriod;
    float captureTimeLeft = 0.0f;
    int32_t landingRange = 500;
    int32_t inferiorRange = 200;
    int32_t landingPointRange = 500;
    int32_t minShootingRange = 100;
    bool inferiorsChanged = false;
    // Set while an order is handed to the installations.
    bool executingOrder = false;
    float invincibleTime = 0.0f;
    bool repairEnabled = true;
    // The capture decay per evaluation (a session setting; its default without one).
    float captureDecay = kDefaultCaptureDecay;

private:
    class StepNode : public cPriorityList {
    public:
        explicit StepNode(MCommandBuilding& building) : cPriorityList(&building, 0), building(building) {}
        void AdvanceLate(float dt) override { building.Step(dt); }

    private:
        MCommandBuilding& building;
    };

    void PostUpdateCapture(float progress, int32_t leader);
    // Applies the level's armour and maximum hit points.
    void ApplyLevelFactors();
    // Gives an installation the building as its command building with the class's repair values.
    void AttachInstallation(MVehicle& installation);
    // Logs the capture fraction when it moved by at least 0.1 since the last line.
    void LogCaptureFraction();

    cRecursiveLock lock;
    MPowerupBinding powerupBinding;
    std::vector<MInferiorRecord> inferiors;
    std::vector<uint16_t> landingPointIds;
    std::vector<SpawnPoint*> spawnPoints;
    std::vector<Paratrooper*> paratroopers;
    float loggedFraction = 0.0f;
    bool inBuildingList = false;
    StepNode stepNode{*this};
};
