#pragma once
// The online session manager: the one object through which the game, the multiplayer session and
// the multiplayer screens use the online session layer: the online mode (LIVE, system link or
// none), the local players known to the layer, the hosted online session (CSession), searches and
// the found-session list, voice chat and mute state, the player list and statistics writes, and the
// last online error. The game object's initialisation creates it (CreateSessionManager); every
// frame the game's multiplayer watch runs its Update. Nothing here waits on the network: every
// call of the service that runs on is polled by Update.
//
// The mode, game-type and refusal bytes and the closing, scene and statistics-queue members below
// are what the session client and the game's flow read and write of it.
#include "core/RegisteredSingleton.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "online/FoundSession.h"
#include "online/Session.h"
#include "online/SessionManagerBase.h"
#include "online/SessionSearch.h"
#include "online/VoiceChat.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class cGameFlow;
class MMultiPlayer;
class MVoiceDataMsg;

// An entry of the session-player list: a player's id and name.
struct sSessionPlayer {
    uint64_t id = 0;
    std::string name;
};

// The single-player write's values: whether the statistics number has a group, the score record's
// two values (written as the award count and, 0 → 1 else 2, the outcome) and the scoring's two
// values for the group (written as the score and the second score).
struct sSinglePlayerScore {
    bool hasGroup = false;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t groupScore = 0;
    int32_t groupScoreB = 0;
};

class CSessionManager : public CSessionManagerBase, public cRegisteredSingleton<CSessionManager> {
public:
    explicit CSessionManager(cGameFlow* game);
    ~CSessionManager() override;

    // A session player record changed.
    virtual void OnPlayerListChanged() { ++playerListChanges; }
    int32_t PlayerListChanges() const { return playerListChanges; }
    // A game played without a session has ended.
    // It writes the mission's single-player statistics.
    void OnSinglePlayerGameEnded() {
        ++singlePlayerGamesEnded;
        WriteSinglePlayerStatistics();
    }
    int32_t SinglePlayerGamesEnded() const { return singlePlayerGamesEnded; }

    // The session client's own mode byte: kModeNone, or kModeLocal while games are played on the
    // local network (the session client then uses a key of its own for them).
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeLocal = 1;
    int32_t GetMode() const { return mode; }
    int32_t mode = kModeNone;
    // Set while the game plays through the online service; with kModeLocal it keeps the session
    // client from using the local network.
    bool onlinePlay = false;
    // The kind of game being set up; 0 and any other value choose different online session flags.
    uint8_t gameType = 0;
    // Set while the host refuses every new player; the host's start clears it.
    uint8_t refusal = 0;

    // --- Life and the per-frame step ---
    virtual uint64_t* GetDefaultSessionId() { return &defaultSessionId; }
    virtual bool BeginSession(cGameFlow* gameObject);
    virtual bool EndSession();
    // Search completion, a pending join, the online session's step, the drop-rate merge and voice.
    virtual void Update(float frameTime);
    int32_t updates = 0;
    float lastUpdateTime = 0.0f;
    virtual bool IsActive() const { return active; }
    bool active = false;
    virtual bool IsCableConnected() const;
    virtual bool SetLocalDescriptorAndReset(PlayerDescriptor descriptor);
    virtual bool ResetSystemLinkPlayers();
    virtual bool GetLiveFlag() const { return true; }
    virtual bool CancelIfPlayers();
    virtual bool ResetLocalPlayers();
    virtual const PlayerDescriptor* GetHostDescriptor() const { return &hostDescriptor; }
    virtual bool HasLocalPlayers() const { return !livePlayers.empty(); }
    virtual void InitDescriptorList(std::vector<PlayerDescriptor>* storage) const {
        if (storage) storage->clear();
    }
    virtual const std::vector<PlayerDescriptor>& GetLocalPlayers() const {
        return IsSystemLinkMode() ? systemLinkPlayers : livePlayers;
    }
    virtual const std::vector<PlayerDescriptor>& GetSystemLinkPlayers() const { return systemLinkPlayers; }
    // Registers the local system-link player once (the list empty): waits at most 1 s for the
    // local title address.
    virtual void AddSystemLinkLocalPlayer(int32_t userIndex);
    void AddLiveLocalPlayer();
    void CancelAll();
    static constexpr double kTitleAddressWaitSeconds = 1.0;

