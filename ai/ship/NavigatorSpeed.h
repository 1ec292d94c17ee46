#pragma once
// The speed caps of a navigator's frame: the command's speed factor, a formation leader held to
// its slowest member, then the thrust and rudder of the frame (NavigatorThrust) into the ship.
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/NavigatorThrust.h"

class NavigatorCore;

class NavigatorSpeed {
public:
    explicit NavigatorSpeed(NavigatorCore& core) : core(core) {}

    void Update(float dt, const NavigatorSteering::Output& out);

    NavigatorThrust thrust;
    float speedCap = 1.0f;

private:
    NavigatorCore& core;
};
