#pragma once
// Where a remote talker's decoded speech goes: 16 kHz mono samples queued in order.
#include <cstdint>

namespace platform {

class cVoicePlayback {
public:
    virtual ~cVoicePlayback() = default;
    virtual void Queue(const int16_t* samples, int32_t count) = 0;
    // Loudness of this talker, 0 to 1 (the session's voice volume).
    virtual void SetVolume(float volume) = 0;
};

}  // namespace platform
