#pragma once
// The local online service's voice engine: the whole talker model (one local talker, at most 16
// remote talkers, their processing modes and playback priorities). Without devices it is a null
// engine with no headset, capture or playback, which tests script: a headset, a local talker who
// talks, captured chat data and remote talkers reported talking; what was submitted is kept.
// With devices attached (AttachDevices) it is the real voice: the capture's speech, while the
// push-to-talk key is held, coded into numbered 50-byte frames (five 10-byte chat packets each),
// and each remote talker's frames put back in order, lost ones filled in by the codec, and decoded
// onto a playback of its own, unless its priority mutes it.
#include "platform/voice/VoiceFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace platform {
class cVoiceCapture;
class cVoiceDecoder;
class cVoiceEncoder;
class cVoiceFrameWindow;
class cVoicePlayback;
}  // namespace platform

class cVoiceEngine {
public:
    cVoiceEngine();
    ~cVoiceEngine();
    cVoiceEngine(const cVoiceEngine&) = delete;
    cVoiceEngine& operator=(const cVoiceEngine&) = delete;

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

    // --- The real voice ---
    using PlaybackFactory = std::function<std::unique_ptr<platform::cVoicePlayback>(uint64_t id)>;
    // From now on the local talker speaks through capture (null: no microphone, so no headset)
    // and each remote talker is heard on the playback the factory makes for it (null: not
    // heard). clock gives steady seconds, for how long a remote talker counts as talking.
    void AttachDevices(std::unique_ptr<platform::cVoiceCapture> capture, PlaybackFactory factory,
                       std::function<double()> clock);
    bool HasDevices() const { return devices; }
    // The push-to-talk key: the local talker talks only while it is held, or always with an open
    // microphone (a generated tone, which has no key to hold).
    void SetPushToTalk(bool held) { pushToTalk = held; }
    void SetOpenMicrophone(bool open) { openMicrophone = open; }
    bool Talks() const { return pushToTalk || openMicrophone; }
    // How long after its last frame a remote talker still counts as talking.
    static constexpr double kTalkingHoldSeconds = 0.3;
    // At most this much of the capture waits to be coded (the game reads it every frame).
    static constexpr int32_t kMaxPendingSamples = platform::kVoiceSampleRate / 2;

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
    struct RemoteVoice {
        RemoteVoice();
        ~RemoteVoice();
        RemoteVoice(RemoteVoice&&) noexcept;
        RemoteVoice& operator=(RemoteVoice&&) noexcept;
        std::unique_ptr<platform::cVoiceDecoder> decoder;
        std::unique_ptr<platform::cVoiceFrameWindow> window;
        std::unique_ptr<platform::cVoicePlayback> playback;
        std::vector<uint8_t> partial;
        double lastFrameSeconds = -1.0;
    };
    void CaptureFrames(int32_t maxBytes);
    void PlayFrames(uint64_t id, const uint8_t* data, int32_t size);
    void PlayFrame(uint64_t id, RemoteVoice& voice, const uint8_t* payload);
    double Now() const { return clock ? clock() : 0.0; }

    bool devices = false;
    bool pushToTalk = false;
    bool openMicrophone = false;
    std::unique_ptr<platform::cVoiceCapture> capture;
    std::unique_ptr<platform::cVoiceEncoder> encoder;
    std::vector<int16_t> pendingSamples;
    // The number the local talker's next frame carries.
    uint8_t nextSequence = 0;
    PlaybackFactory playbackFactory;
    std::function<double()> clock;
    std::map<uint64_t, RemoteVoice> remoteVoices;

    std::map<int32_t, uint32_t> localTalkers;
    std::vector<uint64_t> remoteOrder;
    std::map<std::pair<uint64_t, int32_t>, int32_t> priorities;
};
