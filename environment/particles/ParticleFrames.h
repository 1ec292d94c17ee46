#pragma once
// The numbered animation frames of a particle texture: a texture whose base name (up to its first
// ".") ends in three or more "0" is the first of a sequence smoke000, smoke001, ... whose frames are
// found as items of the loaded texture atlases.
#include "core/String.h"

#include <cstdint>

// How many of base000, base001, ... exist as atlas items (0 when the name ends in fewer than three "0").
int32_t CountNumberedFrames(const char* textureName);
// The name of frame n: the base cut at the third "0" from its end, n as three digits, then the
// extension (from the last "."; none when the name has no "." after its first character).
cString NumberedFrameName(const char* textureName, int32_t n);
