#include "platform/voice/OpenAlVoiceCapture.h"

#include "platform/voice/VoiceFormat.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace platform {

std::unique_ptr<cOpenAlVoiceCapture> cOpenAlVoiceCapture::OpenDefault() {
    // Half a second of buffer: the game reads every frame, so even slow frames lose nothing.
    ALCdevice* device = alcCaptureOpenDevice(nullptr, kVoiceSampleRate, AL_FORMAT_MONO16, kVoiceSampleRate / 2);
    if (!device) return nullptr;
    alcCaptureStart(device);
    if (alcGetError(device) != ALC_NO_ERROR) {
        alcCaptureCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<cOpenAlVoiceCapture>(new cOpenAlVoiceCapture(device));
}

cOpenAlVoiceCapture::~cOpenAlVoiceCapture() {
    if (!device) return;
    alcCaptureStop(device);
    alcCaptureCloseDevice(device);
}

int32_t cOpenAlVoiceCapture::Read(int16_t* samples, int32_t maxSamples) {
    if (!samples || maxSamples <= 0) return 0;
    ALCint available = 0;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    const int32_t count = std::min<int32_t>(available, maxSamples);
    if (count <= 0) return 0;
    alcCaptureSamples(device, samples, count);
    return count;
}

}  // namespace platform
