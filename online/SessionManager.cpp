#include "online/SessionManager.h"

#include "core/DebugLog.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "online/NetworkClientXLive.h"
#include "online/XenonSystemManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

void RegisterOnlineVoiceServices();

namespace {

// The ten character voices after "none" and "anonymous".
const char* const kVoiceMaskNames[] = {"voice_mask_none",    "voice_mask_anonymous", "voice_mask_robot",
                                       "voice_mask_radio",   "voice_mask_deep",      "voice_mask_high",
                                       "voice_mask_whisper", "voice_mask_echo",      "voice_mask_captain",
                                       "voice_mask_pilot",   "voice_mask_sonar",     "voice_mask_static"};

XenonSystemManager* Online() {
    return XenonSystemManager::Instance();
}

// A local-network player's id: no online service names it, and two instances on one machine share
// the address and may share the ports' mapping (a port of their own given on the command line), so
// it is drawn at random. The top byte keeps it apart from the online ids.
uint32_t ReadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

uint64_t NewSystemLinkPlayerId() {
    uint8_t bytes[7] = {};
    cOnlineService::Get().RandomBytes(bytes, 7);
    uint64_t id = uint64_t{0x5C} << 56;
    for (size_t i = 0; i < 7; ++i)
        id |= uint64_t{bytes[i]} << (8 * i);
    return id;
}

// A voice batch as the match session's voice message: the talker's id and its 10-byte packets.
void SendVoiceThroughSession(MMultiPlayer& session, uint64_t talker,
                             const std::vector<std::array<uint8_t, 10>>& batch) {
    MVoiceDataMsg message;
    message.voice.id = talker;
    message.voice.records.reserve(batch.size());
    for (const std::array<uint8_t, 10>& packet : batch) {
        cIdRecord record;
        record.part0 = ReadLittle32(packet.data());
        record.part1 = ReadLittle32(packet.data() + 4);
        record.part2 = static_cast<uint16_t>(packet[8] | packet[9] << 8);
        message.voice.records.push_back(record);
    }
    session.SendVoiceData(message);
}

int32_t ActiveUserIndex() {
    const XenonSystemManager* online = Online();
    return online ? online->GetActiveUserIndex() : XenonSystemManager::kNoUser;
}

uint64_t ActiveXuid() {
    const XenonSystemManager* online = Online();
    return online ? online->GetUserXuid() : 0;
}

bool SignedInOnline() {
    const XenonSystemManager* online = Online();
    return online && online->IsActive() && online->IsSignedInOnline();
}

void DeleteConnectInfos(std::vector<FoundSession>& list) {
    // Each record owns its connect record; clearing the list deletes them.
    list.clear();
}

} // namespace

CSessionManager* CreateSessionManager(cGameFlow* game) {
    if (CSessionManager* existing = CSessionManager::Instance()) return existing;
    // The voice chat asks the online layer through the services it registers here.
    RegisterOnlineVoiceServices();
    // The registry owns the manager from its construction on.
    return new CSessionManager(game);
}

void DestroySessionManager() {
    delete CSessionManager::Instance();
}

CSessionManager::CSessionManager(cGameFlow* game) : game(game) {
    voiceMaskNames.assign(std::begin(kVoiceMaskNames), std::end(kVoiceMaskNames));
    voiceMasks.fill(kVoiceMaskNames[0]);
}

CSessionManager::~CSessionManager() {
    if (active) EndSession();
    ReleaseVoice();
}

// --- Life and the per-frame step ---

bool CSessionManager::BeginSession(cGameFlow* gameObject) {
    friends.clear();
    game = gameObject;
    errorAcknowledged = false;
    userFlagsA.fill(0);
    userFlagsB.fill(0);
    for (size_t i = 0; i < 4; ++i)
        userVoiceLists[i].clear();
    active = true;
    return true;
}

bool CSessionManager::EndSession() {
    if (!active) {
        game = nullptr;
        return false;
    }
    CancelAll();
    game = nullptr;
    if (cOnlineService::Get().OnlineCleanup() != kOnlineSuccess) return false;
    active = false;
    return true;
}

bool CSessionManager::IsCableConnected() const {
    return cOnlineService::Get().GetLinkStatus() != 0;
}

bool CSessionManager::SetLocalDescriptorAndReset(PlayerDescriptor descriptor) {
    SetLocalDescriptor(std::move(descriptor));
    ResetSystemLinkPlayers();
    return true;
}

bool CSessionManager::ResetSystemLinkPlayers() {
    if (voice.engine) voice.Release();
    systemLinkPlayers.clear();
    return true;
}

