// A squadron's planes, travel speed, wandering and a bomb's fall time through real Lua.
#include "bindings/BindingGame.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/air/PlaneWanderer.h"
#include "units/classes/PlaneClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class SquadronBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
        for (int32_t i = 0; i < 2; ++i) {
            const std::string name = "Plane" + std::to_string(i);
            planes[i] = script.Adopt(new MPlane(), name.c_str(), EntityType::kPlane, {0, 100, 0});
            squadron->SetPlane(i, planes[i]);
        }
    }
    cBindingGame script;
    MPlaneSquadron* squadron = nullptr;
    MPlane* planes[2] = {};
};

} // namespace

TEST_F(SquadronBindingsTest, ThePlanesAreListedByTheirKeysAndIndexedFromZero) {
    EXPECT_EQ(script.Text("#GetSquadronPlanes(Wing)"), "2");
    EXPECT_EQ(script.Text("thisTable[GetSquadronPlanes(Wing)[2]] == Plane1"), "true");
    EXPECT_EQ(script.Text("GetSquadronPlanes(Wing)[1]"), std::to_string(planes[0]->Id()));
    EXPECT_EQ(script.Text("GetSquadronPlane(Wing, 1) == Plane1"), "true");
    EXPECT_EQ(script.Text("select('#', GetSquadronPlane(Wing, 2))"), "0");
    EXPECT_EQ(script.Text("select('#', GetSquadronPlane(Wing, -1))"), "0");
    EXPECT_EQ(script.Text("GetPlaneSquadron(Plane0) == Wing"), "true");
}

TEST_F(SquadronBindingsTest, TravelSpeedIsKeptOnlyByAThirdArgumentAndRestoredToTheClasss) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(new MPlaneClass(VehicleKind::Fighter));
    cls->travelSpeed = 70.0f;
    squadron->SetPlaneClass(cls.Get());
    ASSERT_TRUE(script.Run("SquadronSetTravelSpeed(Wing, 90, true)")) << script.lastError;
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 90.0f);
    squadron->ResetSpeedRequest();
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 90.0f);
    ASSERT_TRUE(script.Run("SquadronSetTravelSpeed(Wing, 80)"));
    squadron->ResetSpeedRequest();
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 70.0f);
    ASSERT_TRUE(script.Run("SquadronSetTravelSpeed(Wing, 85, true) SquadronRestoreTravelSpeed(Wing)"));
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 70.0f);
    EXPECT_FALSE(squadron->travelSpeedHold);
    squadron->SetPlaneClass(nullptr);
}

TEST_F(SquadronBindingsTest, ABombFallsFromTheHeightWithTheReleasePushAndTheWanderingIsSetPerPlane) {
    // 100 m up flying level: v = -3, (sqrt(1962 + 9) - 3) / 9.81.
    const float expected = (std::sqrt(2.0f * 9.81f * 100.0f + 9.0f) - 3.0f) / 9.81f;
    EXPECT_NEAR(std::stof(script.Text("PlaneBombFallingTime(Plane0)")), expected, 1e-4f);
    EXPECT_NEAR(expected, 4.22f, 0.01f);
    ASSERT_TRUE(script.Run("SquadronSetWandererEnabled(Wing, false) SquadronSetWandererMul(Plane1, 0.5)"));
    EXPECT_FALSE(planes[0]->Wanderer().enabled);
    EXPECT_FALSE(planes[1]->Wanderer().enabled);
    EXPECT_FLOAT_EQ(planes[0]->Wanderer().multiplier, 1.0f);
    EXPECT_FLOAT_EQ(planes[1]->Wanderer().multiplier, 0.5f);
}

TEST_F(SquadronBindingsTest, LandAndKillTakesThePlanesOutAsLandedLastFirst) {
    ASSERT_TRUE(script.Run("SquadronLandAndKill(Wing)")) << script.lastError;
    EXPECT_EQ(squadron->Count(), 0);
    EXPECT_EQ(planes[0]->killReason, KillReason::kLanded);
    EXPECT_EQ(planes[1]->killReason, KillReason::kLanded);
    EXPECT_TRUE(squadron->removalPending);
}
