#pragma once
// One entry of the music table: the stream file, the channel set to play in it, a sound effect
// carried with it (not played by the music manager) and the level of the set.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundResource.h"

struct cMusicRequest {
    cString fileName;
    cString channelSet;
    cRefPtr<cSoundResource> soundEffect;
    float level = 1.0f;
};
