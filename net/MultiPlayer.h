#pragma once
// The multiplayer session, held inside the game's world. Its mode is 0 in single play, 1 while
// hosting, 2 as a client. It owns at most one transport (the host's or the joining player's), the
// queue of received messages and the relay list, and dispatches every received message to its
// handler in one fixed order, once per frame. In single play the same queue carries the messages
// that network entities post locally, so a state change takes one road with or without a session.
//
// The game is reached through the session's owner (net/SessionOwner.h): the player records, the
// state, the clock. Messages that belong to other subsystems (objectives, power-ups, scoring, the
// network entities ...) go to the handler that subsystem registered for the kind (SetKindHandler);
// a kind without one is deleted without effect. The transports are made by the factories the
// online layer registers (SetTransportFactories).
//
// Files: MultiPlayer.cpp (mode, admission, sending, dispatch, clock), MultiPlayerLobby.cpp
// (players and lobby), MultiPlayerScene.cpp (scene and start), MultiPlayerVoice.cpp (voice),
// MultiPlayerInGame.cpp (in game).
#include "core/helpers/CallCounter.h"
#include "net/LinkMonitor.h"
#include "net/NetworkClient.h"
#include "net/VoiceTalkers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MMultiMsg;
class MNetworkPeer;
class cSessionOwner;
struct PlayerRecord;

class MAddPlayerMsg;
class MAddRemoteVoiceMsg;
class MAIEnableMsg;
class MAISkillLevelMsg;
class MBlackoutMsg;
class MCameraMsg;
class MChatMsg;
class MCheckSceneLoadMsg;
class MConnStateMsg;
class MCountdownMsg;
class MCounterMsg;
class MCreatedMsg;
class MHintMsg;
class MKickedMsg;
class MLetsPlayMsg;
class MLoadingInfoMsg;
class MMultiSelectUnitMsg;
class MMuteRemoteVoiceMsg;
class MMyPlayerMsg;
class MPlayerInfoMsg;
class MPlayerSurrenderMsg;
class MPlayerUnlockUnitMsg;
class MQuitMsg;
class MReadyPlayerMsg;
class MRefreshSceneMsg;
class MRemovePlayerMsg;
class MRemoveRemoteVoiceMsg;
class MSceneIdxMsg;
class MSceneLoadMsg;
class MSceneLoadedMsg;
class MSceneNameMsg;
class MSceneTermMsg;
class MSelectPlayerMsg;
class MServerInfoMsg;
class MSessionManagerMsg;
class MSubSceneMsg;
class MSwapSlotAcceptMsg;
class MSwapSlotRefuseMsg;
class MSwapSlotRequestMsg;
class MVoiceChangeMsg;
class MVoiceDataMsg;

// The session information a host advertises (136 bytes); MT_SERVERINFO carries its public part.
struct MSessionInfo {
    static constexpr int32_t kBytes = 136;
    static constexpr int32_t kNameLength = 32;
    static constexpr int32_t kSettingsWords = 14;

    // The host player's name, at most 32 characters, zero-terminated.
    char name[37] = {};
    // 255 on a client before it has joined.
    uint8_t kind = 255;
    // The host transport's state when the record was handed out.
    uint8_t hostState = 0;
    uint8_t maxPlayers = 8;
    // Occupied slot records, those of them that joined into a private slot, and admissions whose
    // player has not arrived yet.
    uint8_t players = 0;
    uint8_t privateSlots = 0;
    uint8_t privatePlayers = 0;
    uint8_t pendingJoins = 0;
    uint8_t maxRank = 20;
    uint8_t minRank = 1;
    uint8_t unused46[2] = {};
    // Words 12 to 25 of the lobby's settings block when handed out.
    uint32_t settings[kSettingsWords] = {};
    // A host then treats even its own first peer as a remote player.
    uint8_t hostIsRemote = 0;
    uint8_t extra = 0;
    uint8_t hostFlag = 1;
    uint8_t unused107 = 0;
    float linkQuality = 0.0f;
    // Six words that a joiner on the local network reads as the session's description: the
    // required-content mask (the two words that go with the selected scene, MT_SCENEIDX carries
    // them), the host's two drop-rate counters and its 64-bit id, low word first. A client carries
    // them unchanged.
    uint32_t sessionWord1 = 0;
    uint32_t sessionWord2 = 0;
    int32_t dropRateA = 0;
    int32_t dropRateB = 0;
    uint32_t extraWord1 = 0;
    uint32_t extraWord2 = 0;

