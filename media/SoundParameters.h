#pragma once
// The parameters of one sound definition, read from its ".def" file (or an event project) and
// applied to the bank's sample when the bank loads.
#include "core/String.h"

#include <cstdint>
#include <vector>

// One parameter of an event: its index, range and name.
struct sSoundEventParameter {
    int32_t index = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    cString name;
};

// The parameter of that name (without case) in an event's list, else its first parameter; null for
// a list without parameters. Finds without copying: owners look parameters up every frame.
const sSoundEventParameter* FindEventParameter(const std::vector<sSoundEventParameter>& list, const char* name);

struct sSoundParameters {
    // 0 = 2D, 1 = 3D; other values play nothing.
    int32_t mode = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float minDistance = 10.0f;
    float maxDistance = 1e9f;
    bool decompress = false;
    bool loop = false;
    bool hasLoopPoints = false;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    bool linear = false;
    bool stopAtLoopEnd = false;
    bool stopAtSampleEnd = false;
    int32_t mActiveLimit = -1;
    uint32_t length = 0;
    float duration = 0.0f;
    float frequencyRandomisation = 0.0f;
    float volumeRandomisation = 0.0f;
    bool ambient = false;
    std::vector<sSoundEventParameter> eventParameters;
};

// Reads the text of a ".def" file (already in memory) into params. Keys compare without case and
// may repeat; words that are no key are skipped.
void ParseSoundDef(const char* name, sSoundParameters& params);
// The text that reads back as params (the stop flags and the active limit are not written).
cString FormatSoundDef(const sSoundParameters& params);
