#include "online/VoiceDevices.h"

#include "core/DebugLog.h"
#include "online/VoiceEngine.h"
#include "online/VoiceMeterPlayback.h"
#include "platform/voice/OpenAlVoiceCapture.h"
#include "platform/voice/OpenAlVoicePlayback.h"
#include "platform/voice/ToneVoiceCapture.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Headless() {
    const char* headless = std::getenv("VARDECK_HEADLESS");
    return headless && *headless;
}

// A headless run's sound context (if any) reaches no listener: it measures what it hears instead.
std::unique_ptr<platform::cVoicePlayback> PlaybackFor(uint64_t id) {
    if (Headless()) return std::make_unique<cVoiceMeterPlayback>(id);
    if (auto playback = platform::cOpenAlVoicePlayback::Create()) {
        // The session's voice volume.
        playback->SetVolume(0.8f);
        return playback;
    }
    return std::make_unique<cVoiceMeterPlayback>(id);
}

}  // namespace

void AttachVoiceDevices(cVoiceEngine& engine) {
    const char* tone = std::getenv("VARDECK_VOICE_TONE");
    if (tone && *tone) {
        const double frequency = std::strtod(tone, nullptr);
        if (frequency > 0.0 && frequency < 8000.0) {
            engine.AttachDevices(std::make_unique<platform::cToneVoiceCapture>(frequency, 8000.0, SteadySeconds),
                                 PlaybackFor, SteadySeconds);
            engine.SetOpenMicrophone(true);
            DebugPrintf("Voice: a %.0f Hz tone talks", frequency);
            return;
        }
        DebugPrintf("Voice: VARDECK_VOICE_TONE=%s is not a frequency below 8000 Hz; ignored", tone);
    }
    if (Headless()) return;
    auto microphone = platform::cOpenAlVoiceCapture::OpenDefault();
    DebugPrintf(microphone ? "Voice: microphone open" : "Voice: no microphone");
    engine.AttachDevices(std::move(microphone), PlaybackFor, SteadySeconds);
}
