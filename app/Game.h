#pragma once
// The one game object: created by the application's Init with the command-line text, started
// there, moved once per frame (OnMove) and destroyed by the application's Deinit. It owns the flow
// of the game as one state number changed by queued requests (logos 1, title 2, front end 5, scene
// loaded 12, in game 13, termination 16, quit 19 ...), the frame of ordered steps, the game time
// that drives the world, the automation commands of the command line, and the drawing and
// presenting of each frame.
//
// Its code lies in several files: Game.cpp (construction, start-up and shut-down), GameStates.cpp
// (the state requests), GameFrame.cpp (the frame and its input helpers), GameCommandLine.cpp,
// GameTime.cpp, GameDraw.cpp, GameScene.cpp (loading, starting and ending a scene, the pause and
// the scene list), GameSlots.cpp (the game mode and the player slots) and GamePlatformWatch.cpp
// (the online platform's messages).
#include "app/AutomationCommands.h"
#include "app/DrawCallback.h"
#include "app/PlayerProfile.h"
#include "world/PlayerRecord.h"
#include "world/Playfield.h"
#include "app/SceneManagers.h"
#include "camera/GameCamera.h"
#include "core/RecursiveLock.h"
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/InputSetup.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "screens/CheatMenu.h"
#include "screens/FpsDisplay.h"
#include "screens/Help.h"
#include "screens/PleaseWait.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTreeLibrary.h"
#include "world/WorldParams.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class EngineMovie;
class MEnvironment;
class MMissionSave;
class cScriptWatchList;
class MCameraEntity;
class SEntity;
struct cBoundingBox;
class cCamera;
class cDirectionalLight;
class cEffectDef;
class cScene;
class cSky;
class cWaterEnvironment;
class cViewport;
class FlagCloth;
class MDebrisManager;
class MOnlinePlayer;
class WorldOperator;
namespace Dyn {
class PhysicsSystem;
class Scene;
} // namespace Dyn

class GGame {
public:
    // The states of the game (state and the requests that change it).
    enum : int32_t {
        kStateConstructed = 0,
        kStateLogos = 1,
        kStateTitle = 2,
        kStateInitialised = 3,
        kStateLoadFrontEnd = 4,
        kStateFrontEnd = 5,
        kStateLeaveMainMenu = 6,
        kStateEnterMultiMenu = 7,
        kStateMultiFrontEnd = 8,
        kStateLeaveMultiMenu = 9,
        kStateLoadScene = 10,
        kStateReloadScene = 11,
        kStateSceneLoaded = 12,
        kStateInGame = 13,
        kStateNextScene = 14,
        kStateEndScene = 15,
        kStateTerminate = 16,
        kStatePostMission = 17,
        kStatePause = 18,
        kStateQuit = 19,
        kStateEnterOptions = 20,
        kStateOptions = 21,
        kStateLeaveOptions = 22,
    };
    // The player slots of a match.
    static constexpr int32_t kSlots = 8;

    // A movie to play when the mission has ended.
    struct sPostMissionMovie {
        float startTime = -200.0f;
        float rate = 1.0f;
        cString name;
        // Ends the scene when the movie has been played.
        bool endScene = false;
    };

    explicit GGame(const cString& commandLine);
    ~GGame();
    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    // --- Start-up and shut-down (Game.cpp) ---
    // Chooses the first state: the logo movies (1), or with "skipLogos" the one-time start-up and
    // the title (2), or with a scene file the loading of that scene (10).
    void Start();
    // The script host, the game's start-up script, input and the first screens; full false only
    // runs the title set-up and the precache again.
    void OnInitOnce(bool full);
    // Brings the game to its title (state 2).
    void OnInitTitle();
    // The front end's and the missions' managers, once; sets state 3 and reads the command line.
    void OnInit();
    // Shut-down before deletion: ends the scene, deletes the views and the script host.
    void OnDestroy();
    // Undoes OnInit so that it can run again after a return to the title.
    void Deinit();
    // The property-tree library and the enumerations of "universe\Library\".
    void LoadPropertyLibrary();
    // Deletes the property-tree library, then the enumerations its values point to.
    void ReleasePropertyLibrary();

