// The flight levels of squadron leaders bound for nearby points: the bands and their chains, the
// blend, the turn circles that decide who is near, planes that die or go, and a leader's "moveto"
// that takes its level while its own wingman does not push it.
#include "units/air/bot/PilotBotFixture.h"

#include "core/link/LinkRegistry.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/bot/AltitudeSeparation.h"
#include "units/air/bot/MoveToCmd.h"

#include <gtest/gtest.h>

#include <cmath>

class AltitudeSeparationTest : public PilotBotTest {
protected:
    void TearDown() override {
        for (const auto& plane : planes)
            AltitudeSeparation::Get().Unregister(plane.get());
        PilotBotTest::TearDown();
    }
    float Half() const { return 0.5f * GetPlaneGlobals()->pilot.moveTo.circleAltDiff; }
};

TEST_F(AltitudeSeparationTest, TwoLeadersAtOnePointTakeOneLevelEachAndThoseThatDieOrGoCountNoMore) {
    AltitudeSeparation& registry = AltitudeSeparation::Get();
    GetPlaneGlobals()->pilot.moveTo.circleAltDiff = 100.0f;
    MPlane* a = AddFighter({0.0f, 600.0f, 0.0f});
    MPlane* b = AddFighter({500.0f, 600.0f, 0.0f});
    const cVector3 pointA{0.0f, 600.0f, 5000.0f};
    const cVector3 pointB{100.0f, 600.0f, 5000.0f};
    // Alone at its point a plane keeps its height.
    registry.Register(a, pointA);
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 600.0f);
    // The second one, 100 m off, holds 600 until it picks: the first goes down to 550 below its
    // band. The second then meets the band 500..600 of the first, whose edge just touches 600.
    registry.Register(b, pointB);
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 550.0f);
    EXPECT_FLOAT_EQ(registry.PickAltitude(b, pointB, 1.0f), 600.0f);
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 550.0f);
    // Beyond the two turn circles the points are apart already.
    const cVector3 away{0.0f, 600.0f, 100.0f + 2.0f * cls->turnCircleRadius + 5000.0f};
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, away, 1.0f), 600.0f);
    // A plane that is dead, or gone, counts no more.
    b->deadMeat = true;
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 600.0f);
    b->deadMeat = false;
    registry.Register(b, pointB);
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 550.0f);
    registry.Unregister(b);
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 600.0f);
    registry.Register(b, pointB);
    // The world tells the links of a removed plane before it deletes it.
    GetLinkRegistry()->NotifyDeleted(b);
    planes.pop_back();
    EXPECT_FLOAT_EQ(registry.PickAltitude(a, pointA, 1.0f), 600.0f);
    // Points that are not numbers are neither stored nor moved.
    const size_t before = registry.Size();
    registry.Register(a, {NAN, 0.0f, 0.0f});
    EXPECT_EQ(registry.Size(), before);
}

TEST_F(AltitudeSeparationTest, ALeadersMoveTakesItsFlightLevelAndItsWingmenDoNotPushIt) {
    MPlane* lead = AddFighter({0.0f, 600.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 600.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    squadron->SetScriptTravelAltitude(600.0f);
    // A squadron 1 km from its point, and its wingman's own move to the same point.
    squadron->GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 1000.0f}));
    for (int32_t i = 0; i < 2; ++i) {
        lead->Step(kStep);
        wing->Step(kStep);
    }
    auto* move = dynamic_cast<MoveToCmd*>(lead->PilotBot()->TopCommand());
    ASSERT_NE(move, nullptr);
    move->UpdateTargetPosition();
    cVector3 at;
    move->GetTargetPosition(at);
    EXPECT_FLOAT_EQ(at.y, 600.0f);
    // Another leader bound for a point 50 m away at the same height.
    MPlane* other = AddFighter({2000.0f, 600.0f, 0.0f});
    AltitudeSeparation::Get().Register(other, {50.0f, 600.0f, 1000.0f});
    move->UpdateTargetPosition();
    move->GetTargetPosition(at);
    // The upper edge lies above the wanted height: the level is the lower one.
    EXPECT_FLOAT_EQ(at.y, 600.0f - Half());
    // Leaving the move leaves the registry.
    const size_t listed = AltitudeSeparation::Get().Size();
    lead->PilotBot()->ClearCommands();
    lead->PilotBot()->DeleteFinished();
    EXPECT_EQ(AltitudeSeparation::Get().Size(), listed - 1);
}

