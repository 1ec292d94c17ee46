#include "bindings/BindingGame.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "core/RefCounted.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/naval/Shipyard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A unit that keeps the headings of the launch requests it receives.
class LaunchRecorder : public MVehicle {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        if (const auto* launch = dynamic_cast<const MVehicleUnitLaunchMsg*>(&message)) {
            headings.push_back(launch->value);
            return true;
        }
        return MVehicle::HandleMessage(message);
    }
    std::vector<float> headings;
};

// Only a second argument that is a number, in a call of exactly two, gives the heading.
TEST(LaunchBindingsTest, ShipUseCatapultAsksTheShipForALaunchTowardTheHeading) {
    cBindingGame script;
    auto* ship = script.Adopt(new LaunchRecorder(), "ship", EntityType::kVehicle, {});
    ASSERT_TRUE(script.Run("ShipUseCatapult(ship, 1.5)\n"
                           "ShipUseCatapult(ship)\n"
                           "ShipUseCatapult(ship, 1.5, 2)\n"
                           "ShipUseCatapult(ship, 'west')\n"
                           "ShipUseCatapult(ship, -0.25)"));
    EXPECT_EQ(ship->headings, (std::vector<float>{1.5f, 0.0f, 0.0f, 0.0f, -0.25f}));
    // A value that names no unit is refused.
    EXPECT_FALSE(script.Run("ShipUseCatapult(42, 1)"));
    EXPECT_EQ(ship->headings.size(), 5u);
}

// The stock is bounded by the class's catapult capacity (4 here) and never below 0; a class
// without a catapult keeps what the unit has; anything but a unit reads 0.
TEST(LaunchBindingsTest, TheCatapultStockStaysWithinZeroAndTheClassesCapacity) {
    cBindingGame script;
    cRefPtr<MDestroyer> withCatapult;
    withCatapult.Attach(new MDestroyer());
    withCatapult->catapultLaunchStock = 4;
    cRefPtr<MDestroyer> without;
    without.Attach(new MDestroyer());
    auto* cruiser = script.Adopt(new MVehicle(), "cruiser", EntityType::kVehicle, {});
    cruiser->SetVehicleClass(withCatapult.Get());
    auto* tug = script.Adopt(new MVehicle(), "tug", EntityType::kVehicle, {});
    tug->SetVehicleClass(without.Get());
    tug->launchesLeft = 2;
    script.Add("buoy");
    const struct {
        const char* call;
        const char* stock;
    } rows[] = {
        {"SetCatapultStock(cruiser, 3)", "3"},  {"SetCatapultStock(cruiser, -3)", "0"},
        {"SetCatapultStock(cruiser, 99)", "4"}, {"SetCatapultStock(cruiser, 4)", "4"},
        {"SetCatapultStock(cruiser, 0)", "0"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(script.Run(row.call)) << row.call;
        EXPECT_EQ(script.Text("GetCatapultStock(cruiser)"), row.stock) << row.call;
    }
    // The stock itself, which the ship's panel shows, is never negative either.
    ASSERT_TRUE(script.Run("SetCatapultStock(cruiser, -3)"));
    EXPECT_EQ(cruiser->launchesLeft, 0);
    ASSERT_TRUE(script.Run("SetCatapultStock(tug, 1)"));
    EXPECT_EQ(script.Text("GetCatapultStock(tug)"), "2");
    ASSERT_TRUE(script.Run("SetCatapultStock(buoy, 1)"));
    EXPECT_EQ(script.Text("GetCatapultStock(buoy)"), "0");
}

// A shipyard's stock by class: names only with a fourth argument (three give ""), more of a class
// it has join its entry, and a removal never takes it below 0. Anything but a yard is left alone.
TEST(LaunchBindingsTest, ShipyardStockIsAddedByClassWithItsNamesAndRemovedDownToZero) {
    // The classes made here go with the test, after the yard.
    struct ClassesGo {
        ~ClassesGo() { ResetVehicleClasses(); }
    } classesGo;
    cBindingGame script;
    ASSERT_TRUE(script.Run("VehicleClass = {[3] = {Name = 'units.destroyer', Type = 'Destroyer'},\n"
                           "  [4] = {Name = 'units.cruiser', Type = 'Destroyer'}}"));
    auto* yard = script.Adopt(new MShipyard(), "Yard", MShipyard::kTypeCode, {});
    script.Add("Buoy");
    ASSERT_TRUE(script.Run("AddShipyardStock(Yard, 3, 2, 'Ajax,Achilles')\n"
                           "AddShipyardStock(Yard, 4, 1)\n"
                           "AddShipyardStock(Yard, 3, 1)\n"
                           "AddShipyardStock(Buoy, 3, 5)"))
        << script.lastError;
    ASSERT_EQ(yard->stock.size(), 2u);
    EXPECT_EQ(yard->stock[0].count, 3);
    ASSERT_EQ(yard->stock[0].names.size(), 2u);
    EXPECT_STREQ(yard->stock[0].names[1].CStr(), "Achilles");
    EXPECT_EQ(yard->stock[1].count, 1);
    EXPECT_TRUE(yard->stock[1].names.empty());
    ASSERT_TRUE(script.Run("RemoveShipyardStock(Yard, 3, 1) RemoveShipyardStock(Yard, 4, 5)"));
    EXPECT_EQ(yard->stock[0].count, 2);
    EXPECT_EQ(yard->stock[1].count, 0);
}

} // namespace
