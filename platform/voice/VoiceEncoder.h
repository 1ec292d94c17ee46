#pragma once
// Codes the local talker's speech, one 40 ms frame at a time, into frames of a fixed size
// (platform/voice/VoiceFormat.h), with Opus in its speech mode.
#include "platform/voice/VoiceFormat.h"

#include <cstdint>

struct OpusEncoder;

namespace platform {

class cVoiceEncoder {
public:
    cVoiceEncoder();
    ~cVoiceEncoder();
    cVoiceEncoder(const cVoiceEncoder&) = delete;
    cVoiceEncoder& operator=(const cVoiceEncoder&) = delete;

    // False when the codec could not be set up: the engine then sends no voice.
    bool IsValid() const { return encoder != nullptr; }
    // Codes kVoiceFrameSamples samples into kVoicePayloadBytes bytes (a frame's payload); false when the codec fails.
    bool Encode(const int16_t* samples, uint8_t* frame);

private:
    OpusEncoder* encoder = nullptr;
};

}  // namespace platform
