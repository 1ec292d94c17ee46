#pragma once
// The ambient traffic of a scene (the game's manager slot 11): the owner of the traffic item tree,
// whose root it steps once a frame, and of the look-ups through which others reach the items they
// caused: the groups of a scene traffic record and the groups of a ship. It holds the party pairs
// of the traffic globals' file, which say which soldier type and land-vehicle class of one party
// stand for which of the other.
//
// Not there yet (kept as notes): the debris bursts asked for, the landing troops and their paths,
// and the buoys and animated objects of the scripts' temporary items.
//
// The ambient traffic of a scene (the game's manager slot 11).
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "core/math/Vector3.h"
#include "units/traffic/TrafficView.h"
#include "world/SceneTraffic.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GameWorld;
class MShip;
class PathBase;
class TrafficItem;
class cLexerBase;
class cScriptContext;
class SEntity;

// A field of buoys that a script lays out in a box.
struct BuoyFieldDesc {
    cVector3 minCorner;
    cVector3 maxCorner;
    std::vector<cString> classNames;
    std::vector<float> typeWeights;
    float gap = 0.0f;
    float deviation = 0.0f;
};

// One ambient object that plays its class's animation at a position (no rotation, scale 1).
struct AnimObjectDesc {
    cString className;
    cVector3 position;
};

class TrafficManager : public cSceneTraffic {
public:
    // An item a script added and may remove again by its tag.
    struct TempItem {
        bool buoyField = false;
        BuoyFieldDesc buoys;
        AnimObjectDesc anim;
    };

    static constexpr const char* kGlobalsFile = "Scripts\\datatables\\TrafficGlobals.lua";

    TrafficManager();
    // Deletes the item tree first (the ship groups leave the ship look-up on the intact manager),
    // then forgets the look-ups.
    ~TrafficManager() override;
    TrafficManager(const TrafficManager&) = delete;
    TrafficManager& operator=(const TrafficManager&) = delete;

    // Makes the root item and runs the globals' file in the context when it exists: its table
    // "PartyPairs" gives the soldier pairs ("Soldiers") and the vehicle pairs ("Vehicles"); a missing
    // table, and a pair that is not two texts or numbers, leave nothing.
    void Load(cScriptContext& context);
    bool Loaded() const { return loaded; }
    // Steps the item tree while a scene is there.
    void Update(float dt);
    TrafficItem* GetRootItem() const { return root.get(); }

    // The scene's records of the "traffic" section (TrafficItemList).
    void ClearSceneSection() override;
    bool ReadSceneSection(cLexerBase& lexer) override;
    // One group for every record of the scene's traffic list that has none yet; a record that
    // leaves no traffic (no template, no path) gets none. Logs the number of scene groups.
    void BuildSceneTraffic() override;
    // The scene group of the record, or null.
    TrafficItem* SceneGroup(const void* record) const;
    // Deletes the root's debris bursts (items of kind 1 and 2).
    void ClearDebrisItems() override;

    // --- Ships ---
    // The groups of a ship from its class: one deck group per "Traffic" entry (over the deck path
    // of its index, run over the whole path in the entry's direction), then one idle crew when the
    // class lists "Idle" positions. A second call for a ship with groups makes none.
    void RegisterShip(MShip* ship);
    // Deletes every group of the unit and forgets it; nothing for a unit without groups.
    void UnregisterUnit(const SEntity* unit);
    // Called by a ship group that goes: the group leaves the ship's list.
    void RemoveShipGroup(const SEntity* ship, const TrafficItem* group);
    // The ship's groups in order, or null.
    const std::vector<TrafficItem*>* ShipGroups(const SEntity* ship) const;
    // The pointers are compared, never followed: a registered ship may be gone.
    bool IsRegistered(const SEntity* unit) const { return ShipGroups(unit) != nullptr; }
    // The idle crew of the ship standing inside the world box (bounds included) is gone for good;
    // the request is also noted.
    struct CrewRelease {
        const SEntity* ship = nullptr;
        cVector3 boxMin;
        cVector3 boxMax;
    };
    void KillShipCrewInBox(const SEntity* ship, const cVector3& boxMin, const cVector3& boxMax);
    int32_t CrewReleaseCount() const { return crewReleases; }
    const CrewRelease& LastCrewRelease() const { return lastCrewRelease; }

