// Deck traffic: the fade with the camera's distance to the ship, and a landing ship's troops that
// wait in rows around the middle of the deck, shifted by their slot's parity.
#include "units/traffic/ShipTrafficGroup.h"

#include "units/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/naval/LandingShip.h"
#include "units/traffic/LandingShipTrafficGroup.h"
#include "units/traffic/TrafficTestWorld.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

namespace {

class ShipTrafficGroupTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        shipClass.Attach(new MLandingShipClass());
        shipClass->width = 12.0f;
        shipClass->length = 72.0f;
        shipClass->height = 6.0f;
    }
    // A deck path of the length along +z in the ship's space, owned by the ship.
    TrafficParams DeckRecord(MShip& ship, float length) {
        deck = std::make_unique<PathBase>(&ship);
        deck->LoadFromList({{0.0f, 3.0f, -length * 0.5f}, {0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, length * 0.5f}});
        TrafficParams record = TrafficParams::SceneDefaults();
        record.path = deck.get();
        record.startPt = 0;
        record.endPt = 2;
        record.rowGap = 10.0f;
        record.templates[1] = 1.0f;
        return record;
    }
    template <class Ship> Ship& Add(Ship* ship) {
        ship->SetVehicleClass(shipClass.Get());
        ship->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
        return *ship;
    }

    cRefPtr<MLandingShipClass> shipClass;
    std::unique_ptr<PathBase> deck;
};

} // namespace

TEST_F(ShipTrafficGroupTest, DeckTrafficFadesOutOverTwoSecondsWhenTheCameraLeavesAndBackIn) {
    MShip& ship = Add(new MDestroyerShip());
    ShipTrafficGroup group(root.get(), &ship, DeckRecord(ship, 60.0f), manager);
    ASSERT_TRUE(group.Valid());
    view->eye = {0.0f, 3.0f, 100.0f};
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 1.0f);
    EXPECT_FALSE(group.Entities().empty());
    // 400 away: beyond the range of 300.
    view->eye = {0.0f, 3.0f, 400.0f};
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        group.Update(0.5f);
        EXPECT_FLOAT_EQ(group.Opacity(), expected);
    }
    EXPECT_TRUE(group.Entities().empty()) << "no deck corner is within range";
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.0f);
    view->eye = {0.0f, 3.0f, 100.0f};
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.25f);
    EXPECT_FALSE(group.Entities().empty());
    // A field of view of 4 narrows the range to 75: 100 from the ship the group fades out again.
    view->fov = 4.0f;
    group.Update(0.5f);
    EXPECT_FLOAT_EQ(group.Opacity(), 0.0f);
    EXPECT_TRUE(group.Entities().empty());
}

TEST_F(ShipTrafficGroupTest, LandingTroopsWaitInRowsAroundTheMiddleOfTheDeckShiftedByParity) {
    MShip& ship = Add(new MLandingShip());
    TrafficParams record = DeckRecord(ship, 60.0f);
    record.columns = 2;
    record.columnGap = 2.0f;
    LandingShipTrafficGroup group(root.get(), &ship, record, manager);
    EXPECT_FLOAT_EQ(group.DeckLength(), 60.0f);
    EXPECT_EQ(group.Params().rowCount, 3);
    EXPECT_FLOAT_EQ(group.BeachStart(), 62.0f);
    EXPECT_FLOAT_EQ(group.End(), 104.0f);
    EXPECT_FLOAT_EQ(group.Progress(), 0.0f);
    group.Update(5.0f);
    EXPECT_FALSE(group.Disembarking());
    EXPECT_FLOAT_EQ(group.Progress(), 0.0f) << "the troops wait on deck";
    const std::vector<MSceneObject*> troops = Listed(group.Entities());
    ASSERT_EQ(troops.size(), 6u);
    // Rows at 30, 20 and 10 along the deck (z 0, -10, -20); columns 1 either side; even slots
    // -0.15 on x and z, odd +0.15.
    const float rows[] = {0.0f, -10.0f, -20.0f};
    for (size_t slot = 0; slot < troops.size(); ++slot) {
        const float shift = slot % 2 == 0 ? -0.15f : 0.15f;
        const float side = slot % 2 == 0 ? -1.0f : 1.0f;
        const cVector3 at = troops[slot]->localMatrix.Translation();
        EXPECT_NEAR(at.x, side + shift, 1e-4f) << slot;
        EXPECT_NEAR(at.z, rows[slot / 2] + shift, 1e-4f) << slot;
    }
}

TEST_F(ShipTrafficGroupTest, ALandingGroupWithARowGapOfZeroBuildsNoRows) {
    MShip& ship = Add(new MLandingShip());
    TrafficParams record = DeckRecord(ship, 60.0f);
    record.rowGap = 0.0f;
    LandingShipTrafficGroup group(root.get(), &ship, record, manager);
    EXPECT_FALSE(group.Valid());
    EXPECT_EQ(group.Params().rowCount, 0);
    group.Update(1.0f);
    EXPECT_TRUE(group.Entities().empty());
}

TEST_F(ShipTrafficGroupTest, LandedWithoutGroundUnderTheRampTheTroopsKeepWaitingOnDeck) {
    auto& ship = Add(new MLandingShip());
    // A landscape without terrain: no ground anywhere.
    auto* land = new MLandscape();
    land->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
    LandingShipTrafficGroup group(root.get(), &ship, DeckRecord(ship, 60.0f), manager);
    ship.nyitva = true;
    group.Update(1.0f);
    EXPECT_FALSE(group.Disembarking());
    EXPECT_EQ(group.BeachPath(), nullptr);
    EXPECT_FLOAT_EQ(group.Progress(), 0.0f);
    EXPECT_EQ(group.Entities().size(), 3u) << "still in their rows on deck";
}
