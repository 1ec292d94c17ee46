#pragma once
// Minimal: it runs the traffic globals' file when the file exists, counts its time, steps its item
// tree (the planes' debris emitters live there), keeps the scripts' temporary items under their
// tags and notes the ships' debris bursts and the deck-crew releases asked of it, the ships that
// carry deck traffic, the landing paths it is told to run or let go, the landings counted on them
// and the landing ships' troop landings registered and withdrawn; the traffic groups, the landing
// troops themselves, their paths and figures, the deck items, the ships' debris bursts themselves
// (their pieces and their flight), and the buoys and animated objects of the temporary items are
// not there yet.
//
// The ambient traffic of a scene (the game's manager slot 11).
#include "core/String.h"
#include "core/math/Vector3.h"
#include "world/TrafficItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PathBase;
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

class TrafficManager {
public:
    // An item a script added and may remove again by its tag.
    struct TempItem {
        bool buoyField = false;
        BuoyFieldDesc buoys;
        AnimObjectDesc anim;
    };

    static constexpr const char* kGlobalsFile = "Scripts\\datatables\\TrafficGlobals.lua";

    TrafficManager() : root(std::make_unique<TrafficItem>(nullptr)) {}
    // The root goes with its whole tree; each item removes the entities it shows.
    virtual ~TrafficManager() = default;
    TrafficManager(const TrafficManager&) = delete;
    TrafficManager& operator=(const TrafficManager&) = delete;

    // Runs the globals' file in the context; a missing file is no error (nothing is read).
    void Load(cScriptContext& context);
    // Counts the time and steps the item tree.
    void Update(float dt) {
        time += dt;
        root->Update(dt);
    }
    // The parent of the items made at run time; never null.
    TrafficItem* GetRootItem() const { return root.get(); }
    // Deletes the root's children of the debris kinds (planes' and ships' debris), in order.
    void ClearDebrisItems();
    bool Loaded() const { return loaded; }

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

    // A ship's deck crew standing inside the world box (a section of it exploded) is released.
    // There are no deck items yet: the request is noted.
    struct CrewRelease {
        const SEntity* ship = nullptr;
        cVector3 boxMin;
        cVector3 boxMax;
    };
    void KillShipCrewInBox(const SEntity* ship, const cVector3& boxMin, const cVector3& boxMax);
    int32_t CrewReleaseCount() const { return crewReleases; }
    const CrewRelease& LastCrewRelease() const { return lastCrewRelease; }

    // A ship whose class lists deck traffic or idle deck crew; the deck items that would stand on it
    // are not there yet, so the manager only keeps the ship until it is unregistered.
    void RegisterShip(const SEntity* ship);
    // Forgets the unit and deletes every item kept for it; nothing for a unit it does not keep.
    void UnregisterUnit(const SEntity* unit);
    // The pointers are compared, never followed: a registered ship may be gone.
    bool IsRegistered(const SEntity* unit) const;

    // --- Landing troops ---
    // The troops' walk along a landing point's path starts again (the flag is kept); the path is
    // kept as running until DetachPath lets it go. Pointers are compared, never followed.
    void RestartPath(const PathBase* path, int32_t flag);
    void DetachPath(const PathBase* path);
    bool IsPathRunning(const PathBase* path) const;
    // A landing ship put troops ashore on one of a landing point's path sets.
    void CountLanding(const void* pathSet, int32_t flag);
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
    std::unique_ptr<TrafficItem> root;
    float time = 0.0f;
    std::vector<const PathBase*> runningPaths;
    int32_t landings = 0;
    // Landing ships register from message handlers and withdraw from the death pass.
    mutable std::mutex landingLock;
    std::vector<TroopLanding> troopLandings;
    std::vector<const SEntity*> deckShips;
    int32_t crewReleases = 0;
    CrewRelease lastCrewRelease;
    bool loaded = false;
    int32_t spawnedItems = 0;
    DebrisRequest lastSpawned;
    std::map<std::string, TempItem> temps;
};
