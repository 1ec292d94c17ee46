#pragma once
// One of the three environment sounds. "Ocean" and "Air" ramp their volume with the listener's
// height from Distance (silent) to Distance2 (full); "Underwater" sounds only at or below the
// surface.
#include "media/EnvironmentSound.h"
#include "media/SoundSample.h"

class cSoundAmbient : public cSoundSample {
public:
    enum eSlot { kOcean = 0, kAir = 1, kUnderwater = 2 };

    cSoundAmbient(const sEnvironmentSound& entry, int32_t slot, cSoundCategory* category);

    void Update(float dt, const cSoundListeners& listeners) override;

    sEnvironmentSound entry;
    int32_t slot;
};
