#include "units/air/PlaneWorldWater.h"

#include "environment/WaterEnvironment.h"
#include "world/GameWorld.h"

namespace {

const cWaterEnvironment* Sea() {
    return g_World ? g_World->waterEnvironment.Get() : nullptr;
}

} // namespace

float MPlaneWorldWater::Height(float x, float z) const {
    const cWaterEnvironment* sea = Sea();
    return sea ? sea->GetWaterHeight(x, z) : 0.0f;
}

cVector3 MPlaneWorldWater::Normal(float x, float z) const {
    const cWaterEnvironment* sea = Sea();
    cVector3 normal{0.0f, 1.0f, 0.0f};
    if (sea) sea->GetWaterNormal(&normal, x, z);
    return normal;
}
