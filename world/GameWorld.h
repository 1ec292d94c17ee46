#pragma once
// The world's state: what the units, the world and the layers below the application read of the
// running game. The game object owns one and fills it (the scene, the sea and the sky when a scene
// loads, the player records from the scene and the session, the time every frame) and keeps the
// game's flow to itself; the world reaches the flow through the interface the game object hands it
// (flow). There is one while the game object exists (g_World).
//
// Its code lies in GameWorld.cpp (the mode, the player slots, the playfield and the tuning values)
// and GameWorldCamera.cpp (the camera mover and the view queries against it).
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "environment/EnvironmentHost.h"
#include "net/MultiPlayer.h"
#include "net/SessionOwner.h"
#include "world/GameFlow.h"
#include "world/PlayerRecord.h"
#include "world/Playfield.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FlagCloth;
class MCameraEntity;
class MDebrisManager;
class MEnvironment;
class MGameCamera;
class WorldOperator;
class cCamera;
class cDirectionalLight;
class cEffectDef;
class cScene;
class cSceneTraffic;
class cScoringEvents;
class cScriptWatchList;
class cSky;
class cViewport;
class cWaterEnvironment;
class WorldParams;
struct cBoundingBox;
namespace Dyn {
class PhysicsSystem;
class Scene;
} // namespace Dyn

class GameWorld : public cEnvironmentHost, public cSessionOwner {
public:
    // The player slots of a match.
    static constexpr int32_t kSlots = 8;

    GameWorld();
    ~GameWorld() override;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // --- Game mode and player slots (GameWorld.cpp) ---
    // Stores the mode (and its host copy); forced makes it count outside a session. In a session
    // whose scene is read it assigns the parties of the eight slots. A mode outside 0 to 9 is
    // ignored.
    void SetGameMode(int32_t mode, bool forced);
    // The effective mode: the stored one when forced or in a session; else 9 stays 9 and every
    // other mode reads as single play (8).
    int32_t GetGameMode() const;
    const char* GetGameModeName() const;
    // Points every slot at its own record, fills the own records from the scene's player entries
    // (all computer players of party 0 without a scene), empties the session records and forgets
    // the local slot.
    void ResetPlayerSlots();
    // Turns the own records' slot kinds 3 into 1 for island capture (the stored mode), 1 into 3
    // for the other modes.
    void UpdateSlotTypesForMode();
    // The record becomes the slot's active record and takes the slot's party and race.
    void BindSessionPlayer(PlayerRecord* record, int32_t slot);
    // The slot shows its own record again.
    void UnbindSessionPlayer(int32_t slot);
    // The active record of the first slot whose name equals text (case matters), or null.
    PlayerRecord* FindPlayerByName(const char* text) const;
    // Participants of party 0 and of party 1 among the active records.
    void CountPlayersByParty(int32_t& party0, int32_t& party1) const;
    bool HasLocalPlayerSlot() const { return localPlayer >= 0 && localPlayer < kSlots; }
    void SetLocalPlayerSlot(int32_t slot) { localPlayer = slot; }
    // The active record of the local player's slot, or null while the local slot is not 0 to 7.
    PlayerRecord* LocalPlayerRecord() const override;

    // --- Playfield ---
    // The playfield of the effective mode with fresh border zones (party 2); also fills the play
    // areas that the scene loader's mode filter reads.
    void SetupPlayfield();
    // The party of zone n of side i of the border (the scene's map sizes set them).
    void SetModeFlag(int32_t side, int32_t zone, int32_t party) { playfield.SetZoneParty(side, zone, party); }
    bool IsInBorderZone(const cVector3& point) const { return playfield.IsInBorderZone(point); }
    BorderZone* GetBorderZoneAt(const cVector3& point) const { return playfield.FindBorderZone(point); }
    bool ClipToPlayfield(const cVector3& start, cVector3& target, cVector3& exit) const {
        return playfield.ClipToPlayfield(start, target, exit);
    }
    void FreeBorderZones() { playfield.FreeBorderZones(); }

    // --- Camera mover (GameWorldCamera.cpp) ---
    // Makes the entity (or none) the camera mover: it takes the view over from the previous one,
    // which is removed from the scene, and gets the game camera.
    void SetCameraMover(MCameraEntity* entity);
    MCameraEntity* CameraMover() const { return cameraShake; }
    // Against the mover's view; false without a mover.
    bool IsPointInCameraMoverView(const cVector3& point) const;
    // Against the mover's camera frustum; a box that straddles a plane counts as in view.
    bool IsBoxInCameraMoverView(const cBoundingBox& box) const;
    // Forwarded to the game camera; nothing without one.
    void SetCameraFov(float fov);
    void SetCameraNearPlane(float distance);

