#pragma once
// The one game object: created by the application's Init with the command-line text, started
// there, moved once per frame (OnMove) and destroyed by the application's Deinit. It owns the flow
// of the game as one state number changed by queued requests (logos 1, title 2, front end 5, scene
// loaded 12, in game 13, termination 16, quit 19 ...), the frame of ordered steps, the game time
// that drives the world, the automation commands of the command line, and the drawing and
// presenting of each frame. The world's state (the scene, the world's objects, the player slots,
// the session) is its GameWorld's, which it fills and which the layers below read.
//
// Its code lies in several files: Game.cpp (construction, start-up and shut-down), GameStates.cpp
// (the state requests), GameFrame.cpp (the frame and its input helpers), GameCommandLine.cpp,
// GameTime.cpp, GameDraw.cpp, GameScene.cpp (loading, starting and ending a scene, the pause and
// the scene list), GameSlots.cpp (the session records of the player slots) and GamePlatformWatch.cpp
// (the online platform's messages).
#include "app/AutomationCommands.h"
#include "app/DrawCallback.h"
#include "app/GameMovieHost.h"
#include "app/PlayerProfile.h"
#include "app/SceneManagers.h"
#include "camera/GameCamera.h"
#include "core/RecursiveLock.h"
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/InputSetup.h"
#include "mission/Scoring.h"
#include "net/SessionOwner.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "online/OnlineService.h"
#include "screens/FpsDisplay.h"
#include "screens/Help.h"
#include "screens/NetStatsOverlay.h"
#include "screens/PleaseWait.h"
#include "screens/frontend/CheatMenu.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTreeLibrary.h"
#include "units/SceneUnits.h"
#include "units/net/UnitNetServices.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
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
class cGuiLayer;
class SEntity;
struct cBoundingBox;
class MOnlinePlayer;
class CSessionManager;
struct sSinglePlayerScore;
struct sOnlinePlayerSlot;
class GIObjectives;

class GGame : public cGameFlow, public cActionTriggerSource, public cSessionOwner {
public:
    // The player slots of a match.
    static constexpr int32_t kSlots = GameWorld::kSlots;
    // The states the session names too are the flow's.
    using cGameFlow::kStateInGame;
    using cGameFlow::kStateSceneLoaded;
    using cGameFlow::kStateTerminate;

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
    void OnInitOnce(bool full) override;
    // Brings the game to its title (state 2).
    void OnInitTitle() override;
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
    void RequestState(int32_t request) override { stateRequests.push_back(request); }
    void ClearStateRequests() { stateRequests.clear(); }
    // Takes the queued requests in order, each becoming the state and running its action.
    void ProcessStateRequests();
    void LoadFrontEnd();
    // A match ended and its players go back to the lobby: the multiplayer menus show its
    // debriefing (interface 4), which leaves at once when the menus' error screen had a code and
    // this machine is no client, and after a ranked match leads back to the menus' anchor.
    void ShowMatchDebriefing(bool errorPending);
    void EnterTitle();
    // The earlier game's award for players who kept its saves, once per profile: queued for upload
    // when it has an online id and a user is signed in, and recorded in the profile.
    void GrantEarlierGameAward();
    // The achievements the scoring reported for the local player since the last frame go to the
    // online service's upload queue (which drops them without a signed-in user).
    void UploadReportedAchievements();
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
    bool IsActionTriggered(int32_t action) override;
    // True on a new press once per instant of game time.
    bool IsActionPressedOnce(int32_t action);
    // Starts the repeat time of the menu actions pressed in this frame.
    void PrimeActionRepeats();
    // The profile's four stick options; a change reloads the input setup once it is loaded.
    void SetInputOptions(bool swapSticks, bool invertCameraY, bool invertPlaneY, bool swapMapSticks) {
        inputSetup.SetOptions(swapSticks, invertCameraY, invertPlaneY, swapMapSticks);
    }
    // Replaces action set 1, 2, 3 or 4 (lists of input requester ids).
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
    void SetGuiVisible(bool visible);
    void ShowGuiLayers(bool show) override { SetGuiVisible(show); }
    void UpdateGuiInput();
    void PlayPostMissionMovie();

