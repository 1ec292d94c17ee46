// The ship kinds of the weapons: the cargo ship's sub-type and the torpedo boat (its turbo keys and
// their defaults, its category, its type codes and its hull, which counts as under way ahead above
// 3 m/s).
#include "units/weapons/TorpedoBoatEntity.h"

#include "ShipFixture.h"
#include "support/GameScript.h"
#include "units/UnitCategory.h"
#include "units/classes/ShipClass.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ShipKinds, TheCargoShipsSubTypeIsReadWithoutCase) {
    cGameScript script;
    ASSERT_TRUE(script.Run("junk = {SubType = 'junk'} troops = {SubType = 'TROOPTRANSPORT'} plain = {SubType = 3}"));
    const struct {
        const char* table;
        bool junk;
        bool troopTransport;
    } cases[] = {{"junk", true, false}, {"troops", false, true}, {"plain", false, false}};
    for (const auto& c : cases) {
        MCargo cargo;
        cargo.LoadClass(script.Context().Globals().Field(c.table));
        EXPECT_EQ(cargo.junk, c.junk) << c.table;
        EXPECT_EQ(cargo.troopTransport, c.troopTransport) << c.table;
    }
    DestroyShipGlobals();
}

TEST(ShipKinds, ATorpedoBoatClassWithoutTurboKeysGetsTenSecondsAtThree) {
    cGameScript script;
    ASSERT_TRUE(script.Run("bare = {} tuned = {TurboTime = 6, TurboStrength = 2.5, TurboRechargingTime = 15}"));
    cRefPtr<MVehicleClass> made;
    made.Attach(CreateVehicleClassOfKind(VehicleKind::TorpedoBoat));
    auto* boat = dynamic_cast<MTorpedoBoat*>(made.Get());
    ASSERT_NE(boat, nullptr);
    boat->LoadClass(script.Context().Globals().Field("bare"));
    EXPECT_FLOAT_EQ(boat->turboTime, 10.0f);
    EXPECT_FLOAT_EQ(boat->turboStrength, 3.0f);
    EXPECT_FLOAT_EQ(boat->turboRechargeTime, 10.0f);
    MTorpedoBoat tuned;
    tuned.LoadClass(script.Context().Globals().Field("tuned"));
    EXPECT_FLOAT_EQ(tuned.turboTime, 6.0f);
    EXPECT_FLOAT_EQ(tuned.turboStrength, 2.5f);
    EXPECT_FLOAT_EQ(tuned.turboRechargeTime, 15.0f);
    EXPECT_EQ(GetUnitCategoryByName("TorpedoBoat"), 2);
    DestroyShipGlobals();
}

