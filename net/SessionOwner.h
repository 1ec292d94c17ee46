#pragma once
// What the multiplayer session asks of the game that owns it: whether a scene's view is open
// (leaving the session then waits until the front end is loaded again), what follows a change of
// the session's mode, the player records, the game's state and clock, and the game's share of the
// session's work. The owner registers itself; the session never names the game's classes.
//
// The world implements the part it holds (records, clock); the game object implements the rest and
// registers itself in the world's place. Every operation beyond the first three has a neutral
// answer here, so a test's owner supplies only what it needs.
#include <array>
#include <cstdint>

class MMultiMsg;
class MNetworkPeer;
class MSessionManagerMsg;
struct MJoinInfo;
struct MSessionInfo;
struct PlayerRecord;

class cSessionOwner {
public:
    // Game states the session tests.
    static constexpr int32_t kStateLobby = 8;
    static constexpr int32_t kStateFrontEndLast = 9;
    static constexpr int32_t kStateSceneLoaded = 12;
    static constexpr int32_t kStateInGame = 13;
    static constexpr int32_t kStateTerminate = 16;

    virtual ~cSessionOwner() = default;
    virtual bool IsSceneViewOpen() const = 0;
    // The session's mode has changed to mode: the mission scene list is emptied and a host's
    // scenes are listed again, the per-session set-up runs.
    virtual void OnSessionModeChanged(int32_t mode) = 0;
    // The local player's record, or null while the local slot is unknown.
    virtual PlayerRecord* LocalPlayerRecord() const = 0;

    // --- The game and its clock ---
    // False while there is no game object: the session then deletes what it receives.
    virtual bool HasGame() const { return false; }
    virtual int32_t GameState() const { return 0; }
    virtual void RequestState(int32_t state) {}
    // The world step counter (the multiplayer tick) and the game time in seconds.
    virtual int32_t StepCounter() const { return 0; }
    virtual float GameTime() const { return 0.0f; }
    // A scene is loaded (the in-game player check and the termination need one).
    virtual bool HasScene() const { return false; }

    // --- Records: eight slot records, eight position records and the table of the eight
    // positions' active records (a seated slot's record or the position's own) ---
    virtual PlayerRecord* SlotRecord(int32_t slot) { return nullptr; }
    virtual PlayerRecord* OwnPositionRecord(int32_t position) { return nullptr; }
    virtual PlayerRecord* PositionRecord(int32_t position) { return nullptr; }
    // -1 when unknown.
    virtual int32_t LocalSlot() const { return -1; }
    virtual int32_t LocalPosition() const { return -1; }
    // The positions of the current scene; 0 without one.
    virtual int32_t PositionCount() const { return 0; }

    // --- The game's share of the session's frame ---
    // Seconds since the please-wait display was shown; below 0 while it is not shown.
    virtual float PleaseWaitAge() const { return -1.0f; }
    // Lets the please-wait display present a frame (long steps of a mode change).
    virtual void PresentPleaseWaitFrame() {}
    // The start of a match on the host: every script-bound entity that asks for it runs its start
    // text, the world time goes back to 0 and the power-ups reset.
    virtual void RunMatchStartActions() {}
    // The in-game player check of a running match (every world step in state 13).
    virtual void CheckPlayersInGame() {}
    // The online session manager's reset (a new mode) and its per-frame update.
    virtual void ResetOnlineSession() {}
    virtual void UpdateOnlineSession(float frameTime) {}
    // Leaving the session: the mission scripts' weapon-reload switch and reload multiplier reset.
    virtual void OnSessionLeft() {}
    // Words 12 to 25 of the lobby's settings block (14 words).
    virtual void GetLobbySettings(uint32_t* words) const {}
    // The local player's name for a new session (the online name, else the profile's).
    virtual const char* LocalPlayerName() const { return ""; }
    // The local player's part of the join information (name, code, ids, profile bytes, language,
    // the game's and the online layer's words, invitation); the transport fills the rest.
    virtual void FillJoinInfo(MJoinInfo& info) const {}
    // A host's own part of the session information it announces: its two drop-rate counters and
    // its 64-bit id, which a joiner on the local network lists with the session.
    virtual void FillHostAnnouncement(MSessionInfo& info) const {}