    // --- Command line and automation (GameCommandLine.cpp) ---
    void ParseCommandLine();
    void QueueAutomationCommand(const cString& command) { automationCommands.Queue(command); }
    void RunAutomationCommand();
    // The automation's "kill NAME": the scene's first unit of the name is destroyed here unless a
    // client plays (deaths are the host's); the log names what happened.
    void KillAutomationUnit(const cString& name);
    // The automation's "aidump KIND SELECTOR": one of the strategic AI's value dumps (kinds of
    // cAutomationCommands), written to its file in the current folder; the composition trial's report
    // goes to the log.
    static void RunAiDump(int32_t kind, const cString& selector);

    // --- What the session asks of the game (GameSession.cpp); the world's records and clock are
    // the world's answers ---
    // The world empties the scene list; a host then lists one scene per multiplayer map record, in
    // record order, and selects the first.
    void OnSessionModeChanged(int32_t mode) override;
    bool HasGame() const override { return true; }
    int32_t GameState() const override { return state; }
    int32_t StepCounter() const override { return world.StepCounter(); }
    float GameTime() const override { return world.gameTime; }
    bool HasScene() const override { return world.HasScene(); }
    PlayerRecord* SlotRecord(int32_t slot) override { return world.SlotRecord(slot); }
    PlayerRecord* OwnPositionRecord(int32_t position) override { return world.OwnPositionRecord(position); }
    PlayerRecord* PositionRecord(int32_t position) override { return world.PositionRecord(position); }
    int32_t LocalSlot() const override { return world.LocalSlot(); }
    int32_t LocalPosition() const override { return world.LocalPosition(); }
    int32_t PositionCount() const override { return world.PositionCount(); }
    // The seats and the local player's slot and position are the world's records.
    void SeatPlayer(PlayerRecord* slotRecord, int32_t position) override { world.SeatPlayer(slotRecord, position); }
    void ReleasePosition(int32_t position) override { world.ReleasePosition(position); }
    void SetLocalSlot(int32_t slot) override { world.SetLocalSlot(slot); }
    void SetLocalPosition(int32_t position) override { world.SetLocalPosition(position); }
    int32_t CurrentGameMode() const override { return world.CurrentGameMode(); }
    void RunMatchStartActions() override;
    // Seconds since the please-wait box was shown (ShowPleaseWait); below 0 while it is hidden.
    float PleaseWaitAge() const override;
    void ShowPleaseWait();
    // A long step of a session's mode change: the box is drawn and presented at once.
    void PresentPleaseWaitFrame() override;
    // The session's check of a running match: too few players end it.
    void CheckPlayersInGame() override { CheckNotEnoughPlayers(); }
    void OnSessionLeft() override;
    const char* LocalPlayerName() const override;
    void FillJoinInfo(MJoinInfo& info) const override;
    void FillHostAnnouncement(MSessionInfo& info) const override;

    // --- The "host" and "join" automation (GameSessionAutomation.cpp) ---
    // Two instances play together without the lobby menus: "host" offers the scene given with it
    // (else the selected one), readies its player and starts once at least one player has joined
    // and every joined player is ready; "join" joins the first game found and readies its player.
    // "menujoin" joins through the multiplayer menus (GameMenuJoinAutomation.cpp) and readies its
    // player in the lobby.
    struct sSessionAutomation {
        // 1 host, 2 join, 3 join and 4 host through the menus; 0 while none runs.
        int32_t role = 0;
        int32_t phase = 0;
        // The scene a host offers; empty for the selected one.
        cString scene;
        // Client: frames since its search for games began; the menus' host: frames since the
        // lobby's last automated step.
        int32_t searchFrames = 0;
        // A chat line the menus' join or host sends once in the lobby ("say:TEXT"); empty for none.
        std::string sayLine;
        // The menus' join chooses a unit and a nose art in the lobby before it readies
        // ("unitchoice"), and how far it got.
        bool chooseInLibrary = false;
        int32_t libraryStep = 0;
    };
    sSessionAutomation sessionAutomation;
    // One frame of the set-up; true once the match has started (role is then 0).
    bool StepSessionAutomation();
    // One frame of the menus' join ("menujoin") and of the menus' host ("menuhost").
    void StepMenuJoinAutomation();
    // One frame of the join's choices in the libraries screen; false once they are done.
    bool StepLobbyLibraryChoice();
    void StepMenuHostAutomation();