    uint64_t RequiredContent() const { return sessionWord1 | uint64_t{sessionWord2} << 32; }
    void SetRequiredContent(uint64_t mask) {
        sessionWord1 = static_cast<uint32_t>(mask);
        sessionWord2 = static_cast<uint32_t>(mask >> 32);
    }
    uint64_t ExtraValue() const { return extraWord1 | uint64_t{extraWord2} << 32; }
    void SetExtraValue(uint64_t value) {
        extraWord1 = static_cast<uint32_t>(value);
        extraWord2 = static_cast<uint32_t>(value >> 32);
    }
};
static_assert(sizeof(MSessionInfo) == MSessionInfo::kBytes);
static_assert(offsetof(MSessionInfo, kind) == 37 && offsetof(MSessionInfo, maxRank) == 44);
static_assert(offsetof(MSessionInfo, settings) == 48 && offsetof(MSessionInfo, hostIsRemote) == 104);
static_assert(offsetof(MSessionInfo, linkQuality) == 108 && offsetof(MSessionInfo, sessionWord1) == 112);
static_assert(offsetof(MSessionInfo, dropRateA) == 120 && offsetof(MSessionInfo, extraWord1) == 128);

// What a joining player presents to the host (152 bytes).
struct MJoinInfo {
    static constexpr int32_t kBytes = 152;
    static constexpr int32_t kTransportBytes = 62;

    // The online user name, else the profile name; byte 31 is always 0.
    char name[32] = {};
    // A text code of at most 4 characters.
    char code[5] = {};
    uint8_t unused37[3] = {};
    uint64_t onlineId = 0;
    // Stored as the player's voiceFlag.
    uint8_t profileByte = 0;
    uint8_t rank = 0;
    char language[16] = {};
    uint8_t unused66[6] = {};
    uint32_t gameWords[2] = {};
    uint32_t onlineWords[2] = {};
    // The player joins into a private slot.
    uint8_t isInvited = 0;
    // 1 while signed in; stored as the player's voiceState.
    uint8_t signedIn = 0;
    // Filled by the joining transport (its address, key id and key).
    uint8_t transport[kTransportBytes] = {};

    // A copy of a received record; its texts are cut to their room. False (and the record left
    // default) unless exactly kBytes arrived.
    bool ReadFrom(const uint8_t* data, int32_t size);
};
static_assert(sizeof(MJoinInfo) == MJoinInfo::kBytes);
static_assert(offsetof(MJoinInfo, onlineId) == 40 && offsetof(MJoinInfo, language) == 50);
static_assert(offsetof(MJoinInfo, gameWords) == 72 && offsetof(MJoinInfo, isInvited) == 88);
static_assert(offsetof(MJoinInfo, transport) == 90);

class MMultiPlayer;

// The online layer makes the transports; the session only knows their packet layer.
struct MSessionTransportFactories {
    std::function<std::unique_ptr<MNetworkHostClient>(MMultiPlayer& session)> host;
    std::function<std::unique_ptr<MNetworkJoinClient>(MMultiPlayer& session)> client;
};

class MMultiPlayer : public cNetworkClientOwner, public cLinkMonitorHost {
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeHost = 1;
    static constexpr int32_t kModeClient = 2;

    // Handler results: keep the message queued, the handler took it, done (delete).
    static constexpr int32_t kKeep = 0;
    static constexpr int32_t kTaken = 1;
    static constexpr int32_t kDone = 2;