    // --- Time ---
    int32_t WorldStepCount() const;
    float WorldTime() const override;

    // --- Game-wide tuning that scripts set and every scene load resets ---
    void ResetTuningGlobals();

    MEnvironment* Environment() const { return environment.get(); }
    // The mission's scoring events, while the game has a scoring.
    cScoringEvents* Scoring() const { return flow ? flow->ScoringEvents() : nullptr; }
    cScriptWatchList* ScriptWatches() const { return scriptWatches.get(); }

    // --- What the session asks of its owner ---
    bool IsSceneViewOpen() const override;
    // A new session mode: the mission list is emptied and the connection counts as lost; a host
    // resets the slots and takes the requested mode again, a client resets the slots.
    void OnSessionModeChanged(int32_t mode) override;
    bool HasGame() const override { return flow != nullptr; }
    int32_t GameState() const override;
    void RequestState(int32_t state) override;
    int32_t StepCounter() const override { return WorldStepCount(); }
    float GameTime() const override { return gameTime; }
    bool HasScene() const override { return currentScene != nullptr; }
    // Slot records are the session's players, position records the world's own; the position
    // table is the slots' active records.
    PlayerRecord* SlotRecord(int32_t slot) override;
    PlayerRecord* OwnPositionRecord(int32_t position) override;
    PlayerRecord* PositionRecord(int32_t position) override;
    int32_t LocalSlot() const override { return localSessionPlayer; }
    int32_t LocalPosition() const override { return localPlayer; }
    int32_t PositionCount() const override;
    // Players and lobby: the records are the world's, the rest is the game's (flow).
    void SeatPlayer(PlayerRecord* slotRecord, int32_t position) override;
    void ReleasePosition(int32_t position) override;
    void SetLocalSlot(int32_t slot) override { localSessionPlayer = slot; }
    void SetLocalPosition(int32_t position) override { localPlayer = position; }
    void SetSessionPlayer(int32_t index, const char* name, const char* secondName, uint32_t valueA, uint32_t valueB,
                          bool flagA, bool flagB, int32_t valueC, const std::array<uint32_t, 4>& identity) override;
    void AddOnlinePlayer(uint64_t id, const char* name, bool invited) override {
        if (flow) flow->AddOnlinePlayer(id, name, invited);
    }
    void RemoveOnlinePlayer(uint64_t id, const char* name) override {
        if (flow) flow->RemoveOnlinePlayer(id, name);
    }
    int32_t CurrentGameMode() const override { return GetGameMode(); }
    void ShowChatNotice(int32_t kind, const char* name, const char* otherName) override;
    void LocalCustomisation(std::array<int32_t, 3>& customisation) const override;
    const char* SubSceneName() const override;
    int32_t SubSceneNumber() const override;
    // Scene and start.
    int32_t SceneCount() const override;
    const char* SceneFile(int32_t index) const override;
    const char* SceneText(int32_t index) const override { return SceneFile(index); }
    const char* CurrentSceneFile() const override;
    int32_t SelectedScene() const override;
    void SelectMissionScene(int32_t index) override;
    bool AddMissionScene(const char* path, int32_t index) override;
    void SetSubScene(const char* name, int32_t number) override;
    void SetMultiplayerScene(bool on) override;
    void SetMatchEnded() override;
    int32_t StartOverride() const override;
    void SetStartOverride(int32_t value) override;
    void StartScene() override;
    void EndSceneForSession() override;
    void OnHostClosed(bool silent) override;
    void OnEnterGame() override;
    void ResetWorldTime() override;

    // --- What the environment asks of the world ---
    cScene* WorldScene() const override;
    c3dNode* WorldCamera() const override;
    cShakeViewer* Viewer() const override;
    cEffectDef* ThunderEffect() const override;

