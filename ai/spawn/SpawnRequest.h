#pragma once
// One group of units the support manager is to create: support purchases, power-up squadrons and a
// script's generated groups all become requests. The members stand in rows of three, heaviest
// first; an attempt searches the sector around the reference ring by ring from the nearest
// distance for a place where every member is clear of land and other units, and creates them all
// there.
#include "ai/spawn/EntityOrPosition.h"
#include "ai/spawn/SpawnClearance.h"
#include "ai/spawn/SpawnMember.h"
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class SEntity;

// Hears of each unit of a request once it spawned: the player slot, the unit and the caller's data.
using SpawnCallbackFn = void (*)(int32_t player, SEntity* unit, void* data);

struct SpawnRequestRecord {
    std::vector<SpawnMember> members;
    uint32_t id = 0;
    cEntityOrPosition reference{static_cast<SEntity*>(nullptr)};
    float angleMin = 0.0f;
    float angleMax = 0.0f;
    float distanceMin = 200.0f;
    float distanceMax = 2500.0f;
    int32_t party = 0;
    int32_t player = -1;
    cString callbackText;
    SpawnClearance clearance;
    cString idText;
    SpawnCallbackFn callback = nullptr;
    void* callbackData = nullptr;
};

class MSpawnRequest {
public:
    // Ring and arc steps of the search.
    static constexpr float kSearchStep = 250.0f;
    // At most this many pulls toward the reference for a squadron near a friendly one.
    static constexpr int32_t kDelayPasses = 12;

    explicit MSpawnRequest(SpawnRequestRecord&& record);
    MSpawnRequest(const MSpawnRequest&) = delete;
    MSpawnRequest& operator=(const MSpawnRequest&) = delete;

    // One attempt over the whole sector; true once the members were created.
    bool TryPlace();
    // Creates every member at the candidate when each one's point is free.
    bool TestPlacement(const cMatrix4& candidate);
    // Creates the members at the candidate and runs the callback text.
    void SpawnMembers(const cMatrix4& candidate);
    // Hands the spawned units to the callback text's receiver.
    void RunCallback();
    float GetResourceUsage() const;
    float GetPlayerResourceUsage(int32_t slot) const;

    uint32_t Id() const { return id; }
    int32_t Party() const { return party; }
    int32_t Player() const { return player; }
    const cString& CallbackText() const { return callbackText; }
    const cString& IdText() const { return idText; }
    bool Spawned() const { return spawned; }
    SpawnCallbackFn Callback() const { return callback; }
    void* CallbackData() const { return callbackData; }
    const std::vector<SpawnMember>& Members() const { return members; }
    const std::vector<cVector3>& FormationOffsets() const { return offsets; }
    const std::vector<SEntity*>& SpawnedUnits() const { return spawnedUnits; }
    // The candidate the members were created at (the identity before).
    const cMatrix4& PlacedAt() const { return placedAt; }
    cEntityOrPosition& Reference() { return reference; }
    float AngleMin() const { return angleMin; }
    float AngleMax() const { return angleMax; }
    float DistanceMin() const { return distanceMin; }
    float DistanceMax() const { return distanceMax; }
    const SpawnClearance& Clearance() const { return clearance; }

private:
    void LayOutFormation();
    // The candidate F ahead at the angle a in the reference's frame R.
    static cMatrix4 Candidate(const cMatrix4& reference, float angle, float distance);
    // The squadron delay and the ships' sea level, then the test.
    bool TryCandidate(const cMatrix4& reference, float angle, float distance, bool delay);

    std::vector<SpawnMember> members;
    cEntityOrPosition reference;
    float angleMin;
    float angleMax;
    float distanceMin;
    float distanceMax;
    int32_t party;
    uint32_t id;
    int32_t player;
    cString callbackText;
    std::vector<cVector3> offsets;
    SpawnClearance clearance;
    cString idText;
    bool spawned = false;
    SpawnCallbackFn callback;
    void* callbackData;
    std::vector<SEntity*> spawnedUnits;
    cMatrix4 placedAt;
};