    static constexpr int32_t kQueueReserve = 512;
    static constexpr int32_t kPlayers = 8;
    // Admission answers.
    static constexpr int32_t kAdmitted = 0;
    static constexpr int32_t kRefusedNotAccepting = 1;
    static constexpr int32_t kRefusedFull = 2;
    static constexpr int32_t kRefusedNoPublicSlot = 3;
    static constexpr int32_t kRefusedRank = 5;
    // The transports live on this long after leaving, so last packets go out.
    static constexpr float kShutdownSeconds = 2.0f;
    // Silent peers are kicked (host) or the server dropped (client) after this long, tested every
    // quarter second.
    static constexpr float kSilenceSeconds = 8.0f;
    static constexpr double kLinkSampleSeconds = 0.25;
    // A please-wait display shown more recently than this holds the match start.
    static constexpr float kPleaseWaitHoldSeconds = 3.0f;
    // A client waiting for the host's start asks again at most this often. Its request is
    // reliable, and each one goes out in a datagram of its own: asked every frame, a fast machine
    // on a slow link has more unacknowledged than the transport keeps, and the link is closed.
    static constexpr double kLetsPlayRepeatSeconds = 0.25;
    static constexpr float kClientSyncTarget = -0.05f;
    // The client clock's adjustment starts after this many world steps.
    static constexpr int32_t kClockSteps = 10;
    static constexpr int32_t kStateInGamePeer = 8;
    // A local copy goes through a buffer of this size on the stack, or, for a longer message, one
    // that holds the longest the wire format allows (a connection test of 65,535 filler bytes).
    static constexpr int32_t kLocalCopyBytes = 1024;
    static constexpr int32_t kLargestMessageBytes = 70000;

    MMultiPlayer();
    ~MMultiPlayer() override;
    MMultiPlayer(const MMultiPlayer&) = delete;
    MMultiPlayer& operator=(const MMultiPlayer&) = delete;

    // The transport factories of the process (the online layer's, or a test's).
    static void SetTransportFactories(MSessionTransportFactories factories);
    static const MSessionTransportFactories& TransportFactories();

    // The game this session asks; none uses the registered owner (cSessionOwner::Current).
    void SetOwner(cSessionOwner* newOwner) { owner = newOwner; }
    cSessionOwner* Owner() const;

    // A handler of another subsystem for the dispatch row of kind (a message type, or an abstract
    // kind such as MT_OBJECTIVE or MT_NETENT); an empty function removes it. It sets the result.
    using KindHandler = std::function<void(MMultiMsg& message, int32_t& result)>;
    void SetKindHandler(int32_t kind, KindHandler handler);
    bool HasKindHandler(int32_t kind) const;
    // The clock of the peer-silence test and the start gate's please-wait hold (seconds); the
    // performance counter unless a test sets one.
    void SetClock(std::function<double()> clock);
    double Now() const;

    // --- Mode ---
    // 0 leaves the session, 1 hosts, 2 joins. Leaving while the in-game view exists is deferred
    // (deferredLeave) and carried out by Update once the view is gone; asking for the current mode
    // does nothing.
    void SetMode(int32_t newMode);
    void StartHosting() { SetMode(kModeHost); }
    int32_t Mode() const { return mode; }
    int32_t PreviousMode() const { return previousMode; }
    // Hands a found session (its index in the client transport's list) to the connect operation.
    bool ConnectToServer(int32_t foundIndex);
    // Client: takes the found session's information and clears the game's scene list.
    void JoinFoundSession(int32_t foundIndex);
    void ResetSessionInfo();
    void ResetLinkFlags() { linkQualityFlag = false; }

    // --- Per frame and per step (MultiPlayer.cpp) ---
    void Update(float frameTime);
    void UpdateAndStep(float frameTime) {
        Update(frameTime);
        Step(frameTime, false);
    }
    void Step(float time, bool worldStep);
    // Network entities' step work; the network entities register it (none without).
    std::function<void(bool worldStep)> stepEntities;
    void ProcessMessages();
    void DrainQueue();
    void ProcessPeerEvents();
    void UpdateClientClock();
    // The game frame time in state 13: the start gate.
    float AdjustFrameTime(float frameTime);
    // A copy of the message (written and read back) joins the queue, stamped with the entity's net
    // id, the current tick and the message's sender; during dispatch it is handled right after the
    // message being dispatched. Units post from the world step's workers: the copy joins the queue
    // under the queue's lock. False when the message could not be copied (nothing was queued).
    bool PostLocal(const MMultiMsg& message, int32_t entityNetId);
    void ClearQueue();
    void DropEntityMessages();
    // Deletes every queued message that came from the peer (a peer that is forgotten).
    void DeleteMessagesFrom(const MNetworkPeer* peer);
    size_t QueuedCount() const { return queue.size(); }
    const MMultiMsg* QueuedMessage(size_t index) const { return queue[index].get(); }

