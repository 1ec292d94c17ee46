#pragma once
// "land": a landing ship runs for its landing point (the nearest point of the zone its command
// building gives it), and once landed drives straight onto the beach on the landing heading.
#include "ai/map/PlanarGeometry.h"
#include "ai/ship/NavigatorCommand.h"

class LandingPoint;
class MLandingShip;
class SEntity;

class LandCommand : public NavigatorMoveCommand {
public:
    // Within 350 m and 45 degrees of the point the ship counts as landed.
    static constexpr float kLandedRadiusSq = 122500.0f;
    static constexpr float kLandedHeadingError = 0.7853982f;
    // The zone is chosen again every 3 to 5 s while not landed.
    static constexpr float kRetryMin = 3.0f;
    static constexpr float kRetryMax = 5.0f;

    using NavigatorMoveCommand::NavigatorMoveCommand;

    void OnEnter() override;
    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;
    void DrawDebugText(int32_t x, int32_t y) override;

    // The throttle on the final run: full up to 15 degrees of heading error, half from 45.
    static float BeachingThrottle(float headingError);
    // The zone chosen again: the zone's building (else the order's target when it is a command
    // building) picks the place for the ship, which is assigned when it differs. The zone kept
    // when no building answers.
    static LandingPoint* ChooseZoneAgain(MLandingShip& ship, LandingPoint* zone, SEntity* orderTarget);
    // A landing place's point nearest the ship lies this far out from it.
    static constexpr float kZoneApproach = 200.0f;

    bool landed = false;
    bool headingFixed = false;
    float retryTimer = 1.0f;
    float throttleTimer = 0.0f;
    float landingHeading = 0.0f;
    cVector2 landingPoint;
};
