#pragma once
// The ambient traffic of a scene (the game's manager slot 11): the owner of the traffic item tree,
// whose root it steps once a frame, and of the look-ups through which others reach the items they
// caused: the groups of a scene traffic record and the groups of a ship. It holds the party pairs
// of the traffic globals' file, which say which soldier type and land-vehicle class of one party
// stand for which of the other. It makes the debris bursts of explosions, the scripts' temporary
// flotsam fields and animated props (kept by name), the border buoy line's slot, and the landing
// troops' battles on the beaches of the landing points, whose soldiers blasts and gunfire kill.
//
// Items are made on the main thread only: the item tree takes no lock.
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "core/math/Vector3.h"
#include "units/traffic/PartyPairIndex.h"
#include "units/traffic/TrafficView.h"
#include "world/SceneTraffic.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BorderBuoyLine;
class GameWorld;
class LandingPoint;
class LandingTroops;
struct LandingLane;
class MShip;
class PlaneDebrisEmitter;
class ShipDebrisBurst;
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

class EntityPath;

class TrafficManager : public cSceneTraffic {
public:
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
    // The pairs that Load would read, given directly.
    void SetPartyPairs(cStringNoCaseMap<cString> soldiers, cStringNoCaseMap<cString> vehicles);
    // The pairs by the names they look for, made again whenever the pairs change.
    const cPartyPairIndex& SoldierPairIndex() const { return soldierPairIndex; }
    const cPartyPairIndex& VehiclePairIndex() const { return vehiclePairIndex; }

    // The view the groups test against: the game's, or the one a test hands over.
    const cTrafficView& View() const { return *view; }
    // A view that always asks the current one: items made before a replacement keep it.
    const cTrafficView& StableView() const { return stableView; }
    void SetView(std::unique_ptr<cTrafficView> replacement);

    // A flotsam field (FlotsamField) or an animated prop (TempAnimObject) under the root; with a
    // non-empty tag it is entered under that tag (an earlier item of the tag stays, unnamed),
    // without one it cannot be removed by tag. The item made.
    TrafficItem* AddBuoyField(const BuoyFieldDesc& desc, const cString& tag);
    TrafficItem* AddAnimObject(const AnimObjectDesc& desc, const cString& tag);
    // Deletes the item of the tag (its entities go with it); nothing when there is none.
    void RemoveTemp(const cString& tag);
    TrafficItem* FindTemp(const cString& tag) const;

    // A debris burst (ShipDebrisBurst) of the explosion index thrown out from the position with
    // the added velocity (damage levels, fake explosions and destroyed units ask for them); null
    // for a negative index. The last request is kept.
    struct DebrisRequest {
        cVector3 position;
        cVector3 velocity;
        int32_t index = -1;
    };
    ShipDebrisBurst* SpawnItem(const cVector3& position, const cVector3& velocity, int32_t index);
    int32_t SpawnedItemCount() const { return spawnedItems; }
    const DebrisRequest& LastSpawnedItem() const { return lastSpawned; }
    // The plane's debris emitter, made under the root when it has none.
    PlaneDebrisEmitter* CreatePlaneDebris(SEntity* plane);

    // The border buoy line's slot, empty after the data is loaded (the line lives under the root).
    // The playfield's zones laid out make the line when the slot is empty, and lay it out again
    // when it is there.
    void SetBorderBuoyLine(BorderBuoyLine* line) { borderBuoys = line; }
    BorderBuoyLine* GetBorderBuoyLine() const { return borderBuoys; }
    void RefreshBorderBuoys() override;

    // --- Landing troops ---
    // A lane's key: its path's, else its enemy path's; null with neither.
    static const PathBase* LaneKey(const LandingLane& lane);
    // A landing ship reached the landing point: for each lane, a lane without troops gets a group
    // that starts with one defender wave; a group of the ship's landing-troop class takes the ship;
    // a group of another class fades out and a fresh one replaces it. A lane whose path has no
    // points gets none.
    void OnLandingShipArrived(LandingPoint* point, SEntity* building, SEntity* ship);
    // One more wave (of attackers, or of defenders) for the lane, when it has a group.
    void AddLandingWave(LandingLane& lane, bool attackers);
    // The lane's group loses its ship.
    void DetachLandingShip(const PathBase* key);
    // True while the lane's group has a ship and an attacker.
    bool IsLandingActive(const PathBase* key) const;
    // Without the delete flag the lane's group is abandoned; with it, the group is deleted.
    void EndLanding(const PathBase* key, bool remove);
    // A finished group without members asks for its own deletion.
    void EndLanding(LandingTroops* group, bool remove);
    // The group of the lane that was added first (an older one may still fade out), or null.
    LandingTroops* FindLanding(const PathBase* key) const;
    // Called by a landing group that goes.
    void ForgetLanding(const LandingTroops* group);
    int32_t LandingGroupCount() const { return static_cast<int32_t>(landingGroups.size()); }

