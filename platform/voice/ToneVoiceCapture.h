#pragma once
// A generated tone in place of a microphone: headless runs and tests talk with it. Samples arrive
// as the given clock runs (seconds), as a microphone's would, so a slow frame reads more of them.
#include "platform/voice/VoiceCapture.h"

#include <functional>

namespace platform {

class cToneVoiceCapture final : public cVoiceCapture {
public:
    // A sine of the given frequency (Hz) and peak (of 32767); clock gives seconds, steady.
    cToneVoiceCapture(double frequency, double peak, std::function<double()> clock);

    int32_t Read(int16_t* samples, int32_t maxSamples) override;

private:
    double frequency;
    double peak;
    std::function<double()> clock;
    double startSeconds = 0.0;
    int64_t delivered = 0;
};

}  // namespace platform
