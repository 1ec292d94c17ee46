#pragma once
// Decodes one remote talker's coded voice frames (platform/voice/VoiceFormat.h) back into 16 kHz
// samples. Frames come from the network: a frame the codec rejects gives concealment (the codec's
// guess from the frames before), never a read outside the frame.
#include "platform/voice/VoiceFormat.h"

#include <cstdint>

struct OpusDecoder;

namespace platform {

class cVoiceDecoder {
public:
    cVoiceDecoder();
    ~cVoiceDecoder();
    cVoiceDecoder(const cVoiceDecoder&) = delete;
    cVoiceDecoder& operator=(const cVoiceDecoder&) = delete;

    bool IsValid() const { return decoder != nullptr; }
    // Decodes a frame's payload, kVoicePayloadBytes bytes, into kVoiceFrameSamples samples. False for a frame the codec
    // rejects: the samples are then the concealment of a lost frame.
    bool Decode(const uint8_t* frame, int16_t* samples);
    // The codec's guess for a frame that never came.
    void Conceal(int16_t* samples);

private:
    OpusDecoder* decoder = nullptr;
};

}  // namespace platform