    // --- States (GameStates.cpp) ---
    // Queues a state request; the next frame takes it.
    void RequestState(int32_t request) { stateRequests.push_back(request); }
    void ClearStateRequests() { stateRequests.clear(); }
    // Takes the queued requests in order, each becoming the state and running its action.
    void ProcessStateRequests();
    void LoadFrontEnd();
    void EnterTitle();
    // The earlier game's award for players who kept its saves, once per profile: queued for upload
    // when it has an online id and a user is signed in, and recorded in the profile.
    void GrantEarlierGameAward();
    // To the title: through the termination when a scene runs, else at once.
    void LeaveToTitle();
    void EnterMultiplayerMenu();
    void EnterOptions();
    void SelectNextScene();
    void ReturnToTitleScreen();
    // The lobby starts the game: state 10, and the session is told.
    void StartLobbyGame();

    // --- The frame (GameFrame.cpp) ---
    // One game frame of frameTime seconds.
    void OnMove(float frameTime);
    // Begins the renderer's frame unless it is begun; false while rendering is suspended.
    bool BeginRenderFrame();
    // True on a new press of the action, then after 0.4 s of game time and every 0.1 s while held.
    bool IsActionTriggered(int32_t action);
    // True on a new press once per instant of game time.
    bool IsActionPressedOnce(int32_t action);
    // Starts the repeat time of the menu actions pressed in this frame.
    void PrimeActionRepeats();
    // Replaces action set 1, 2, 3 or 4 (lists of input requester ids).
    // The profile's four stick options; a change reloads the input setup once it is loaded.
    void SetInputOptions(bool swapSticks, bool invertCameraY, bool invertPlaneY, bool swapMapSticks) {
        inputSetup.SetOptions(swapSticks, invertCameraY, invertPlaneY, swapMapSticks);
    }
    void SetActionSet1(std::vector<int32_t> ids) { SetActionSet(1, std::move(ids)); }
    void SetActionSet2(std::vector<int32_t> ids) { SetActionSet(2, std::move(ids)); }
    void SetActionSet3(std::vector<int32_t> ids) { SetActionSet(3, std::move(ids)); }
    void SetActionSet4(std::vector<int32_t> ids);
    void SetActionSet(int32_t n, std::vector<int32_t> ids);
    // For each level from highest down to 1, the requesters at that level drop to 0 and the set's
    // requesters are raised to it.
    void ApplyActionSets(int32_t highest);
    void TogglePause();
    void SetPauseOverlay(bool on);
    void SetHintOverlay(bool on);
    void SetGuiVisible(bool visible);
    void UpdateGuiInput();
    void PlayPostMissionMovie();

    // --- Command line and automation (GameCommandLine.cpp) ---
    void ParseCommandLine();
    void QueueAutomationCommand(const cString& command) { automationCommands.Queue(command); }
    void RunAutomationCommand();

    // --- Game time (GameTime.cpp) ---
    // Turns the frame time into the game frame time; may lower frameTime (the cap).
    void UpdateGameTime(float& frameTime);

    // --- Drawing (GameDraw.cpp) ---
    void Render();
    void EndFrame();
    void AddDrawCallback(cDrawCallback* callback) { drawCallbacks.push_back(callback); }
    void RemoveDrawCallback(cDrawCallback* callback) { drawCallbacks.remove(callback); }
    // Draws one complete frame outside the game frame.
    void DrawFrameNow();
    void UpdateMousePointer();
    bool StartCaptureFolder();

