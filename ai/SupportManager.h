#pragma once
// The support manager: it turns purchases of reinforcements into units in the world. There is one
// per loaded mission, from the world set-up of the load (GGame::InitWorld) to the deletion of the
// scene's objects; everything else reaches it through Instance().
#include "ai/spawn/SpawnRequest.h"
#include "core/Singleton.h"
#include "world/PowerupManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MSpawnFromResMsg;
class MVehicleClass;
class cScriptValue;

class MSupportManager : public cSingleton<MSupportManager>, public cPowerupSupportSpawner {
public:
    // The clock value that lets the first request be processed at once.
    static constexpr double kNeverProcessed = -10000000000.0;

    // Request ids run 1 to this and wrap.
    static constexpr uint32_t kLastRequestId = 16000;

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
        queue.clear();
        powerupSquadrons.clear();
    }

    // A squadron called in from the border: it enters at the border zone nearest to the target
    // (above the target when the playfield has no border zone), 1000 high, facing into the
    // playfield, owned by no player.
    MSpawnRequest* SpawnSupportSquadron(int32_t player, MVehicleClass* vehicleClass, SEntity* target, int32_t equipment,
                                        bool reloadEnabled, SEntity* autoAttackTarget, const cString& callbackText,
                                        SpawnCallbackFn callback, void* callbackData);
    // A support power-up's squadron (the class by its index): the power-up manager hears of the
    // squadron once it spawned.
    void SpawnSupportSquadron(int32_t player, int32_t unitClassIndex, SEntity* target, int32_t equipmentIndex,
                              const MPowerupSupportContext& context) override;
    // Power-up squadrons still waiting in the queue.
    size_t PendingPowerupSquadrons() const { return powerupSquadrons.size(); }
    // The power-up squadron's callback: the data is the request's id.
    static void OnPowerupSquadronSpawned(int32_t player, SEntity* unit, void* data);
    // A request the scoring counts as bought: the support-manager screen's, or one that arrived
    // from another human player's machine.
    static bool IsSupportPurchase(const MSpawnRequest& request);

    // --- The queue of spawn requests ---
    // At most one request per "SpawnAttemptDelay" of world time tries to place itself: a human
    // player's purchase before the rest; one that found no place goes to the back. Nothing runs on
    // a multiplayer client, which only mirrors the host's requests.
    void Update(float frameTime);
    // The next request id: 1 to 16000, then 1 again.
    static uint32_t TakeRequestId();
    // Sets the counter (the mission load keeps it across scenes).
    static void SetNextRequestId(uint32_t id);
    MSpawnRequest* AddRequest(SpawnRequestRecord&& record);
    // Removes the first pending request with the id; nothing without one.
    void RemoveRequest(uint32_t id);
    // A unit a network creation message made on this client carries the request id (0 for none)
    // of the request it came from: the pending copy is done.
    void OnNetworkUnitCreated(uint32_t requestId) {
        if (requestId != 0) RemoveRequest(requestId);
    }
    const std::vector<std::unique_ptr<MSpawnRequest>>& Queue() const { return queue; }
    // "ResourceUsage" of the slot's members, and of every member of the party's requests.
    float GetQueuedResource(int32_t slot) const;
    float GetQueuedPartyResource(int32_t party) const;
    // A pending request has the id text (same length, case ignored; "" matches the purchases).
    bool IsIdRequested(const char* idText) const;
    // Removes every pending request with the id text.
    void RemoveById(const char* idText);
    // The script's SpawnNew: a group from its table, placed around the entity its "area"."refPos"
    // names (none: the position that table gives); false (nothing queued) for a table without its
    // required keys, with the reason.
    bool SpawnNew(const cScriptValue& table, SEntity* referenceEntity, cString& error);

    // --- Purchases ---
    // One class with its equipment choice and wing count.
    void PurchaseOne(int32_t player, MVehicleClass* vehicleClass, SEntity* reference, int32_t skill, int32_t equipment,
                     int32_t wingCount, SEntity* target, const cString& callbackText);
    // On a client the order goes to the host; else it is handled here at once.
    void Purchase(int32_t player, const std::vector<MVehicleClass*>& classes, SEntity* reference, int32_t skill,
                  const std::vector<int32_t>& equipment, const std::vector<int32_t>& wingCounts, SEntity* target,
                  const cString& callbackText);
    // A purchase message. On the host (and in single play) the buyer is the slot that sent it
    // (the local slot for a local order): a slot outside 0..7, a class id that names no class, a
    // plane without its wing count, a reference that names nothing or a buyer who cannot afford
    // it drops the purchase (false). On a client it is the host's copy of this player's purchase,
    // or, with no classes, the host's notice that the request spawned.
    bool HandleSpawnFromRes(MSpawnFromResMsg& message, const cString& callbackText, int32_t buyer);
    // A received purchase message: on the host the buyer is the slot whose peer sent it (none for
    // an unknown peer).
    bool ReceiveSpawnFromRes(MSpawnFromResMsg& message);

    // Simulated world time of the last processed request.
    double LastProcessedTime() const { return lastProcessedTime; }

    static constexpr int32_t kPlayerSlots = 8;
    // What the player may still spend: his share of his party's points less the "ResourceUsage" of
    // his live vehicles (a plane counted through its squadron, once, by the squadron's leader) and
    // of his pending purchases (0 for a slot outside 0..7).
    float GetFreeResource(int32_t slot) const;
    // The support points of both parties together; each party owns half. The mission load sets
    // it and it outlives the manager.
    static float GetSupportPointTotal() { return supportPointTotal; }
    static void SetSupportPointTotal(float total) { supportPointTotal = total; }
    // The party's half shared by its players: the slots in use of the slot's party that are human
    // or played by the computer (0 when there is none, and for a slot outside 0..7).
    float GetPlayerResourceShare(int32_t slot) const;
    // The party's half less the "ResourceUsage" of its live vehicles (a plane counted through its
    // squadron, once, by the squadron's leader; a negative usage gives points back) and of its
    // pending requests.
    float GetFreePartyResource(int32_t party) const;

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
    bool QueuePurchase(const MSpawnFromResMsg& message, SpawnRequestRecord&& record, const cString& callbackText,
                       int32_t slot, const std::vector<MVehicleClass*>& classes);
    // Human players' purchases go first.
    size_t ChooseRequest() const;
    double WorldTime() const;
    MSpawnRequest* QueueSquadron(uint32_t id, int32_t player, MVehicleClass* vehicleClass, SEntity* target,
                                 int32_t equipment, bool reloadEnabled, SEntity* autoAttackTarget,
                                 const cString& callbackText, SpawnCallbackFn callback, void* callbackData);
    // The scoring counts a spawned request's first unit, as bought or as generated.
    static void CountSpawnedRequest(const MSpawnRequest& request);

    std::vector<std::unique_ptr<MSpawnRequest>> queue;
    // The power-up use each pending power-up squadron answers, by request id.
    std::map<uint32_t, std::pair<int32_t, MPowerupSupportContext>> powerupSquadrons;
    std::map<const void*, float> unitValues;
    std::vector<uint16_t> registeredUnits;
    double lastProcessedTime = kNeverProcessed;
    static inline float supportPointTotal = 2400.0f;
};

// Makes the scene's support manager (the one there is, if any), resets it and makes it the
// power-up manager's spawner.
MSupportManager* CreateSupportManager();
// Empties the manager's requests and deletes it; nothing without one.
void DeleteSupportManager();