    // The landing point's interface: the path runs again (flag 0: its troops are let go), the
    // path's lane lost its ship, the lane owes a wave (flag other than 0: of attackers).
    void RestartPath(const PathBase* path, int32_t flag) override;
    void DetachPath(const PathBase* path) override;
    bool IsPathRunning(const PathBase* path) const;
    void CountLanding(LandingLane* lane, int32_t flag) override;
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

    // --- Soldier hits ---
    // Kills every living soldier figure of the landing groups strictly within the radius of the
    // centre (groups whose box lies farther are skipped).
    void HitSoldiersInSphere(const cVector3& centre, float radius);
    // Kills the first living soldier figure within 2 of any segment, in group, list and figure
    // order, and only that one. At most kMaxHitSegments segments count.
    static constexpr int32_t kMaxHitSegments = 8;
    struct HitSegments {
        cVector3 start[kMaxHitSegments];
        cVector3 end[kMaxHitSegments];
        int32_t count = 0;
    };
    void HitSoldiersAlongSegments(const HitSegments& segments);
    // Blasts and gunfire go off on the world step's workers, and landing ships reach their points
    // there: their hits and landing calls wait here, in order, and are dealt with at the start of
    // the next traffic update, on the main thread.
    void RunQueuedCalls();
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }

private:
    class cCurrentView : public cTrafficView {
    public:
        explicit cCurrentView(const std::unique_ptr<cTrafficView>& current) : current(current) {}
        bool HasCamera() const override { return current->HasCamera(); }
        cVector3 CameraPosition() const override { return current->CameraPosition(); }
        float FovValue() const override { return current->FovValue(); }
        bool IsBoxVisible(const cBoundingBox& box) const override { return current->IsBoxVisible(box); }
        int32_t LocalParty() const override { return current->LocalParty(); }

    private:
        const std::unique_ptr<cTrafficView>& current;
    };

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
    // Ordered by lane key; several groups of one key in the order they were added.
    std::multimap<const PathBase*, LandingTroops*> landingGroups;
    // Its size, for the workers' hits: with no group there is nothing to queue.
    std::atomic<int32_t> landingGroupTotal{0};
    // Queued from the workers; entities by id, so that one deleted meanwhile is missed.
    void Queue(std::function<void()> call);
    std::mutex queueLock;
    std::vector<std::function<void()>> queuedCalls;
    // Not owned: the items live under the root, and go with it.
    std::map<std::string, TrafficItem*> temps;
    BorderBuoyLine* borderBuoys = nullptr;
    // Where the items are made.
    std::thread::id mainThread;

    std::unique_ptr<cTrafficView> view;
    cCurrentView stableView{view};
    // The lock of the landing troops.
    mutable std::recursive_mutex lock;
    std::unique_ptr<TrafficItem> root;
    std::map<const void*, TrafficItem*> sceneGroups;
    std::map<const SEntity*, std::vector<TrafficItem*>> shipGroups;
    // The deck path entities the ship groups run on: children of the ship, so the ship's own
    // deletion takes them; the manager removes them with the ship's traffic.
    std::map<const SEntity*, std::vector<EntityPath*>> shipPaths;
    cStringNoCaseMap<cString> soldierPairs;
    cStringNoCaseMap<cString> vehiclePairs;
    cPartyPairIndex soldierPairIndex;
    cPartyPairIndex vehiclePairIndex;
};

// The running scene's traffic manager (the world's g_World, or the one given); null without a world
// or a scene.
TrafficManager* GetTrafficManager();
TrafficManager* GetTrafficManager(const GameWorld& world);
