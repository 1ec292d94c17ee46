#pragma once
// Minimal: only the party test of the ship avoidance; the heading, the travel mode, the distances,
// the speed limit and the helm order the commands' helm computes are not there yet.
//
// The helm of a ship's navigator: turns the steering goal and the avoidance into the ship's orders.
#include <cstdint>

class MShip;
class NavigatorSteering;

class NavigatorHelm {
public:
    // The party value that asks whether any ship is avoided.
    static constexpr int32_t kAnyParty = 3;

    NavigatorHelm(const NavigatorSteering& steering, const MShip* ship) : steering(steering), ship(ship) {}

    // Whether ships of the party are avoided: never while the command's avoidance class is
    // negative, the unit's ship avoidance is off or the ship tuning switched ship avoidance off;
    // otherwise for any party when asked for kAnyParty or when the class avoids every ship, else
    // only the class's own party.
    bool AvoidsParty(int32_t party) const;

private:
    const NavigatorSteering& steering;
    const MShip* ship;
};
