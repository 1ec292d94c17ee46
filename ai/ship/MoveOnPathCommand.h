#pragma once
// "moveonpath": the ship sails for the next point of its order's path and reports the order done
// at the path's end.
#include "ai/ship/NavigatorCommand.h"

class MoveOnPathCommand : public NavigatorMoveCommand {
public:
    using NavigatorMoveCommand::NavigatorMoveCommand;

    void OnEnter() override { finished = false; }
    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;

    bool finished = false;
};