    // --- What the multiplayer session asks of the game (GameSessionHooks.cpp) ---
    int32_t SceneCount() const override { return static_cast<int32_t>(scenes.size()); }
    const char* SceneFile(int32_t index) const override;
    const char* CurrentSceneFile() const override;
    int32_t SelectedScene() const override { return sceneIndex; }
    void SelectSessionScene(int32_t index) override { SelectMissionScene(index); }
    const char* SceneText(int32_t index) const override { return SceneFile(index); }
    bool AddMissionScene(const char* path, int32_t index) override { return AddSessionScene(path, index); }
    // The host's scene list arrives entry by entry: an index past the end appends, an index inside
    // the list replaces that entry when its file differs.
    bool AddSessionScene(const char* path, int32_t index) override;
    const char* SubSceneName() const override { return subSceneName.CStr(); }
    int32_t SubSceneNumber() const override { return subSceneNumber; }
    void SetSubScene(const char* name, int32_t number) override;
    void SetMultiplayerScene(bool on) override { multiplayerScene = on; }
    void SetMatchEnded() override { matchEnded = true; }
    // The start override is the session's end reason (2: the host closed the match).
    int32_t StartOverride() const override { return sessionEndReason; }
    void SetStartOverride(int32_t value) override { sessionEndReason = value; }
    // The host's start message: a loaded scene starts.
    void StartScene() override;
    void EndSceneForSession() override { EndScene(false); }
    void OnHostClosed(bool silent) override;
    void OnEnterGame() override;
    void ResetWorldTime() override;
    void ShowChatNotice(int32_t kind, const char* name, const char* otherName) override;
    // The lobby's session callbacks: swaps asked of and refused to the local player, and a change
    // of the players or the scene.
    void AskSwap(int32_t slot, int32_t position) override;
    void ShowSwapRefused(int32_t answer) override;
    void RefreshLobby() override;
    // The libraries screen over the lobby builds its page again.
    void RefreshAchievements() override;
    void ShowHighLatencyWarning() override { ShowHighLatency(); }
    // A player who left observes no network entity any more.
    void StopObserving(PlayerRecord& record) override;
    // The profile's nose art: the Allied emblem, the Japanese one, 0.
    void LocalCustomisation(std::array<int32_t, 3>& customisation) const override;
    // The match's session messages (GameSessionHooks.cpp).
    void OnPlayerEvent(int32_t position, const char* event) override;
    void ShowSessionMessage(MMultiMsg& message) override;
    // A client's step-3 results: queued for the statistics write, the first written at once.
    void OnSessionResults(const MSessionManagerMsg& message) override;
    void OnSessionClosingStep(int32_t step) override;
    // The mission just played is a multiplayer map: it ran in a session, or the mission tree lists
    // it among the multiplayer maps.
    bool OnMultiplayerMap() const;
    // The online session manager's held-back end of a match: whether it applies (a multiplayer
    // map) and the step itself (the session's last closing step, as host or client).
    static void InstallEndOfMatchHooks(CSessionManager& manager);
    // The voice chat's hooks: when voice travels, and the push-to-talk key.
    static void InstallVoiceHooks(CSessionManager& manager);
    // The online player list's view of the eight slots and their scores, the game mode, and the
    // statistics write of the session manager (GGame::WriteLeaderboardStats).
    static void InstallStatisticsHooks(CSessionManager& manager);
    // One slot as the online player list reads it: a human's online id, name and side (party), and the
    // scoring's total (score), ranking (second value) and badge count of the slot.
    sOnlinePlayerSlot OnlineSlot(int32_t slot);
    // What a single-play mission writes to its leaderboard: nothing (no group) unless the scoring
    // rules put its statistics number in a statistics group; then the local score record's badge
    // count and whether the mission was left uncompleted, and the scoring's two values for the
    // group, the play's score (a value below 1 counts as 0) and its ranking.
    sSinglePlayerScore SinglePlayerScoreOf(int32_t missionStatsId);
    // The input action of the push-to-talk key.
    static constexpr int32_t kPushToTalkAction = 289;
    // The scoring's records to all, and the local record's map usage for the host.
    void SendSceneScoring() override;
    float LocalMapUsage() const override;
    void StartStatsWrite(CSessionManager& manager);
    int32_t subSceneNumber = 0;
    // The scene being loaded is a session's match.
    bool multiplayerScene = false;
    // The session's match has ended (terminated, quit or closed by the host).
    bool matchEnded = false;

