#pragma once
// The deck traffic of a ship: a procession along one of the ship's deck paths that shows only
// while the camera is near the ship, fading in and out over two seconds.
#include "units/traffic/TrafficGroup.h"

#include <array>

class MShip;

class ShipTrafficGroup : public TrafficGroup {
public:
    // Opacity per second of a fade.
    static constexpr float kFadeRate = 0.5f;

    // The record's path and ends are set by the manager. Each ship starts its procession at its
    // own phase between 0 and 60 seconds, drawn from its id.
    ShipTrafficGroup(TrafficItem* parent, MShip* ship, const TrafficParams& record, TrafficManager* manager);
    // Leaves the manager's list of the ship.
    ~ShipTrafficGroup() override;

    // Fades with the camera's distance to the ship; active while the ship's box is in view and
    // a corner of the used deck is within range.
    bool IsActive() override;

    MShip* Ship() const { return ship; }
    const std::array<cVector3, 4>& Corners() const { return corners; }

protected:
    // The ship's box: its world position minus and plus the class's half extents.
    bool ShipBoxVisible() const;

    MShip* ship;
    std::array<cVector3, 4> corners{};
};