// The carrier's keys: "DeckCamera" turns by minus its angles, about x first, then about y
// (RotX(-pi/2) x RotY(-pi/2) has the rows (0, 0, 1), (1, 0, 0), (0, 1, 0)) and stands at its
// "Position"; without one the camera stands at the origin unturned. "MaxLandingPlanesOnBoard" is 4
// when nil.
TEST(ShipKinds, TheCarrierClassReadsItsDeckCameraEscortFlagAndLandingPlanes) {
    cGameScript script;
    ASSERT_TRUE(
        script.Run("deck = {RunwayWidth = 30, RunwayLength = 200, CarrierEscort = true,\n"
                   "  MaxLandingPlanesOnBoard = 6,\n"
                   "  DeckCamera = {Position = {4, 25, -60}, HorzAngle = 1.5707963, VertAngle = 1.5707963}}\n"
                   "bare = {}"));
    MMothershipClass deck;
    deck.LoadClass(script.Context().Globals().Field("deck"));
    EXPECT_FLOAT_EQ(deck.runwayWidth, 30.0f);
    EXPECT_FLOAT_EQ(deck.runwayLength, 200.0f);
    EXPECT_TRUE(deck.carrierEscort);
    EXPECT_EQ(deck.maxLandingPlanesOnBoard, 6);
    const float expected[4][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {4, 25, -60}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(deck.deckCamera.m[r][c], expected[r][c], 1e-6f) << r << " " << c;
    MMothershipClass bare;
    bare.LoadClass(script.Context().Globals().Field("bare"));
    EXPECT_FALSE(bare.carrierEscort);
    EXPECT_EQ(bare.maxLandingPlanesOnBoard, 4);
    EXPECT_EQ(bare.deckCamera, cMatrix4{});
    DestroyShipGlobals();
}

class TorpedoBoatTest : public ShipFixture {};

TEST_F(TorpedoBoatTest, TheBoatIsCategoryTwoOfTypeFourteenAndUnderWayAheadAboveThree) {
    cRefPtr<MTorpedoBoat> boatClass;
    boatClass.Attach(new MTorpedoBoat());
    MTorpedoBoat& c = *boatClass.Get();
    c.length = 20.0f;
    c.width = 4.0f;
    c.height = 3.0f;
    c.mass = 50.0f;
    c.maxSpeed = 20.0f;
    c.maxAccel = 2.0f;
    c.retardation = 2.0f;
    c.maxRotAngle = 0.3f;
    c.maxRotAngleChangeRatio = 0.3f;
    c.hullSegments = 4;
    c.BuildBuoyancyPoints({{0, 5, -10}, {0, 5, 10}}, {{0, -4, 10}, {0, -4, -10}}, 0.5f);
    ASSERT_TRUE(c.Validate());
    std::unique_ptr<SEntity> unit = c.CreateInstance(0);
    auto* boat = dynamic_cast<MTorpedoBoatEntity*>(unit.get());
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->GetCategory(), 2);
    for (int32_t code : {0, 1, 2, 4, 5, 6, 14})
        EXPECT_TRUE(boat->IsType(code)) << code;
    for (int32_t code : {7, 8, 10, 15})
        EXPECT_FALSE(boat->IsType(code)) << code;
    EXPECT_FALSE(boat->IsMovingForward());
    boat->CreateHull(scene.get());
    ASSERT_NE(dynamic_cast<MTorpedoBoatHull*>(boat->hull.get()), nullptr);
    const struct {
        float speed;
        bool ahead;
    } cases[] = {{3.0f, false}, {3.2f, true}, {-8.0f, false}};
    for (const auto& k : cases) {
        boat->hull->SetForwardSpeed(k.speed);
        EXPECT_EQ(boat->IsMovingForward(), k.ahead) << k.speed;
    }
    unit.reset();
}

TEST(TorpedoBoatTurbo, TheHeldBoostRunsAtTheTurboStrengthUntilSpentAndRechargesWhenLetGo) {
    cRefPtr<MTorpedoBoat> boatClass;
    boatClass.Attach(new MTorpedoBoat());
    boatClass->turboTime = 2.0f;
    boatClass->turboStrength = 3.0f;
    boatClass->turboRechargeTime = 4.0f;
    MTorpedoBoatEntity boat;
    boat.SetVehicleClass(boatClass.Get());
    boat.maxSpeed = 20.0f;
    boat.turboLeft = 2.0f;
    // Half-second steps with a plain order of 10: the turbo gives 3 x 20 and burns 0.5 a step;
    // let go it recharges 2 / 4 of a second a second, up to its 2 s.
    const struct {
        const char* what;
        bool request, dead;
        float order, left;
    } steps[] = {
        {"full", true, false, 60.0f, 1.5f},
        {"burning", true, false, 60.0f, 1.0f},
        {"burning", true, false, 60.0f, 0.5f},
        {"last of it", true, false, 60.0f, 0.0f},
        {"spent: the plain order, nothing recharges", true, false, 10.0f, 0.0f},
        {"let go", false, false, 10.0f, 0.25f},
        {"let go", false, false, 10.0f, 0.5f},
        {"asked again", true, false, 60.0f, 0.0f},
        {"a sunk boat", true, true, 10.0f, 0.25f},
    };
    for (const auto& s : steps) {
        boat.helm.boostRequest = s.request;
        boat.deadMeat = s.dead;
        EXPECT_FLOAT_EQ(boat.BoostSpeedOrder(10.0f, 0.5f), s.order) << s.what;
        EXPECT_FLOAT_EQ(boat.turboLeft, s.left) << s.what;
        EXPECT_EQ(boat.turbo, s.request && !s.dead) << s.what;
    }
    boat.helm.boostRequest = false;
    boat.deadMeat = false;
    for (int i = 0; i < 20; ++i)
        boat.BoostSpeedOrder(10.0f, 0.5f);
    EXPECT_FLOAT_EQ(boat.turboLeft, 2.0f) << "full at its time";
    // A plain ship has no turbo.
    MShip ship(6, true, 0);
    ship.helm.boostRequest = true;
    EXPECT_FLOAT_EQ(ship.BoostSpeedOrder(10.0f, 0.5f), 10.0f);
}
