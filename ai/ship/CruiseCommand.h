#pragma once
// "cruise": the ship keeps the unit's cruise values (a rudder, or a heading to hold, and a speed);
// a ship whose controls are held keeps the throttle and rudder it had, and a ship a player steers
// passes its own controls through and leaves them as the unit's cruise values.
#include "ai/ship/NavigatorCommand.h"

class CruiseCommand : public NavigatorCommand {
public:
    // The captured values' mark for "none yet".
    static constexpr float kNotCaptured = -99.0f;

    using NavigatorCommand::NavigatorCommand;

    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;
    // Re-planned twice as often as the other commands.
    int32_t GetDecisionSteps() const override { return 2; }

    float capturedThrottle = kNotCaptured;
    float capturedRudder = kNotCaptured;
};
