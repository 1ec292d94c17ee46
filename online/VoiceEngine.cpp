#include "online/VoiceEngine.h"

#include <algorithm>

uint32_t cVoiceEngine::RegisterLocalTalker(int32_t userIndex) {
    if (userIndex < 0 || userIndex > 3 || (localTalkers.size() >= kMaxLocalTalkers && !localTalkers.count(userIndex)))
        return kFail;
    localTalkers.emplace(userIndex, 0u);
    return kSuccess;
}

uint32_t cVoiceEngine::UnregisterLocalTalker(int32_t userIndex) {
    return localTalkers.erase(userIndex) ? kSuccess : kFail;
}

uint32_t cVoiceEngine::StartLocalProcessingModes(int32_t userIndex, uint32_t mode) {
    auto it = localTalkers.find(userIndex);
    if (it == localTalkers.end()) return kFail;
    it->second |= mode;
    return kSuccess;
}

uint32_t cVoiceEngine::StopLocalProcessingModes(int32_t userIndex, uint32_t mode) {
    auto it = localTalkers.find(userIndex);
    if (it == localTalkers.end()) return kFail;
    it->second &= ~mode;
    return kSuccess;
}

uint32_t cVoiceEngine::LocalModes(int32_t userIndex) const {
    auto it = localTalkers.find(userIndex);
    return it == localTalkers.end() ? 0u : it->second;
}

uint32_t cVoiceEngine::RegisterRemoteTalker(uint64_t id) {
    if (std::find(remoteOrder.begin(), remoteOrder.end(), id) != remoteOrder.end()) return kFail;
    if (static_cast<int32_t>(remoteOrder.size()) >= kMaxRemoteTalkers) return kTalkersFull;
    remoteOrder.push_back(id);
    return kSuccess;
}

uint32_t cVoiceEngine::UnregisterRemoteTalker(uint64_t id) {
    auto it = std::find(remoteOrder.begin(), remoteOrder.end(), id);
    if (it == remoteOrder.end()) return kFail;
    remoteOrder.erase(it);
    for (auto p = priorities.begin(); p != priorities.end();)
        p = p->first.first == id ? priorities.erase(p) : std::next(p);
    return kSuccess;
}

uint32_t cVoiceEngine::StartRemoteProcessingModes(uint64_t id, uint32_t /*mode*/) {
    return std::find(remoteOrder.begin(), remoteOrder.end(), id) != remoteOrder.end() ? kSuccess : kFail;
}

uint32_t cVoiceEngine::SetPlaybackPriority(uint64_t id, int32_t userIndex, int32_t priority) {
    if (std::find(remoteOrder.begin(), remoteOrder.end(), id) == remoteOrder.end()) return kFail;
    priorities[{id, userIndex}] = priority;
    return kSuccess;
}

int32_t cVoiceEngine::Priority(uint64_t id, int32_t userIndex) const {
    auto it = priorities.find({id, userIndex});
    return it == priorities.end() ? -1 : it->second;
}

std::vector<uint64_t> cVoiceEngine::GetRemoteTalkers(int32_t max) const {
    const auto count = static_cast<size_t>(std::clamp(max, 0, static_cast<int32_t>(remoteOrder.size())));
    return std::vector<uint64_t>(remoteOrder.begin(), remoteOrder.begin() + static_cast<std::ptrdiff_t>(count));
}

bool cVoiceEngine::IsLocalTalking(int32_t userIndex) const {
    return localTalking && localTalkers.count(userIndex) != 0;
}

bool cVoiceEngine::IsRemoteTalking(uint64_t id) const {
    return talkingRemotes.count(id) != 0;
}

bool cVoiceEngine::IsHeadsetPresent(int32_t userIndex) const {
    return headset && userIndex == 0;
}

int32_t cVoiceEngine::GetLocalChatData(int32_t userIndex, uint8_t* buffer, int32_t size) {
    if (!buffer || size <= 0 || localTalkers.count(userIndex) == 0) return 0;
    const auto whole = static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(captured.size())) / 10 * 10);
    std::copy_n(captured.begin(), whole, buffer);
    captured.erase(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(whole));
    return static_cast<int32_t>(whole);
}

uint32_t cVoiceEngine::SubmitIncomingChatData(uint64_t id, const uint8_t* data, int32_t size) {
    if (!data || size <= 0) return kFail;
    submitted.emplace_back(id, std::vector<uint8_t>(data, data + size));
    return kSuccess;
}
