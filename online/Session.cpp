#include "online/Session.h"

#include "core/DebugLog.h"
#include "online/SessionSearch.h"
#include "online/XenonSystemManager.h"

#include <algorithm>

namespace {

int32_t ActiveUser() {
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    return manager ? manager->GetActiveUserIndex() : XenonSystemManager::kNoUser;
}

uint64_t ActiveUserId() {
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    return manager ? manager->GetUserXuid() : 0;
}

// Mode flag values of a game mode (setting 2): island capture 0-3, duel 4, escort 5, siege 6,
// competitive 7.
struct sModeFlags {
    int32_t islandCapture, duel, escort, siege, competitive;
};
sModeFlags ModeFlags(int32_t gameMode) {
    return {gameMode >= 0 && gameMode <= 3 ? 1 : 0, gameMode == 4 ? 1 : 0, gameMode == 5 ? 1 : 0, gameMode == 6 ? 1 : 0,
            gameMode == 7 ? 1 : 0};
}

uint64_t SessionNumberOf(const tOnlineKeyId& id) {
    uint64_t number = 0;
    for (size_t i = 0; i < id.size(); ++i)
        number |= static_cast<uint64_t>(id[i]) << (8 * i);
    return number;
}

} // namespace

int32_t ServiceFailure(uint32_t answer) {
    if (static_cast<int32_t>(answer) < 0) return static_cast<int32_t>(answer);
    // A service error number in the result-code form of its facility (0x8007xxxx).
    return answer == 0 ? kResultUnexpected : static_cast<int32_t>(0x80070000u | (answer & 0xFFFFu));
}

CSession::~CSession() {
    if (state != kStateNone && overlapped.result == kOnlineIoPending)
        cOnlineService::Get().CancelOperation(&overlapped);
}

std::vector<uint8_t> CSession::TitleData() {
    const char title[] = "Vardeck Orelan";
    return std::vector<uint8_t>(title, title + sizeof(title) - 1);
}

void CSession::SetupFromDescription(const sGameDescription& description) {
    hostName.clear();
    for (size_t i = 0; i < description.name.size() && i < kHostNameUnits; ++i)
        hostName.push_back(static_cast<char16_t>(static_cast<unsigned char>(description.name[i])));
    publicSlots = description.privatePlayers + description.maxPlayers - description.players - description.privateSlots;
    privateSlots = description.privateSlots - description.privatePlayers;
    minRank = description.minRank;
    maxRank = description.maxRank;
    dropRateA = description.dropRateA;
    dropRateB = description.dropRateB;
    requiredContent = description.requiredContent;
    extraValue = description.extraValue;
    settings = description.settings;
}

void CSession::Publish(uint32_t id, int64_t value) {
    cOnlineService::Get().SetUserProperty(ActiveUser(), id, value);
}

void CSession::SetProperties(const std::array<int32_t, kLobbySettingCount>& s, int32_t newMaxRank, int32_t newMinRank,
                             uint64_t newRequiredContent, int32_t newDropRateA, int32_t newDropRateB, bool force) {
    if (force || s[2] != settings[2]) {
        const sModeFlags flags = ModeFlags(s[2]);
        Publish(kPropertyIslandCapture, flags.islandCapture);
        Publish(kPropertyDuel, flags.duel);
        Publish(kPropertyEscort, flags.escort);
        Publish(kPropertySiege, flags.siege);
        Publish(kPropertyCompetitive, flags.competitive);
    }
    if (force || newMaxRank != maxRank) Publish(kPropertyMaxRank, newMaxRank);
    if (force || newMinRank != minRank) Publish(kPropertyMinRank, newMinRank);
    if (force || newDropRateA != dropRateA) Publish(kPropertyDropRateA, newDropRateA);
    if (force || newDropRateB != dropRateB) Publish(kPropertyDropRateB, newDropRateB);
    if (force || publishedExtraValue != extraValue) Publish(kPropertyExtraValue, static_cast<int64_t>(extraValue));
    if (force || publishedSessionNumber != sessionNumber)
        Publish(kPropertySessionNumber, static_cast<int64_t>(sessionNumber));
    if (force || newRequiredContent != requiredContent)
        Publish(kPropertyRequiredContent, static_cast<int64_t>(newRequiredContent));
    const std::pair<int32_t, uint32_t> rows[] = {{3, kPropertyMapSize},       {4, kPropertyUnitType},
                                                 {5, kPropertyResourceLimit}, {6, kPropertyTimeLimit},
                                                 {7, kPropertyTimeLimit},     {8, kPropertyPointLimit},
                                                 {9, kPropertyRoundLimit},    {10, kPropertyEnablePowerups},
                                                 {11, kPropertyEnableMap},    {12, kPropertyReloadPayload}};
    // TimeLimit_IC goes under TimeLimit's id after it: the second value is the one that stays.
    for (const auto& [setting, id] : rows)
        if (force || s[static_cast<size_t>(setting)] != settings[static_cast<size_t>(setting)])
            Publish(id, s[static_cast<size_t>(setting)]);
    settings = s;
    maxRank = newMaxRank;
    minRank = newMinRank;
    requiredContent = newRequiredContent;
    dropRateA = newDropRateA;
    dropRateB = newDropRateB;
    publishedSessionNumber = sessionNumber;
    publishedExtraValue = extraValue;
}

