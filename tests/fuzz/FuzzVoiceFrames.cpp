// Voice chat data from another player: the input is cut into 10-byte packets (the last one short
// pieces dropped, as the session carries whole packets only) and handed to an engine with devices,
// whose window and decoder read each 50-byte frame; nothing may read past a frame or write past its samples.
#include "online/VoiceEngine.h"
#include "platform/voice/VoiceCapture.h"
#include "platform/voice/VoicePlayback.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class DiscardedPlayback final : public platform::cVoicePlayback {
public:
    void Queue(const int16_t* samples, int32_t count) override {
        for (int32_t i = 0; i < count; ++i) sum += samples[i];
    }
    void SetVolume(float) override {}
    int64_t sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cVoiceEngine engine;
    engine.AttachDevices(nullptr, [](uint64_t) { return std::make_unique<DiscardedPlayback>(); }, [] { return 0.0; });
    engine.RegisterRemoteTalker(5);
    engine.SetPlaybackPriority(5, 0, 0);
    for (size_t at = 0; at + 10 <= size; at += 10) engine.SubmitIncomingChatData(5, data + at, 10);
    engine.IsRemoteTalking(5);
    return 0;
}
