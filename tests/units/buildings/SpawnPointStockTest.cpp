// A spawn point's stock as offered to a side, its per-player switch and its squad sizes.
#include "units/buildings/SpawnPointStock.h"

#include "net/messages/GroundMsgs.h"
#include "support/GameScript.h"
#include "units/ground/LandFort.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Stock = SpawnPoint::sStock;

class SpawnPointStockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 31 a destroyer (unit type 7), 40 a fighter (19), 41 a landing ship (12); 99 is no class.
        ASSERT_TRUE(script.Run("VehicleClass = {\n"
                               "  [31] = {Type = 'Destroyer'}, [40] = {Type = 'Fighter'},\n"
                               "  [41] = {Type = 'LandingShip'}, [50] = {Type = 'LandFort', HP = 100}}"));
        ASSERT_NE(GetVehicleClass(31, false), nullptr);
        ASSERT_NE(GetVehicleClass(40, false), nullptr);
    }
    void TearDown() override { ResetVehicleClasses(); }

    static std::vector<int32_t> Types(const std::vector<Stock>& list) {
        std::vector<int32_t> out;
        for (const Stock& s : list)
            out.push_back(s.type);
        return out;
    }

    cGameScript script;
    WorldOperator world;
};

} // namespace

TEST_F(SpawnPointStockTest, FailedInstallationsTakeTheirKindAwayAndTheLocalClassJoinsOnAMatch) {
    const std::vector<Stock> list = {{31, 2, 3}, {99, 1, 3}, {40, 4, 2}};
    struct Case {
        const char* what;
        int32_t playerType;
        int32_t playerClass;
        bool shipyard;
        bool airfield;
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"nothing failed, no player class (97)", MSpawnPointStock::kNoPlayerType, -1, false, false, {31, 40}},
        {"shipyard failed", MSpawnPointStock::kNoPlayerType, -1, true, false, {40}},
        {"airfield failed", MSpawnPointStock::kNoPlayerType, -1, false, true, {31}},
        {"the player's destroyer type matches", 7, 33, false, false, {31, 40, 33}},
        {"a fighter player while the airfield failed", 19, 44, false, true, {31}},
        {"a type nobody lists", 12, 41, false, false, {31, 40}},
    };
    for (const Case& c : cases) {
        const std::vector<Stock> out =
            MSpawnPointStock::Filter(list, c.playerType, c.playerClass, c.shipyard, c.airfield);
        EXPECT_EQ(Types(out), c.types) << c.what;
        if (Types(out).size() == 3) {
            EXPECT_EQ(out.back().count, -1) << c.what;
            EXPECT_EQ(out.back().squadSize, 3) << c.what;
        }
    }
}

TEST_F(SpawnPointStockTest, AvailabilityFollowsTheFlagsThePlayersAndTheParent) {
    SpawnPoint point;
    point.AddToScene(nullptr, &world, cMatrix4{});
    point.alliedStocks = {{31, 2, 5}};
    point.japanStocks = {{31, 1, 4}, {40, 3, 2}};
    // The allied entry first, then the Japanese one, else 3.
    EXPECT_EQ(point.GetSquadSize(31), 5);
    EXPECT_EQ(point.GetSquadSize(40), 2);
    EXPECT_EQ(point.GetSquadSize(41), 3);

    // Players outside 0..7 are refused and leave the map empty; slot 3 switched off.
    for (int32_t slot : {-1, INT_MAX, 8}) {
        MPlayerSpawnPointSetActiveMsg off(slot, false);
        EXPECT_TRUE(point.HandleMessage(off));
    }
    EXPECT_TRUE(point.enabledPlayers.empty());
    MPlayerSpawnPointSetActiveMsg off(3, false);
    EXPECT_TRUE(point.HandleMessage(off));
    EXPECT_FALSE(point.IsAvailableFor(3));
    EXPECT_TRUE(point.IsAvailableFor(2));
    MPlayerSpawnPointSetActiveMsg on(3, true);
    point.HandleMessage(on);
    EXPECT_TRUE(point.IsAvailableFor(3));
    point.SetActive(false);
    EXPECT_FALSE(point.IsAvailableFor(2));
    point.SetActive(true);

    // Without a session the player's class never joins; without a building nothing failed.
    EXPECT_EQ(Types(MSpawnPointStock::GetAvailableStock(point, true, true)), (std::vector<int32_t>{31, 40}));
    EXPECT_EQ(Types(MSpawnPointStock::GetAvailableStock(point, false, true)), (std::vector<int32_t>{31}));

    // Under an installation at 0 hit points: unavailable to every player; its stock is offered
    // only while the installation is alive in the world.
    MLandFort fort;
    fort.maxHP = 100.0f;
    fort.hp = 0.0f;
    fort.AddToScene(nullptr, &world, cMatrix4{});
    fort.active = true;
    SpawnPoint under;
    under.AddToScene(&fort, &world, cMatrix4{});
    under.japanStocks = {{31, 1, 4}};
    EXPECT_FALSE(under.IsAvailableFor(0));
    EXPECT_EQ(Types(MSpawnPointStock::GetAvailableStock(under, true, false)), (std::vector<int32_t>{31}));
    fort.hp = 50.0f;
    EXPECT_TRUE(under.IsAvailableFor(0));
    fort.active = false;
    EXPECT_TRUE(MSpawnPointStock::GetAvailableStock(under, true, false).empty());
}
