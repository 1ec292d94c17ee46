#pragma once
// "movetopos": the ship sails for the order's target point along a route round the land, and
// reports the order done when it arrives (or, bound for a command building, once inside the
// building's capture radius).
#include "ai/ship/NavigatorCommand.h"

class MoveToPosCommand : public NavigatorMoveCommand {
public:
    using NavigatorMoveCommand::NavigatorMoveCommand;

    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;
};
