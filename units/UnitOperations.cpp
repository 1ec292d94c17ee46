#include "units/UnitOperations.h"

#include "units/devices/DeviceClass.h"

bool IsArtilleryFunction(int32_t function) {
    return DeviceFunction::IsArtillery(function);
}

bool PositionKeyLess(const cVector3& a, const cVector3& b) {
    if (a.x < b.x) return true;
    if (!(a.x == b.x)) return false;
    if (a.y < b.y) return true;
    if (!(a.y == b.y)) return false;
    return a.z < b.z;
}