    // --- Game time (GameTime.cpp) ---
    // Turns the frame time into the game frame time; may lower frameTime (the cap).
    void UpdateGameTime(float& frameTime);
    // The clock of the mission's countdown: the world's own time, which stands while the game is
    // paused (a pausing hint, the pause menu), as the play the countdown times does. The game clock
    // above runs on through a pause.
    static float CountdownClock();

    // --- Drawing (GameDraw.cpp) ---
    void Render();
    void EndFrame();
    // Whether this frame of play draws nothing ("drawevery:"), and what such a frame still does.
    bool SkipsDrawing() const;
    void StepUndrawnFrame();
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
    // Block "Game_Global": the autoload scripts, the races and the effects the game globals name.
    void LoadDataTables();
    // The world object list, the scene "World" with its lights and the camera "Operator".
    void InitWorld();
    // The scene file's precache pass and full pass, in block "2_" + scene name + mode suffix; the
    // scene's effects and the planes' rumble effect are fetched first.
    void LoadSceneFile();
    // The scene record's effect definitions afresh, one per name of its effect list (null for a
    // name the "Effects" table lacks).
    static void PreloadSceneEffects(WorldParams& scene);
    // The warning voice banks of the local side, each in its file block: in the scene walk of the
    // automation first those of the other languages (once per side), then "englishauthentic".
    void LoadWarningBanks();
    // A new object from the scene's held-back record templateName, named objectName (with the extra
    // class merged under its properties when one is given); null without such a record. At a
    // position with a heading (below 2 pi it replaces the record's rotation) for the second.
    // In a session the new units then go to the player slots (AssignUnitsToPlayers).
    SEntity* SpawnFromTemplate(const char* templateName, const char* objectName, const char* extraClass);
    SEntity* SpawnFromTemplateAt(const char* templateName, const char* objectName, const cVector3& position,
                                 float heading);
    // The scene's light set "AllLights" and its sun, from the current scene's lighting block.
    void SetLight() override;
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
    // The cut-scene's script hooks: the mission's global function of the name when the script
    // defines it, through the host's queued call (CallScriptHook) or at once (Direct).
    void CallScriptHook(const char* name) { CallMissionFunction(name); }
    void CallScriptHookDirect(const char* name);
    void CallMissionFunctionOnAll(const char* name);
    bool IsMissionFunction(const char* name);
    bool AddMissionScene(const cString& path, bool check, const cString& subScene);
    void SetMission(const cString& path, const cString& subScene);
    // Selects a scene of the list (0 for an index outside it; the count selects the last) and
    // fills the own player records from its player entries.
    void SelectMissionScene(int32_t index) override;
    void ClearMissionScenes() override;

    // --- Camera mover (the world's) ---
    void SetCameraMover(MCameraEntity* entity) { world.SetCameraMover(entity); }
    MCameraEntity* CameraMover() const { return world.CameraMover(); }
    bool IsPointInCameraMoverView(const cVector3& point) const { return world.IsPointInCameraMoverView(point); }
    bool IsBoxInCameraMoverView(const cBoundingBox& box) const { return world.IsBoxInCameraMoverView(box); }
    void SetCameraFov(float fov) { world.SetCameraFov(fov); }
    void SetCameraNearPlane(float distance) { world.SetCameraNearPlane(distance); }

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
    void EndScene(bool leftByPlayer) override;
    void SceneTerm();
    void SetPause(bool pause, bool keepCamera, bool musicToo) override;
    void BeginFullScreenMovie(bool blockInput);
    void OnMovieFinished();
    void SetPostMissionMovie(const cString& path, bool endScene) override;
    void SetSceneStartScreen(bool on);
    void HandleCloseRequest();
    // The online service's overlay opened or closed (and, every frame it stays open, opened
    // again): in play outside a match it pauses the game under the pause menu, and its closing
    // resumes what it paused.
    void OnOverlayChanged(bool open);
    // The session's latency passed its limit: a caption says so during play (once while shown).
    void ShowHighLatency();
    // Puts the input requester at the blocked level.
    void BlockInputRequester(int32_t requester);
    static void OnQuitConfirmed(int32_t answer);
    void SetMissionName(const cString& key) { missionKey = key; }
    void UpdateScreens();
    void UpdateInGame();
    // --- The multiplayer and platform watch (GamePlatformWatch.cpp) ---
    // Watches the online platform: a changed signed-in profile goes back to the title, a removed
    // storage device resets the save storage, and an invitation is offered to the player.
    void HandlePlatformMessages();
    // Watches the session late in every frame: the host ending or closing the game, a client losing
    // its host, the local player's units; turns each into a dialog, an error code or request 16.
    void MultiInterfaceUpdate();
    // The link to the host is gone (kicked: the host removed us): the game pauses and says so.
    void ShowSessionLost(bool kicked);
    // The session's game was closed; quiet answers the dialog at once without showing it.
    void ShowGameClosed(bool quiet);
    static void OnSessionLostConfirmed(int32_t option);
    static void OnGameClosedConfirmed(int32_t option);
    static void OnInviteConfirmed(int32_t option);
    static void OnInviteConfirmedLeaveHost(int32_t option);
    // Too few players on a side for 8 s of simulated time end a match; the host announces the end
    // once a side has nobody left.
    void CheckNotEnoughPlayers();
    // The host's end of a match short of players at the grace's end; emptySide is the side with
    // nobody left (-1: none or both, or the competitive mode).
    void EndShortMatch(int32_t emptySide);

