// Where an attacker aims at a ship: its working aim points by weight, else a point of the hull box
// that narrows toward bow and stern.
#include "units/Ship.h"
#include "units/classes/ShipClass.h"

#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using ShipAimPointTest = ShipFixture;

TEST_F(ShipAimPointTest, WithoutChanceAPointOfTheHullBoxNarrowingTowardTheEnds) {
    MDestroyerShip& s = Launch();
    s.aimPoints[MShip::kAimEngineRoom] = {{0.0f, 1.0f, -20.0f}, true};
    const cVector3 centre{0.0f, 2.0f, 0.0f};
    for (int32_t i = 0; i < 2000; ++i) {
        const cVector3 p = s.GetAimPoint({1.0f, 1.0f, 1.0f}, centre, 0.0f, 1.0f, 1.0f, 1.0f);
        // Length 100, width 10, height 9.
        const float z = std::fabs(p.z) / 50.0f;
        ASSERT_LE(z, 1.0f + 1e-5f);
        const float taper = z <= 0.6f ? 1.0f : 1.0f - 0.9f * (z - 0.6f) / 0.4f;
        ASSERT_LE(std::fabs(p.x), taper * 5.0f + 1e-4f) << p.z;
        ASSERT_GE(p.y, 2.0f);
        ASSERT_LE(p.y, 2.0f + 9.0f / 4.0f + 1e-5f);
    }
}

TEST_F(ShipAimPointTest, WithFullChanceTheWorkingAimPointsComeBackByTheirWeights) {
    MDestroyerShip& s = Launch();
    const std::array<cVector3, 3> points = {{{0, 3, 10}, {0, 2, -5}, {0, 1, -30}}};
    for (size_t i = 0; i < 3; ++i)
        s.aimPoints[i] = {points[i], true};
    const auto count = [&](std::array<int32_t, 3>& hits) {
        hits = {};
        for (int32_t i = 0; i < 3000; ++i) {
            const cVector3 p = s.GetAimPoint({1, 1, 1}, {}, 1.0f, 1.0f, 1.0f, 1.0f);
            for (size_t k = 0; k < 3; ++k)
                if (p.z == points[k].z) ++hits[k];
        }
    };
    std::array<int32_t, 3> hits{};
    count(hits);
    for (int32_t h : hits) {
        EXPECT_GT(h, 850);
        EXPECT_LT(h, 1150);
    }
    // A jammed engine room (failure kind 5) is never chosen.
    s.damageControl.AddEngineJam();
    count(hits);
    EXPECT_EQ(hits[MShip::kAimEngineRoom], 0);
    EXPECT_EQ(hits[0] + hits[1], 3000);
    // No valid point left: the hull box.
    for (auto& aim : s.aimPoints)
        aim.valid = false;
    count(hits);
    EXPECT_LT(hits[0] + hits[1] + hits[2], 10);
}

} // namespace