bool CSessionManager::CancelIfPlayers() {
    if (livePlayers.empty()) return false;
    CancelAll();
    return true;
}

bool CSessionManager::ResetLocalPlayers() {
    CancelAll();
    hostDescriptor = PlayerDescriptor{};
    AddLiveLocalPlayer();
    return true;
}

void CSessionManager::AddLiveLocalPlayer() {
    const XenonSystemManager* online = Online();
    PlayerDescriptor descriptor;
    if (online) {
        descriptor.name = online->GetUserName().CStr();
        descriptor.xuid = online->GetUserXuid();
        descriptor.userIndex = online->GetActiveUserIndex();
    }
    livePlayers.push_back(descriptor);
}

void CSessionManager::AddSystemLinkLocalPlayer(int32_t userIndex) {
    if (!systemLinkPlayers.empty()) return;
    PlayerDescriptor descriptor;
    descriptor.name = localDescriptor.name;
    descriptor.userIndex = userIndex;
    descriptor.flags = {0, 0, 1, 0};
    // The service may still be acquiring the title address; it is asked again for at most a second.
    cOnlineService& service = cOnlineService::Get();
    sOnlineAddress address;
    const auto start = std::chrono::steady_clock::now();
    while (service.GetOwnAddress(&address) == 0) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
            kTitleAddressWaitSeconds) {
            DebugPrintf("__ONLINE__ no title address after %.0f s: the system-link player has none",
                        kTitleAddressWaitSeconds);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    descriptor.titleAddressA = address.IPv4();
    descriptor.titleAddressB = cOnlineService::AddressPort(address);
    descriptor.xuid = NewSystemLinkPlayerId();
    if (userIndex >= 0 && userIndex < static_cast<int32_t>(voiceAllowed.size()))
        voiceAllowed[static_cast<size_t>(userIndex)] = 1;
    systemLinkPlayers.push_back(descriptor);
}

void CSessionManager::CancelAll() {
    if (searchActive) {
        StopSearch();
        if (search.state == CSessionSearch::kQuerying) search.Release();
        if (byKey && lookup.state == CSessionSearch::kQuerying) lookup.Reset();
    }
    if (session.state == CSession::kStateCreated || session.state == CSession::kStateStarted) DeleteSession();
    livePlayers.clear();
    systemLinkPlayers.clear();
    DeleteConnectInfos(foundSessions);
}

MNetworkClientXLive* CSessionManager::ClientSession() const {
    if (!multiPlayer || MultiPlayerMode() != 2) return nullptr;
    return dynamic_cast<MNetworkClientXLive*>(multiPlayer->ClientTransport());
}

int32_t CSessionManager::MultiPlayerMode() const {
    if (multiPlayerMode) return multiPlayerMode();
    return multiPlayer ? multiPlayer->Mode() : 0;
}

bool CSessionManager::IsHostOfSession() const {
    return MultiPlayerMode() == 1;
}

void CSessionManager::FlushPending() {
    if (!endOfMatchDeferred) return;
    endOfMatchDeferred = false;
    if (!onMultiplayerMap || !onMultiplayerMap() || IsLocalNetwork() || !deferredEndOfMatch) return;
    deferredEndOfMatch(IsHostOfSession());
}

void CSessionManager::ResetSession() {
    FlushPending();
    DeleteSession();
}

void CSessionManager::Update(float frameTime) {
    ++updates;
    lastUpdateTime = frameTime;
    const bool systemLink = IsSystemLinkMode();
    CompleteSearch(IsLiveMode(), systemLink);
    if (joinPending) {
        MNetworkClientXLive* client = ClientSession();
        if (client && client->state == MNetworkClient::kStateConnecting &&
            client->OnSessionError() == cNetworkClient::kSessionCreated) {
            if (!foundSessions.empty() && foundSessions.front().connectInfo)
                client->ConnectToServerInner(*foundSessions.front().connectInfo);
            if (switchMultiView) switchMultiView(kSessionBrowserInterface);
            joinPending = false;
            return;
        }
    }
    session.Update();
    if (IsLiveMode()) MergeDropRates();
    if (voice.engine) VoiceUpdate(frameTime);
}

void CSessionManager::MergeDropRates() {
    XenonSystemManager* online = Online();
    if (!online || !getDropRates || !setDropRates) return;
    if (online->storageState == 4) {
        const std::array<uint32_t, 2> mine = getDropRates();
        const std::array<uint32_t, 2> merged = {std::max(mine[0], online->dropRateTc),
                                                std::max(mine[1], online->dropRateDc)};
        setDropRates(merged);
        online->storageState = 1;
        if (merged[0] != online->dropRateTc || merged[1] != online->dropRateDc)
            online->DropRateWrite(merged[0], merged[1]);
    } else if (online->storageState == 10) {
        setDropRates({0, 0});
        online->DropRateWrite(0, 0);
    }
}

