// The cargo ship: its class makes cargo ships, and a ship lying idle looks for a foreign command
// building's landing radius about every two seconds, telling its local player of the capture.
#include "units/naval/CargoShip.h"

#include "net/MultiPlayer.h"
#include "support/GameScript.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/WarningUnits.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Steps of a quarter second: the sums are exact, so 1.0 and 2.0 are met exactly.
constexpr float kQuarter = 0.25f;

class CargoShipTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        cargoClass.Attach(new MCargo());
        MCargo& c = *cargoClass.Get();
        SetUpTestSlowClass(c, 80.0f, 12.0f, 8.0f, 3000000.0f);
        ASSERT_TRUE(c.Validate());
        // A match's host: the capture warnings are for the local player of a session.
        g_World->session.SetMode(MMultiPlayer::kModeHost);
        g_World->SetLocalPlayerSlot(0);
        SetWarningUnitInfo(GetWarningUnits());
        GetWarningManager()->Texts().messages[cString("captureshiprange")] = {cString("m")};
        GetWorldClock().worldTime = 10.0f;
    }
    void TearDown() override {
        g_World->session.SetMode(MMultiPlayer::kModeNone);
        cargoShips.clear();
        buildings.clear();
        ResetVehicleClasses();
        ShipFixture::TearDown();
    }

    // A cargo ship of party 1 and the local player at the origin, under the order.
    MCargoShip& Cargo(UnitOrderType& order, const OrderTarget& target) {
        SEntity* made = cargoClass->CreateUnit();
        cargoShips.emplace_back(dynamic_cast<MCargoShip*>(made));
        EXPECT_NE(cargoShips.back(), nullptr);
        MCargoShip& s = *cargoShips.back();
        s.party = 1;
        s.owner = 0;
        s.active = true;
        s.AddToScene(nullptr, &world, cMatrix4{});
        s.CreateCommandPart();
        s.gameUnit->SetCommand(&order, target);
        return s;
    }
    void Building(int32_t party, const cVector3& at, int32_t landingRange) {
        buildings.push_back(std::make_unique<MCommandBuilding>());
        MCommandBuilding& b = *buildings.back();
        b.party = party;
        b.active = true;
        b.landingRange = landingRange;
        // The capture radius is not the one the ship looks for.
        b.captureRange = 100;
        cMatrix4 pose;
        pose.SetTranslation(at);
        b.AddToScene(nullptr, &world, pose);
    }
    // The quarter-second steps (1-based) of the first twelve in which the ship warned, with the
    // warnings queued.
    std::vector<int32_t> WarnedSteps(MCargoShip& ship, int32_t& queued) {
        WarningManager* manager = GetWarningManager();
        manager->ClearQueue();
        std::vector<int32_t> steps;
        for (int32_t i = 1; i <= 12; ++i)
            if (ship.StepBuildingCheck(kQuarter)) steps.push_back(i);
        queued = 0;
        for (const cString& id : manager->WaitingIds())
            if (std::string(id.CStr()) == "captureshiprange") ++queued;
        return steps;
    }

    cGameScript script;
    WorldOperator world;
    cRefPtr<MCargo> cargoClass;
    std::vector<std::unique_ptr<MCommandBuilding>> buildings;
    std::vector<std::unique_ptr<MCargoShip>> cargoShips;
};

} // namespace

TEST_F(CargoShipTest, TheClassMakesCargoShipsOfCategoryFive) {
    MCargoShip& ship = Cargo(g_orderKinds.stop, OrderTarget(cVector3{}));
    EXPECT_TRUE(ship.IsType(MCargoShip::kTypeCode));
    EXPECT_TRUE(ship.IsType(6));
    EXPECT_EQ(ship.GetCategory(), 5);
    EXPECT_TRUE(ship.NavigatorIdle());
    // A ship without its command part has no navigator to be idle.
    std::unique_ptr<SEntity> bare(cargoClass->CreateUnit());
    auto* plain = dynamic_cast<MCargoShip*>(bare.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->NavigatorIdle());
}

// The timer passes 1 s after the fourth step and is above it in the sixth: the check finds the
// building 300 m off inside its 500 m radius, warns and starts again, so the twelfth warns too.
// Without a foreign building in reach the timer climbs to 2.0 and starts again at 2.25; a ship
// with an order that wants a point never looks.
TEST_F(CargoShipTest, AnIdleShipInAForeignLandingRadiusWarnsEveryOneAndAHalfSeconds) {
    int32_t queued = 0;
    Building(0, {0.0f, 0.0f, 300.0f}, 500);
    MCargoShip& idle = Cargo(g_orderKinds.stop, OrderTarget(cVector3{}));
    EXPECT_EQ(WarnedSteps(idle, queued), (std::vector<int32_t>{6, 12}));
    EXPECT_GE(queued, 1);

    MCargoShip& moving = Cargo(g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 800.0f}));
    EXPECT_FALSE(moving.NavigatorIdle());
    EXPECT_TRUE(WarnedSteps(moving, queued).empty());
    EXPECT_EQ(queued, 0);
}

TEST_F(CargoShipTest, OwnAndFarBuildingsLetTheTimerRunRound) {
    int32_t queued = 0;
    Building(1, {0.0f, 0.0f, 100.0f}, 500);
    Building(0, {0.0f, 0.0f, 900.0f}, 500);
    MCargoShip& ship = Cargo(g_orderKinds.stop, OrderTarget(cVector3{}));
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_FALSE(ship.StepBuildingCheck(kQuarter));
    EXPECT_FLOAT_EQ(ship.checkTimer, 2.0f);
    EXPECT_FALSE(ship.StepBuildingCheck(kQuarter));
    EXPECT_FLOAT_EQ(ship.checkTimer, 0.0f);
    EXPECT_TRUE(WarnedSteps(ship, queued).empty());
}
