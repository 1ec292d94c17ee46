#pragma once
// Minimal: the scene file path and whether the file exists; it lacks everything read from the scene
// file (player entries, stage scripts, environment, generators).
//
// The record of one scene of a mission's scene list: the scene file and the parameters read from it.
#include "core/String.h"

#include <cstdint>

class WorldParams {
public:
    WorldParams() = default;
    virtual ~WorldParams() = default;
    WorldParams(const WorldParams&) = delete;
    WorldParams& operator=(const WorldParams&) = delete;

    cString path;
    // The scene file was found when the record was made.
    bool exists = true;
    int32_t index = -1;
};