// --- Searches ---

bool CSessionManager::StartSearch(const SessionSearchRequest& request) {
    if (searchActive) return false;
    resultsPublished = false;
    DeleteConnectInfos(foundSessions);
    if (IsSystemLinkMode() || livePlayers.empty()) {
        if (multiPlayer && multiPlayer->ClientTransport()) multiPlayer->ClientTransport()->StartEnumeration();
        searchActive = true;
        return true;
    }
    int32_t result = 0;
    if (request.byKey) {
        byKey = true;
        bySessionNumber = false;
        if (lookup.state == CSessionSearch::kParsed || lookup.state == CSessionSearch::kDone) lookup.Reset();
        if (lookup.state != CSessionSearch::kIdle) result = kResultUnexpected;
    } else if (request.bySessionNumber) {
        byKey = false;
        bySessionNumber = true;
        result = search.MatchmakingQueryById(request.sessionNumber, ranked);
    } else {
        byKey = bySessionNumber = false;
        const int32_t limitALow = request.hasLimitA ? request.limitA : -1;
        const int32_t limitAHigh = request.hasLimitA ? request.limitA : 0x7FFFFFFF;
        const int32_t limitBLow = request.hasLimitB ? request.limitB : -1;
        const int32_t limitBHigh = request.hasLimitB ? request.limitB : 0x7FFFFFFF;
        result = search.MatchmakingQueryByMode(request.modeFlags, request.maxRank, request.minRank, limitALow,
                                               limitAHigh, limitBLow, limitBHigh, -1, 0x7FFFFFFF, ranked);
    }
    if (result < 0) {
        errorCode = result;
        errorAcknowledged = false;
        return false;
    }
    searchActive = true;
    return true;
}

bool CSessionManager::StopSearch() {
    if (!searchActive) return false;
    if (IsSystemLinkMode() || livePlayers.empty()) {
        if (multiPlayer && multiPlayer->ClientTransport()) multiPlayer->ClientTransport()->EndEnumeration();
    } else {
        if (search.state == CSessionSearch::kQuerying) search.Release();
        if (lookup.state == CSessionSearch::kQuerying) lookup.Reset();
    }
    searchActive = false;
    return true;
}

void CSessionManager::CompleteSearch(bool liveMode, bool systemLink) {
    const int32_t polledState = byKey ? lookup.state : search.state;
    const int32_t doneState = byKey ? CSessionSearch::kParsed : CSessionSearch::kDone;
    if (liveMode) {
        if (searchActive && polledState == CSessionSearch::kParsed) searchActive = false;
        if (!bySessionNumber && !searchActive && resultsPublished && polledState == doneState) {
            resultsPublished = false;
            RebuildFoundSessions();
            if (browserRequest) browserRequest(kBrowserRefresh);
        }
    }
    const auto running = [](int32_t state) {
        return state == CSessionSearch::kQuerying || state == CSessionSearch::kProbing;
    };
    if (running(search.state) || running(lookup.state)) {
        const int32_t result = byKey ? lookup.Poll() : search.QosEvaluate();
        if (result == 0 && !resultsPublished && searchActive) {
            if (byKey)
                lookup.StartQosLookup();
            else if (!bySessionNumber)
                search.QosLookup();
            resultsPublished = true;
            RebuildFoundSessions();
        } else if (result == 0) {
            RebuildFoundSessions();
        } else if (result < 0) {
            if (byKey)
                lookup.Reset();
            else
                search.Release();
            searchActive = false;
        }
    } else if (systemLink && searchActive && MultiPlayerMode() == 2) {
        RebuildSystemLinkSessions();
    }
}

namespace {

void CopyQos(FoundSession& record, const sOnlineQosHost* qos) {
    if (!qos) return;
    record.pingMs = qos->rttMs;
    record.upBitsPerSecond = static_cast<int32_t>(std::min<uint32_t>(qos->upBitsPerSecond, INT32_MAX));
    record.downBitsPerSecond = static_cast<int32_t>(std::min<uint32_t>(qos->downBitsPerSecond, INT32_MAX));
}

std::u16string HostName(const std::array<char16_t, kHostNameUnits + 1>& name) {
    return std::u16string(name.data());
}

uint8_t RankByte(int32_t rank) {
    return static_cast<uint8_t>(std::clamp(rank, 0, 255));
}

} // namespace

