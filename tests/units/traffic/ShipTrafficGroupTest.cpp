// Deck traffic: the fade with the camera's distance to the ship, and a landing ship's troops that
// wait in rows around the middle of the deck, shifted by their slot's parity, then walk onto the
// beach with their rows and columns spreading out.
#include "units/traffic/ShipTrafficGroup.h"

#include "support/FlatGround.h"
#include "units/naval/Ship.h"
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

    // Flat ground at the height; the world deletes it.
    MLandscape& Ground(float height) { return *AddFlatGround(*world().worldObjects, "ground", height); }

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

TEST_F(ShipTrafficGroupTest, LandedTroopsWalkOntoTheBeachAtOneUnitASecondAndTheirGapsWidenTowardsTheEnd) {
    MShip& ship = Add(new MLandingShip());
    MLandscape& land = Ground(3.0f);
    TrafficParams record = DeckRecord(ship, 60.0f);
    record.columns = 2;
    record.columnGap = 2.0f;
    record.speed = 5.0f;
    auto* group = new LandingShipTrafficGroup(root.get(), &ship, record, manager);
    // The ramp is at the deck's front end; the ship faces +z.
    auto& landing = static_cast<MLandingShip&>(ship);
    landing.horgonyPont = {0.0f, 0.0f, 30.0f};
    landing.nyitva = true;
    group->Update(1.0f);
    ASSERT_TRUE(group->Disembarking());
    // The deck's three points, then 2 and 43 ahead of the ramp on the ground: 103 long, the troops
    // stop 1 short of its end.
    GamePath* beach = dynamic_cast<GamePath*>(group->BeachPath());
    ASSERT_NE(beach, nullptr);
    EXPECT_EQ(beach->parent, &land);
    ASSERT_EQ(beach->path.GetPointCount(), 5);
    EXPECT_NEAR(beach->path.GetWorldPoint(3).z, 32.0f, 1e-4f);
    EXPECT_NEAR(beach->path.GetWorldPoint(4).z, 73.0f, 1e-4f);
    EXPECT_NEAR(beach->path.GetWorldPoint(4).y, 3.0f, 1e-4f);
    EXPECT_EQ(group->Params().endPt, 4);
    EXPECT_FLOAT_EQ(group->BeachStart(), 62.0f);
    EXPECT_FLOAT_EQ(group->End(), 102.0f);

    // Row gap 10 and column gap 2 on deck, 30 and 10 at the end, linear in between; even slots
    // shifted by -0.15, odd ones by +0.15. The path runs along +z from z = -30 (distance 0).
    const struct {
        const char* what;
        float head;
        float rows[3];
        float side;
    } cases[] = {
        // One second after landing the head is one unit past the deck's middle, whatever the speed.
        {"on deck", 31.0f, {1.0f, -9.0f, -19.0f}, 1.0f},
        {"halfway up the beach", 82.0f, {52.0f, 32.0f, 12.0f}, 3.0f},
        {"at the end", 102.0f, {72.0f, 42.0f, 12.0f}, 5.0f},
    };
    for (const auto& c : cases) {
        if (c.head != 31.0f) group->PlaceLandingRows(c.head, true);
        const std::vector<MSceneObject*> troops = Listed(group->Entities());
        ASSERT_EQ(troops.size(), 6u) << c.what;
        for (size_t slot = 0; slot < troops.size(); ++slot) {
            const float shift = slot % 2 == 0 ? -0.15f : 0.15f;
            const float side = slot % 2 == 0 ? -c.side : c.side;
            const cVector3 at = troops[slot]->localMatrix.Translation();
            EXPECT_NEAR(at.x, side + shift, 1e-3f) << c.what << " " << slot;
            EXPECT_NEAR(at.z, c.rows[slot / 2] + shift, 1e-3f) << c.what << " " << slot;
            EXPECT_NEAR(at.y, 3.0f, 1e-3f) << c.what << " " << slot;
        }
    }
    // Walking on: the head stops at the end and the ship hears once that the landing is over.
    for (int i = 0; i < 80 && !landing.partraszalltunk; ++i)
        group->Update(1.0f);
    EXPECT_TRUE(landing.partraszalltunk);
    // The troops removed with the ship's traffic take their beach path with them.
    EXPECT_FALSE(beach->removalPending);
    delete group;
    EXPECT_TRUE(beach->removalPending);
}
