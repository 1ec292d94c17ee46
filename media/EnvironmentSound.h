#pragma once
// One environment sound of the world ("Ocean", "Air", "Underwater"): its definition, its file
// under "sound/environment/" and the two heights of its ramp.
#include "core/RefCounted.h"
#include "core/String.h"

class cSoundResource;

struct sEnvironmentSound {
    cRefPtr<cSoundResource> definition;
    cString fileName;
    float distance = 0.0f;
    float distance2 = 0.0f;
};