    // --- Party pairs (party-0 name to party-1 name; keys without case) ---
    const cStringNoCaseMap<cString>& SoldierPairs() const { return soldierPairs; }
    const cStringNoCaseMap<cString>& VehiclePairs() const { return vehiclePairs; }
    cStringNoCaseMap<cString>& SoldierPairs() { return soldierPairs; }
    cStringNoCaseMap<cString>& VehiclePairs() { return vehiclePairs; }

    // The view the groups test against: the game's, or the one a test hands over.
    const cTrafficView& View() const { return *view; }
    void SetView(std::unique_ptr<cTrafficView> replacement);

    // Add the item; with a non-empty tag it is entered under that tag (replacing an item of the
    // same tag), without one it cannot be removed by tag.
    void AddBuoyField(const BuoyFieldDesc& desc, const cString& tag);
    void AddAnimObject(const AnimObjectDesc& desc, const cString& tag);
    // Deletes the item of the tag; nothing when there is none.
    void RemoveTemp(const cString& tag);
    const TempItem* FindTemp(const cString& tag) const;

    // A debris burst of the explosion index thrown out from the position with the added velocity
    // (damage levels, fake explosions and destroyed units ask for them); nothing for a negative
    // index. True when a burst was asked for; the bursts are noted, not yet flown.
    struct DebrisRequest {
        cVector3 position;
        cVector3 velocity;
        int32_t index = -1;
    };
    bool SpawnItem(const cVector3& position, const cVector3& velocity, int32_t index);
    int32_t SpawnedItemCount() const { return spawnedItems; }
    const DebrisRequest& LastSpawnedItem() const { return lastSpawned; }

    // --- Landing troops ---
    // The troops' walk along a landing point's path starts again (the flag is kept); the path is
    // kept as running until DetachPath lets it go. Pointers are compared, never followed.
    void RestartPath(const PathBase* path, int32_t flag) override;
    void DetachPath(const PathBase* path) override;
    bool IsPathRunning(const PathBase* path) const;
    // A landing ship put troops ashore on one of a landing point's path sets.
    void CountLanding(const void* pathSet, int32_t flag) override;
    int32_t LandingCount() const { return landings; }
    // A landing ship took a landing point of a command building: its troops of the type would
    // gather at the point. One entry per point and per ship: a new one replaces the entries of
    // either. Pointers are compared, never followed.
    struct TroopLanding {
        const SEntity* point = nullptr;
        const SEntity* building = nullptr;
        const SEntity* ship = nullptr;
        int32_t troopType = 0;
    };
    void RegisterLanding(const TroopLanding& landing);
    // The troops of the point's landing go back (its ship sank): the entry goes; nothing when none.
    void WithdrawLanding(const SEntity* point);
    // A copy of the point's entry; false when there is none.
    bool FindLanding(const SEntity* point, TroopLanding& out) const;

private:
    float time = 0.0f;
    std::vector<const PathBase*> runningPaths;
    int32_t landings = 0;
    // Landing ships register from message handlers and withdraw from the death pass.
    mutable std::mutex landingLock;
    std::vector<TroopLanding> troopLandings;
    int32_t crewReleases = 0;
    CrewRelease lastCrewRelease;
    bool loaded = false;
    int32_t spawnedItems = 0;
    DebrisRequest lastSpawned;
    std::map<std::string, TempItem> temps;

    std::unique_ptr<cTrafficView> view;
    // The lock of the landing troops.
    std::recursive_mutex lock;
    std::unique_ptr<TrafficItem> root;
    std::map<const void*, TrafficItem*> sceneGroups;
    std::map<const SEntity*, std::vector<TrafficItem*>> shipGroups;
    // The deck paths the ship groups run on (their owner is the ship), freed after the groups.
    std::map<const SEntity*, std::vector<std::unique_ptr<PathBase>>> shipPaths;
    cStringNoCaseMap<cString> soldierPairs;
    cStringNoCaseMap<cString> vehiclePairs;
};

// The running scene's traffic manager (the world's g_World, or the one given); null without a world
// or a scene.
TrafficManager* GetTrafficManager();
TrafficManager* GetTrafficManager(const GameWorld& world);
