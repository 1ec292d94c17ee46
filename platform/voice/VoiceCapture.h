#pragma once
// Where the local talker's speech comes from: 16 kHz mono samples, as many as have arrived since
// the last read (a microphone delivers them in real time; a generated tone stands in for one in
// headless runs and tests).
#include <cstdint>

namespace platform {

class cVoiceCapture {
public:
    virtual ~cVoiceCapture() = default;
    // Copies at most maxSamples of the samples that have arrived; returns how many.
    virtual int32_t Read(int16_t* samples, int32_t maxSamples) = 0;
};

}  // namespace platform
