#include "online/VoiceMeterPlayback.h"

#include "core/DebugLog.h"
#include "platform/voice/VoiceFormat.h"

#include <cinttypes>
#include <cmath>

void cVoiceMeterPlayback::Measure(const std::vector<int16_t>& samples, double* frequency, double* levelDb) {
    double sum = 0.0;
    int64_t crossings = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    const double seconds = static_cast<double>(samples.size()) / platform::kVoiceSampleRate;
    *frequency = seconds > 0.0 ? static_cast<double>(crossings) / 2.0 / seconds : 0.0;
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    *levelDb = rms > 0.0 ? 20.0 * std::log10(rms / 32768.0) : -100.0;
}

void cVoiceMeterPlayback::Queue(const int16_t* samples, int32_t count) {
    if (!samples || count <= 0) return;
    second.insert(second.end(), samples, samples + count);
    if (static_cast<int32_t>(second.size()) < platform::kVoiceSampleRate) return;
    double frequency = 0.0;
    double level = 0.0;
    Measure(second, &frequency, &level);
    DebugPrintf("Voice: heard talker 0x%016" PRIx64 " %.0f Hz %.0f dB", talkerId, frequency, level);
    second.clear();
}
