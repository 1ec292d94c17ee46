#include "ai/ship/NavigatorSteering.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Our 100 m ship at the origin heading north at 10 m/s (top speed 20).
NavigatorSteering::Correction Moving(float speed = 10.0f) {
    NavigatorSteering::Correction in;
    in.position = {0, 0};
    in.bow = {0, 50};
    in.heading = 0;
    in.forwardSpeed = speed;
    in.maxSpeed = 20;
    in.length = 100;
    return in;
}

void AddShip(NavigatorSteering& steering, cVector2 at, bool alive = true) {
    auto record = std::make_unique<NearbyShip>(nullptr, &steering, 1.0f);
    record->box1.centre = at;
    record->otherLength = 100;
    record->otherAlive = alive;
    steering.nearbyShips.push_back(std::move(record));
}

TEST(NavigatorSteeringTest, CloseShipsPushTheHeadingAway) {
    NavigatorSteering steering;
    // A ship at (30, 40): seen from (0, 25), half way to the bow, it lies 33.5 m off, within 0.4 of
    // K = 133.3: a full push of 100 away from it, folded to -1.107 rad, a seventh of it to port.
    AddShip(steering, {30, 40});
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, Moving()), -0.15816f, 1e-4f);
    // At 1 m/s or less nothing is corrected.
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, Moving(0.9f)), 0.0f);
    // Side restriction 2 keeps a push to port from passing the requested heading.
    NavigatorSteering::Correction restricted = Moving();
    restricted.sideRestriction = 2;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, restricted), 0.0f);
    // The push is at most 1.8 turn steps.
    steering.turnStep = 0.05f;
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, Moving()), -0.09f, 1e-5f);
}

TEST(NavigatorSteeringTest, FarOrDeadShipsDoNotPushButATorpedoEscapeTurns) {
    NavigatorSteering steering;
    AddShip(steering, {200, 0});
    AddShip(steering, {20, 20}, false);
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.3f, Moving()), 0.3f);
    // An escape vector east sets the heading while the evasion timer has run out.
    steering.escapeVector = {1, 0};
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.3f, Moving()), 1.5707964f, 1e-5f);
    NavigatorSteering::Correction off = Moving();
    off.evasionAllowed = false;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.3f, off), 0.3f);
    steering.evasionTimer = 1.0f;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.3f, Moving()), 0.3f);
}

} // namespace