    // --- Mission loading and the scene list (GameLoading.cpp) ---
    // The action of states 10 and 11: the data tables, the world, the scene file, the in-game view
    // and the mission script with its stage hooks; leaves the game paused in state 12.
    void LoadScene();
    // Block "Game_Global": the autoload scripts and the races.
    void LoadDataTables();
    // The world object list, the scene "World" with its lights and the camera "Operator".
    void InitWorld();
    // The scene file's precache pass and full pass, in block "2_" + scene name + mode suffix.
    void LoadSceneFile();
    // The warning voice banks of the local side, each in its file block: in the scene walk of the
    // automation first those of the other languages (once per side), then "englishauthentic".
    void LoadWarningBanks();
    // A new object from the scene's held-back record templateName, named objectName (with the extra
    // class merged under its properties when one is given); null without such a record. At a
    // position with a heading (below 2 pi it replaces the record's rotation) for the second.
    // Minimal: a session does not yet assign the new units to the player slots.
    SEntity* SpawnFromTemplate(const char* templateName, const char* objectName, const char* extraClass);
    SEntity* SpawnFromTemplateAt(const char* templateName, const char* objectName, const cVector3& position,
                                 float heading);
    // The scene's light set "AllLights" and its sun, from the current scene's lighting block.
    void SetLight();
    // The file name without folder and ".scn", cut before a second "_" (07_Harbor_Attack.scn gives
    // 07_Harbor); with the suffix, the effective mode's ("SOLO" in single play).
    cString SceneNameFromPath(const cString& path, bool withSuffix) const;
    // The names of the global script functions before the mission script runs; at termination
    // every global function not among them is removed again.
    void SnapshotGlobalFunctions();
    void ReleaseMissionFunctions();
    // Calls a global function of the mission when it is defined: CallMissionFunction not on a
    // multiplayer client, CallMissionFunctionOnAll everywhere.
    void CallMissionFunction(const char* name);
    void CallMissionFunctionOnAll(const char* name);
    bool IsMissionFunction(const char* name);
    bool AddMissionScene(const cString& path, bool check, const cString& subScene);
    void SetMission(const cString& path, const cString& subScene);
    // Selects a scene of the list (0 for an index outside it; the count selects the last) and
    // fills the own player records from its player entries.
    void SelectMissionScene(int32_t index);
    void ClearMissionScenes();

    // --- Camera mover (GameCamera.cpp) ---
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

    // --- Scenes, pause, slots (GameScene.cpp) ---
    // Takes down what loading built: the world, its scene and lights, the border zones and the
    // class tables.
    void DeleteSceneObjects();
    void ReleaseClassTables();
    // --- Party lists (PartyLists.cpp) ---
    // The living units of the local party's record, by list and kind; built once until loading,
    // the scene-start screen, scene deletion or the entity code invalidate them.
    void BuildPartyLists();
    void ClearPartyLists();
    enum : int32_t {
        kPartyFirstShips = 0,
        kPartyFirstUnits = 1,
        kPartyShips = 2,
        kPartySquadrons = 3,
        kPartyAirfields = 4,
        kPartyShipyards = 5,
        kPartyLandForts = 6,
        // Dummy targets and the units the objectives name, then the five kind lists.
        kPartyCombined = 7,
    };
    void SceneInit();
    void WaitForSceneStart();
    void EndScene(bool leftByPlayer);
    void SceneTerm();
    void SetPause(bool pause, bool keepCamera, bool musicToo);
    void BeginFullScreenMovie(bool blockInput);
    void OnMovieFinished();
    void SetPostMissionMovie(const cString& path, bool endScene);
    void SetSceneStartScreen(bool on);
    void HandleCloseRequest();
    static void OnQuitConfirmed(int32_t answer);
    void SetMissionName(const cString& key) { missionKey = key; }
    void UpdateScreens();
    void UpdateInGame();
    // Watches the online platform: a changed signed-in profile goes back to the title.
    void HandlePlatformMessages();
    void WriteOnlineStats() {}
    void UpdatePresence() {}
    void MultiInterfaceUpdate() {}
    void SetMenuPresence() { presenceSet = true; }
    int32_t WorldStepCount() const;
    float WorldTime() const;
    // Starts the scene's intro cut-scene and clears engineMovieDue; a movie that fails to load is
    // dropped.
    void StartSceneMovie();
    // Advances the running cut-scene by the frame time; a new press of the skip action ends it.
    void UpdateEngineMovie(float time);
    // The scene's cut-scene file: the path up to its last "." plus ".ema".
    static cString MovieFileOf(const cString& scenePath);

