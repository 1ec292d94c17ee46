#pragma once
// "follow": a formation follower sails for its slot beside the leader, at the leader's speed
// corrected for the turn the slot makes round the leader's track.
#include "ai/map/PlanarGeometry.h"
#include "ai/ship/NavigatorCommand.h"

class FollowCommand : public NavigatorMoveCommand {
public:
    using NavigatorMoveCommand::NavigatorMoveCommand;

    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;

    bool leaderAhead = true;
    bool far = false;
    cVector2 slotPoint;
    cVector2 slotDirection{0.0f, 1.0f};
    cVector2 followPoint;
    float followHeading = 0.0f;
    float followSpeed = 0.0f;
    float halfLength = 0.0f;
};
