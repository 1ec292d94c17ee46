#include "platform/voice/ToneVoiceCapture.h"

#include "platform/voice/VoiceFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {

cToneVoiceCapture::cToneVoiceCapture(double frequency, double peak, std::function<double()> clock)
    : frequency(frequency), peak(std::clamp(peak, 0.0, 32767.0)), clock(std::move(clock)) {
    startSeconds = this->clock ? this->clock() : 0.0;
}

int32_t cToneVoiceCapture::Read(int16_t* samples, int32_t maxSamples) {
    if (!samples || maxSamples <= 0 || !clock) return 0;
    const double elapsed = std::max(0.0, clock() - startSeconds);
    // To the nearest sample: a clock read in floating seconds lands a hair either side of one.
    const auto arrived = static_cast<int64_t>(std::llround(elapsed * kVoiceSampleRate));
    const auto count = static_cast<int32_t>(std::clamp<int64_t>(arrived - delivered, 0, maxSamples));
    for (int32_t i = 0; i < count; ++i) {
        // The phase from the sample's own index: no drift however the reads are cut.
        const double t = static_cast<double>(delivered + i) / kVoiceSampleRate;
        samples[i] = static_cast<int16_t>(std::lround(peak * std::sin(2.0 * std::numbers::pi * frequency * t)));
    }
    delivered += count;
    return count;
}

}  // namespace platform