    // --- Game mode and player slots (GameSlots.cpp) ---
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
    // Takes the first free session record; null when all eight are used.
    PlayerRecord* AddSessionPlayer(bool entryFlag, MOnlinePlayer* onlinePlayer, const cString& name,
                                   const cString& secondName, uint32_t valueA, uint32_t valueB, bool flagA, bool flagB,
                                   int32_t valueC);
    // Fills session record index (0 to 7; others are ignored).
    void SetSessionPlayer(int32_t index, const cString& name, const cString& secondName, uint32_t valueA,
                          uint32_t valueB, bool flagA, bool flagB, int32_t valueC, const uint32_t (&identity)[4]);
    // The record becomes the slot's active record and takes the slot's party and race.
    void BindSessionPlayer(PlayerRecord* record, int32_t slot);
    // The slot shows its own record again.
    void UnbindSessionPlayer(int32_t slot);
    // The active record of the first slot whose name equals text (case matters), or null.
    PlayerRecord* FindPlayerByName(const char* text) const;
    // Participants of party 0 and of party 1 among the active records.
    void CountPlayersByParty(int32_t& party0, int32_t& party1) const;
    // During a scene: the record's party (0 or 1) has fewer than two participants.
    bool IsPartyShort(const PlayerRecord* record) const;
    // Quitting now ends the session for everyone: always on a host, on a client when its party
    // would be left short.
    bool WillQuitEndSession() const;
    bool HasLocalPlayerSlot() const { return localPlayer >= 0 && localPlayer < kSlots; }
    void SetLocalPlayerSlot(int32_t slot) { localPlayer = slot; }
    // The active user is signed in online and may play multiplayer.
    static bool HasMultiplayerPrivilege();
    // The active record of the local player's slot, or null while the local slot is not 0 to 7.
    PlayerRecord* LocalPlayerRecord() const;

    // --- Small operations (GameOperations.cpp) ---
    // Makes the scene's environment and loads it from the globals file.
    void LoadEnvironment();
    // Ends one loading section of the scripts ("Loading_Start" begins one).
    void EndLoadingSection() { --loadingState; }
    // The post-processing and the renderer are told that the scene ends, and the scene's cached
    // references are dropped.
    void ReleaseSceneEffects();
    static constexpr int32_t kSceneCacheSlots = 174;
    // References the scene's resources keep here for the scene's length.
    std::array<cRefPtr<cRefCounted>, kSceneCacheSlots> sceneCache;

    // --- Services (GameServices.cpp) ---
    // The campaign of the selected scene, by its path: 1 IJN, 2 USN, 3 training grounds, 4
    // multiplayer; 0 for any other path and without a selected scene.
    int32_t GetCampaign() const;
    // One of the team modes other than island capture runs and its support-manager screen is busy.
    bool IsModeScreenBusy() const;

    // --- Access ---
    MPlayerProfile& Profile() { return profile; }
    cScriptContext& Context() { return scriptContext; }
    MScriptHost* ScriptHost() { return scriptHost.get(); }
    const cString& CommandLine() const { return commandLine; }
    int32_t State() const { return state; }
    const std::deque<int32_t>& StateRequests() const { return stateRequests; }
    const cAutomationCommands& AutomationCommands() const { return automationCommands; }
    const std::vector<std::unique_ptr<WorldParams>>& Scenes() const { return scenes; }
    // The logos, the title and the front-end loading: states that only draw their own screens.
    static bool IsEarlyState(int32_t state) {
        return state == kStateLogos || state == kStateTitle || state == kStateLoadFrontEnd;
    }
    // The online service's overlay covers the game.
    static bool IsOverlayOpen();
    // Runs a script chunk in the game's state; its error, if any, is dropped.
    void RunScriptChunk(const char* text);

