#include "online/VoiceChat.h"

#include "online/OnlineService.h"
#include "online/SessionSearch.h"
#include "online/XenonSystemManager.h"

namespace {

bool UserSignedIn() {
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    return manager && manager->GetUserSigninState(0) != 0;
}

} // namespace

CVoiceChat::~CVoiceChat() {
    Release();
    if (listener != -1) cOnlineService::Get().CloseListener(listener);
}

int32_t CVoiceChat::Init() {
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    if (!manager || !manager->IsActive()) return 0;
    bool restricted = false;
    if (manager->IsSignedInOnline() && !manager->CheckVoicePrivilege(&restricted)) return 0;
    localTalkerRegistered[0] = 0;
    muteAll[0] = 0;
    headsetPresent = 0;
    headsetChanged = 0;
    cOnlineService& service = cOnlineService::Get();
    const uint32_t answer = service.CreateVoiceEngine(&engine);
    if (answer != kOnlineSuccess || !engine) {
        engine = nullptr;
        return static_cast<int32_t>(answer ? answer : cVoiceEngine::kFail);
    }
    if (listener == -1) listener = service.CreateListener(cOnlineService::kAreaSystem);
    talkerCount = 0;
    frameCounter = 0;
    engineActive = 1;
    if (UserSignedIn()) {
        headsetPresent = engine->IsHeadsetPresent(0) ? 1 : 0;
        headsetChanged = 1;
    }
    if (listener == -1 || listener == 0) {
        Release();
        return kResultOutOfMemory;
    }
    return 0;
}

void CVoiceChat::Release() {
    if (!engine) {
        engineActive = 0;
        return;
    }
    for (int32_t i = 0; i < talkerCount; ++i)
        engine->UnregisterRemoteTalker(talkers[static_cast<size_t>(i)].id);
    talkerCount = 0;
    if (localTalkerRegistered[0]) {
        engine->UnregisterLocalTalker(0);
        localTalkerRegistered[0] = 0;
    }
    cOnlineService::Get().ReleaseVoiceEngine();
    engine = nullptr;
    engineActive = 0;
}

void CVoiceChat::RegisterLocalTalker() {
    if (!engine) return;
    previousUser = currentUser;
    const XenonSystemManager* manager = XenonSystemManager::Instance();
    currentUser = manager ? manager->GetActiveUserIndex() : XenonSystemManager::kNoUser;
    if (!localTalkerRegistered[0] && engine->RegisterLocalTalker(0) == cVoiceEngine::kSuccess)
        localTalkerRegistered[0] = 1;
    engine->StartLocalProcessingModes(0, cVoiceEngine::kModeChat);
    engine->StopLocalProcessingModes(0, cVoiceEngine::kModeLoopback);
}

VoiceTalker* CVoiceChat::Find(uint64_t id) {
    for (int32_t i = 0; i < talkerCount; ++i)
        if (talkers[static_cast<size_t>(i)].id == id) return &talkers[static_cast<size_t>(i)];
    return nullptr;
}

const VoiceTalker* CVoiceChat::Find(uint64_t id) const {
    return const_cast<CVoiceChat*>(this)->Find(id);
}

int32_t CVoiceChat::RegisterRemoteTalker(uint64_t id) {
    if (!engine || Find(id)) return 0;
    // The engine's refusal of a seventeenth talker comes before the table grows.
    const uint32_t answer = engine->RegisterRemoteTalker(id);
    if (answer != cVoiceEngine::kSuccess) return static_cast<int32_t>(answer);
    if (talkerCount >= kMaxTalkers) {
        engine->UnregisterRemoteTalker(id);
        return static_cast<int32_t>(cVoiceEngine::kTalkersFull);
    }
    engine->StartRemoteProcessingModes(id, cVoiceEngine::kModeChat);
    talkers[static_cast<size_t>(talkerCount++)] = VoiceTalker{id};
    return 0;
}

int32_t CVoiceChat::UnregisterRemoteTalker(uint64_t id) {
    VoiceTalker* talker = Find(id);
    if (!talker || !engine) return kResultFail;
    *talker = talkers[static_cast<size_t>(talkerCount - 1)];
    --talkerCount;
    const uint32_t answer = engine->UnregisterRemoteTalker(id);
    return answer == cVoiceEngine::kSuccess ? 0 : static_cast<int32_t>(answer);
}