void CSessionManager::RebuildFoundSessions() {
    DeleteConnectInfos(foundSessions);
    if (lookup.state == CSessionSearch::kParsed && !lookup.entries.empty()) {
        const LookupResultEntry& entry = lookup.entries.front();
        FoundSession record;
        record.connectInfo = std::make_unique<SessionConnectInfo>();
        record.connectInfo->sessionId = entry.sessionId;
        record.connectInfo->key = entry.key;
        record.connectInfo->hostAddress = entry.hostAddress;
        record.hostName = HostName(entry.hostName);
        record.mapIndex = entry.mapIndex;
        CopyQos(record, entry.qos);
        foundSessions.push_back(std::move(record));
        lookup.Reset();
        searchActive = false;
        return;
    }
    for (uint32_t i = 0; i < search.count; ++i) {
        const SearchResultEntry& entry = search.entries[i];
        FoundSession record;
        record.connectInfo = std::make_unique<SessionConnectInfo>();
        record.connectInfo->sessionId = entry.sessionId;
        record.connectInfo->key = entry.key;
        record.connectInfo->hostAddress = entry.hostAddress;
        record.players = static_cast<int32_t>(entry.slotCounts[2] + entry.slotCounts[3]);
        record.maxPlayers = entry.maxPlayers;
        record.hostName = HostName(entry.hostName);
        record.mapIndex = entry.mapIndex;
        record.minRank = RankByte(entry.minRank);
        record.maxRank = RankByte(entry.maxRank);
        record.settings = entry.settings;
        record.requiredContent = entry.requiredContent;
        record.dropRateA = entry.dropRateA;
        record.dropRateB = entry.dropRateB;
        record.extraValue = entry.extraValue;
        CopyQos(record, entry.qos);
        foundSessions.push_back(std::move(record));
    }
    search.Release();
    searchActive = false;
}

void CSessionManager::RebuildSystemLinkSessions() {
    DeleteConnectInfos(foundSessions);
    MNetworkJoinClient* client = multiPlayer ? multiPlayer->ClientTransport() : nullptr;
    if (!client) return;
    int32_t position = 0;
    for (const std::unique_ptr<MFoundGame>& game : client->FoundGames()) {
        const int32_t at = position++;
        if (!game || !game->sessionInfo) continue;
        MSessionInfo info;
        std::memcpy(&info, game->sessionInfo.get(), sizeof(info));
        info.name[sizeof(info.name) - 1] = 0;
        if (info.maxPlayers + info.privatePlayers - info.privateSlots - info.players <= 0) continue;
        FoundSession record;
        record.hostIndex = static_cast<uint8_t>(std::min(at, 254));
        for (size_t c = 0; c < 50 && info.name[c]; ++c)
            record.hostName.push_back(static_cast<char16_t>(static_cast<unsigned char>(info.name[c])));
        for (size_t s = 0; s < record.settings.size(); ++s)
            record.settings[s] = static_cast<int32_t>(info.settings[s]);
        record.mapIndex = record.settings[1];
        record.players = info.players;
        record.maxPlayers = info.maxPlayers;
        record.minRank = info.minRank;
        record.maxRank = info.maxRank;
        record.requiredContent = info.RequiredContent();
        record.dropRateA = info.dropRateA;
        record.dropRateB = info.dropRateB;
        record.extraValue = info.ExtraValue();
        record.pingMs = 0;
        record.upBitsPerSecond = record.downBitsPerSecond =
            static_cast<int32_t>(cOnlineService::kLocalLinkBitsPerSecond);
        foundSessions.push_back(std::move(record));
    }
}

void CSessionManager::JoinFoundSession(const FoundSession& record) {
    if (!browserJoin) return;
    if (livePlayers.empty()) AddLiveLocalPlayer();
    SetOnlineMode(kModeLive);
    ResetVoice(true);
    DeleteConnectInfos(foundSessions);
    foundSessions.push_back(record);
    browserJoin(foundSessions.back());
    joinPending = true;
}

// --- The online session ---

bool CSessionManager::CreateSession(const sGameDescription& description) {
    if (session.state == CSession::kStateCreated || session.state == CSession::kStateStarted) DeleteSession();
    session.sessionNumber = 0;
    session.SetupFromDescription(description);
    const XenonSystemManager* online = Online();
    const int32_t result =
        session.Create(description, ranked, online ? online->dropRateTc : 0, online ? online->dropRateDc : 0);
    if (result < 0) {
        session.TerminateXNet();
        errorCode = result;
        errorAcknowledged = false;
    } else {
        sessionHandle = session.handle;
    }
    voice.headsetChanged = 1;
    return result >= 0;
}

bool CSessionManager::DeleteSession() {
    if (playing) EndSessionPlay();
    session.Delete();
    sessionHandle = 0;
    return true;
}

