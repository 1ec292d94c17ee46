#pragma once
// A category of sounds: a volume, a duck level and a pause flag that game code addresses by name
// ("InGameGUI", "3DEffect", "Warnings" ...). Every sound object belongs to one; bit n of a category
// mask stands for the category with index n.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

class cSoundCategory : public cRefCounted {
public:
    int32_t index = 0;
    bool paused = false;
    float volume = 1.0f;
    float duck = 1.0f;
    cString name;
};