    // --- Sending ---
    void SendToAll(MMultiMsg& message, const MNetworkPeer* exceptPeer = nullptr);
    void SendToServer(MMultiMsg& message);
    void SendToPeer(MNetworkPeer* peer, MMultiMsg& message);
    void SendToParty(int32_t party, MMultiMsg& message, const MNetworkPeer* exceptPeer = nullptr);
    // Sends every relay message to all peers and empties the list.
    void FlushRelay();
    void KickPlayer(PlayerRecord* slotRecord);
    // The messages sent to all peers, and the type of the last one.
    cCallCounter sentToAll;
    int32_t lastSentToAllType = 0;
    // The same for the messages a client sent to its server.
    cCallCounter sentToServer;
    int32_t lastSentToServerType = 0;
    // The host transport, else the client transport; none without a session.
    MNetworkClient* Transport() const;
    MNetworkHostClient* HostTransport() const { return hostTransport.get(); }
    MNetworkJoinClient* ClientTransport() const { return clientTransport.get(); }
    // The server peer of a client; none without one.
    MNetworkPeer* ServerPeer() const;

    // --- The transport's callbacks ---
    void OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) override;
    void EnqueueMessage(std::unique_ptr<MMultiMsg> message) override;
    int32_t StepCounter() const override;
    float WorldTime() const override;
    void ShowWarning(const char* textKey) override;
    void OnChannel1PacketSent() override { ++reliablePacketsSent; }
    void OnChannel1PacketReceived() override { ++reliablePacketsReceived; }
    // The session information with the host state and the lobby's settings filled in.
    MSessionInfo GetSessionInfo() const;
    // The host's drop-rate counters and id, as its owner knows them now, into the session
    // information (becoming host does it; the create page does it again before it publishes).
    void RefreshHostAnnouncement();
    MJoinInfo GetJoinInfo() const;
    // The admission answer for a joining machine's information (see the codes above).
    int32_t CanAcceptPlayer(const MJoinInfo& joinInfo);
    int32_t CanAcceptPlayer(const uint8_t* joinInfo, int32_t size);
    void CancelPendingJoin();
    void OnLocalTalking(bool talking);
    void OnRemoteTalking(int32_t peerKey, bool talking);
    void QueueRelay(std::unique_ptr<MMultiMsg> message);

    // --- The link monitor's host ---
    MNetworkClient* LinkTransport() override { return Transport(); }
    void PublishToAll(MMultiMsg& message) override;

    // --- Kept for the game object ---
    // A session that is not a skirmish against the computer.
    bool IsRunning() const { return mode != kModeNone && !skirmish; }
    // The client transport has connected (state 7 or above).
    bool IsTransportReady() const;
    // Prepares for a new scene: the clock scale goes back to 1.
    void ResetForScene();
    void NotifyGameStart() { startAnnounced = true; }
    // The host's end of the game, for a host that leaves or one that stays.
    void EndGame(bool hostLeft);
    void ProcessPendingChanges() {}
    void DeleteProcessedMessages() {}
    void CloseClientLink() { clientLinkState = 0; }
    // Leaves the session for good (the game object's destruction).
    void Shutdown();

    // ==================== players and lobby (MultiPlayerLobby.cpp) ====================
    void ServerAddPlayer(MNetworkPeer* peer);
    void ServerRemovePlayer(MNetworkPeer* peer);
    void SelectPosition(int32_t slot, int32_t position);
    void RequestSwap(int32_t slot, int32_t position);
    void AcceptSwap(int32_t slot, int32_t position);
    void RefuseSwap(int32_t slot, int32_t answer);
    void SetReady(int32_t slot, bool ready, bool extra);
    void SetAIEnabled(int32_t position, bool enabled);
    void SetAISkill(int32_t position, int32_t level);
    void ServerSendSettings(const std::array<uint32_t, MSessionInfo::kSettingsWords>& settings);
    void SetUnlockedClass(MPlayerUnlockUnitMsg& message);
    // The local player's nose-art choice (Allied, Japanese, 0) for every machine: the host takes it
    // into its own record and passes it on, a client sends it to the host; nothing outside a
    // session.
    void SendPlayerInfo(const std::array<int32_t, 3>& noseArt);
    void HandleAddPlayer(MAddPlayerMsg& message, int32_t& result);
    void HandleRemovePlayer(MRemovePlayerMsg& message, int32_t& result);
    void HandleServerInfo(MServerInfoMsg& message, int32_t& result);
    void HandleMyPlayer(MMyPlayerMsg& message, int32_t& result);
    void HandleSelectPlayer(MSelectPlayerMsg& message, int32_t& result);
    void HandleSwapSlotRequest(MSwapSlotRequestMsg& message, int32_t& result);
    void HandleSwapSlotAccept(MSwapSlotAcceptMsg& message, int32_t& result);
    void HandleSwapSlotRefuse(MSwapSlotRefuseMsg& message, int32_t& result);
    void HandleReadyPlayer(MReadyPlayerMsg& message, int32_t& result);
    void HandleAIEnable(MAIEnableMsg& message, int32_t& result);
    void HandleAISkillLevel(MAISkillLevelMsg& message, int32_t& result);
    void HandlePlayerUnlockUnit(MPlayerUnlockUnitMsg& message, int32_t& result);
    void HandlePlayerInfo(MPlayerInfoMsg& message, int32_t& result);
    // The open position a new player is seated on: in the competitive mode the first; otherwise
    // the first open position of party 1 when it has fewer seated players than party 0, else of
    // party 0; -1 when there is none.
    int32_t ChooseOpenPosition() const;

    // ==================== scene and start (MultiPlayerScene.cpp) ====================
    void SendSceneList(MNetworkPeer* peer);
    void ServerSendSceneIndex();
    void ServerSendSubScene(const char* name, int32_t number);
    void StartGame();
    int32_t CanStartGame();
    void ServerLoadScene();
    void SendLoadingNotice(bool loaded);
    void ServerTerminateScene(bool flag);
    void ServerQuit(bool flag);
    void EnterGame();
    void HandleLoadingInfo(MLoadingInfoMsg& message, int32_t& result);
    void HandleLetsPlay(MLetsPlayMsg& message, int32_t& result);
    void HandleCreated(MCreatedMsg& message, int32_t& result);
    void HandleSceneName(MSceneNameMsg& message, int32_t& result);
    void HandleSceneIdx(MSceneIdxMsg& message, int32_t& result);
    void HandleRefreshScene(MRefreshSceneMsg& message, int32_t& result);
    void HandleSceneLoad(MSceneLoadMsg& message, int32_t& result);
    void HandleCheckSceneLoad(MCheckSceneLoadMsg& message, int32_t& result);
    void HandleSceneLoaded(MSceneLoadedMsg& message, int32_t& result);
    void HandleSceneTerm(MSceneTermMsg& message, int32_t& result);
    void HandleQuit(MQuitMsg& message, int32_t& result);
    void HandleKicked(MKickedMsg& message, int32_t& result);
    void HandleSubScene(MSubSceneMsg& message, int32_t& result);
    // On a client: the host's scene is in the list (MT_SCENEIDX named a scene that is here).
    bool scenePresent = false;

    // ==================== voice (MultiPlayerVoice.cpp) ====================
    // Empties the talker table and its mute relation.
    void ClearTalkers();
    void AddVoicePeer(MNetworkPeer* peer);
    void ForgetPeer(MNetworkPeer* peer);
    // A client's talkers: the other players the host announced (a client's only peer is the
    // server's, so AddVoicePeer never names them).
    void AddAnnouncedTalker(const PlayerRecord& record);
    void RemoveAnnouncedTalker(const PlayerRecord& record);
    // The local user's decision to mute the talker (online id), after the communication
    // privileges: a client asks the server, a host keeps it.
    void SetMuted(uint64_t talkerId, bool mute);
    // The talker's voice is switched on or off: passed on to the other machines, then stored.
    void SetRemoteVoice(uint64_t talkerId, bool on);
    // Captured voice of a talker: to the talker's party in game, to everybody in the lobby.
    void SendVoiceData(MVoiceDataMsg& message);
    // To every seated player but the talker and the excepted machine whom the talker did not mute
    // and who did not mute the talker; the party version only to that party's players.
    void SendVoiceToAll(MMultiMsg& message, uint64_t talkerId, const MNetworkPeer* exceptPeer);
    void SendVoiceToParty(int32_t party, MMultiMsg& message, uint64_t talkerId, const MNetworkPeer* exceptPeer);
    // The talkers of the session and who muted whom.
    MVoiceTalkers talkers;
    // Two different players of the session of whom either muted the other.
    bool AreMuted(uint64_t a, uint64_t b) const { return talkers.IsMuted(a, b); }
    void HandleAddRemoteVoice(MAddRemoteVoiceMsg& message, int32_t& result);
    void HandleRemoveRemoteVoice(MRemoveRemoteVoiceMsg& message, int32_t& result);
    void HandleMuteRemoteVoice(MMuteRemoteVoiceMsg& message, int32_t& result);
    void HandleVoiceData(MVoiceDataMsg& message, int32_t& result);
    void HandleVoiceChange(MVoiceChangeMsg& message, int32_t& result);

    // ==================== in game (MultiPlayerInGame.cpp) ====================
    void SetSurrender(int32_t slot, int32_t vote);
    void RequestSurrender(int32_t slot, int32_t vote);
    // A client sends the message to the server and shows it; a host routes it by its mode: 0 here
    // only, 1 to 7 that slot's player, 8 everybody, 9 and 10 party 0 or 1 (11 to 15 nowhere).
    void SendChat(const char* name, int32_t chatMode, int32_t number, const char* text, const char* text2, uint64_t id);
    void RouteChat(MChatMsg& message, const MNetworkPeer* from);
    void ServerSendHint(const char* text);
    void SendCounter(MCounterMsg& message);
    void ServerSendCountdown(const char* text, int32_t value, int32_t value2);
    void ServerStopCountdown();
    void ServerSendMusicLevel(int32_t level);
    void ServerSendBlackout(int32_t value, int32_t value2);
    void SendMultiSelectUnit(int32_t position, int32_t unitId);
    // A movie-camera step of the host's scripts, replayed by every client (the new camera
    // positions are counted).
    void SendMovieCamera(MMultiMsg& message);
    void ServerSendSceneScoring();
    void ServerSendSceneObjectives();
    void SendLocalScoring();
    void SendPlayerScore(MMultiMsg& message, PlayerRecord* slotRecord);
    void HandlePlayerSurrender(MPlayerSurrenderMsg& message, int32_t& result);
    void HandleChat(MChatMsg& message, int32_t& result);
    void HandleHint(MHintMsg& message, int32_t& result);
    void HandleCounter(MCounterMsg& message, int32_t& result);
    void HandleMultiSelectUnit(MMultiSelectUnitMsg& message, int32_t& result);
    void HandleBlackout(MBlackoutMsg& message, int32_t& result);
    void HandleCountdown(MCountdownMsg& message, int32_t& result);
    // The eight movie-camera kinds (MT_MOVCAM_HANDMODETARGETED to MT_MOVCAM_BLACKBAR).
    void HandleMovieCamera(MMultiMsg& message, int32_t& result);
    void HandleCamera(MCameraMsg& message, int32_t& result);
    void HandleSessionManager(MSessionManagerMsg& message, int32_t& result);
    // The last closing step of a match's online game (step 5): the game ends its online game; a
    // host (true) then tells every client, a client answers the host. Run when the answers came
    // in, or later, held back, by the online session manager.
    void FinishSessionClose(bool host);

    // ==================== session fields ====================
    // Set when a client has answered the first session-manager step.
    bool sessionManagerStarted = false;
    MLinkMonitor linkMonitor;
    MSessionInfo info;
    // The session nonce received in MT_MYPLAYER.
    uint64_t nonce = 0;
    // On a client: the host reports that it is loading (or the client answered MT_SCENETERM).
    bool hostLoading = false;
    // -1 when off; set when the session is left, the transports go when it runs out.
    float shutdownTimer = -1.0f;
    // On the host: between its two loading notices.
    bool loading = false;
    // A leave that was asked for while the in-game view existed.
    bool deferredLeave = false;
    int32_t cameraPositionsSent = 0;
    int32_t cameraPositionsReceived = 0;
    // Set by the host's scene-termination command; Step turns it into state 16.
    bool terminateRequested = false;
    float clientSyncTarget = kClientSyncTarget;
    int32_t serverState = 2;
    // Set by one entry of the multiplayer main menu.
    bool multiMenuFlag = false;
    // The client clock's scale: 1.0 outside a client's match.
    float clientTimeScale = 1.0f;
    // 1 when hosting or after leaving, 2 when joining.
    int32_t networkRole = 1;
    // The performance-counter time of the last silence test.
    double lastLinkSample = 0.0;
    // The performance-counter time of the client's last start request.
    double lastLetsPlaySent = -1.0e9;
    // Set while Update or Step runs.
    bool inSessionUpdate = false;
    bool linkQualityFlag = false;
    // The last warning text the transport asked for.
    const char* lastWarning = nullptr;
    // The transport's reliable (channel 1) packets each way since the session began.
    int32_t reliablePacketsSent = 0;
    int32_t reliablePacketsReceived = 0;

    // Set while the player runs a skirmish against the computer: it pauses, starts and counts
    // like single play.
    bool skirmish = false;
    // Set by the host's end of the game, cleared once the session step has queued state 16.
    bool pendingTermination = false;
    // While set on a host in state 13 no 3-D scene is drawn.
    bool sceneHold = false;
    bool startAnnounced = false;
    int32_t gameModeValue = 0;
    // The unit class of a duel (0 to 6), chosen on the command line.
    int32_t duelClass = 0;
    // Set by the switch "localport:".
    int32_t localPort = 0;
    // Client link: 3 kicked, 4 lost, 7 connected, 8 in game.
    int32_t clientLinkState = 0;
    // The calls of Update and Step.
    cCallCounter updates;
    cCallCounter steps;