bool CSessionManager::HasSession() const {
    return session.state == CSession::kStateStarted || session.state == CSession::kStateDeleting ||
           session.state == CSession::kStateCreated;
}

void CSessionManager::SetSessionProperties(const std::array<int32_t, kLobbySettingCount>& settings, int32_t maxRank,
                                           int32_t minRank, uint64_t requiredContent, int32_t dropRateA,
                                           int32_t dropRateB) {
    session.SetProperties(settings, maxRank, minRank, requiredContent, dropRateA, dropRateB, false);
}

void CSessionManager::PublishMapProperty() {
    if (currentDescription) session.PublishMap(currentDescription().localMap);
}

void CSessionManager::PublishSceneSettings(int32_t mapId, const std::array<int32_t, kLobbySettingCount>& settings,
                                           int32_t maxRank, int32_t minRank) {
    if (session.state != CSession::kStateCreated && session.state != CSession::kStateStarted) return;
    session.PublishMap(mapId);
    session.SetProperties(settings, maxRank, minRank, session.requiredContent, session.dropRateA, session.dropRateB,
                          false);
}

bool CSessionManager::SetQosListening(bool listening) {
    if (!HasSession()) return false;
    if (!listening && session.qosListening) {
        StartSessionPlay();
        session.QosListen(CSession::TitleData(), 0);
        return true;
    }
    if (listening && !session.qosListening) {
        session.StopQosListener();
        return true;
    }
    return false;
}

bool CSessionManager::StartMatch() {
    if (!IsHostOfSession() || !IsLiveMode() ||
        (session.state != CSession::kStateCreated && session.state != CSession::kStateStarted))
        return false;
    if (currentDescription) session.SetupFromDescription(currentDescription());
    return session.Start() == 0;
}

bool CSessionManager::RestartMatch() {
    if (!IsHostOfSession() || !IsLiveMode() ||
        (session.state != CSession::kStateCreated && session.state != CSession::kStateStarted))
        return false;
    return session.Start() == 0;
}

void CSessionManager::StartSessionPlay() {
    if (playing) EndSessionPlay();
    if (MultiPlayerMode() == 0 || IsSystemLinkMode()) return;
    if (IsHostOfSession())
        session.StartService();
    else if (MNetworkClientXLive* client = ClientSession())
        client->StartSession();
    playing = true;
    endTimer = -1.0f;
}

void CSessionManager::EndSessionPlay() {
    if (!playing) return;
    playing = false;
    if (MultiPlayerMode() == 0 || IsSystemLinkMode()) return;
    if (IsHostOfSession()) {
        session.EndService();
    } else if (MNetworkClientXLive* client = ClientSession()) {
        if (client->state > MNetworkClient::kStateConnecting) client->EndSession();
    }
}

void CSessionManager::Tick(float elapsedSeconds) {
    if (!playing || endTimer < 0.0f) return;
    endTimer -= elapsedSeconds;
    if (endTimer < 0.0f) EndSessionPlay();
}

int32_t CSessionManager::RegisterArbitration() {
    if (IsSystemLinkMode() || !ranked) return 0;
    if (MNetworkClientXLive* client = ClientSession()) return ServiceFailureOrZero(client->RegisterArbitration());
    if (IsHostOfSession()) return session.RegisterArbitration();
    return kResultUnexpected;
}

int32_t CSessionManager::ServiceFailureOrZero(uint32_t answer) {
    return answer == kOnlineSuccess ? 0 : ServiceFailure(answer);
}

void CSessionManager::AddSessionPlayer(const sSessionPlayer& player, bool invited) {
    const bool known = std::any_of(sessionPlayers.begin(), sessionPlayers.end(),
                                   [&](const sSessionPlayer& entry) { return entry.id == player.id; });
    if (!known) {
        sessionPlayers.push_back(player);
        RefreshFriendsInSession();
    }
    if (IsSystemLinkMode()) return;
    const uint64_t own = ActiveXuid();
    const bool local = player.id == own || player.id == 0;
    if (MNetworkClientXLive* client = ClientSession()) {
        if (local)
            client->JoinLocalPlayer(invited);
        else
            client->JoinRemotePlayer(player.id, invited);
    } else if (IsHostOfSession() && !local) {
        session.JoinRemotePlayer(player.id, invited);
    }
    if (SignedInOnline() && player.id == own) {
        if (XenonSystemManager* online = Online()) online->DropRateRead();
    }
}

