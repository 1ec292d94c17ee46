#pragma once
// The weapon director of a unit: at a fixed think interval it gathers, for each gun function, the
// targets the unit may engage (spotted enemies, its command's target, its designated fire target),
// filters them by permission tables, range, the "untouchable" mark and a cached line of sight,
// orders the spotted ones by the unit-type preference table and by distance, and hands every gun
// of the function the first candidate it can engage. It mirrors the fire permissions the unit's
// command part holds and answers the navigator whether the unit can engage an entity.
//
// Minimal (issue 41c, unit parts and class height profiles): the unit's target expansion is the
// entity itself (no unit splits itself into parts yet), a ship's view is never blocked and vehicle
// classes have no height profile (their "Height" raises the line of sight's ends).
#include "core/math/Vector3.h"
#include "units/Bot.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class FireDirection;
class MGun;
class MVehicle;
class SEntity;

// Whether targets are visible from a unit: one ray against the ground per target, whose answer is
// kept for 0.8 to 1.2 times the visible (or invisible) time-out, so a director asking about the same
// targets every think casts few rays. Entries are kept sorted by target id: a director asks about
// every candidate of every function each think, and a scan of a few hundred entries per question
// cost more than the rays the cache saves.
class LineOfSightCache {
public:
    // The collision kinds the ray tests: the ground (terrain and islands).
    static constexpr int32_t kRayMask = 0x44;
    // A hit this close (squared) to the aim point still counts as seeing the target.
    static constexpr float kNearHitSquared = 625.0f;
    // How long the eye point (and whether the view is blocked) is kept.
    static constexpr float kEyeRefresh = 0.5f;

    explicit LineOfSightCache(MVehicle* unit) : unit(unit) {}
    virtual ~LineOfSightCache() = default;

    bool IsVisible(SEntity* entity);
    // The same for a caller that has the entity's id at hand already.
    bool IsVisible(SEntity* entity, int32_t id);
    bool IsPointVisible(const cVector3& point);
    // Ages the eye and every entry; entries whose time runs out go.
    void Age(float seconds);
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    // The rays cast so far (the benchmark and tests count them).
    int32_t raysCast = 0;

    // The point the line of sight of an entity ends at (or starts from, for the viewer): its
    // position raised by add, a vehicle's also by its class's height.
    static cVector3 RaisedPoint(SEntity* entity, float add);

protected:
    // The ray from the eye to the point: true with the nearest hit on the ground.
    virtual bool CastRay(const cVector3& from, const cVector3& to, cVector3& hit);

private:
    struct sEntry {
        // The target's id: a stale entry is never mistaken for a new entity's.
        int32_t id = 0;
        bool visible = false;
        float timeLeft = 0.0f;
    };
    MVehicle* unit;
    std::vector<sEntry> entries;
    cVector3 eye;
    float eyeTimer = -1.0f;
    bool eyeBlocked = false;
};

class MUnitHelperBot : public MBot {
public:
    static constexpr int32_t kFunctions = 12;
    static constexpr int32_t kUnitTypes = 97;
    // Room of the candidate list of one function in one think.
    static constexpr int32_t kMaxCandidates = 80;
    // A squadron leader is ordered as if this much farther away.
    static constexpr float kLeaderDistanceAdd = 100.0f;
    // Bits of enable: planes, everything else.
    static constexpr int32_t kEnablePlanes = 1;
    static constexpr int32_t kEnableOthers = 2;

    // Takes the unit's skill level and joins its update list (a unit without one steps it itself).
    explicit MUnitHelperBot(MVehicle* owner);
    ~MUnitHelperBot() override;

    // One think every WeaponDirectorThinkTime (the first at the first step).
    void Update(float dt) override;
    void SetSkillLevel(int32_t value) { SetLevel(value); }
    int32_t SkillLevel() const { return level; }
    MVehicle* Unit() const { return unit; }
    const char* GetDebugName() const override { return "MUnitHelperBot"; }