TEST_F(AltitudeSeparationTest, AFlightLevelIsPickedBelowTheChainOfBandsItFallsIn) {
    AltitudeSeparation& registry = AltitudeSeparation::Get();
    GetPlaneGlobals()->pilot.moveTo.circleAltDiff = 100.0f;
    const float reach = 2.0f * cls->turnCircleRadius;
    ASSERT_GT(reach, 10.0f);
    struct Case {
        const char* what;
        float wanted;
        std::vector<float> others;
        float blend;
        float granted;
        // The others' points lie this far to the side of the plane's.
        float apart = 0.0f;
    };
    const Case cases[] = {
        {"alone", 500.0f, {}, 1.0f, 500.0f},
        {"alone and low", -10.0f, {}, 0.5f, -10.0f},
        {"below the sea floor", -50.0f, {}, 1.0f, -20.0f},
        // 550 lies above 500, so the lower edge 450 is taken.
        {"two at one height", 500.0f, {500.0f}, 1.0f, 450.0f},
        {"two at one height, half blend", 500.0f, {500.0f}, 0.5f, 450.0f},
        // 480 pushes lo to 430, which 400 pushes on to 350.
        {"a chain", 500.0f, {400.0f, 480.0f, 560.0f}, 1.0f, 350.0f},
        {"a chain in other order", 500.0f, {560.0f, 480.0f, 400.0f}, 1.0f, 350.0f},
        // A band edge that just touches the wanted height leaves it.
        {"an edge", 500.0f, {600.0f}, 1.0f, 500.0f},
        {"inside the edge", 500.0f, {549.0f}, 1.0f, 499.0f},
        // Low planes never go below what they want, high ones never below 120 m.
        {"low", 80.0f, {80.0f}, 1.0f, 80.0f},
        {"just above the floor", 150.0f, {150.0f}, 1.0f, 120.0f},
        // Points further apart than the two turn circles do not conflict.
        {"near enough", 500.0f, {500.0f}, 1.0f, 450.0f, reach - 1.0f},
        {"too far", 500.0f, {500.0f}, 1.0f, 500.0f, reach},
    };
    for (const Case& c : cases) {
        std::vector<MPlane*> others;
        for (size_t i = 0; i < c.others.size(); ++i) {
            MPlane* other = AddFighter({0.0f, 1000.0f, 100.0f * static_cast<float>(i)});
            registry.Register(other, {c.apart, c.others[i], 5000.0f});
            others.push_back(other);
        }
        MPlane* plane = AddFighter({0.0f, 1000.0f, -500.0f});
        registry.Register(plane, {0.0f, c.wanted, 5000.0f});
        const float picked = registry.PickAltitude(plane, {0.0f, c.wanted, 5000.0f}, c.blend);
        const float expected = c.wanted + (c.granted - c.wanted) * c.blend;
        EXPECT_FLOAT_EQ(picked, expected) << c.what;
        for (MPlane* other : others)
            registry.Unregister(other);
        registry.Unregister(plane);
    }
}

TEST_F(AltitudeSeparationTest, EachPlaneKeepsTheLevelItWasGrantedForTheNextToAvoid) {
    AltitudeSeparation& registry = AltitudeSeparation::Get();
    GetPlaneGlobals()->pilot.moveTo.circleAltDiff = 100.0f;
    const cVector3 point{0.0f, 500.0f, 5000.0f};
    std::vector<float> granted;
    for (int32_t i = 0; i < 3; ++i) {
        MPlane* plane = AddFighter({100.0f * static_cast<float>(i), 1000.0f, 0.0f});
        registry.Register(plane, point);
        granted.push_back(registry.PickAltitude(plane, point, 1.0f));
    }
    // The third meets the first at 500 and the second at the 450 it was granted (not the 500 it
    // asked for): 400.
    EXPECT_EQ(granted, (std::vector<float>{500.0f, 450.0f, 400.0f}));
    // Leaders register their wanted point again at every decision: the entries keep their levels.
    for (const auto& plane : planes)
        registry.Register(plane.get(), point);
    // Without an entry a plane is answered but leaves nothing for the others.
    MPlane* passing = AddFighter({0.0f, 1000.0f, 900.0f});
    EXPECT_FLOAT_EQ(registry.PickAltitude(passing, point, 1.0f), 350.0f);
    EXPECT_FLOAT_EQ(registry.PickAltitude(passing, point, 1.0f), 350.0f);
    EXPECT_FLOAT_EQ(registry.PickAltitude(nullptr, point, 1.0f), 0.0f);
    // A dead plane's level is free again.
    planes[0]->deadMeat = true;
    MPlane* last = AddFighter({0.0f, 1000.0f, 900.0f});
    registry.Register(last, point);
    // (Alive it would meet the chain 500, 450, 400 and be sent to 350; 500 touches only the
    // edges of the bands of 450 and 400.)
    EXPECT_FLOAT_EQ(registry.PickAltitude(last, point, 1.0f), 500.0f);
}