void CSessionManager::RemoveSessionPlayer(const sSessionPlayer& player) {
    std::erase_if(sessionPlayers, [&](const sSessionPlayer& entry) { return entry.id == player.id; });
    std::erase(friends, player.id);
    if (IsSystemLinkMode()) return;
    if (MNetworkClientXLive* client = ClientSession()) {
        if (player.id == ActiveXuid())
            client->RemoveLocalPlayer();
        else
            client->RemoveRemotePlayer(player.id);
    } else if (IsHostOfSession()) {
        session.LeaveRemotePlayer(player.id);
    }
}

const uint64_t* CSessionManager::GetCurrentSessionId() const {
    if (session.state == CSession::kStateCreated || session.state == CSession::kStateStarted)
        return &session.sessionNumber;
    if (const MNetworkClientXLive* client = ClientSession();
        client && client->state > MNetworkClient::kStateConnecting) {
        uint64_t id = 0;
        for (size_t i = 0; i < client->sessionInfo.keyId.size(); ++i)
            id |= static_cast<uint64_t>(client->sessionInfo.keyId[i]) << (8 * i);
        clientSessionId = id;
        return &clientSessionId;
    }
    return &defaultSessionId;
}

// --- The last error ---

std::string CSessionManager::GetErrorName() const {
    if (updateRequired && errorCode != 0) return "live_err_update_required";
    switch (static_cast<uint32_t>(errorCode)) {
    case 0:
        return "";
    case 0x60192009u:
        return "sys_link_no_cable_err";
    case 0x80151000u:
    case 0x80151004u:
        return "live_err_connection_lost";
    case 0x80151001u:
        return "live_err_cannot_access_service";
    case 0x80151003u:
        return "live_err_servers_too_busy";
    case 0x80151005u:
        return "live_err_duplicate_logon";
    case 0x80151006u:
        return "live_err_invalid_user";
    case 0x80155100u:
        return "live_err_invalid_session_id";
    case 0x80155109u:
        return "Session Match overflow";
    default:
        return "live_err_unknown";
    }
}

int32_t CSessionManager::ClearError(bool keep) {
    if (!keep) {
        errorCode = 0;
        errorAcknowledged = false;
    }
    return 0;
}

// --- Voice, mute state and friends ---

void CSessionManager::InitVoice() {
    if (voice.engine) voice.Release();
    voice.Init();
}

void CSessionManager::ReleaseVoice() {
    if (voice.engine) voice.Release();
}

void CSessionManager::ResetVoice(bool clear) {
    if (clear) {
        if (voice.engine) voice.Release();
        for (size_t i = 0; i < 4; ++i) {
            userVoiceLists[i].clear();
            voiceAllowed[i] = 1;
        }
    }
    if (!voice.engine) voice.Init();
}

void CSessionManager::ResetVoiceAll(bool clear) {
    if (clear) {
        if (voice.engine) voice.Release();
        for (size_t i = 0; i < userVoiceLists.size(); ++i) {
            userVoiceLists[i].clear();
            voiceAllowed[i] = 1;
        }
    }
    if (!voice.engine) voice.Init();
}

void CSessionManager::AddTalker(uint64_t id) {
    if (!voice.engineActive) return;
    voice.RegisterRemoteTalker(id);
    for (const PlayerDescriptor& player : GetLocalPlayers()) {
        if (player.userIndex < 0 || player.userIndex >= static_cast<int32_t>(voiceAllowed.size())) continue;
        if (voiceAllowed[static_cast<size_t>(player.userIndex)])
            voice.SetTalkerPriority(id, player.userIndex, player.userIndex);
        else
            voice.SetTalkerGameMute(id, player.userIndex, 1);
    }
}

void CSessionManager::RemoveTalker(uint64_t id) {
    if (voice.engineActive) voice.UnregisterRemoteTalker(id);
}

void CSessionManager::SetTalkerBlockedForFirstPlayer(uint64_t id, int32_t, int32_t, bool blocked) {
    const std::vector<PlayerDescriptor>& players = GetLocalPlayers();
    if (!players.empty()) voice.SetTalkerGameMute(id, players.front().userIndex, blocked ? 1 : 0);
}

void CSessionManager::SetTalkerSystemMute(uint64_t id, int32_t userIndex, bool muted) {
    if (voice.engineActive) voice.SetTalkerSystemMute(id, userIndex, muted ? 1 : 0);
}

bool CSessionManager::IsTalking(uint64_t id, int32_t userIndex) {
    return voice.engineActive && voice.IsTalking(id, userIndex);
}

void CSessionManager::ApplyVoiceMute(uint8_t mode) {
    const std::vector<PlayerDescriptor>& players = GetLocalPlayers();
    if (players.empty()) return;
    const int32_t first = players.front().userIndex;
    if (mode == 0) {
        voice.SetMuteAll(first, 0);
    } else if (mode == 1) {
        const bool spared = std::any_of(players.begin(), players.end(), [](const PlayerDescriptor& player) {
            return player.flags[2] == 0 && player.value0 == 0;
        });
        if (!spared) voice.SetMuteAll(first, 1);
    }
}

