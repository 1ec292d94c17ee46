#include "core/helpers/PartZone.h"

#include <strings.h>

namespace {
constexpr const char* kPartZoneNames[kPartZoneCount] = {
    "lwing",    "rwing", "fuselage", "engine", "underwater", "engineroom", "fueltank", "steering",
    "magazine", "body",  "none",     "runway", "hangar",     "fizika",     "bullet",
};
} // namespace

int32_t GetPartZoneIndex(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < kPartZoneCount; ++i)
        if (strcasecmp(name, kPartZoneNames[i]) == 0) return i;
    return -1;
}

const char* GetPartZoneName(int32_t index) {
    return index >= 0 && index < kPartZoneCount ? kPartZoneNames[index] : nullptr;
}