    // --- Online statistics, presence and the leaderboards (GameOnline.cpp) ---
    // Drives the queue of statistics records of a finished match, one asynchronous write at a time;
    // a client tells the host (MT_SESSION_MANAGER command 4) once the queue is empty.
    void WriteOnlineStats();
    // Starts the write of one record of the finished match; once per match inside a session. A
    // statistics row outside 0 to 7 writes no view of its own.
    // The record is the player's (userId) with match type, statistics row, skill flag, the values
    // d, e, f and the two skill values.
    void WriteStatsRecord(uint64_t userId, int32_t matchType, int32_t row, bool skill, int32_t d, int32_t e, int32_t f,
                          int64_t skillA, int64_t skillB);
    // One player's statistics written through the given online session (the session manager's
    // match-end and single-player writes): the statistics number is the match type, the game mode
    // the row, ranked the skill flag; award count, outcome and position are d, e and f, and the
    // second score and the score the two skill values. The fourth value is always 0 and unused.
    // A received result record (MT_SESSION_MANAGER step 3) written as GGame::WriteLeaderboardStats
    // writes its entry.
    void WriteResultRecord(const MSessionManagerMsg::Result& record);
    void WriteStatsThrough(int32_t handle, uint64_t userId, int32_t matchType, int32_t row, bool skill, int32_t d,
                           int32_t e, int32_t f, int64_t skillA, int64_t skillB);
    // A single-player write (game mode -1) also enters the player into the leaderboards.
    void WriteLeaderboardStats(int32_t handle, uint64_t playerId, int32_t missionStatsId, int32_t gameMode, bool ranked,
                               int32_t awardCount, int32_t outcome, int32_t position, int32_t zero, int32_t scoreB,
                               int32_t score);
    // The online leaderboard update of a finished single-player mission, one write of the boards of
    // the leaderboard definitions that the mission belongs to: the score into the board of the
    // mission's statistics group, the campaign total (MScoreFiles::GetCampaignTotal, over the
    // definitions' campaign lists) into the board of the current mission's campaign.
    void WriteLeaderboardBoards(int32_t handle, uint64_t playerId, int32_t missionStatsId, int32_t score);
    // A new match: no player's record of it is written yet.
    static void ForgetWrittenStats();
    // The signed-in user's presence: what the user plays, sent when it changes and every 3 s.
    void UpdatePresence();
    void SetMenuPresence();
    // Forgets what the presence last showed (a new user starts afresh).
    static void ResetPresenceMemory();
    // A ranked match starts (both counters go up) or ends (the unfinished count goes down).
    void CountRankedMatch(bool starting);
    // Starts a leaderboard read: 17 rows of the view from rankStart (when given) or around the user;
    // with friends, the statistics of the user's friends and the user. The service's answer.
    uint32_t ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId, uint32_t columns,
                             uint32_t extra, bool friends);
    uint32_t ReadFriendsList();
    uint32_t ReadFriendsStats(uint32_t viewId, uint32_t columns, uint32_t extra);
    void CancelLeaderboardRead();
    // The leaderboard screen's poll of the read under way: 997 while it runs, 0 when done (the
    // main menu's leaderboard screen has been handed the rows).
    uint32_t PollLeaderboardRead();

    // --- Players who leave and the units they leave behind (GameOnline.cpp) ---
    // The host's session removes a player: the warning manager hears it, the name is remembered
    // and the record returns to its empty state.
    void RemoveSessionPlayer(PlayerRecord& record);
    // The units of players who are gone go to the remaining players of their party, most valuable
    // first to the player with the largest free budget.
    void ReassignOnPlayerDrop();
    // The session's hooks for a player who leaves: his slot record goes (RemoveSessionPlayer), and
    // the units of the position he held are looked at again: outside the modes in which every unit
    // keeps an owner (duel, escort, siege, competitive) they are left to nobody, then the units of
    // every position without an active player are handed over (ReassignOnPlayerDrop).
    void OnPlayerRemoved(PlayerRecord& record) override { RemoveSessionPlayer(record); }
    void ReleaseUnitsOfPosition(int32_t position, bool ownerLost) override;
    // Units whose owner slot has no active player go round-robin to the active slots of their party
    // (onlyChanged: only units with a pending owner change, command buildings and motherships).
    void AssignUnitsToPlayers(bool onlyChanged) override;
    // Which players still have a unit they can control: the local player every frame, one further
    // slot per frame.
    void UpdateUnitOwnership();
    int32_t WorldStepCount() const { return world.WorldStepCount(); }
    float WorldTime() const { return world.WorldTime(); }
    // Starts the scene's intro cut-scene and clears engineMovieDue; a movie that fails to load is
    // dropped.
    void StartSceneMovie();
    // Advances the running cut-scene by the frame time; a new press of the skip action ends it.
    void UpdateEngineMovie(float time);
    // The scene's cut-scene file: the path up to its last "." plus ".ema".
    static cString MovieFileOf(const cString& scenePath);
    // The part of the mission start that waited for the cut-scene, run when it ends or is skipped.
    void RunHeldBackStart();

    // --- Game mode and player slots (the world's; GameSlots.cpp for the session records) ---
    void SetGameMode(int32_t mode, bool forced) { world.SetGameMode(mode, forced); }
    int32_t GetGameMode() const { return world.GetGameMode(); }
    const char* GetGameModeName() const { return world.GetGameModeName(); }
    void ResetPlayerSlots() { world.ResetPlayerSlots(); }
    void UpdateSlotTypesForMode() { world.UpdateSlotTypesForMode(); }
    // Takes the first free session record; null when all eight are used.
    PlayerRecord* AddSessionPlayer(bool entryFlag, MOnlinePlayer* onlinePlayer, const cString& name,
                                   const cString& secondName, uint32_t valueA, uint32_t valueB, bool flagA, bool flagB,
                                   int32_t valueC);
    // Fills session record index (0 to 7; others are ignored); the session calls it for each of its
    // players.
    void SetSessionPlayer(int32_t index, const char* name, const char* secondName, uint32_t valueA, uint32_t valueB,
                          bool flagA, bool flagB, int32_t valueC, const std::array<uint32_t, 4>& identity) override;
    // The online session manager's list of the session's players (CSessionManager::AddSessionPlayer
    // and RemoveSessionPlayer).
    void AddOnlinePlayer(uint64_t id, const char* name, bool invited) override;
    void RemoveOnlinePlayer(uint64_t id, const char* name) override;
    void BindSessionPlayer(PlayerRecord* record, int32_t slot) { world.BindSessionPlayer(record, slot); }
    void UnbindSessionPlayer(int32_t slot) { world.UnbindSessionPlayer(slot); }
    PlayerRecord* FindPlayerByName(const char* text) const { return world.FindPlayerByName(text); }
    void CountPlayersByParty(int32_t& party0, int32_t& party1) const { world.CountPlayersByParty(party0, party1); }
    // During a scene: the record's party (0 or 1) has fewer than two participants.
    bool IsPartyShort(const PlayerRecord* record) const;
    // Quitting now ends the session for everyone: always on a host, on a client when its party
    // would be left short.
    bool WillQuitEndSession() const;
    bool HasLocalPlayerSlot() const { return world.HasLocalPlayerSlot(); }
    void SetLocalPlayerSlot(int32_t slot) { world.SetLocalPlayerSlot(slot); }
    // The active user is signed in online and may play multiplayer.
    static bool HasMultiplayerPrivilege();
    PlayerRecord* LocalPlayerRecord() const override { return world.LocalPlayerRecord(); }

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
    // The nose-art textures of the scene's players (slots 0-7; the Allied emblem, the Japanese one,
    // a third): fetched when a scene loads, released with the scene's objects.
    std::array<std::array<cRefPtr<cRefCounted>, 3>, 8> noseArtTextures;
    void LoadNoseArt();
    void ReleaseNoseArt();
    // The lobby's settings (one option number per setting 1-14) from the script table
    // Writes the script table "LobbySettings" of the lobby's settings for the mission scripts.
    void LoadLobbySettings();
    // The lobby's copy of its settings, which the session advertises.
    void GetLobbySettings(uint32_t* words) const override;
    void SetLobbySettings(const uint32_t* words) override;
    const WorldParams* SceneParams(int32_t index) const override;
    std::array<uint32_t, 14> lobbySettings{};

    // --- Services (GameServices.cpp) ---
    // The campaign of the selected scene, by its path: 1 IJN, 2 USN, 3 training grounds, 4
    // multiplayer; 0 for any other path and without a selected scene.
    int32_t GetCampaign() const;
    // One of the team modes other than island capture runs and its support-manager screen is busy.
    bool IsModeScreenBusy() const;

    // --- Access ---
    MPlayerProfile& Profile() { return profile; }
    cScriptContext& Context() { return scriptContext; }
    MScriptHost* ScriptHost() override { return scriptHost.get(); }
    const cString& CommandLine() const { return commandLine; }
    int32_t State() const override { return state; }
    // --- The rest of the flow the world asks for (cGameFlow) ---
    bool IsPaused() const override { return paused; }
    int32_t LoadingDepth() const override { return loadingDepth; }
    void HidePleaseWait() override;
    void RenderFrameNow() override;
    void DrawLoadingFrame() override;
    // Loading frames drawn for scripts (DrawLoadingFrame), counted for the automation's checks.
    int32_t loadingFramesDrawn = 0;
    void SetMovieMode(bool on) override { movieMode = on; }
    bool IsMovieMode() const override { return movieMode; }
    bool IsMenuMode() const override { return pauseOverlay; }
    int32_t DebugDisplay() const override { return debugDisplay; }
    int32_t Difficulty() const override;
    void OnCameraMoverCleared() override;
    bool IsSceneViewOpen() const override;
    void RequestQuit() override;
    cScoringEvents* ScoringEvents() override;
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
    // The world's state, which the units and the world read (g_World); declared first, it goes last.
    GameWorld world;
    // The network services the world's entities call, registered while the game exists.
    MUnitNetServices netServices;
    // 0 nothing begun; 1 the renderer's frame is begun; 2 drawn. EndFrame sets it back to 0.
    int32_t frameState = 0;
    // Frames in play that stepped the world without drawing since the last drawn one (drawevery).
    int32_t undrawnFrames = 0;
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
    cString subSceneName;
    int32_t sceneIndex = 0;
    bool sceneLoadFlag = false;
    bool damageFlag = false;
    bool guiVisible = true;
    // The command line's "nohints": no hint shows, whatever the options say.
    bool hintsOff = false;
    // The layers SetGuiVisible hid, each with the visibility it had.
    std::map<cGuiLayer*, bool> hiddenGuiNodes;
    bool pauseOverlay = false;
    int32_t sessionEndReason = 0;
    bool paused = false;
    // The online overlay is open, and the pause is the one its opening made.
    bool overlayOpen = false;
    // The overlay was open in the previous screen update.
    bool overlayWasOpen = false;
    bool overlayPause = false;
    // The pause keeps the camera and the game's per-frame updates running.
    bool stepWhilePaused = false;
    cAutomationCommands automationCommands;
    int32_t loadingState = 0;
    // Above 0 while a scene is being loaded: the script's end of loading waits for it.
    int32_t loadingDepth = 0;
    bool spectating = false;
    std::unique_ptr<GIFpsDisplay> fpsDisplay;
    std::unique_ptr<GINetStatsOverlay> netStatsOverlay;
    std::unique_ptr<GICheatMenu> cheatMenu;
    std::unique_ptr<GIPleaseWait> pleaseWait;
    // The performance-counter time at which the please-wait box was last shown.
    double pleaseWaitShownAt = 0.0;
    std::unique_ptr<GIHelp> helpLine;
    bool engineMovieDue = false;
    bool leftSession = false;
    bool endSceneDone = false;
    bool wasMultiplayer = false;
    // The scene of a session ended for every player (not left): they go back to the lobby.
    bool returnToLobby = false;
    bool notEnoughPlayersSeen = false;
    bool sessionWatchStarted = false;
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
    // Set while the scripted cut-scene camera's screen is shown.
    bool movieMode = false;
    // The "debugdisplay" word of the command line: the position-list movie camera prints its
    // records' placements to the debug log every frame.
    int32_t debugDisplay = 0;
    std::unique_ptr<sPostMissionMovie> postMission;
    bool onInitDone = false;
    // Copied from the application's "memlimit" switch; read when a mission's world is set up.
    bool memoryLimit = false;
    // The loading screen went at the end of a load: the next screen update is a full one, even
    // under the online overlay.
    bool loadingScreenGone = false;
    // The per-scene managers (slots 8, 10 and 11 are the world's environment, script watches and
    // traffic; slot 13 the mission save data).
    cSceneManagers managers{world};
    MEnvironment* Environment() const { return world.Environment(); }
    cScriptWatchList* ScriptWatches() const { return world.ScriptWatches(); }
    // The in-engine cut-scene that runs, null when none.
    // What the cut-scene asks of the game (made before the cut-scene, which calls it as it goes).
    cGameMovieHost movieHost{*this};
    std::unique_ptr<EngineMovie> engineMovie;
    // The skip key ended the cut-scene in this frame: the same press (Escape is also the pause
    // key) opens no pause menu.
    bool engineMovieSkipped = false;
    // The living units of the local party, by list; valid until the world changes.
    std::array<std::vector<SEntity*>, 8> partyLists;
    void ResetTuningGlobals() { world.ResetTuningGlobals(); }
    // Names of the global script functions before the mission script ran, compared without case.
    struct sNoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::set<std::string, sNoCaseLess> globalFunctionSnapshot;

    // The shown player name (the profile keeps it), at most 31 characters.
    char playerName[MPlayerProfile::kShownNameSize] = {};
    // --- Online statistics and leaderboards ---
    // An asynchronous statistics write runs (its completion record below).
    bool statsWritePending = false;
    sOnlineOperation statsOverlapped;
    // The service's extended error of the last write that did not run on.
    uint32_t statsWriteError = 0;
    // The leaderboard read: 0 idle, 2 started; its completion record and result.
    int32_t leaderboardReadState = 0;
    sOnlineOperation leaderboardOverlapped;
    std::unique_ptr<sOnlineStatsResults> leaderboardResult;
    // The friends of the last friends read (at most 101 ids) and their count.
    std::vector<uint64_t> friendIds;
    int32_t friendsCount = 0;
    // Profile saves asked for by the ranked-match count.
    int32_t rankedProfileSaves = 0;
    // The round-robin cursor of each party's active slots (AssignUnitsToPlayers).
    std::array<int32_t, 2> handOverCursor{};
    // The slot whose units UpdateUnitOwnership checks next (one per frame, 0 to 7).
    int32_t ownershipCheckSlot = 0;
    // Per player slot: the player has no unit left that it may select.
    std::array<bool, kSlots> outOfUnits{};
    // The please-wait screen was taken down once the local player had units or lives again.
    bool respawnMark = false;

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
    // The units' templates, classes and orders for the scene loader while a scene loads.
    cSceneUnits sceneUnits;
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

// The session-loss dialog: 0 none, 1 shown and waiting, 2 answered.
extern int32_t g_MultiError;
// The grace period of the not-enough-players check: pending, and its end in simulated seconds.
extern bool g_NotEnoughPlayersPending;
extern float g_NotEnoughPlayersDeadline;
// The names of the players who left a session in this process, without regard to case.
const std::set<cString, StringLessNoCase>& LeftPlayerNames();