uint8_t CSessionManager::GetUserVoiceState(int32_t userIndex) const {
    if (userIndex < 0 || userIndex > 3 || !voiceAllowed[static_cast<size_t>(userIndex)]) return 0;
    return userVoiceState[static_cast<size_t>(userIndex)];
}

bool CSessionManager::SetVoiceMask(const std::string& name, int32_t userIndex) {
    if (!voice.engineActive || userIndex < 0 || userIndex > 3) return false;
    if (std::find(voiceMaskNames.begin(), voiceMaskNames.end(), name) != voiceMaskNames.end())
        voiceMasks[static_cast<size_t>(userIndex)] = name;
    return false;
}

const std::string* CSessionManager::GetVoiceMask(int32_t userIndex) const {
    return userIndex >= 0 && userIndex < 4 ? &voiceMasks[static_cast<size_t>(userIndex)] : nullptr;
}

bool CSessionManager::IsPlayerMuted(uint64_t id) const {
    const int32_t user = ActiveUserIndex();
    if (user > 1) return true;
    bool muted = false;
    cOnlineService::Get().IsUserMuted(user, id, &muted);
    return muted;
}

void CSessionManager::RefreshMuteState(uint64_t id) {
    if (setMuted) setMuted(id, IsPlayerMuted(id));
}

void CSessionManager::RefreshMuteStates() {
    const XenonSystemManager* online = Online();
    if (MultiPlayerMode() == 0 || !online || !online->IsActive() || !presentPlayers || !setMuted) return;
    for (uint64_t id : presentPlayers())
        setMuted(id, IsPlayerMuted(id));
}

void CSessionManager::ReceiveVoiceData(uint64_t talkerId, const std::vector<std::array<uint8_t, 10>>& packets) {
    if (friendsOnly && std::find(friends.begin(), friends.end(), talkerId) == friends.end()) return;
    if (!(voiceWindowOpen && voiceWindowOpen()) || !voice.engineActive) return;
    for (const auto& packet : packets)
        voice.SubmitRemoteVoice(talkerId, packet.data());
}

void CSessionManager::VoiceUpdate(float elapsedSeconds) {
    friendsTimer += elapsedSeconds;
    if (friendsTimer > kFriendsRefreshSeconds) RefreshFriendsInSession();
    if (voice.Update()) RefreshMuteStates();
    if (voice.engine && pushToTalkHeld) voice.engine->SetPushToTalk(pushToTalkHeld());
    if (!(voiceWindowOpen && voiceWindowOpen())) return;
    CaptureAndSendVoice();
    if (voice.headsetChanged && IsLiveMode()) {
        MVoiceChangeMsg message;
        message.talkerId = ActiveXuid();
        message.voiceState = voice.headsetPresent != 0;
        if (sendVoiceChange) {
            sendVoiceChange(message);
        } else if (multiPlayer && IsHostOfSession()) {
            multiPlayer->SendToAll(message);
        } else if (multiPlayer && MultiPlayerMode() == 2) {
            multiPlayer->SendToServer(message);
        }
        voice.headsetChanged = 0;
    }
}

void CSessionManager::CaptureAndSendVoice() {
    // Players of a local-network match talk as well as online ones: their voice goes the same way,
    // through the match's own session. A local player has no signed-in user: its descriptor's
    // user index stands for it.
    const std::vector<PlayerDescriptor>& locals = GetLocalPlayers();
    const int32_t user = IsSystemLinkMode() ? (locals.empty() ? -1 : locals.front().userIndex) : ActiveUserIndex();
    if (!(IsLiveMode() || IsSystemLinkMode()) || user < 0 || user > 3 || !voiceAllowed[static_cast<size_t>(user)] ||
        !voice.IsLocalTalking(user))
        return;
    uint8_t buffer[2 * CVoiceChat::kReadBytes] = {};
    const int32_t packets = voice.ReadLocalVoice(buffer);
    for (int32_t i = 0; i < packets; ++i) {
        std::array<uint8_t, 10> packet{};
        std::copy_n(buffer + i * CVoiceChat::kPacketBytes, CVoiceChat::kPacketBytes, packet.begin());
        voiceBatch.push_back(packet);
    }
    if (voiceBatch.size() > 19) {
        const std::vector<PlayerDescriptor>& players = GetLocalPlayers();
        voiceBatchTalker = players.empty() ? 0 : players.front().xuid;
        if (sendVoice)
            sendVoice(voiceBatchTalker, voiceBatch);
        else if (multiPlayer)
            SendVoiceThroughSession(*multiPlayer, voiceBatchTalker, voiceBatch);
        voiceBatch.clear();
    }
}

