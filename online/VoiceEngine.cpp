#include "online/VoiceEngine.h"

#include "platform/voice/VoiceCapture.h"
#include "platform/voice/VoiceDecoder.h"
#include "platform/voice/VoiceEncoder.h"
#include "platform/voice/VoiceFrameWindow.h"
#include "platform/voice/VoicePlayback.h"

#include <algorithm>
#include <utility>

cVoiceEngine::cVoiceEngine() = default;
cVoiceEngine::~cVoiceEngine() = default;
cVoiceEngine::RemoteVoice::RemoteVoice() = default;
cVoiceEngine::RemoteVoice::~RemoteVoice() = default;
cVoiceEngine::RemoteVoice::RemoteVoice(RemoteVoice&&) noexcept = default;
cVoiceEngine::RemoteVoice& cVoiceEngine::RemoteVoice::operator=(RemoteVoice&&) noexcept = default;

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
    remoteVoices.erase(id);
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
    const bool talking = devices ? capture != nullptr && Talks() : localTalking;
    return talking && localTalkers.count(userIndex) != 0;
}

bool cVoiceEngine::IsRemoteTalking(uint64_t id) const {
    if (talkingRemotes.count(id) != 0) return true;
    auto it = remoteVoices.find(id);
    return it != remoteVoices.end() && it->second.lastFrameSeconds >= 0.0 &&
           Now() - it->second.lastFrameSeconds <= kTalkingHoldSeconds;
}

bool cVoiceEngine::IsHeadsetPresent(int32_t userIndex) const {
    return (headset || capture != nullptr) && userIndex == 0;
}

void cVoiceEngine::AttachDevices(std::unique_ptr<platform::cVoiceCapture> newCapture, PlaybackFactory factory,
                                 std::function<double()> newClock) {
    devices = true;
    capture = std::move(newCapture);
    encoder = capture ? std::make_unique<platform::cVoiceEncoder>() : nullptr;
    playbackFactory = std::move(factory);
    clock = std::move(newClock);
    pendingSamples.clear();
    remoteVoices.clear();
}

void cVoiceEngine::CaptureFrames(int32_t maxBytes) {
    if (!capture) return;
    int16_t chunk[platform::kVoiceFrameSamples * 4];
    for (int32_t reads = 0; reads < 64; ++reads) {
        const int32_t count = capture->Read(chunk, static_cast<int32_t>(std::size(chunk)));
        if (count <= 0) break;
        pendingSamples.insert(pendingSamples.end(), chunk, chunk + count);
    }
    // Speech is sent only while the key is held; what came before the press is not kept.
    if (!Talks() || !encoder || !encoder->IsValid()) {
        pendingSamples.clear();
        return;
    }
    if (static_cast<int32_t>(pendingSamples.size()) > kMaxPendingSamples)
        pendingSamples.erase(pendingSamples.begin(),
                             pendingSamples.end() - static_cast<std::ptrdiff_t>(kMaxPendingSamples));
    size_t used = 0;
    int32_t bytes = static_cast<int32_t>(captured.size());
    uint8_t frame[platform::kVoiceFrameBytes];
    while (pendingSamples.size() - used >= static_cast<size_t>(platform::kVoiceFrameSamples) &&
           bytes + platform::kVoiceFrameBytes <= maxBytes) {
        frame[0] = nextSequence;
        if (encoder->Encode(pendingSamples.data() + used, frame + platform::kVoiceSequenceBytes)) {
            ++nextSequence;
            captured.insert(captured.end(), frame, frame + platform::kVoiceFrameBytes);
            bytes += platform::kVoiceFrameBytes;
        }
        used += platform::kVoiceFrameSamples;
    }
    pendingSamples.erase(pendingSamples.begin(), pendingSamples.begin() + static_cast<std::ptrdiff_t>(used));
}

int32_t cVoiceEngine::GetLocalChatData(int32_t userIndex, uint8_t* buffer, int32_t size) {
    if (!buffer || size <= 0 || localTalkers.count(userIndex) == 0) return 0;
    if (devices) {
        // Whole coded frames only, so that every batch the session sends carries whole frames.
        const int32_t wholeFrames = size / platform::kVoiceFrameBytes * platform::kVoiceFrameBytes;
        CaptureFrames(wholeFrames);
        const auto whole = static_cast<size_t>(std::min<int64_t>(wholeFrames, static_cast<int64_t>(captured.size())));
        std::copy_n(captured.begin(), whole, buffer);
        captured.erase(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(whole));
        return static_cast<int32_t>(whole);
    }
    const auto whole = static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(captured.size())) / 10 * 10);
    std::copy_n(captured.begin(), whole, buffer);
    captured.erase(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(whole));
    return static_cast<int32_t>(whole);
}

uint32_t cVoiceEngine::SubmitIncomingChatData(uint64_t id, const uint8_t* data, int32_t size) {
    if (!data || size <= 0) return kFail;
    if (!devices) {
        submitted.emplace_back(id, std::vector<uint8_t>(data, data + size));
        return kSuccess;
    }
    if (std::find(remoteOrder.begin(), remoteOrder.end(), id) == remoteOrder.end()) return kFail;
    PlayFrames(id, data, size);
    return kSuccess;
}

void cVoiceEngine::PlayFrames(uint64_t id, const uint8_t* data, int32_t size) {
    RemoteVoice& voice = remoteVoices[id];
    if (!voice.decoder) voice.decoder = std::make_unique<platform::cVoiceDecoder>();
    if (!voice.window) voice.window = std::make_unique<platform::cVoiceFrameWindow>(platform::kVoicePayloadBytes);
    // A talker muted for the local player (priority -1) is neither decoded nor heard; his count
    // starts again when he is heard again.
    if (Priority(id, 0) < 0) {
        voice.partial.clear();
        voice.window->Reset();
        return;
    }
    voice.partial.insert(voice.partial.end(), data, data + size);
    size_t used = 0;
    while (voice.partial.size() - used >= static_cast<size_t>(platform::kVoiceFrameBytes)) {
        const uint8_t* frame = voice.partial.data() + used;
        voice.window->Push(frame[0], frame + platform::kVoiceSequenceBytes,
                           [&](const uint8_t* payload) { PlayFrame(id, voice, payload); });
        used += platform::kVoiceFrameBytes;
    }
    voice.partial.erase(voice.partial.begin(), voice.partial.begin() + static_cast<std::ptrdiff_t>(used));
}

void cVoiceEngine::PlayFrame(uint64_t id, RemoteVoice& voice, const uint8_t* payload) {
    int16_t samples[platform::kVoiceFrameSamples];
    // A lost frame (null) is the codec's guess from the frames before; so is one it rejects.
    if (payload)
        voice.decoder->Decode(payload, samples);
    else
        voice.decoder->Conceal(samples);
    voice.lastFrameSeconds = Now();
    if (!voice.playback && playbackFactory) voice.playback = playbackFactory(id);
    if (voice.playback) voice.playback->Queue(samples, platform::kVoiceFrameSamples);
}
