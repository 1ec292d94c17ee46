#pragma once
// Voice chat in LIVE games through the online service's voice engine: the local talker of user 0,
// the remote talkers (at most 16) with their per-user priorities and mute flags, the local voice
// read in 10-byte packets, received packets handed to the engine, the system mute list and the
// headset state that the other players are told of.
#include "online/VoiceEngine.h"

#include <array>
#include <cstdint>

struct VoiceTalker {
    uint64_t id = 0;
    // Per local user; -1 never heard.
    std::array<int32_t, 4> priority{-1, 0, 0, 0};
    std::array<int32_t, 4> systemMute{};
    std::array<int32_t, 4> gameMute{};
};

class CVoiceChat {
public:
    static constexpr int32_t kMaxTalkers = 16;
    static constexpr int32_t kPacketBytes = 10;
    static constexpr int32_t kReadBytes = 200;
    // The system notification of a changed mute list.
    static constexpr uint32_t kNotifyMuteListChanged = 17;
    // The update on which the local talker is registered.
    static constexpr int32_t kLocalTalkerFrame = 20;

    CVoiceChat() = default;
    ~CVoiceChat();
    CVoiceChat(const CVoiceChat&) = delete;
    CVoiceChat& operator=(const CVoiceChat&) = delete;

    int32_t Init();
    void Release();
    void RegisterLocalTalker();
    int32_t RegisterRemoteTalker(uint64_t id);
    int32_t UnregisterRemoteTalker(uint64_t id);
    int32_t SetTalkerPriority(uint64_t id, int32_t userIndex, int32_t value);
    int32_t SetTalkerSystemMute(uint64_t id, int32_t userIndex, int32_t value);
    int32_t SetTalkerGameMute(uint64_t id, int32_t userIndex, int32_t value);
    void ApplyTalker(const VoiceTalker& talker);
    void SetMuteAll(int32_t userIndex, int32_t value);
    bool IsTalking(uint64_t id, int32_t userIndex) const;
    void RefreshPlaybackFromMuteList();
    // The current user's chat data (at most 200 bytes) into a buffer of 400; the packet count.
    int32_t ReadLocalVoice(uint8_t* buffer);
    void SubmitRemoteVoice(uint64_t id, const uint8_t* packet);
    // One frame: the local talker on the twentieth, the mute-list notice, the headset state. True
    // when the mute list changed (the manager then refreshes the session's mute states).
    bool Update();
    // The engine's answer whether the local talker of the user talks.
    bool IsLocalTalking(int32_t userIndex) const;

    int32_t headsetChanged = 0;
    int32_t headsetPresent = 0;
    int32_t frameCounter = 0;
    cVoiceEngine* engine = nullptr;
    int32_t talkerCount = 0;
    std::array<VoiceTalker, kMaxTalkers> talkers{};
    std::array<int32_t, 4> localTalkerRegistered{};
    std::array<int32_t, 4> muteAll{};
    int32_t engineActive = 0;
    int32_t listener = -1;
    int32_t previousUser = -100;
    int32_t currentUser = 0;

private:
    VoiceTalker* Find(uint64_t id);
    const VoiceTalker* Find(uint64_t id) const;
    // The three per-user talker settings share one checked store followed by the engine update.
    int32_t SetTalkerField(uint64_t id, int32_t userIndex, int32_t value, std::array<int32_t, 4> VoiceTalker::*field);
};
