#pragma once
// A ship close to an AI ship, tracked by that ship's navigator: where the other ship will be (box 1
// round its predicted position, box 2 round where we will meet it), how long the record lives
// without a new sighting, and the side on which the two ships agreed to pass.
#include "ai/ship/ShipBox.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>

class MShip;
class NavigatorSteering;
class SEntity;

// What the record reads of the other ship each step (taken from the ship by Observe).
struct NearbyShipView {
    bool present = false;
    bool destroyed = false;
    cVector2 position;
    float heading = 0.0f;
    float forwardSpeed = 0.0f;
    float maxSpeed = 0.0f;
    float length = 0.0f;
    float beam = 0.0f;
    // The turn rate its rudder gives now (radians per second, as the hull turns for it).
    float turnAngle = 0.0f;
    bool hasHeights = false;
    float top = -1000.0f;
    float bottom = -1000.0f;
};

// The top and bottom heights of the ship's world box in the spatial grid; false, with the outputs
// untouched, for a ship that has no entry there (or an empty box).
bool ShipGridHeights(SEntity* ship, float& top, float& bottom);

// The "NearbyShip_" values of the ship tuning's "ShipAvoidance" table.
struct NearbyShipTuning {
    float arriveTimeMin = 3.0f;
    float arriveDistMin = 0.25f;
    float posSpeedCorrig = 2.0f;
    float estPosDistLimitMul = 0.7f;
    float estPosMinShipLength = 100.0f;
    float estPosShipLengthLimitMul = 1.8f;
    float myMinSpdRatio = 0.6f;
    float estPosShipSpdMul = 0.75f;
    float estPosSizeDecMul = 0.3f;
    float estPosSizeDecMin = 0.1f;
    float goAwaySpdAdd = 3.0f;
};

// What the crossing resolution reads of each of the two ships: its helm order in effect and size.
struct CrossingShip {
    float commandedHeading = 0.0f;
    float beam = 0.0f;
    float length = 0.0f;
    float distanceToRun = 0.0f;
    float distanceLimit = 0.0f;
    bool dead = false;
};

class NearbyShip : public ShipBox {
public:
    // The turn (3 degrees) below which the other ship is predicted on a straight course.
    static constexpr float kStraightTurn = 0.05235988f;

    NearbyShip(MShip* other, NavigatorSteering* steering, float timeToLive);

    MShip* Other() const;
    // The other ship's values now; present is false once it is gone.
    NearbyShipView Observe() const;

    // Ages the record; true when it has expired. The leader is the ship whose navigator holds it.
    bool Tick(MShip* leader, float dt);
    // Raises the time to live to ttl when lower.
    void KeepAlive(float ttl);
    // The other ship's predicted centre, radius and half width (box 1).
    void Predict(const NearbyShipView& other, const NearbyShipTuning& tuning);
    // Where we shall meet the other ship and how large it then is (box 2).
    void Solve(const NearbyShipView& other, const NearbyShipTuning& tuning, const cVector2& ourPosition,
               cVector2 ourVelocity, float ourHalfLength, float ourTop, float ourKeel, bool avoid);
    // Agrees the passing side with the other ship's record of us (mine: this record's owner, the
    // other ship's values in theirs); side a is the one asked for.
    void ResolveCrossing(int32_t a, const NearbyShip* theirs, const CrossingShip& mine, const CrossingShip& other);
    // Asks the server to announce side a for this pair (0 clears the side here at once).
    void SendAvoidSide(MShip* own, int32_t a);

    float timeToLive = 0.0f;
    // The other ship's length and whether it was alive at the last update.
    float otherLength = 0.0f;
    bool otherAlive = false;
    // The other ship's course (unit vector) and its left normal; its predicted centre and size.
    cVector2 direction{0.0f, 1.0f};
    cVector2 perpendicular{1.0f, 0.0f};
    cVector2 predictedCentre;
    float radius = 0.0f;
    float halfWidth = 0.0f;
    // Where we pass it, its course there and the shrunk sizes.
    cVector2 passPoint;
    cVector2 passDirection{0.0f, 1.0f};
    cVector2 passPerpendicular{1.0f, 0.0f};
    float passHeading = 0.0f;
    float size1 = 1.0f;
    float size2 = 1.0f;
    bool notBlocking = false;
    bool done = false;
    float top = -1000.0f;
    float bottom = -1000.0f;
    NavigatorSteering* steering = nullptr;

private:
    void PassAtCentre(const NearbyShipView& other);
    void UpdateBoxes();

    cClearingEntityLink link;
};