    // --- Permissions ---
    // The unit type in one function row, or in all 12 for a row below 0. A row above 11 or a type
    // outside 0..96 (scripts deliver unchecked numbers) changes nothing: false.
    bool SetTargetEnable(int32_t row, int32_t unitType, bool on);
    bool IsTargetEnabled(int32_t row, int32_t unitType) const;
    void SetSurfaceGunsEnabled(bool on);
    void SetAirDefenceEnabled(bool on);
    void SetTorpedoesEnabled(bool on);
    void SetDepthChargesEnabled(bool on);
    // Every fire flag but the torpedoes' and depth charges'; clearing leaves a plane its own guns.
    void SetAllFire();
    void ClearAllFire();
    // Turning it off takes every gun's bot targets away.
    void SetTorpedoAtDesignatedTarget(bool on);
    // Mirrors the unit's command part's permissions: every 10th call, when forced, or whenever one
    // of them changed.
    void SyncController(bool force);

    // --- Queries of the navigator ---
    bool CanEngageWithGuns(SEntity* entity);
    bool CanEngageAir(SEntity* entity);
    bool CanEngageWithTorpedoes(SEntity* entity);
    bool CanEngageWithDepthCharges(SEntity* entity);
    bool IsTargetVisible(SEntity* entity) { return lineOfSight.IsVisible(entity); }
    bool IsPointVisible(const cVector3& point) { return lineOfSight.IsPointVisible(point); }

    // --- Selection pieces ---
    // The function may act on the unit at all: a submarine's guns only near the surface, its
    // torpedoes only while shallow, nothing else ever.
    bool FunctionAllowed(int32_t function);
    bool IsTargetPermitted(int32_t function, SEntity* entity) const;
    bool IsTargetAllowed(int32_t function, SEntity* entity) const;
    // Allowed, the host a vehicle and the entity within the function's range: value is the distance
    // (a squadron leader's plus 100).
    bool IsCandidate(int32_t function, SEntity* entity, float& value) const;
    // The designated fire target of the unit's command part (or its formation leader's), or null.
    SEntity* DesignatedTarget() const;

    std::array<bool, kFunctions> fire{};
    std::array<int32_t, kFunctions> enable{};
    bool enabled = true;
    bool searchSuspended = false;
    bool torpedoAtDesignatedTarget = true;
    float thinkTime = 0.0f;
    LineOfSightCache lineOfSight;

    // One candidate of a function's think.
    struct sCandidate {
        SEntity* entity = nullptr;
        float value = 0.0f;
        int32_t priority = 0;
    };
    // The artillery targets' fire directions by target id (made on demand, dropped at the think
    // after their target went).
    FireDirection* FindDirection(SEntity* target) const;
    int32_t DirectionCount() const { return static_cast<int32_t>(directions.size()); }

    // The ordered spotted enemies of the last function thought about (tests and the benchmark
    // read it).
    const std::vector<sCandidate>& Candidates() const { return candidates; }

protected:
    // The enemies the unit's party has spotted, in list order.
    virtual void GatherSpotted(std::vector<SEntity*>& out) const;

private:
    void Think();
    void ThinkFunction(int32_t function);
    // Inserts a spotted enemy by preference, then value; a full list keeps its 80 best.
    void InsertOrdered(const sCandidate& candidate);
    void Assign(int32_t function, SEntity* designated);
    // The command's or the designated target, after the ordered list, when it is visible.
    void AddExtra(SEntity* entity);
    bool Skip(int32_t function, MGun* gun, const sCandidate& candidate, SEntity* designated, float flakMin) const;
    // Writes the director's log line for a target no gun of the unit had at the last think.
    void NoteTarget(SEntity* target);

    MVehicle* unit;
    std::array<std::array<bool, kUnitTypes>, kFunctions> targetEnable{};
    std::vector<sCandidate> candidates;
    std::map<int32_t, std::unique_ptr<FireDirection>> directions;
    // The command's target and the designated one (at most one each).
    std::vector<sCandidate> extras;
    std::vector<SEntity*> spotted;
    // Ids the guns were given at this think and at the last one.
    std::vector<int32_t> engaged;
    std::vector<int32_t> engagedBefore;
    // The controller's five remembered values and the countdown of the forced sync.
    bool hasController = false;
    int32_t syncCountdown = 0;
    std::array<bool, 5> synced{};
};