    // --- Data ---
    // 0 nothing begun; 1 the renderer's frame is begun; 2 drawn. EndFrame sets it back to 0.
    int32_t frameState = 0;
    cInputSetup inputSetup;
    // The action sets 0 to 4: lists of input requester ids.
    std::array<std::vector<int32_t>, 5> actionLists;
    // Actions that scripts keep enabled; their state is reset every in-game frame.
    std::map<int32_t, bool> forcedInputs;
    struct sPressedInput {
        float value = 0.0f;
        float endTime = 0.0f;
        cString text;
        bool started = false;
    };
    // Simulated presses of scripts.
    std::map<int32_t, sPressedInput> pressedInputs;
    std::map<int32_t, float> actionOnceTimes;
    int32_t state = kStateConstructed;
    std::deque<int32_t> stateRequests;
    // While set the frame does not process state requests.
    bool holdRequests = false;
    std::vector<std::unique_ptr<WorldParams>> scenes;
    WorldParams* currentScene = nullptr;
    cString subSceneName;
    bool connectionLost = false;
    int32_t sceneIndex = 0;
    bool sceneLoadFlag = false;
    int32_t gameMode = 4;
    int32_t requestedGameMode = 4;
    bool gameModeFlag = false;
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
    cPlayfield playfield;
    // Spectators may join the scene.
    bool spectatorEnabled = true;
    bool damageFlag = false;
    bool guiVisible = true;
    bool pauseOverlay = false;
    bool hintOverlay = false;
    int32_t sessionEndReason = 0;
    bool paused = false;
    // The pause keeps the camera and the game's per-frame updates running.
    bool stepWhilePaused = false;
    cAutomationCommands automationCommands;
    int32_t loadingState = 0;
    // Above 0 while a scene is being loaded: the script's end of loading waits for it.
    int32_t loadingDepth = 0;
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
    bool partyListsValid = false;
    bool spectating = false;
    std::unique_ptr<GIFpsDisplay> fpsDisplay;
    std::unique_ptr<GICheatMenu> cheatMenu;
    std::unique_ptr<GIPleaseWait> pleaseWait;
    std::unique_ptr<GIHelp> helpLine;
    bool engineMovieDue = false;
    bool leftSession = false;
    bool endSceneDone = false;
    bool wasMultiplayer = false;
    bool returnToLobby = false;
    bool notEnoughPlayersSeen = false;
    bool sessionWatchStarted = false;
    MMultiPlayer session;
    // 1: the timing display.
    std::array<bool, 4> statsFlags{};
    bool allowSelection = true;
    cString missionKey;
    float frameTime = 0.0f;
    // What the game advances by in this frame; 0 while paused.
    float gameFrameTime = 0.0f;
    bool presenceSet = true;
    // The online layer's active user when the title was last entered (1: none).
    int32_t titleUser = 1;
    cString commandLine;
    std::list<cDrawCallback*> drawCallbacks;
    bool moviePlaying = false;
    std::unique_ptr<sPostMissionMovie> postMission;
    bool onInitDone = false;
    // Copied from the application's "memlimit" switch; read when a mission's world is set up.
    bool memoryLimit = false;
    bool loadingScreenGone = false;
    // The physics system with the game's one scene, stepped by the world update.
    Dyn::PhysicsSystem* physics = nullptr;
    Dyn::Scene* physicsScene = nullptr;
    // The floating bodies and timed entries, stepped and counted down by the world update.
    std::unique_ptr<MDebrisManager> timedEntities;
    // The three shared flag cloths (wind at 0 and +-40 degrees) that every flag draws.
    std::array<std::unique_ptr<FlagCloth>, 3> flagCloths;
    // The entities of the running scene; made when a scene loads.
    std::unique_ptr<WorldOperator> worldObjects;
    // The per-scene managers (slot 8 the environment whose day time and weather scripts set, slot
    // 10 the script names that the developer menu watches, slot 13 the mission save data).
    cSceneManagers managers;
    MEnvironment* Environment() const { return managers.environment.get(); }
    cScriptWatchList* ScriptWatches() const { return managers.scriptWatches.get(); }
    // The in-engine cut-scene that runs, null when none.
    std::unique_ptr<EngineMovie> engineMovie;
    // The camera of the running scene; made when a scene loads.
    std::unique_ptr<MGameCamera> gameCamera;
    // The world's scene graph: the scene "World", its camera "Operator" with its viewport and the
    // sun of its light set; made by InitWorld, released with the scene's objects.
    cRefPtr<cScene> scene;
    // The sky of the running scene, while the world setup has made one.
    cRefPtr<cSky> sky;
    // The effect every new lightning strike starts at its point: "Thunder" of the "Effects"
    // table, fetched by the world set-up (null when the table has none: storms flash in silence).
    cRefPtr<cEffectDef> thunderEffect;
    // The sea of the running scene, made with its world; released after the world's objects,
    // which give their patches and reflected nodes back to it.
    cRefPtr<cWaterEnvironment> waterEnvironment;
    cRefPtr<cCamera> camera;
    cRefPtr<cViewport> viewport;
    cRefPtr<cDirectionalLight> sunLight;
    // The camera entity that moves the view (not counted: replacing it removes it from the scene).
    MCameraEntity* cameraShake = nullptr;
    // The living units of the local party, by list; valid until the world changes.
    std::array<std::vector<SEntity*>, 8> partyLists;
    bool disableBoatFormations = false;
    bool forceColumnFormations = false;
    // --- Game-wide tuning that scripts set and every scene load resets ---
    // Every weapon mount's reload countdown advances by the step time times this.
    float reloadTimeMultiplier = 1.0f;
    // Every rocket may be used against air and ground targets alike (also cleared at termination).
    bool rocketTypesAnyTarget = false;
    // The weight of the units already in an AI group when the AI composes an attack (0.001 to 1).
    float spawnSceneUnitsWeightMul = 1.0f;
    // Navigator bots without a range order pick the land-attacking stance.
    bool landAttackerSwitch = true;
    void ResetTuningGlobals();
    // Names of the global script functions before the mission script ran, compared without case.
    struct sNoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::set<std::string, sNoCaseLess> globalFunctionSnapshot;

