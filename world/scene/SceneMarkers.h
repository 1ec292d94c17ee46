#pragma once
// The entities a scene file places to mark places and routes for scripts, cameras and AI:
// navigation points, movie-camera positions and look-at points, game and camera paths, landing
// points, spawn points and land convoys.
// Each game-entity marker joins the world's list of its own type code beside list 1.
#include "world/entity/GameEntity.h"
#include "world/paths/PathBase.h"
#include "world/scene/LandingApproach.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class MNetEntMsg;
class CPropTree;

// A game entity that also keeps itself in the world's list of its type code (and, as a network
// entity, in list 2).
class SSceneMarker : public SGameEntity {
public:
    // wantedId: the id to take (0 the first free one), as a creation from the network asks.
    SSceneMarker(int32_t typeCode, bool networked, int32_t wantedId = 0);
    ~SSceneMarker() override;

    bool IsType(int32_t code) const override {
        return code == type || (networked && code == EntityType::kNetEntity) || SGameEntity::IsType(code);
    }
    void JoinWorldList() override;
    void LeaveWorldList() override;

protected:
    // The scene properties of the entity (kind-1 property source), or null.
    const CPropTree* SceneProperties() const;

private:
    bool networked;
    bool listed = false;
};

// A named point for scripts (65); its race is 0 once active.
class NavPoint : public SSceneMarker {
public:
    NavPoint() : NavPoint(65) {}
    const char* GetClassName() const override { return "NavPoint"; }
    void Activate() override;

protected:
    explicit NavPoint(int32_t code) : SSceneMarker(code, false) {}
};

class MovieCamPos : public NavPoint {
public:
    MovieCamPos() : NavPoint(66) {}
    const char* GetClassName() const override { return "MovieCamPos"; }
    // A cut-scene camera marker never keeps a race taken from its parent.
    void Activate() override {
        NavPoint::Activate();
        race = 0;
    }
};

class MovieCamLookat : public NavPoint {
public:
    MovieCamLookat() : NavPoint(67) {}
    const char* GetClassName() const override { return "MovieCamLookat"; }
    // A cut-scene camera marker never keeps a race taken from its parent.
    void Activate() override {
        NavPoint::Activate();
        race = 0;
    }
};

// A camera path (74): its points carry the movie cameras' fields.
class CameraPath : public SSceneMarker, public PathHolder {
public:
    CameraPath() : SSceneMarker(74, false), path(this) {}
    const char* GetClassName() const override { return "CameraPath"; }
    int32_t GetCategory() const override { return 18; }
    PathBase& Path() override { return path; }
    // The points from the scene properties or the save.
    void Activate() override;
    void Save(cPropertySink& visitor) const override;

    CameraPathPoints path;
};

// A game path (71): the route of units and traffic, owned by a party.
class GamePath : public SSceneMarker, public PathHolder {
public:
    GamePath() : SSceneMarker(71, false), path(this) {}
    const char* GetClassName() const override { return "Path"; }
    int32_t GetCategory() const override { return 18; }
    PathBase& Path() override { return path; }
    // "Party" and the points from the scene properties (a path without "Party" gets no points), or
    // the points of the save.
    void Activate() override;
    void Save(cPropertySink& visitor) const override;

    PathBase path;
};

// One lane of a landing point ("Paths1" to "Paths3"): the attackers' path up the beach with the
// zone where their run ends, the defenders' path down to it with theirs (the attackers' zone when
// it has none), and the waves of each side the lane still owes the landing troops.
struct LandingLane {
    SEntity* path = nullptr;
    SEntity* endZone = nullptr;
    SEntity* enemy = nullptr;
    SEntity* enemyEndZone = nullptr;
    int32_t pendingAttackerWaves = 0;
    int32_t pendingDefenderWaves = 0;
};

// Where landing ships land (29): up to three landing lanes.
class LandingPoint : public SSceneMarker {
public:
    using sLandingPath = LandingLane;

    static constexpr int32_t kTypeCode = 29;

    LandingPoint() : SSceneMarker(kTypeCode, false) {}
    const char* GetClassName() const override { return "LandingPoint"; }
    void Load() override;

    // The unit that reserved the point to land at it, or null (also once that unit went).
    SEntity* GetOccupant() const;
    void SetOccupant(SEntity* unit);
    // The command building that collected the point, or null.
    SEntity* GetCommandBuilding() const;
    void SetCommandBuilding(SEntity* building);
    // The landing ship using the point (its occupant).
    SEntity* GetLandingShip() const { return GetOccupant(); }
    void SetLandingShip(SEntity* ship) { SetOccupant(ship); }
    // The steering point for a ship at from in the AI-map layer of the key (Compute once per new
    // key, under the point's lock: navigators of many ships ask at once).
    cVector3& GetApproachPoint(cVector3& out, const cVector3& from, int32_t layerKey, float distance);
    // With the game's traffic manager: each path set's path (its enemy path when it has none) runs
    // again, or is let go.
    void EnablePaths();
    void DisablePaths();
    // The world point becomes the first point of each set's path, turned into the path entity's
    // frame by the inverse of its rotation, and the traffic manager counts a landing on the set.
    void AttachPathsTo(const cVector3& point);

    std::vector<sLandingPath> landingPaths;
    int32_t state = -99;
    float range = 1000.0f;

private:
    uint16_t occupantId = 0;
    uint16_t commandBuildingId = 0;
    std::mutex approachLock;
    LandingApproachData approach;
};

// A place where players' units enter a multiplayer game (77), with its stocks.
class SpawnPoint : public SSceneMarker {
public:
    struct sStock {
        int32_t type = 0;
        int32_t count = 0;
        int32_t squadSize = 3;
    };

    static constexpr int32_t kTypeCode = 77;
    static constexpr int32_t kDefaultSquadSize = 3;

    SpawnPoint() : SSceneMarker(kTypeCode, true) {}
    const char* GetClassName() const override { return "SpawnPoint"; }
    // Reads the limits, the angle, the active flag and the two stock lists (numbered on from the
    // Japanese list into the allied one); an entry without "Type" or with "Count" 0 is left out
    // but keeps its number.
    void Activate() override;

    void SetActive(bool value) { spActive = value ? 1 : 0; }
    // MT_PLAYERSPAWNPOINT_SETACTIVE: the player slot's enabled flag; slots beyond 0..7 are refused.
    bool HandleMessage(const MNetEntMsg& message);
    // Active, not switched off for the slot, and its parent (when it has one) not destroyed.
    bool IsAvailableFor(int32_t slot);
    // The squad size of the class's first allied entry, else its first Japanese one, else 3.
    int32_t GetSquadSize(int32_t classIndex) const;
    // The command building the point belongs to, or null.
    SEntity* GetCommandBuilding() const;
    void SetCommandBuilding(SEntity* building);

    std::vector<sStock> japanStocks;
    std::vector<sStock> alliedStocks;
    int32_t maxPlanes = 4;
    int32_t maxShips = 2;
    int32_t angle = 230;
    int32_t spActive = 1;
    bool busy = true;
    // Player slot -> enabled, for the slots a message switched.
    std::map<int32_t, bool> enabledPlayers;

private:
    uint16_t commandBuildingId = 0;
};
