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

    // How much faster than the leader a slot runs on the leader's turn: the ratio of the slot's
    // turning radius to the leader's, at lateral offset `lateral`, for the leader's present turn
    // (turnNow) close behind it, blending into the turn of the leader's track at the slot
    // (turnAtSlot) 400 m behind it and farther.
    static float SlotTurnFactor(float turnNow, float turnAtSlot, float speed, float lateral, float behind);
    // The speed limit a follower gets for a slot factor: 1.25 of its top speed over the factor,
    // taken as at least a quarter.
    static float FollowerSpeedLimit(float maxSpeed, float factor);

    bool leaderAhead = true;
    bool far = false;
    cVector2 slotPoint;
    cVector2 slotDirection{0.0f, 1.0f};
    cVector2 followPoint;
    float followHeading = 0.0f;
    float followSpeed = 0.0f;
    float halfLength = 0.0f;
};
