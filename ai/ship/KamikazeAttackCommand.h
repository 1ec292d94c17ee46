#pragma once
// "kamikaze_attack": the ship rams its target, aiming where the target will be when it arrives
// (lead at most 12 s); close in it drops the route and the land avoidance and runs straight on.
#include "ai/ship/NavigatorCommand.h"

class KamikazeAttackCommand : public NavigatorMoveCommand {
public:
    // The route trackers' arrival radius while ramming (squared, 35 m).
    static constexpr float kArrivalRadiusSq = 1225.0f;
    // Close sets inside 250 m of a reached aim point and clears beyond 300 m.
    static constexpr float kCloseIn = 250.0f;
    static constexpr float kCloseOut = 300.0f;
    // The least closing speed (m/s) and the lead limits (s).
    static constexpr float kMinClosing = 0.4f;
    static constexpr float kMaxLead = 12.0f;

    using NavigatorMoveCommand::NavigatorMoveCommand;

    void OnEnter() override;
    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;
    bool KeepsSubmerged() const override { return true; }

    // The lead (s) for a target c away closing at the speed.
    static float LeadTime(float distance, float closingSpeed);

    bool close = false;
};
