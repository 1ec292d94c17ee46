#pragma once
// A remote talker's voice where no one can hear it (a headless run): each second of speech is
// measured and logged ("Voice: heard talker 0x... 440 Hz -9 dB"), so that a test of two programs
// can tell what reached the other side.
#include "platform/voice/VoicePlayback.h"

#include <cstdint>
#include <vector>

class cVoiceMeterPlayback final : public platform::cVoicePlayback {
public:
    explicit cVoiceMeterPlayback(uint64_t talkerId) : talkerId(talkerId) {}

    void Queue(const int16_t* samples, int32_t count) override;
    void SetVolume(float) override {}

    // The pitch (Hz, from zero crossings) and level (dB of full scale, root mean square) of a
    // stretch of samples; level -100 for silence.
    static void Measure(const std::vector<int16_t>& samples, double* frequency, double* levelDb);

private:
    uint64_t talkerId;
    std::vector<int16_t> second;
};