void CSessionManager::RefreshFriendsInSession() {
    friends.clear();
    if (SignedInOnline()) {
        const int32_t user = ActiveUserIndex();
        for (const sSessionPlayer& player : sessionPlayers) {
            bool isFriend = false;
            if (cOnlineService::Get().AreUsersFriends(user, player.id, &isFriend) == kOnlineSuccess && isFriend)
                friends.push_back(player.id);
        }
    }
    friendsTimer = 0.0f;
}

// --- Statistics ---

CSessionManager::tStatsRecord CSessionManager::StatsRecordOf(const OnlinePlayerRecord& entry) {
    tStatsRecord record;
    record.onlineId = entry.playerIdCopy;
    record.first = entry.missionStatsId;
    record.second = entry.gameMode;
    record.flag = entry.ranked != 0;
    record.values = {entry.awardCount, entry.outcome, entry.position, 0, entry.scoreB, entry.score};
    return record;
}

bool CSessionManager::WriteMatchStatistics() {
    endTimer = -1.0f;
    if (IsSystemLinkMode()) return false;
    endTimer = 60.0f;
    const MNetworkClientXLive* client = ClientSession();
    const int32_t handle = client ? client->sessionHandle : session.handle;
    if (handle == 0 || handle == -1) return false;
    std::vector<OnlinePlayerRecord> sorted = GetPlayerList();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const OnlinePlayerRecord& a, const OnlinePlayerRecord& b) { return a.score > b.score; });
    const int32_t winner = sorted.empty() ? 0 : sorted.front().team;
    statisticsList.clear();
    const auto n = static_cast<int32_t>(sorted.size());
    for (int32_t i = 0; i < n; ++i) {
        OnlinePlayerRecord& record = sorted[static_cast<size_t>(i)];
        record.sessionHandle = handle;
        record.playerIdCopy = record.playerId;
        record.missionStatsId = missionStatsId;
        record.ranked = ranked ? 1 : 0;
        record.position = ranked ? n - i - 1 : 0;
        record.outcome = record.team == winner ? 1 : 2;
        statisticsList.push_back(record);
    }
    const bool sent = IsHostOfSession() && multiPlayer;
    if (sent) {
        MSessionManagerMsg message;
        message.step = MSessionManagerMsg::kResultStep;
        for (const OnlinePlayerRecord& entry : statisticsList)
            message.results.push_back(StatsRecordOf(entry));
        multiPlayer->SendToAll(message);
    }
    if (!statisticsList.empty() && leaderboardWrite) {
        const OnlinePlayerRecord& first = statisticsList.front();
        leaderboardWrite(first.sessionHandle, first.playerIdCopy, first.missionStatsId, first.gameMode,
                         first.ranked != 0, first.awardCount, first.outcome, first.position, 0, first.scoreB,
                         first.score);
    }
    return sent;
}

void CSessionManager::WriteSinglePlayerStatistics() {
    const XenonSystemManager* online = Online();
    if (!online || !online->IsActive() || missionStatsId < 1 || !singlePlayerScore) return;
    const sSinglePlayerScore score = singlePlayerScore(missionStatsId);
    if (!score.hasGroup) return;
    cOnlineService& service = cOnlineService::Get();
    const int32_t user = online->GetActiveUserIndex();
    service.SetUserContext(user, kContextGameType, 1);
    uint64_t nonce = 0;
    sOnlineSessionInfo info;
    sOnlineOperation operation;
    int32_t handle = 0;
    if (service.SessionCreate(kSinglePlayerSessionFlags, user, 4, 2, &nonce, &info, &operation, &handle) !=
            kOnlineIoPending ||
        handle == 0)
        return;
    // The short session is made and used at once: its creation is waited for here.
    while (!service.OperationFinished(&operation)) {
        if (service.holdOperations) {
            service.CancelOperation(&operation);
            break;
        }
    }
    if (service.GetOperationResult(&operation, nullptr) == kOnlineSuccess) {
        service.JoinLocalUser(handle, user, false);
        service.SessionStart(handle);
        if (leaderboardWrite)
            leaderboardWrite(handle, online->GetUserXuid(), missionStatsId, -1, false, score.valueA,
                             score.valueB != 0 ? 2 : 1, 0, 0, score.groupScoreB, std::max(score.groupScore, 0));
        service.SessionEnd(handle);
        service.SessionDelete(handle);
    }
    service.CloseHandle(handle);
}