    // --- The online session ---
    virtual bool CreateSession(const sGameDescription& description);
    virtual bool DeleteSession();
    virtual bool HasSession() const;
    virtual void SetSessionProperties(const std::array<int32_t, kLobbySettingCount>& settings, int32_t maxRank,
                                      int32_t minRank, uint64_t requiredContent, int32_t dropRateA, int32_t dropRateB);
    virtual void PublishMapProperty();
    // The selected scene's map identifier and the session's match settings and ranks, published to
    // the online session while it exists (a host's scene selection).
    virtual void PublishSceneSettings(int32_t mapId, const std::array<int32_t, kLobbySettingCount>& settings,
                                      int32_t maxRank, int32_t minRank);
    virtual bool SetQosListening(bool listening);
    virtual bool StartMatch();
    virtual bool RestartMatch();
    virtual void StartSessionPlay();
    virtual void EndSessionPlay();
    virtual void Tick(float elapsedSeconds);
    virtual int32_t RegisterArbitration();
    virtual const std::vector<sSessionPlayer>& GetSessionPlayers() const { return sessionPlayers; }
    virtual void ClearSessionPlayers() { sessionPlayers.clear(); }
    virtual void AddSessionPlayer(const sSessionPlayer& player, bool invited);
    virtual void RemoveSessionPlayer(const sSessionPlayer& player);
    virtual const uint64_t* GetCurrentSessionId() const;
    CSession& Session() { return session; }
    const CSession& Session() const { return session; }
    // The description the match start sets the session up from (the multiplayer session's record).
    std::function<sGameDescription()> currentDescription;
    bool playing = false;
    float endTimer = -1.0f;

    // --- Searches and the found sessions ---
    virtual bool StartSearch(const SessionSearchRequest& request);
    virtual bool StopSearch();
    virtual bool IsSearching() const { return searchActive; }
    virtual const std::vector<FoundSession>& GetFoundSessions() const { return foundSessions; }
    virtual void JoinFoundSession(const FoundSession& record);
    void RebuildFoundSessions();
    void RebuildSystemLinkSessions();
    CSessionSearch& Search() { return search; }
    CSessionLookup& Lookup() { return lookup; }
    bool searchActive = false;
    bool resultsPublished = false;
    bool byKey = false;
    bool bySessionNumber = false;
    // The session browser: its requests (6 refreshes its list) and its join of a record. Without
    // them there is no browser and a join of a known session does nothing.
    std::function<void(int32_t request)> browserRequest;
    std::function<void(const FoundSession& record)> browserJoin;
    static constexpr int32_t kBrowserRefresh = 6;
    // The multiplayer view's switch to an interface: 26, the session browser, which shows the join
    // that runs and opens the lobby once it is connected.
    std::function<void(int32_t interfaceId)> switchMultiView;
    static constexpr int32_t kSessionBrowserInterface = 26;

    // --- The last online operation that failed to start ---
    // The failure's result code (negative: a failure), 0 for none; its name for the multiplayer
    // menu, empty without a failure.
    int32_t errorCode = 0;
    bool errorAcknowledged = false;
    // Nothing in this system asks for an update.
    bool updateRequired = false;
    virtual std::string GetErrorName() const;
    // Clears the failure unless keep is set; answers 0.
    virtual int32_t ClearError(bool keep);
    virtual bool IsErrorAcknowledged() const { return errorAcknowledged; }
    virtual bool IsUpdateRequired() const { return updateRequired; }
    virtual bool IsStatusFlagSet() const { return false; }