int32_t CVoiceChat::SetTalkerField(uint64_t id, int32_t userIndex, int32_t value,
                                   std::array<int32_t, 4> VoiceTalker::*field) {
    VoiceTalker* talker = Find(id);
    if (!talker || userIndex < 0 || userIndex > 3) return kResultFail;
    (talker->*field)[static_cast<size_t>(userIndex)] = value;
    ApplyTalker(*talker);
    return 0;
}

int32_t CVoiceChat::SetTalkerPriority(uint64_t id, int32_t userIndex, int32_t value) {
    return SetTalkerField(id, userIndex, value, &VoiceTalker::priority);
}

int32_t CVoiceChat::SetTalkerSystemMute(uint64_t id, int32_t userIndex, int32_t value) {
    return SetTalkerField(id, userIndex, value, &VoiceTalker::systemMute);
}

int32_t CVoiceChat::SetTalkerGameMute(uint64_t id, int32_t userIndex, int32_t value) {
    return SetTalkerField(id, userIndex, value, &VoiceTalker::gameMute);
}

void CVoiceChat::ApplyTalker(const VoiceTalker& talker) {
    if (!engine || !localTalkerRegistered[0]) return;
    const bool silenced = muteAll[0] || talker.systemMute[0] || talker.gameMute[0];
    engine->SetPlaybackPriority(talker.id, 0, silenced ? -1 : talker.priority[0]);
}

void CVoiceChat::SetMuteAll(int32_t userIndex, int32_t value) {
    if (userIndex < 0 || userIndex > 3) return;
    muteAll[static_cast<size_t>(userIndex)] = value;
    for (int32_t i = 0; i < talkerCount; ++i)
        ApplyTalker(talkers[static_cast<size_t>(i)]);
}

bool CVoiceChat::IsTalking(uint64_t id, int32_t userIndex) const {
    if (!engine || userIndex < 0 || userIndex > 3 || !localTalkerRegistered[static_cast<size_t>(userIndex)])
        return false;
    const VoiceTalker* talker = Find(id);
    const auto u = static_cast<size_t>(userIndex);
    return engine->IsRemoteTalking(id) && talker && !talker->systemMute[u] && !talker->gameMute[u] &&
           talker->priority[u] != -1 && (engine->IsHeadsetPresent(userIndex) || muteAll[u]);
}

void CVoiceChat::RefreshPlaybackFromMuteList() {
    if (!engine) return;
    const std::vector<uint64_t> remote = engine->GetRemoteTalkers(kMaxTalkers);
    if (!localTalkerRegistered[0]) return;
    for (uint64_t id : remote) {
        bool muted = false;
        cOnlineService::Get().IsUserMuted(0, id, &muted);
        engine->SetPlaybackPriority(id, 0, muted ? -1 : 0);
    }
}

int32_t CVoiceChat::ReadLocalVoice(uint8_t* buffer) {
    if (!engine || !buffer) return 0;
    return engine->GetLocalChatData(currentUser, buffer, kReadBytes) / kPacketBytes;
}

void CVoiceChat::SubmitRemoteVoice(uint64_t id, const uint8_t* packet) {
    if (engine && packet) engine->SubmitIncomingChatData(id, packet, kPacketBytes);
}

bool CVoiceChat::IsLocalTalking(int32_t userIndex) const {
    return engine && engine->IsLocalTalking(userIndex);
}

bool CVoiceChat::Update() {
    if (!engine) return false;
    if (frameCounter == kLocalTalkerFrame) RegisterLocalTalker();
    ++frameCounter;
    bool muteListChanged = false;
    uint32_t id = 0, parameter = 0;
    if (cOnlineService::Get().NextNotification(listener, &id, &parameter) && id == kNotifyMuteListChanged) {
        RefreshPlaybackFromMuteList();
        muteListChanged = true;
    }
    if (UserSignedIn()) {
        const int32_t present = engine->IsHeadsetPresent(0) ? 1 : 0;
        if (present != headsetPresent) {
            headsetPresent = present;
            headsetChanged = 1;
        }
    } else {
        headsetPresent = 0;
        headsetChanged = 0;
    }
    return muteListChanged;
}
