#include "ShipFixture.h"
#include "support/GameScript.h"
#include "units/RepairZone.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/FireMode.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntity.h"
#include "world/entity/GameEntity.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

class ZoneOwner : public SGameEntity {
public:
    ZoneOwner() : SGameEntity(true, 0) {
        SetTypeCode(27);
        party = 0;
        active = true;
    }
};

// The fixture's destroyer with one torpedo launcher of four tubes.
class ShipSupplyTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO', "
                               "Bullet = {{ReloadTime = 4, Ammo = 30}}}}"));
        GetShipGlobals()->repair.teamCount = 3.0f;
        GetShipGlobals()->repair.torpedoRestockTime = 30.0f;
        shipClass->maxTorpedoStock = 8;
        Launch();
        ship->party = 0;
        launcherClass = GetDeviceClass(1, true);
        ASSERT_NE(launcherClass, nullptr);
        std::unique_ptr<SEntity> made = launcherClass->CreateEntity(0);
        launcher = dynamic_cast<MGun*>(made.get());
        ASSERT_NE(launcher, nullptr);
        made.release()->SetParent(ship.get());
        ship->RebuildGunLists();
        ASSERT_EQ(ship->allGuns.size(), 1u);
    }
    void TearDown() override {
        ship.reset();
        if (launcherClass) launcherClass->Release();
        ClearDeviceClasses();
        ShipFixture::TearDown();
    }
    // The first `loaded` of four tubes hold a torpedo.
    void Load(int32_t loaded) {
        launcher->reloadTime.assign(4, MGun::kNoReload);
        launcher->fullReloadTime.assign(4, MGun::kNoReload);
        for (int32_t i = 0; i < loaded; ++i)
            launcher->reloadTime[static_cast<size_t>(i)] = 1.0f;
    }

    cGameScript script;
    MDeviceClass* launcherClass = nullptr;
    MGun* launcher = nullptr;
};

TEST_F(ShipSupplyTest, TheTotalFillsTheTubesFirstAndALowerOneEmptiesTubes) {
    struct Case {
        int32_t loaded;
        int32_t stock;
        int32_t total;
        int32_t wantStock;
        int32_t wantLoaded;
    };
    const Case cases[] = {
        {4, 6, 2, 0, 2}, {4, 0, 10, 6, 4}, {2, 0, 5, 1, 4}, {3, 0, -5, 0, 0}, {0, 0, 3, 0, 3},
    };
    for (const Case& c : cases) {
        Load(c.loaded);
        ship->torpedoStock = c.stock;
        ship->SetTorpedoStock(c.total);
        SCOPED_TRACE(c.total);
        EXPECT_EQ(ship->torpedoStock, c.wantStock);
        EXPECT_EQ(ship->LoadedTorpedoCount(), c.wantLoaded);
    }
    // Tubes already loaded keep their reload; the ones filled reload within the class's range.
    Load(2);
    ship->SetTorpedoStock(5);
    EXPECT_EQ(launcher->reloadTime[0], 1.0f);
    const MFireMode* mode = launcherClass->fireModes.At(0);
    ASSERT_NE(mode, nullptr);
    EXPECT_GE(launcher->reloadTime[3], mode->reloadMin);
    EXPECT_LE(launcher->reloadTime[3], mode->reloadMax);
}

// The HUD's and the scripts' count: the reserve and the loaded tubes; an unlimited reserve (-1)
// is the count whatever the tubes hold.
TEST_F(ShipSupplyTest, TheTorpedoCountIsTheReservePlusTheLoadedTubes) {
    const int32_t cases[][3] = {{3, 2, 5}, {-1, 2, -1}, {0, 4, 4}, {6, 0, 6}};
    for (const auto& [stock, loaded, want] : cases) {
        Load(loaded);
        ship->torpedoStock = stock;
        EXPECT_EQ(ship->GetTorpedoCount(), want) << stock << " " << loaded;
    }
}

TEST_F(ShipSupplyTest, AFriendlyRepairZoneRestocksOneTorpedoAtATime) {
    GamePath path;
    for (cVector3 p : {cVector3{-100, 0, 0}, cVector3{100, 0, 0}, cVector3{100, 0, 50}})
        path.path.AddPoint(p);
    path.path.EnsureSegments();
    ZoneOwner tender;
    RepairZoneHolder zone;
    zone.InitFromReference(&tender, true, path.Id());
    ASSERT_NE(zone.Area(), nullptr);

    Load(4);
    ship->torpedoStock = 3;
    const int32_t sent = MNetEntity::sentUpdates.Count();
    ship->UpdateSupply(kStep);
    EXPECT_EQ(ship->repairZone, zone.Area());
    EXPECT_EQ(ship->torpedoStock, 4);
    EXPECT_EQ(MNetEntity::sentUpdates.Count(), sent + 1);
    // At 8 the next restock only re-arms the timer.
    for (int32_t i = 0; i < 31 * 20; ++i)
        ship->UpdateSupply(kStep);
    EXPECT_EQ(ship->torpedoStock, 4);
    EXPECT_EQ(MNetEntity::sentUpdates.Count(), sent + 1);

    // An unlimited stock is no restock case: its tubes stay loaded.
    ship->torpedoStock = -1;
    ship->torpedoRestockTimer = 0.0f;
    ship->UpdateSupply(kStep);
    EXPECT_EQ(ship->torpedoStock, -1);
    EXPECT_EQ(ship->LoadedTorpedoCount(), 4);

    // Outside every zone the timer restarts at 0.
    cMatrix4 away;
    away.SetTranslation({0.0f, 0.0f, 5000.0f});
    ship->SetLocalMatrix(away);
    ship->UpdateSupply(kStep);
    EXPECT_EQ(ship->repairZone, nullptr);
    EXPECT_EQ(ship->torpedoRestockTimer, 0.0f);
}

TEST_F(ShipSupplyTest, RepairCrewsMoveOneAtATime) {
    using Crews = std::array<int32_t, 6>;
    ship->repairPreferences = {3, 0, 0, 0, 0, 0};
    ship->AddRepairCrew(1);
    EXPECT_EQ(ship->repairPreferences, (Crews{2, 1, 0, 0, 0, 0}));
    ship->AddRepairCrew(1);
    ship->AddRepairCrew(1);
    const int32_t posted = MNetEntity::postedMessages.Count();
    ship->AddRepairCrew(1);
    EXPECT_EQ(ship->repairPreferences, (Crews{0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);

    ship->repairPreferences = {0, 1, 2, 0, 0, 0};
    ship->AddRepairCrew(1);
    EXPECT_EQ(ship->repairPreferences, (Crews{0, 2, 1, 0, 0, 0}));

    // Counts that single moves cannot reach end where the moves stop.
    ship->repairPreferences = {3, 0, 0, 0, 0, 0};
    ship->SetRepairCrews(2, 7);
    EXPECT_EQ(ship->repairPreferences, (Crews{0, 0, 3, 0, 0, 0}));
    ship->SetRepairCrews(2, -4);
    EXPECT_EQ(ship->repairPreferences, (Crews{3, 0, 0, 0, 0, 0}));
    ship->SetRepairCrews(0, 1);
    EXPECT_EQ(ship->repairPreferences, (Crews{3, 0, 0, 0, 0, 0}));
}

} // namespace