    // --- Voice, mute state and friends ---
    virtual void InitVoice();
    virtual void ReleaseVoice();
    virtual void ResetVoice(bool clear);
    virtual void ResetVoiceAll(bool clear);
    virtual bool IsVoiceEnabled() const { return voice.engineActive != 0; }
    virtual void AddTalker(uint64_t id);
    virtual void RemoveTalker(uint64_t id);
    virtual void SetTalkerBlockedForFirstPlayer(uint64_t id, int32_t ignoredA, int32_t ignoredB, bool blocked);
    virtual void SetTalkerSystemMute(uint64_t id, int32_t userIndex, bool muted);
    virtual bool IsTalking(uint64_t id, int32_t userIndex);
    virtual void ApplyVoiceMute(uint8_t mode);
    virtual uint8_t GetUserVoiceState(int32_t userIndex) const;
    virtual const std::vector<std::string>& GetVoiceMaskNames() const { return voiceMaskNames; }
    virtual bool SetVoiceMask(const std::string& name, int32_t userIndex);
    virtual const std::string* GetVoiceMask(int32_t userIndex) const;
    virtual float GetVoiceVolume() const { return voiceVolume; }
    virtual bool IsPlayerMuted(uint64_t id) const;
    virtual void RefreshMuteStates();
    virtual void RefreshMuteState(uint64_t id);
    virtual void ReceiveVoiceData(uint64_t talkerId, const std::vector<std::array<uint8_t, 10>>& packets);
    virtual uint8_t GetUserFlagA(int32_t userIndex) const { return Flag(userFlagsA, userIndex); }
    virtual uint8_t GetUserFlagB(int32_t userIndex) const { return Flag(userFlagsB, userIndex); }
    virtual void ClearUserFlagA(int32_t userIndex) { SetFlag(userFlagsA, userIndex, 0); }
    virtual void ClearUserFlagB(int32_t userIndex) { SetFlag(userFlagsB, userIndex, 0); }
    virtual uint8_t GetUserFlagC(int32_t userIndex) const {
        return userIndex >= 0 && userIndex <= 3 ? userFlagsC[userIndex] : 0;
    }
    virtual void SetUserFlagC(int32_t userIndex, uint8_t value) {
        if (userIndex >= 0 && userIndex < 4) userFlagsC[static_cast<size_t>(userIndex)] = value;
    }
    void VoiceUpdate(float elapsedSeconds);
    void CaptureAndSendVoice();
    void RefreshFriendsInSession();
    CVoiceChat& Voice() { return voice; }
    const std::vector<uint64_t>& Friends() const { return friends; }
    // Voice travels in the game only while it is in play or the lobby is on the multiplayer view's
    // stack; the game tells which (false without it).
    std::function<bool()> voiceWindowOpen;
    // The voice batch's send and the headset notice; without them the batch goes out as the
    // multiplayer session's voice message.
    std::function<void(uint64_t talkerId, const std::vector<std::array<uint8_t, 10>>& packets)> sendVoice;
    std::function<void(MVoiceChangeMsg& message)> sendVoiceChange;
    // Whether the player holds the push-to-talk key (the game's input); without it the key's state
    // is left as the engine has it.
    std::function<bool()> pushToTalkHeld;
    // The multiplayer session's mute of a player, and its present human players' ids.
    std::function<void(uint64_t id, bool muted)> setMuted;
    std::function<std::vector<uint64_t>()> presentPlayers;
    // Received voice is taken only from friends while set (nothing sets it).
    bool friendsOnly = false;
    std::vector<std::array<uint8_t, 10>> voiceBatch;
    uint64_t voiceBatchTalker = 0;
    std::array<uint8_t, 16> voiceAllowed{};
    float voiceVolume = 0.8f;
    float friendsTimer = 0.0f;
    static constexpr float kFriendsRefreshSeconds = 5.0f;

    // --- Statistics ---
    // True when the host sent the entries to the clients (step 3 of the session's close).
    virtual bool WriteMatchStatistics();
    virtual void WriteSinglePlayerStatistics();
    // The game's leaderboard write: handle, player id, statistics number, game mode, ranked, award
    // count, outcome, position, 0, second score, score.
    using tLeaderboardWrite = std::function<void(int32_t handle, uint64_t playerId, int32_t missionStatsId,
                                                 int32_t gameMode, bool ranked, int32_t awardCount, int32_t outcome,
                                                 int32_t position, int32_t zero, int32_t scoreB, int32_t score)>;
    tLeaderboardWrite leaderboardWrite;
    std::function<sSinglePlayerScore(int32_t missionStatsId)> singlePlayerScore;
    const std::vector<OnlinePlayerRecord>& StatisticsList() const { return statisticsList; }
    // The game's match-end records, oldest first: the game writes them one at a time
    // (GGame::WriteOnlineStats) and drops each once the service has taken it.
    using tStatsRecord = MSessionManagerMsg::Result;
    std::deque<tStatsRecord> statsQueue;
    static tStatsRecord StatsRecordOf(const OnlinePlayerRecord& entry);

    // --- After a match (the rewards screen) ---
    // The network the game plays on: the online service, or the local network.
    bool IsOnlineNetwork() const { return IsLiveMode(); }
    bool IsLocalNetwork() const { return IsSystemLinkMode(); }
    // The end of a match's online game is owed (the close began and its last step has not run):
    // the held-back step, of a host (true) or of a client, and whether the current mission is a
    // multiplayer map (the step only runs for one). The game sets the flag and the hooks.
    bool endOfMatchDeferred = false;
    std::function<void(bool host)> deferredEndOfMatch;
    std::function<bool()> onMultiplayerMap;
    // Runs the held-back end-of-match step once, on a multiplayer map outside the local network.
    virtual void FlushPending();
    // The held-back step, then the online session is deleted.
    void ResetSession();
    // A join of a known session that still waits for its client session, and giving it up.
    bool HasPendingOperation() const { return joinPending; }
    void CancelPendingOperation() { joinPending = false; }

