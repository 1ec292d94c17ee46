#include "units/devices/CatapultMount.h"

#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

MCatapultMount::MCatapultMount(bool lowRange, int32_t wantedId) : MDevice(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

bool MCatapultMount::IsReady(int32_t) const {
    return reloadLeft <= 0.0f && CheckStateFlags();
}

float MCatapultMount::LaunchDirection(float) {
    // The heading of the mount's forward axis in the world: atan2(x, z) as the units count it.
    const cMatrix4& m = GetWorldMatrix();
    return std::atan2(m.m[2][0], m.m[2][2]);
}

void MCatapultMount::Launch(float heading) {
    ++launches;
    lastLaunchHeading = heading;
    reloadLeft = kReloadTime;
    launchTick = g_World ? std::max(g_World->WorldStepCount(), 0) : 0;
}

void MCatapultMount::UpdateFrame(float frameTime) {
    MDevice::UpdateFrame(frameTime);
    if (reloadLeft > 0.0f) reloadLeft -= frameTime;
    if (reloadLeft <= 0.0f) launchTick = -1;
}