    // --- Data ---
    // The game's flow, handed over by the game object; null without one.
    cGameFlow* flow = nullptr;
    // The multiplayer session (the single-play session when no other runs).
    MMultiPlayer session;
    bool connectionLost = false;
    int32_t gameMode = 4;
    int32_t requestedGameMode = 4;
    bool gameModeFlag = false;
    // The selected scene's parameters, owned by the game's scene list; null without one.
    WorldParams* currentScene = nullptr;
    // The play areas of the multiplayer modes, in the order island capture 1v1 to 4v4, siege,
    // competitive, duel, escort: a point lies inside when corner1.x < x < corner2.x and
    // corner2.z < z < corner1.z.
    struct sPlayArea {
        cVector3 corner1;
        cVector3 corner2;
    };
    std::array<sPlayArea, 8> playAreas{};
    // Classes a scene loads besides its own units (ids above 0; 0 is unset).
    std::array<int32_t, 8> extraClassIds{};
    cPlayfield playfield;
    // The mission switches of a multiplayer match, which the lobby's script settings write before
    // the mission runs: naval supplies (power-ups), the tactical map and the reloading of payloads.
    bool powerupsEnabled = true;
    bool tacticalMapEnabled = true;
    bool payloadReloadEnabled = false;
    // Spectators may join the scene.
    bool spectatorEnabled = true;
    // Frames that reached the state requests.
    int32_t frameCounter = 0;
    // Seconds of game time since the game object was made.
    float gameTime = 0.0f;
    std::array<PlayerRecord, kSlots> sessionPlayers;
    std::array<PlayerRecord, kSlots> ownPlayers;
    int32_t localSessionPlayer = -1;
    // The active record of each slot.
    std::array<PlayerRecord*, kSlots> players{};
    int32_t localPlayer = -1;
    std::array<int32_t, kSlots> sessionSlots{-1, -1, -1, -1, -1, -1, -1, -1};
    // The game's lists of the local party's units are up to date.
    bool partyListsValid = false;
    // The physics system with the game's one scene, stepped by the world update.
    Dyn::PhysicsSystem* physics = nullptr;
    Dyn::Scene* physicsScene = nullptr;
    // The floating bodies and timed entries, stepped and counted down by the world update.
    std::unique_ptr<MDebrisManager> timedEntities;
    // The three shared flag cloths (wind at 0 and +-40 degrees) that every flag draws.
    std::array<std::unique_ptr<FlagCloth>, 3> flagCloths;
    // The entities of the running scene; made when a scene loads.
    std::unique_ptr<WorldOperator> worldObjects;
    // Scene manager slot 8: the environment whose day time and weather scripts set.
    std::unique_ptr<MEnvironment> environment;
    // Scene manager slot 10: the script names that the developer menu watches.
    std::unique_ptr<cScriptWatchList> scriptWatches;
    // Scene manager slot 11: the ambient traffic.
    std::unique_ptr<cSceneTraffic> traffic;
    // The camera of the running scene; made when a scene loads.
    std::unique_ptr<MGameCamera> gameCamera;
    // The world's scene graph: the scene "World", its camera "Operator" with its viewport and the
    // sun of its light set; made by the world set-up, released with the scene's objects.
    cRefPtr<cScene> scene;
    // The sky of the running scene, while the world setup has made one.
    cRefPtr<cSky> sky;
    // The effect every new lightning strike starts at its point: "Thunder" of the "Effects"
    // table, fetched by the world set-up (null when the table has none: storms flash in silence).
    cRefPtr<cEffectDef> thunderEffect;
    // What the planes rumble the controller with: "PlaneRumble" of the "Effects" table, looked up
    // again by every scene load (null when the table has none).
    cRefPtr<cEffectDef> planeRumbleEffect;
    // The effects the game globals name ("ExtraEffects"), fetched once with the data tables so
    // that every scene finds them made.
    std::vector<cRefPtr<cEffectDef>> preloadedEffects;
    // The sea of the running scene, made with its world; released after the world's objects,
    // which give their patches and reflected nodes back to it.
    cRefPtr<cWaterEnvironment> waterEnvironment;
    cRefPtr<cCamera> camera;
    cRefPtr<cViewport> viewport;
    cRefPtr<cDirectionalLight> sunLight;
    // The camera entity that moves the view (not counted: replacing it removes it from the scene).
    MCameraEntity* cameraShake = nullptr;
    bool disableBoatFormations = false;
    bool forceColumnFormations = false;
    // Every weapon mount's reload countdown advances by the step time times this.
    float reloadTimeMultiplier = 1.0f;
    // Every rocket may be used against air and ground targets alike (also cleared at termination).
    bool rocketTypesAnyTarget = false;
    // The weight of the units already in an AI group when the AI composes an attack (0.001 to 1).
    float spawnSceneUnitsWeightMul = 1.0f;
    // Navigator bots without a range order pick the land-attacking stance.
    bool landAttackerSwitch = true;
};

// The world of the game object while it exists.
extern GameWorld* g_World;
// The world's flow, or null without a world or a flow.
inline cGameFlow* GetGameFlow() {
    return g_World ? g_World->flow : nullptr;
}
