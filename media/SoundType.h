#pragma once
// A sound type: for each listener (by index) the channel group through which a sound of this type
// is heard; a missing entry means the type is not heard under that listener.
#include "core/String.h"
#include "platform/sound/SoundLibrary.h"

#include <vector>

struct cSoundType {
    cString name;
    std::vector<platform::cLayerChannelGroup*> groups;
};
