#pragma once
// The microphone, through OpenAL's default capture device, at the voice chat's rate.
#include "platform/voice/VoiceCapture.h"

#include <AL/alc.h>

#include <memory>

namespace platform {

class cOpenAlVoiceCapture final : public cVoiceCapture {
public:
    // The default capture device, recording; null when the machine has none (or OpenAL refuses).
    static std::unique_ptr<cOpenAlVoiceCapture> OpenDefault();
    ~cOpenAlVoiceCapture() override;

    int32_t Read(int16_t* samples, int32_t maxSamples) override;

private:
    explicit cOpenAlVoiceCapture(ALCdevice* device) : device(device) {}
    ALCdevice* device = nullptr;
};

}  // namespace platform