    // --- What the game's flow keeps here ---
    // The online session counts for the rankings (the base's ranked flag).
    bool IsRankedMatch() const { return ranked; }
    // The online link went away, or the online session ended, while the game was in a session.
    bool linkLost = false;
    bool sessionEnded = false;
    // The end-of-match scoring is still to be written.
    bool scoringPending = false;
    // The online session's handle with the service; 0 for none.
    int32_t sessionHandle = 0;
    // Closing the online session: it may begin while no close is running; the close step starts
    // the close timer.
    static constexpr float kCloseTime = 60.0f;
    bool MayClose() const { return !closeRunning; }
    void StartClose() {
        closeRunning = true;
        closeTimer = kCloseTime;
    }
    bool closeRunning = false;
    float closeTimer = 0.0f;

    // The scene's value for the online session (its unique id), stored by mission loading.
    void SetSceneSetting(int32_t value) { sceneSetting = value; }
    int32_t sceneSetting = 0;
    // The player slots (0-7) the online session counts for the scene, collected by the host
    // while the scene loads.
    void CollectSceneSlots(std::vector<int32_t> slots) { sceneSlots = std::move(slots); }
    std::vector<int32_t> sceneSlots;
    // Whether the online session has confirmed the slot's player. The local service confirms a
    // player as it joins (there is no remote service to wait for), so a slot stays unconfirmed
    // only while its bit is set here.
    bool IsSlotConfirmed(int32_t slot) const {
        return slot < 0 || slot > 7 || (unconfirmedSlots & (1u << static_cast<uint32_t>(slot))) == 0;
    }
    uint8_t unconfirmedSlots = 0;
    // A player is in the scene whom the online session has not confirmed yet.
    void OnUnconfirmedPlayer() { ++unconfirmedNotices; }
    int32_t unconfirmedNotices = 0;

    // The multiplayer session the manager works with (the game's); none in tests without one. Its
    // mode (0 none, 1 host, 2 client) comes from multiPlayerMode when that is set.
    MMultiPlayer* multiPlayer = nullptr;
    std::function<int32_t()> multiPlayerMode;
    // The game's two drop-rate values (the profile's TC and DC), merged with the stored ones.
    std::function<std::array<uint32_t, 2>()> getDropRates;
    std::function<void(std::array<uint32_t, 2>)> setDropRates;
    // The flags of the short session a single-player mission's statistics are written through.
    static constexpr uint32_t kSinglePlayerSessionFlags = 0x706;

private:
    static uint8_t Flag(const std::array<uint8_t, 4>& flags, int32_t index) {
        return index >= 0 && index < 4 ? flags[static_cast<size_t>(index)] : 0;
    }
    static void SetFlag(std::array<uint8_t, 4>& flags, int32_t index, uint8_t value) {
        if (index >= 0 && index < 4) flags[static_cast<size_t>(index)] = value;
    }
    bool IsHostOfSession() const;
    bool IsClientOfSession() const;
    void CompleteSearch(bool liveMode, bool systemLink);
    class MNetworkClientXLive* ClientSession() const;
    int32_t MultiPlayerMode() const;
    static int32_t ServiceFailureOrZero(uint32_t answer);
    void MergeDropRates();

    cGameFlow* game;
    int32_t playerListChanges = 0;
    int32_t singlePlayerGamesEnded = 0;
    uint64_t defaultSessionId = 0;
    mutable uint64_t clientSessionId = 0;
    std::array<std::vector<uint64_t>, 16> userVoiceLists;
    std::vector<uint64_t> friends;
    std::vector<PlayerDescriptor> livePlayers;
    std::vector<PlayerDescriptor> systemLinkPlayers;
    PlayerDescriptor hostDescriptor;
    std::vector<sSessionPlayer> sessionPlayers;
    std::vector<FoundSession> foundSessions;
    CSessionSearch search;
    CSessionLookup lookup;
    CVoiceChat voice;
    std::array<std::string, 4> voiceMasks;
    std::vector<std::string> voiceMaskNames;
    std::array<uint8_t, 4> userFlagsA{};
    std::array<uint8_t, 4> userFlagsB{};
    std::array<uint8_t, 4> userFlagsC{};
    std::array<uint8_t, 4> userVoiceState{};
    CSession session;
    std::vector<OnlinePlayerRecord> statisticsList;
};

// Creates the session manager for the game when it does not exist; returns it.
CSessionManager* CreateSessionManager(cGameFlow* game);
// Deletes the session manager when it exists.
void DestroySessionManager();
