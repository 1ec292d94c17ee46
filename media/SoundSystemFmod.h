#pragma once
// The concrete sound system: creates the sound library (OpenAL Soft, or its loopback device in
// headless runs and with no sound), sets it up and reads the mixing model.
#include "media/SoundSystem.h"

class cSoundSystemFmod : public cSoundSystem {
public:
    // noSound: the options' sound switch is off; nothing is heard, every call still works.
    explicit cSoundSystemFmod(bool noSound);
    ~cSoundSystemFmod() override;

    int32_t GetSpeakerLayout() const override { return speakerLayout; }

    int32_t speakerLayout = 2;
};
