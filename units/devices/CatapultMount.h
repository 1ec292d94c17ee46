#pragma once
// Minimal: a launch only counts and remembers its heading, and the mount is ready again after a
// fixed pause; putting the launched plane in the air, its crew and its messages belong to the
// plane launch of the weapons layer, which is not there yet.
//
// The entity of one catapult of a unit (type code 40): it throws planes off along its fixed
// mounting direction.
#include "units/devices/Device.h"

class MCatapultMount : public MDevice {
public:
    static constexpr int32_t kTypeCode = 40;
    // Seconds before the catapult takes the next plane.
    static constexpr float kReloadTime = 10.0f;

    explicit MCatapultMount(bool lowRange = true, int32_t wantedId = 0);

    // Whether a plane can go now: the mount stands and is not reloading. The argument is the
    // launch kind, which the minimal mount does not tell apart.
    bool IsReady(int32_t kind) const;
    // The compass heading (radians) a plane leaves along when the heading is wanted: the
    // catapult's own, as it does not turn.
    float LaunchDirection(float wantedHeading);
    // Sends a plane off along the heading and starts the reload.
    void Launch(float heading);
    // Counts down the reload; the launch is over with it.
    void UpdateFrame(float frameTime) override;
    // A launch runs from its start until the reload is over.
    bool IsLaunching() const { return launchTick >= 0; }

    int32_t launches = 0;
    // The world step at which the running launch began; -1 while none runs.
    int32_t launchTick = -1;
    float lastLaunchHeading = 0.0f;
    float reloadLeft = 0.0f;
};
