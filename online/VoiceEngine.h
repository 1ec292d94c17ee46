#pragma once
// The local online service's voice engine: a null engine with the whole talker model (one local
// talker, at most 16 remote talkers, their processing modes and playback priorities) and no
// headset, no capture and no playback. Tests script it: a headset, a local talker who talks,
// captured chat data and remote talkers reported talking; what was submitted is kept.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

class cVoiceEngine {
public:
    static constexpr int32_t kMaxRemoteTalkers = 16;
    static constexpr int32_t kMaxLocalTalkers = 1;
    static constexpr uint32_t kModeLoopback = 1;
    static constexpr uint32_t kModeChat = 2;
    static constexpr uint32_t kSuccess = 0;
    static constexpr uint32_t kFail = 0x80004005u;
    static constexpr uint32_t kOutOfMemory = 0x8007000Eu;
    // The engine's answer when no more talkers fit.
    static constexpr uint32_t kTalkersFull = 0x80070008u;

    uint32_t RegisterLocalTalker(int32_t userIndex);
    uint32_t UnregisterLocalTalker(int32_t userIndex);
    uint32_t StartLocalProcessingModes(int32_t userIndex, uint32_t mode);
    uint32_t StopLocalProcessingModes(int32_t userIndex, uint32_t mode);
    uint32_t RegisterRemoteTalker(uint64_t id);
    uint32_t UnregisterRemoteTalker(uint64_t id);
    uint32_t StartRemoteProcessingModes(uint64_t id, uint32_t mode);
    uint32_t SetPlaybackPriority(uint64_t id, int32_t userIndex, int32_t priority);
    // Up to max remote talkers, in registration order.
    std::vector<uint64_t> GetRemoteTalkers(int32_t max) const;
    bool IsLocalTalking(int32_t userIndex) const;
    bool IsRemoteTalking(uint64_t id) const;
    bool IsHeadsetPresent(int32_t userIndex) const;
    // Takes at most size bytes of the user's captured chat data, whole 10-byte packets.
    int32_t GetLocalChatData(int32_t userIndex, uint8_t* buffer, int32_t size);
    uint32_t SubmitIncomingChatData(uint64_t id, const uint8_t* data, int32_t size);

    // --- Read back and scripted by tests ---
    bool IsLocalRegistered(int32_t userIndex) const { return localTalkers.count(userIndex) != 0; }
    int32_t Priority(uint64_t id, int32_t userIndex) const;
    uint32_t LocalModes(int32_t userIndex) const;
    int32_t RemoteCount() const { return static_cast<int32_t>(remoteOrder.size()); }
    bool headset = false;
    bool localTalking = false;
    std::vector<uint8_t> captured;
    std::set<uint64_t> talkingRemotes;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> submitted;

private:
    std::map<int32_t, uint32_t> localTalkers;
    std::vector<uint64_t> remoteOrder;
    std::map<std::pair<uint64_t, int32_t>, int32_t> priorities;
};