    // The shown player name (the profile keeps it), at most 31 characters.
    char playerName[MPlayerProfile::kShownNameSize] = {};
    // The mission's scoring, made by the game's initialisation.
    std::unique_ptr<MScoring> scoring;
    // The mission save and its restore steps (manager slot 13), made by the game's initialisation.
    MMissionSave* MissionSave() const { return managers.missionSave.get(); }
    // The local player's score record; null without a scoring.
    MScoreRecord* GetActivePlayerRecord() { return scoring ? &scoring->GetActiveRecord() : nullptr; }

private:
    // Every change of state goes through here and is traced ("GGame::state <n>").
    void SetState(int32_t newState);
    // The termination sequence of request 16; true when the processing must end at once.
    bool TerminateScene();
    // The pause input of an in-game frame.
    void HandlePauseInput();
    // The movie screen's callback.
    static void OnMovieScreenFinished();

    MPlayerProfile profile;
    std::unique_ptr<CEnumLibrary> enumLibrary;
    std::unique_ptr<CPropTreeLibrary> propTreeLibrary;
    std::unique_ptr<MScriptHost> scriptHost;
    cScriptContext scriptContext;
    cRecursiveLock* lock = nullptr;
    // A non-finite or negative frame time was reported once.
    bool badFrameTimeReported = false;
    // The start input was held in the previous frame of state 12.
    bool sceneStartPressed = false;
};

// The game object while it exists.
extern GGame* g_Game;
// The game's quit flag: set by state 19, the quit confirmation, the close request in the early
// states and the switch "1frame"; the application frame that sees it ends the message loop.
extern std::atomic<bool> g_QuitRequested;
extern bool g_SkipLogos;
extern bool g_SkipTitle;
extern bool g_SkipBriefings;
extern int32_t g_LockitMode;
// Read by the main menu when it is built again: 1 after a mission, 0 otherwise.
extern int32_t g_ReturnToMainMenu;
// A front-end reload was asked for (it replaces the title view when the title is set up).
extern bool g_FrontEndReload;

// Cleared while a scene's world is built and set just before it waits in state 12: the network
// entities apply nothing to a world that is not ready.
extern bool g_SceneReady;
// Queues the start of the selected mission: the main menu closes (6) and the scene loads (10).
void QueueMissionStart();
// The game's script context while the game exists and its script state is open, else null: the
// class registries read their tables through it.
cScriptContext* GetGameScriptContext();
