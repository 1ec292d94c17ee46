#pragma once
// A named channel group of the mix with the DSP units added to it, in the order they were added.
#include "core/String.h"
#include "platform/sound/SoundLibrary.h"

#include <vector>

struct cSoundChannelGroup {
    cString name;
    platform::cLayerChannelGroup* group = nullptr;
    std::vector<platform::cLayerDsp*> dsps;
};