void CSession::PublishMap(const std::optional<int32_t>& map) {
    if (map) Publish(kPropertyMap, *map);
}

int32_t CSession::Create(const sGameDescription& description, bool ranked, uint32_t storedDropRateA,
                         uint32_t storedDropRateB) {
    cOnlineService& service = cOnlineService::Get();
    if (state != kStateNone) {
        // A creation or deletion still running would lose its record below: a pending delete is
        // finished at once, so that the old session is gone and no longer found by searches.
        service.CancelOperation(&overlapped);
        if (state == kStateDeleting && handle != -1) {
            service.SessionDelete(handle);
            service.CloseHandle(handle);
            handle = -1;
        }
        StopQosListener();
        state = kStateNone;
        startRequested = 0;
    }
    overlapped = sOnlineOperation{};
    const int32_t user = ActiveUser();
    service.SetUserContext(user, kContextGameMode, 0);
    service.SetUserContext(user, kContextGameType, ranked ? 0 : 1);
    const uint32_t answer = service.SessionCreate(ranked ? kFlagsRanked : kFlagsUnranked, user, publicSlots,
                                                  privateSlots, &nonce, &info, &overlapped, &handle);
    PublishMap(description.localMap);
    SetProperties(description.settings, description.maxRank, description.minRank, description.requiredContent,
                  static_cast<int32_t>(std::max(static_cast<uint32_t>(description.dropRateA), storedDropRateA)),
                  static_cast<int32_t>(std::max(static_cast<uint32_t>(description.dropRateB), storedDropRateB)), true);
    if (answer != kOnlineIoPending) {
        // The session will never exist: the caller hears the failure rather than a success.
        DebugPrintf("__ONLINE__ XSessionCreate failed %u", answer);
        return ServiceFailure(answer);
    }
    serviceStarted = serviceEnded = keepOnDelete = false;
    state = kStateCreating;
    return 0;
}

int32_t CSession::OnCreateComplete() {
    cOnlineService& service = cOnlineService::Get();
    if (!service.OperationFinished(&overlapped)) return 0;
    if (service.GetOperationResult(&overlapped, nullptr) != kOnlineSuccess) {
        DebugPrintf("__ONLINE__ session creation failed %x", service.GetExtendedError(&overlapped));
        return kResultUnexpected;
    }
    sessionNumber = SessionNumberOf(info.keyId);
    keyCopy = info.key;
    if (nonceHook) nonceHook(nonce);
    state = kStateCreated;
    QosListen(TitleData(), 0);
    JoinLocalUser();
    if (startRequested) Start();
    return 0;
}

int32_t CSession::Update() {
    int32_t result = 0;
    if (state == kStateCreating) {
        result = OnCreateComplete();
    } else if (state == kStateDeleting) {
        StopQosListener();
        OnDeleteComplete();
    } else if (state > kStateCreated) {
        result = kResultUnexpected;
    }
    if (result < 0) TerminateXNet();
    return result;
}

