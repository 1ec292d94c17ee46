// A ship's idle crew: one choice per ship from its id, figures only within range, the fade out
// and the removal of an all-soldier crew, the faint opacity that keeps a crew with vehicles, and
// places lost for good.
#include "units/traffic/ShipIdleGroup.h"

#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/debris/SeededRandom.h"
#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

namespace {

class ShipIdleGroupTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        auto vehicles = std::make_unique<CEnum>();
        vehicles->Add("Truck", 35);
        enums.Add("LandVehicleclasses", std::move(vehicles));
        shipClass.Attach(new MDestroyer());
        shipClass->width = 10.0f;
        shipClass->length = 100.0f;
        shipClass->height = 9.0f;
        // Bow, amidships, stern.
        for (float z : {40.0f, 0.0f, -40.0f}) {
            cMatrix4 at;
            at.SetTranslation({0.0f, 5.0f, z});
            shipClass->deckIdleFrames.push_back(at);
        }
        TrafficParams both;
        both.templates = {{1, 1.0f}, {2, 1.0f}};
        both.anims = {{cString("idle"), 1.0f}, {cString("wave"), 1.0f}};
        shipClass->idleCrew = {both, both, both};
    }
    MShip& Ship() {
        auto* ship = new MDestroyerShip();
        ship->SetVehicleClass(shipClass.Get());
        ship->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
        return *ship;
    }
    cRefPtr<MDestroyer> shipClass;
};

} // namespace

TEST_F(ShipIdleGroupTest, EveryPlaceOfAShipDrawsWithTheShipsIdAndTheSameShipAlwaysAlike) {
    MShip& ship = Ship();
    ShipIdleGroup group(root.get(), &ship, manager);
    ASSERT_EQ(group.Count(), 3);
    // The seeds {id, 0} and {id, 1} hold no place number: every place takes the same pick.
    const uint32_t id = ship.Id();
    const char* expectedClass = SeedToUnit(id * 4241u) < 0.5f ? "Rifleman" : "Sentry";
    const char* expectedAnim = SeedToUnit(id * 4241u + 1u) < 0.5f ? "idle" : "wave";
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(group.IsSoldier(i));
        ASSERT_NE(group.ClassAt(i), nullptr);
        EXPECT_STREQ(group.ClassAt(i)->Name().CStr(), expectedClass) << i;
        EXPECT_STREQ(group.AnimAt(i).CStr(), expectedAnim) << i;
    }
    EXPECT_TRUE(group.AllSoldiers());
    ShipIdleGroup again(root.get(), &ship, manager);
    EXPECT_EQ(again.ClassAt(1), group.ClassAt(1));
}

TEST_F(ShipIdleGroupTest, AnAllSoldierCrewFadesOutOverTwoSecondsThenGoes) {
    MShip& ship = Ship();
    ShipIdleGroup group(root.get(), &ship, manager);
    // 310 ahead of the ship: beyond the range of 300, but the bow place (40 ahead) is within it.
    view->eye = {0.0f, 5.0f, 310.0f};
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.75f);
    ASSERT_NE(group.Figure(0), nullptr);
    EXPECT_EQ(group.Figure(1), nullptr) << "amidships is out of range";
    MSceneObject* bow = group.Figure(0);
    group.Update(0.5f);
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.25f);
    EXPECT_EQ(group.Figure(0), bow);
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.0f);
    EXPECT_EQ(group.Figure(0), nullptr);
    EXPECT_TRUE(bow->killed);
    // Back in range it fades in again.
    view->eye = {0.0f, 5.0f, 100.0f};
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.25f);
    EXPECT_NE(group.Figure(0), nullptr);
    EXPECT_NE(group.Figure(2), nullptr);
}

TEST_F(ShipIdleGroupTest, ACrewWithAVehicleStaysFaintlyActiveAndALostPlaceStaysEmpty) {
    TrafficParams vehicle;
    vehicle.templates = {{35, 1.0f}};
    TrafficParams empty;
    shipClass->idleCrew[1] = vehicle;
    shipClass->idleCrew[2] = empty;
    MShip& ship = Ship();
    ShipIdleGroup group(root.get(), &ship, manager);
    EXPECT_FALSE(group.AllSoldiers());
    EXPECT_FALSE(group.IsSoldier(1));
    EXPECT_EQ(group.ClassAt(2), nullptr) << "a place without templates stays empty";
    view->eye = {0.0f, 5.0f, 60.0f};
    group.Update(0.1f);
    MSceneObject* bow = group.Figure(0);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(group.Figure(2), nullptr);
    // Shot: the place is lost for good, also when the crew comes back.
    GetWorldClock().worldTime = 8.0f;
    delete bow;
    EXPECT_TRUE(group.Dead(0));
    EXPECT_FLOAT_EQ(group.LastLossTime(), 8.0f);
    group.OnMemberDestroyed(nullptr);
    EXPECT_FALSE(group.Dead(2)) << "a null loss marks no empty place";
    // Far away: the opacity runs down to 0, then stays at 0.0001 and the group stays active.
    view->eye = {0.0f, 5.0f, 5000.0f};
    for (int i = 0; i < 4; ++i)
        group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), ShipIdleGroup::kFarOpacity);
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), ShipIdleGroup::kFarOpacity);
    view->eye = {0.0f, 5.0f, 60.0f};
    group.Update(0.1f);
    EXPECT_EQ(group.Figure(0), nullptr);
    EXPECT_TRUE(group.Dead(0));
}
