// The support manager on the running demo mission in this process, with the real layouts, bases and
// support manager: in single play the player's airfield and carrier are its sources in the world's
// order, a script can withdraw one, the first confirm shows the airfield's stock and a purchase
// fills its first free slot; reinforcements get their first order towards the watched target.
#include "gui/core/GuiLayer.h"
#include "support/DemoGameFixture.h"
#include "units/AirBase.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class DemoSupportScreenTest : public cDemoGameFixture {
protected:
    void SetUp() override {
        cDemoGameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
        for (int i = 0; i < 5; ++i)
            Frame(50000);
        ASSERT_TRUE(g_InGameView && g_InGameView->supportManager);
    }
    static const char* OrderOf(SEntity* unit) {
        const MGameUnit* command = GetCommandComponent(unit);
        const UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
        return order ? order->GetName() : "";
    }
};

} // namespace

TEST_F(DemoSupportScreenTest, TheAirfieldAndCarrierAreTheSourcesAndTheAirfieldLaunchesItsFighters) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* airfield = FindEntity("airfield_island");
    SEntity* carrier = FindEntity("carrier");
    ASSERT_TRUE(airfield && carrier);
    ASSERT_TRUE(screen.IsSupportAvailable());
    EXPECT_TRUE(screen.OwnSpawnGroups().empty());
    EXPECT_EQ(screen.Bases(), (std::vector<uint16_t>{airfield->Id(), carrier->Id()}));
    // A withdrawn base leaves the list at the next rebuild; enabling it once undoes two withdrawals.
    screen.DisableBase(carrier);
    screen.DisableBase(carrier);
    screen.RebuildBaseList();
    EXPECT_EQ(screen.Bases(), (std::vector<uint16_t>{airfield->Id()}));
    screen.EnableBase(carrier);
    screen.RebuildBaseList();
    EXPECT_EQ(screen.Bases().size(), 2u);
    screen.sourceIndex = 7;
    screen.SelectCurrentSpawnSource();
    EXPECT_EQ(screen.sourceIndex, 1);
    EXPECT_EQ(screen.CurrentBase(), carrier);

    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    EXPECT_TRUE(g_InGameView->warnings->IsShown());
    EXPECT_EQ(screen.level, GISupportManager::kSpawnPointLevel);
    EXPECT_EQ(screen.CurrentBase(), airfield);
    EXPECT_EQ(GISupportManager::GetBaseIconFrame(airfield), 0);
    EXPECT_EQ(GISupportManager::GetBaseIconFrame(carrier), 1);

    screen.EnterItemLevel();
    ASSERT_EQ(screen.level, GISupportManager::kItemLevel);
    MAirBase* air = MAirBase::FromEntity(airfield);
    ASSERT_NE(air, nullptr);
    ASSERT_EQ(screen.StockClassList().size(), 1u);
    MVehicleClass* fighter = screen.StockClassList().front();
    EXPECT_EQ(screen.selectedPlaneClass, fighter);
    EXPECT_EQ(screen.GetSelectedClassStock(), air->Stock().front().count);
    // No memory of this base yet: the class's default equipment.
    EXPECT_EQ(screen.equipment, fighter->defaultEquipment);

    screen.SetMaxLaunchSquadron(2);
    screen.Purchase();
    EXPECT_EQ(screen.LastSound(), GISupportManager::kLaunchUnit);
    ASSERT_NE(air->Slot(0), nullptr);
    EXPECT_EQ(air->Slot(0)->planeClass, fighter);
    EXPECT_EQ(air->Slot(0)->count, 2);
    EXPECT_EQ(screen.equipmentByBase[airfield->Id()][fighter], fighter->defaultEquipment);
    EXPECT_EQ(screen.rememberedPositions[airfield->Id()], 0);

    g_InGameView->ToggleSupportManager(nullptr);
    EXPECT_FALSE(screen.IsShown());
    EXPECT_EQ(screen.LastSound(), GISupportManager::kClose);
    // While closed the info panel stays as the indicator.
    Frame(50000);
    ASSERT_NE(screen.InfoPanelRoot(), nullptr);
    EXPECT_TRUE(screen.InfoPanelRoot()->IsShown());
}

TEST_F(DemoSupportScreenTest, ReinforcementsAttackAWatchedEnemyShipOnceAndThenWaitForANewTarget) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* raider = FindEntity("raider");
    SEntity* patrol = FindEntity("patrol");
    SEntity* escort = FindEntity("escort");
    ASSERT_TRUE(raider && patrol && escort);
    screen.SetTarget(raider);
    EXPECT_EQ(screen.Target(), raider);
    screen.OnUnitsSpawned({patrol});
    Frame(50000);
    EXPECT_STREQ(OrderOf(patrol), "attackmove");
    EXPECT_EQ(screen.Target(), nullptr);
    // A friendly ship as target: "moveto" to it.
    screen.SetTarget(escort);
    screen.OnUnitsSpawned({patrol});
    Frame(50000);
    EXPECT_STREQ(OrderOf(patrol), "moveto");
    // No target watched: nobody is ordered.
    screen.OnUnitsSpawned({raider});
    Frame(50000);
    EXPECT_STRNE(OrderOf(raider), "moveto");
}
