#pragma once
// The weathers of one scene from the weather table: the scene's numeric id and, by weather index,
// the sub-scene id the scene loader plays and the text key the lobby shows.
#include "core/String.h"

#include <cstdint>
#include <vector>

struct WeatherRecord {
    int32_t sceneId = 0;
    std::vector<cString> subSceneIds;
    std::vector<cString> textKeys;

    int32_t Count() const { return static_cast<int32_t>(subSceneIds.size()); }
};
