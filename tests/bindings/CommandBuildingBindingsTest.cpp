// The command-building functions through real Lua: the level message's values, the capture
// fraction, and the codes a landing start answers before it looks for a building.
#include "bindings/BindingGame.h"
#include "core/RefCounted.h"
#include "net/messages/GroundMsgs.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A building that keeps the level and owner messages it is handed, then handles them as any
// building does.
class LevelRecorder : public MCommandBuilding {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        if (const auto* level = dynamic_cast<const MCommandBuildingSetLevelMsg*>(&message))
            sent.emplace_back(static_cast<int32_t>(level->value), static_cast<int32_t>(level->level));
        if (const auto* owner = dynamic_cast<const MCommandBuildingSetOwnerMsg*>(&message))
            owners.emplace_back(static_cast<int32_t>(owner->owner), owner->flag);
        return MCommandBuilding::HandleMessage(message);
    }
    std::vector<std::pair<int32_t, int32_t>> sent;
    std::vector<std::pair<int32_t, bool>> owners;
};

class CommandBuildingBindingsTest : public ::testing::Test {
protected:
    cBindingGame script;
};

} // namespace

// The second value is the third argument only in a call of exactly three; a level the building
// has already changes nothing, so its level-up timer runs on.
TEST_F(CommandBuildingBindingsTest, TheLevelMessageCarriesTheThirdArgumentOnlyInACallOfThree) {
    auto* building = script.Adopt(new LevelRecorder(), "Hq", MCommandBuilding::kTypeCode, {});
    ASSERT_TRUE(script.Run("SetCommandBuildingLevel(Hq, 2)\n"
                           "SetCommandBuildingLevel(Hq, 4, 3)\n"
                           "SetCommandBuildingLevel(Hq, 4, 3, 9)"));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{2, 0}, {4, 3}, {4, 0}};
    EXPECT_EQ(building->sent, expected);
    EXPECT_EQ(script.Text("GetCommandBuildingLevel(Hq)"), "2");
    building->levelTimer = 7.5f;
    ASSERT_TRUE(script.Run("SetCommandBuildingLevel(Hq, 2)"));
    EXPECT_EQ(building->levelTimer, 7.5f);
    ASSERT_TRUE(script.Run("SetCommandBuildingLevel(Hq, 1)"));
    EXPECT_EQ(script.Text("GetCommandBuildingLevel(Hq)"), "1");
    EXPECT_EQ(building->levelTimer, 0.0f) << "a new level starts its timer again";
    // Anything but a command building hears nothing and reads no level.
    script.Add("Buoy");
    ASSERT_TRUE(script.Run("SetCommandBuildingLevel(Buoy, 3)"));
    EXPECT_EQ(script.Text("select('#', GetCommandBuildingLevel(Buoy))"), "0");
}

// A script's owner change is a silent one (flag 1); players outside the message's 0..9 and other
// entities send nothing.
TEST_F(CommandBuildingBindingsTest, AScriptsOwnerChangeGoesOutSilent) {
    auto* building = script.Adopt(new LevelRecorder(), "Hq", MCommandBuilding::kTypeCode, {});
    script.Add("Buoy");
    ASSERT_TRUE(script.Run("SetCommandBuildingOwnerPlayer(Hq, 3)\n"
                           "SetCommandBuildingOwnerPlayer(Hq, 12)\n"
                           "SetCommandBuildingOwnerPlayer(Hq, -1)\n"
                           "SetCommandBuildingOwnerPlayer(Buoy, 2)"));
    const std::vector<std::pair<int32_t, bool>> expected = {{3, true}};
    EXPECT_EQ(building->owners, expected);
}

// The fraction is the size of the progress over the capture value, whichever side captures.
TEST_F(CommandBuildingBindingsTest, TheCapturePercentageIsTheProgressSizeOverTheCaptureValue) {
    auto* building = script.Adopt(new MCommandBuilding(), "Hq", MCommandBuilding::kTypeCode, {});
    const struct {
        float progress;
        int32_t value;
        const char* fraction;
    } rows[] = {{-30.0f, 60, "0.5"}, {45.0f, 60, "0.75"}, {60.0f, 60, "1"}, {-30.0f, 0, "0"}};
    for (const auto& row : rows) {
        building->captureProgress = row.progress;
        ASSERT_TRUE(script.Run("SetCaptureValue(Hq, " + std::to_string(row.value) + ")"));
        EXPECT_EQ(building->captureValue, row.value);
        EXPECT_EQ(script.Text("GetCapturePercentage(Hq)"), row.fraction) << row.progress << " / " << row.value;
    }
    script.Add("Buoy");
    EXPECT_EQ(script.Text("select('#', GetCapturePercentage(Buoy))"), "0");
}

// The ship's class decides first: no landing-ship class -1, none aboard -2, the cool-down -3;
// anything but a ship answers nothing.
TEST_F(CommandBuildingBindingsTest, ALandingStartAnswersTheShipsReasonCode) {
    cRefPtr<MDestroyer> transport;
    transport.Attach(new MDestroyer());
    cRefPtr<MDestroyer> craft;
    craft.Attach(new MDestroyer());
    auto* ship = script.Adopt(new MShip(), "Transport", EntityType::kShip, {});
    ship->SetVehicleClass(transport.Get());
    EXPECT_EQ(script.Text("StartLanding2(Transport)"), "-1");
    transport->landingShipClass = craft.Get();
    EXPECT_EQ(script.Text("StartLanding2(Transport)"), "-2");
    transport->landingShipAmount = 2;
    ship->landingShipCooldown = 5.0f;
    EXPECT_EQ(script.Text("StartLanding2(Transport)"), "-3");
    transport->landingShipClass = nullptr;
    script.Add("Buoy");
    EXPECT_EQ(script.Text("select('#', StartLanding2(Buoy))"), "0");
}

// Given the spawn point alone a script switches the point itself; given a player slot too, only
// that player's entry, by the message every machine takes; a slot beyond 0-7 changes nothing.
TEST_F(CommandBuildingBindingsTest, ASpawnPointIsSwitchedWholeOrForOnePlayer) {
    auto* point = script.Adopt(new SpawnPoint(), "Point", SpawnPoint::kTypeCode, {});
    ASSERT_TRUE(script.Run("DeactivateSpawnpoint(Point)"));
    EXPECT_EQ(point->spActive, 0);
    EXPECT_FALSE(point->IsAvailableFor(2));
    ASSERT_TRUE(script.Run("ActivateSpawnpoint(Point)"));
    EXPECT_EQ(point->spActive, 1);
    const int32_t posted = MNetEntity::postedMessages.Count();
    ASSERT_TRUE(script.Run("DeactivateSpawnpoint(Point, 3) ActivateSpawnpoint(Point, 9)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 2);
    EXPECT_EQ(MNetEntity::lastPostedFlags.load(), 7);
    EXPECT_EQ(point->spActive, 1);
    EXPECT_FALSE(point->IsAvailableFor(3));
    EXPECT_TRUE(point->IsAvailableFor(2));
    EXPECT_EQ(point->enabledPlayers.count(9), 0u);
    ASSERT_TRUE(script.Run("ActivateSpawnpoint(Point, 3)"));
    EXPECT_TRUE(point->IsAvailableFor(3));
    // A unit that is no spawn point is left alone.
    script.Add("Buoy");
    const int32_t before = MNetEntity::postedMessages.Count();
    ASSERT_TRUE(script.Run("DeactivateSpawnpoint(Buoy, 3)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before);
}
