#pragma once
// Minimal: holds the two volumes; it lacks music and speech playback.
//
// The music manager, created by the application's Init; the music and speech players read its two
// volumes.
#include "core/RegisteredSingleton.h"

class cMusicManager : public cRegisteredSingleton<cMusicManager> {
public:
    cMusicManager() = default;
    ~cMusicManager() override = default;

    // The per-frame step, run by the sound system's update.
    virtual void Update(float) {}

    // The music and speech volumes, 0..1.
    float musicVolume = 1.0f;
    float speechVolume = 1.0f;
};