    // --- Players and lobby (net/MultiPlayerLobby.cpp) ---
    // The position's entry points at the slot's record / back at the position's own record.
    virtual void SeatPlayer(PlayerRecord* slotRecord, int32_t position) {}
    virtual void ReleasePosition(int32_t position) {}
    virtual void SetLocalSlot(int32_t slot) {}
    virtual void SetLocalPosition(int32_t position) {}
    // A slot record has been filled for a player (the host adds one, or a client learns of one):
    // the game takes the player's name, clan code, online id, voice bytes, peer key and join words
    // into its own view of the record and tells the online layer that its player list changed.
    virtual void SetSessionPlayer(int32_t index, const char* name, const char* secondName, uint32_t valueA,
                                  uint32_t valueB, bool flagA, bool flagB, int32_t valueC,
                                  const std::array<uint32_t, 4>& identity) {}
    // The online session's list of players: a client adds each player the host announces and
    // removes each one it takes away; the host removes a departed player.
    virtual void AddOnlinePlayer(uint64_t id, const char* name, bool invited) {}
    virtual void RemoveOnlinePlayer(uint64_t id, const char* name) {}
    // The effective game mode (7 competitive).
    virtual int32_t CurrentGameMode() const { return 8; }
    // A slot record is emptied: the game's lists of players forget it.
    virtual void OnPlayerRemoved(PlayerRecord& record) {}
    // A departed player's units: with ownerLost each unit it owned is told so, else its control
    // goes to nobody; the game then checks its units again.
    virtual void ReleaseUnitsOfPosition(int32_t position, bool ownerLost) {}
    // The departed player's record observes no network entity any more.
    virtual void StopObserving(PlayerRecord& record) {}
    // A chat line of the lobby: 6 swap (both names), 7 join, 8 leave.
    virtual void ShowChatNotice(int32_t kind, const char* name, const char* otherName) {}
    virtual void RefreshLobby() {}
    virtual void RefreshAchievements() {}
    // Nothing has come from the host for a while: the player sees the in-game high-latency text.
    virtual void ShowHighLatencyWarning() {}
    // Another player asks to swap onto the local player's position; the answer comes through
    // AcceptSwap or RefuseSwap.
    virtual void AskSwap(int32_t slot, int32_t position) {}
    virtual void ShowSwapRefused(int32_t answer) {}
    // The local player's customisation (the profile's nose art).
    virtual void LocalCustomisation(std::array<int32_t, 3>& customisation) const {}
    virtual const char* SubSceneName() const { return ""; }
    virtual int32_t SubSceneNumber() const { return 0; }

    // --- Scene and start (net/MultiPlayerScene.cpp) ---
    // The mission scene list: file text and second text of entry index (null outside the list).
    virtual int32_t SceneCount() const { return 0; }
    virtual const char* SceneFile(int32_t index) const { return nullptr; }
    virtual const char* SceneText(int32_t index) const { return nullptr; }
    // The current scene's file text; null without one.
    virtual const char* CurrentSceneFile() const { return nullptr; }
    virtual int32_t SelectedScene() const { return 0; }
    virtual void SelectMissionScene(int32_t index) {}
    // Adds the scene at the index of the host's list; false when it was not added.
    virtual bool AddMissionScene(const char* path, int32_t index) { return false; }
    virtual void SetSubScene(const char* name, int32_t number) {}
    // The online session manager's readiness: 0 ready.
    virtual int32_t OnlineSessionReadiness() const { return 0; }
    virtual void SetMultiplayerScene(bool on) {}
    virtual void SetMatchEnded() {}
    // Set (2) when the host closed the match; the host then stops waiting for loads.
    virtual int32_t StartOverride() const { return 0; }
    virtual void SetStartOverride(int32_t value) {}
    // Starts the loaded scene (state 12 to 13).
    virtual void StartScene() {}
    // The host ended the scene: the game ends it as a player who stays.
    virtual void EndSceneForSession() {}
    // The host quit the match (silent: no notice).
    virtual void OnHostClosed(bool silent) {}
    // The client enters the running match: the spectator display goes.
    virtual void OnEnterGame() {}
    virtual void ResetWorldTime() {}

    // --- The match's session messages (net/MultiPlayerInGame.cpp) ---
    // A player's event for the warnings ("surrender", "notsurrender").
    virtual void OnPlayerEvent(int32_t position, const char* event) {}
    // A session message for the screens and the scene: a chat line, a hint, a counter, a
    // countdown, a blackout, the selected unit, or a movie-camera step.
    virtual void ShowSessionMessage(MMultiMsg& message) {}
    // The host sends every position's score record, and the scene's objective lists, to all.
    virtual void SendSceneScoring() {}
    virtual void SendSceneObjectives() {}
    // The map usage of the local player's score record, which a client reports at the close.
    virtual float LocalMapUsage() const { return 0.0f; }
    // A client received the match results (step 3 of the session manager).
    virtual void OnSessionResults(const MSessionManagerMsg& message) {}
    // The session manager's closing steps: 1 the close began (the host asked for the scores, or a
    // client was asked), 2 every player scored (the host closes the match for those who quit), 3
    // the host writes the match statistics and sends the results, 5 the online game ends.
    virtual void OnSessionClosingStep(int32_t step) {}

    // The registered owner, or null.
    static cSessionOwner* Current();
    static void SetCurrent(cSessionOwner* owner);
};