int32_t CSession::Start() {
    if (state == kStateCreating || state == kStateStarted) {
        startRequested = 1;
        return 0;
    }
    if (state == kStateCreated) {
        state = kStateStarted;
        return 0;
    }
    return kResultUnexpected;
}

void CSession::StartService() {
    if (serviceStarted) return;
    serviceStarted = true;
    serviceEnded = false;
    cOnlineService::Get().SessionStart(handle);
}

void CSession::EndService() {
    if (serviceEnded) return;
    if (!serviceStarted) StartService();
    serviceStarted = false;
    serviceEnded = true;
    cOnlineService::Get().SessionEnd(handle);
}

int32_t CSession::Delete() {
    cOnlineService& service = cOnlineService::Get();
    if (state != kStateNone) EndService();
    if (state == kStateCreating || state == kStateStarted || state == kStateDeleting) {
        service.CancelOperation(&overlapped);
        state = kStateNone;
        startRequested = 0;
    } else if (state != kStateCreated) {
        return 0;
    }
    overlapped = sOnlineOperation{};
    if (!keepOnDelete) {
        service.SessionDelete(handle, &overlapped);
        state = kStateDeleting;
    }
    return 0;
}

void CSession::OnDeleteComplete() {
    cOnlineService& service = cOnlineService::Get();
    if (!service.OperationFinished(&overlapped)) return;
    service.CloseHandle(handle);
    handle = -1;
    if (service.GetOperationResult(&overlapped, nullptr) == kOnlineSuccess) {
        state = kStateNone;
        startRequested = 0;
    }
}

void CSession::JoinLocalUser() {
    cOnlineService::Get().JoinLocalUser(handle, ActiveUser(), false);
}

void CSession::LeaveLocalUser() {
    cOnlineService::Get().LeaveLocalUser(handle, ActiveUser());
}

int32_t CSession::JoinRemotePlayer(uint64_t id, bool invited) {
    const uint32_t answer = cOnlineService::Get().JoinRemoteUser(handle, id, invited);
    return answer == kOnlineSuccess ? 0 : ServiceFailure(answer);
}

int32_t CSession::LeaveRemotePlayer(uint64_t id) {
    if (id == ActiveUserId()) {
        LeaveLocalUser();
        return 0;
    }
    const uint32_t answer = cOnlineService::Get().LeaveRemoteUser(handle, id);
    return answer == kOnlineSuccess ? 0 : ServiceFailure(answer);
}

int32_t CSession::RegisterArbitration() {
    cOnlineService& service = cOnlineService::Get();
    uint32_t size = 0;
    if (service.RegisterArbitration(handle, nonce, &size, nullptr) != kOnlineInsufficientBuffer)
        return kResultUnexpected;
    std::vector<uint8_t> result(size);
    const uint32_t answer = service.RegisterArbitration(handle, nonce, &size, result.data());
    return answer == kOnlineSuccess ? 0 : ServiceFailure(answer);
}

int32_t CSession::QosListen(const std::vector<uint8_t>& data, uint32_t bitsPerSecond) {
    uint32_t flags = cOnlineService::kQosListenSetData;
    if (bitsPerSecond != 0) flags |= cOnlineService::kQosListenSetRate;
    if (!qosListening) flags |= cOnlineService::kQosListenEnable;
    const uint32_t answer = cOnlineService::Get().QosListen(info.keyId, data, bitsPerSecond, flags);
    if (answer != kOnlineSuccess) return ServiceFailure(answer);
    qosListening = true;
    return 0;
}

int32_t CSession::StopQosListener() {
    if (!qosListening) return 0;
    const uint32_t answer = cOnlineService::Get().QosListen(info.keyId, {}, 0, cOnlineService::kQosListenRelease);
    if (answer != kOnlineSuccess) return ServiceFailure(answer);
    qosListening = false;
    return 0;
}

void CSession::TerminateXNet() {
    state = kStateNone;
    startRequested = 0;
    if (qosListening) StopQosListener();
}
