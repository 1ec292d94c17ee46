// The altitude separation of squadron leaders bound for nearby points: the two heights it gives,
// the weight, the turn circle that decides who is near, planes that die or go, and a leader's
// "moveto" that takes the separated height while its own wingman does not push it.
#include "units/air/bot/PilotBotFixture.h"

#include "core/link/LinkRegistry.h"
#include "units/PlaneGlobals.h"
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

TEST_F(AltitudeSeparationTest, TwoLeadersAtOneHeightPartByHalfTheCircleDifferenceEachWay) {
    AltitudeSeparation& registry = AltitudeSeparation::Get();
    ASSERT_GT(Half(), 0.0f);
    MPlane* a = AddFighter({0.0f, 600.0f, 0.0f});
    MPlane* b = AddFighter({500.0f, 600.0f, 0.0f});
    const cVector3 pointA{0.0f, 600.0f, 5000.0f};
    const cVector3 pointB{100.0f, 600.0f, 5000.0f};
    // Alone at its point a plane keeps its height.
    registry.Register(a, pointA);
    EXPECT_FLOAT_EQ(registry.SeparatedHeight(a, pointA, 1.0f), 600.0f);
    registry.Register(b, pointB);
    const float heightA = registry.SeparatedHeight(a, pointA, 1.0f);
    const float heightB = registry.SeparatedHeight(b, pointB, 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(heightA - heightB), 2.0f * Half());
    EXPECT_FLOAT_EQ(heightA + heightB, 1200.0f);
    // Half the weight, half the move; a height already far enough apart stays.
    EXPECT_FLOAT_EQ(std::fabs(registry.SeparatedHeight(a, pointA, 0.5f) - 600.0f), 0.5f * Half());
    EXPECT_FLOAT_EQ(registry.SeparatedHeight(a, {0.0f, 700.0f, 5000.0f}, 1.0f), 700.0f);
    // Beyond the other's turn circle the points are apart already.
    const cVector3 away{0.0f, 600.0f, 5000.0f + cls->turnCircleRadius + 10.0f};
    EXPECT_FLOAT_EQ(registry.SeparatedHeight(a, away, 1.0f), 600.0f);
    // A plane that is dead, or gone, counts no more.
    b->deadMeat = true;
    EXPECT_FLOAT_EQ(registry.SeparatedHeight(a, pointA, 1.0f), 600.0f);
    b->deadMeat = false;
    registry.Unregister(b);
    EXPECT_FLOAT_EQ(registry.SeparatedHeight(a, pointA, 1.0f), 600.0f);
    registry.Register(b, pointB);
    // The world tells the links of a removed plane before it deletes it.
    GetLinkRegistry()->NotifyDeleted(b);
    planes.pop_back();
    EXPECT_FLOAT_EQ(registry.SeparatedHeight(a, pointA, 1.0f), 600.0f);
    // Points that are not numbers are neither stored nor moved.
    const size_t before = registry.Size();
    registry.Register(a, {NAN, 0.0f, 0.0f});
    EXPECT_EQ(registry.Size(), before);
}

TEST_F(AltitudeSeparationTest, ALeadersMoveTakesTheSeparatedHeightAndItsWingmenDoNotPushIt) {
    MPlane* lead = AddFighter({0.0f, 600.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 600.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    squadron->travelAltitude = 600.0f;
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
    EXPECT_FLOAT_EQ(std::fabs(at.y - 600.0f), Half());
    // Leaving the move leaves the registry.
    lead->PilotBot()->ClearCommands();
    lead->PilotBot()->DeleteFinished();
    EXPECT_FLOAT_EQ(AltitudeSeparation::Get().SeparatedHeight(other, {50.0f, 600.0f, 1000.0f}, 1.0f), 600.0f);
}
