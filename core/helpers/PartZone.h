#pragma once
// The fixed table of part-zone names used by the geometry, ship tuning and damage code.
#include <cstdint>

constexpr int32_t kPartZoneCount = 15;

// The position (0..14) of the name among "lwing", "rwing", "fuselage", "engine", "underwater",
// "engineroom", "fueltank", "steering", "magazine", "body", "none", "runway", "hangar", "fizika"
// and "bullet", compared without case; -1 when absent or null.
int32_t GetPartZoneIndex(const char* name);
const char* GetPartZoneName(int32_t index);