private:
    // --- players and lobby helpers (MultiPlayerLobby.cpp) ---
    // The slot record of a slot number from a message; null outside 0-7.
    PlayerRecord* SlotOf(int64_t slot) const;
    bool IsOpenPosition(int32_t position) const;
    // The message came from the machine of that slot (or from this machine).
    bool IsSenderSlot(const MMultiMsg& message, int64_t slot) const;
    void CountPlayers();
    void SendServerInfo();
    void DescribeSlot(const PlayerRecord& record, MAddPlayerMsg& message) const;
    // Takes the slot record at index (-1: the first free one); null when there is none.
    PlayerRecord* AddSlotRecord(int32_t index);
    void RemoveSlotRecord(PlayerRecord& record);
    // The game takes a filled slot record's player: name, clan code, online id, voice bytes, peer
    // key and join words.
    void PassPlayerToGame(cSessionOwner& game, const PlayerRecord& record);
    void Seat(PlayerRecord& slotRecord, int32_t position);
    // keepName: the position's own record keeps the name of the player who left it.
    void Release(int32_t position, bool keepName);

    // Runs the first dispatch row that the message answers; the result stays 2 for a message no
    // row takes.
    void Dispatch(MMultiMsg& message, int32_t& result);
    // The common walk of ProcessMessages and DrainQueue.
    void Walk(bool entitiesOnly);
    // Deletes the transports (host first when the timer runs out, client first for a new mode).
    void DeleteTransports(bool clientFirst);
    void RunKindHandler(int32_t kind, MMultiMsg& message, int32_t& result);

    cSessionOwner* owner = nullptr;
    int32_t mode = kModeNone;
    int32_t previousMode = kModeNone;
    std::unique_ptr<MNetworkHostClient> hostTransport;
    std::unique_ptr<MNetworkJoinClient> clientTransport;
    std::vector<std::unique_ptr<MMultiMsg>> queue;
    // The index of the entry after the one being dispatched; -1 outside a walk.
    int32_t cursor = -1;
    // Guards the queue and the cursor: local copies join from the world step's workers. A walk
    // holds it only between its handlers, which post copies of their own.
    std::mutex queueLock;
    std::vector<std::unique_ptr<MMultiMsg>> relay;
    std::vector<std::pair<int32_t, KindHandler>> kindHandlers;
    std::function<double()> clock;
};
