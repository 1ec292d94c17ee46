#pragma once
// One remote talker's voice on an OpenAL source of the sound system's context, heard as a 2-D
// sound (relative to the listener, at its position). Decoded frames are queued as buffers; the
// ones played are taken back on each queue.
#include "platform/voice/VoicePlayback.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class cOpenAlVoicePlayback final : public cVoicePlayback {
public:
    // A source in the current OpenAL context; null when there is no context (headless) or no
    // source to be had.
    static std::unique_ptr<cOpenAlVoicePlayback> Create();
    ~cOpenAlVoicePlayback() override;

    void Queue(const int16_t* samples, int32_t count) override;
    void SetVolume(float volume) override;

private:
    explicit cOpenAlVoicePlayback(uint32_t source) : source(source) {}
    uint32_t source = 0;
    std::vector<uint32_t> freeBuffers;
    std::vector<uint32_t> allBuffers;
};

}  // namespace platform
