#pragma once
// Minimal: the scene's manager with its processing clock, the support power-ups' spawn requests
// and each player's resources; it lacks the placement that turns a request into a unit, the
// purchases, the resources the living units use up and the network messages.
//
// The support manager: it turns purchases of reinforcements into units in the world. There is one
// per loaded mission, from the world set-up of the load (GGame::InitWorld) to the deletion of the
// scene's objects; everything else reaches it through Instance().
#include "core/Singleton.h"
#include "world/PowerupManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class MSupportManager : public cSingleton<MSupportManager>, public cPowerupSupportSpawner {
public:
    // A support squadron asked for by a support power-up's use.
    struct SpawnRequest {
        int32_t player = 0;
        int32_t unitClassIndex = 0;
        // Network id of the target (the unit may be gone by the time the squadron comes).
        uint16_t target = 0;
        int32_t equipmentIndex = 0;
        MPowerupSupportContext context;
    };

    // The clock value that lets the first request be processed at once.
    static constexpr double kNeverProcessed = -10000000000.0;

    MSupportManager() = default;
    // Stops being the power-up manager's spawner, however it goes.
    ~MSupportManager() override;

    // The manager's initial step for a new scene: nothing is pending and nothing was processed.
    void Reset() {
        ClearRequests();
        registeredUnits.clear();
        lastProcessedTime = kNeverProcessed;
    }
    // Drops every pending request (the scene's deletion).
    void ClearRequests() {
        pendingCount = 0;
        requests.clear();
    }
    int32_t PendingCount() const { return pendingCount; }

    // Queues the request; the power-up manager hears of the unit through CompleteRequest.
    void SpawnSupportSquadron(int32_t player, int32_t unitClassIndex, SEntity* target, int32_t equipmentIndex,
                              const MPowerupSupportContext& context) override;
    const std::vector<SpawnRequest>& Requests() const { return requests; }
    // The unit of the request exists: the request goes and the power-up manager links the unit.
    void CompleteRequest(size_t index, SEntity* unit);
    // Simulated world time of the last processed request.
    double LastProcessedTime() const { return lastProcessedTime; }

    static constexpr int32_t kPlayerSlots = 8;
    // The player's resources; slots outside 0..7 are ignored.
    void SetResource(int32_t slot, float value) {
        if (slot >= 0 && slot < kPlayerSlots) resources[static_cast<size_t>(slot)] = value;
    }
    // What the player has to spend: his resources (0 for a slot outside 0..7).
    float GetFreeResource(int32_t slot) const {
        return slot >= 0 && slot < kPlayerSlots ? resources[static_cast<size_t>(slot)] : 0.0f;
    }

    // What a unit is worth in resource points: the price of a bought unit; 0 for a unit that was
    // not bought. A dropped player's units go to the remaining players by it.
    void SetUnitValue(const void* unit, float value) { unitValues[unit] = value; }
    float UnitValue(const void* unit) const {
        const auto it = unitValues.find(unit);
        return it == unitValues.end() ? 0.0f : it->second;
    }
    void ForgetUnit(const void* unit) { unitValues.erase(unit); }

    // A unit that a creation message built for a support purchase (its support marker is not 0):
    // the client's manager knows it as the host's does. Kept by network id, so a unit gone is
    // never reached through it.
    void RegisterUnit(uint16_t netId) { registeredUnits.push_back(netId); }
    const std::vector<uint16_t>& RegisteredUnits() const { return registeredUnits; }

private:
    std::vector<SpawnRequest> requests;
    std::map<const void*, float> unitValues;
    std::vector<uint16_t> registeredUnits;
    int32_t pendingCount = 0;
    double lastProcessedTime = kNeverProcessed;
    std::array<float, kPlayerSlots> resources{};
};

// Makes the scene's support manager (the one there is, if any), resets it and makes it the
// power-up manager's spawner.
MSupportManager* CreateSupportManager();
// Empties the manager's requests and deletes it; nothing without one.
void DeleteSupportManager();
