#pragma once
// A bank sample with a position: its distance to the listener picks a distance variant of its
// sound type, and the type under the current listener picks the channel group it is heard
// through; a type without a group there silences it through the gate volume.
#include "media/SoundSample.h"

class cSoundSample3D : public cSoundSample {
public:
    using cSoundSample::cSoundSample;

    void Update(float dt, const cSoundListeners& listeners) override;
    void Set3DAttributes(float px, float py, float pz, float vx, float vy, float vz) override;
    cVector3 GetPosition() const override { return position; }
    void Apply3DSettings() override;

    cVector3 position;
    cVector3 velocity;
    bool attributesChanged = true;
    int32_t distanceBand = 0;
    platform::cLayerChannelGroup* currentGroup = nullptr;
};
