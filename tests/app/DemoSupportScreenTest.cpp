// The support manager on the running demo mission in this process, with the real layouts, bases and
// support manager: in single play the player's airfield and carrier are its sources in the world's
// order, a script can withdraw one, the first confirm shows the airfield's stock and a purchase
// fills its first free slot; reinforcements get their first order towards the watched target.
#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "mission/HintSystem.h"
#include "mission/Scoring.h"
#include "screens/EngineMovieCamera.h"
#include "screens/map/PowerUps.h"
#include "screens/ScreenHelpers.h"
#include "support/DemoGameFixture.h"
#include "units/bases/AirBase.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PowerupManager.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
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
    // The demo's units name no player (a scene unit without "OwnerPlayer" belongs to nobody): the
    // local player takes over the party's ships and planes, as a match's buyer owns his units.
    static void OwnPartyUnits(int32_t party) {
        for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kNetEntity))
            if (auto* vehicle = dynamic_cast<MVehicle*>(entity); vehicle && vehicle->party == party &&
                                                                 (entity->IsType(EntityType::kShip) || entity->IsType(EntityType::kPlane)))
                vehicle->ownerSlot = g_World->localPlayer;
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
    // A class whose stock ran out stays listed only while the player is kept on it.
    const int32_t count = air->Stock().front().count;
    air->TakeFromStock(fighter, count);
    screen.keepShown = true;
    screen.RebuildClassLists();
    EXPECT_EQ(screen.StockClassList(), std::vector<MVehicleClass*>{fighter});
    screen.keepShown = false;
    screen.RebuildClassLists();
    EXPECT_TRUE(screen.StockClassList().empty());
    air->AddStock(fighter, count);
    screen.RebuildClassLists();
    ASSERT_EQ(screen.StockClassList(), std::vector<MVehicleClass*>{fighter});

    screen.SetMaxLaunchSquadron(2);
    auto* scoring = dynamic_cast<MScoring*>(g_World->Scoring());
    ASSERT_NE(scoring, nullptr);
    MScoreRecord* record = scoring->GetRecord(g_World->localPlayer);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->awards[cString("Counter_RUA_MU")], 0);
    screen.Purchase();
    EXPECT_EQ(screen.LastSound(), GISupportManager::kLaunchUnit);
    // In single play the launch itself counts for the support awards: a plane call.
    EXPECT_EQ(record->awards[cString("Counter_RUA_MU")], 1);
    EXPECT_TRUE(scoring->HasAward(g_World->localPlayer, cString("GA_SL")));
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

// Against an enemy submarine nobody is sent; against an enemy squadron only fighters attack-move,
// the bombers keep the orders they had.
TEST_F(DemoSupportScreenTest, AnEnemySubmarineDrawsNoReinforcementAndAnEnemySquadronOnlyFighters) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* shadow = FindEntity("shadow");
    SEntity* fighters = FindEntity("fighters");
    SEntity* patrol = FindEntity("patrol");
    SEntity* strike = FindEntity("strike");
    SEntity* escort = FindEntity("escort");
    ASSERT_TRUE(shadow && fighters && patrol && strike && escort);
    const std::string patrolOrder = OrderOf(patrol), escortOrder = OrderOf(escort);
    ASSERT_NE(patrolOrder, "attackmove");
    shadow->party = 1;
    screen.SetTarget(shadow);
    ASSERT_EQ(screen.Target(), shadow);
    screen.OnUnitsSpawned({patrol, escort});
    Frame(50000);
    EXPECT_EQ(OrderOf(patrol), patrolOrder);
    EXPECT_EQ(OrderOf(escort), escortOrder);
    EXPECT_EQ(screen.Target(), nullptr);

    // The target is picked as one of the squadron's planes; the watch holds the squadron.
    SEntity* wingman = nullptr;
    for (SEntity* plane : g_World->worldObjects->TypeList(EntityType::kPlane))
        if (plane->GetTopUnit() == fighters) wingman = plane;
    ASSERT_NE(wingman, nullptr);
    fighters->party = 1;
    screen.SetTarget(wingman);
    ASSERT_EQ(screen.Target(), fighters);
    screen.OnUnitsSpawned({strike, patrol});
    Frame(50000);
    EXPECT_STREQ(OrderOf(patrol), "attackmove");
    EXPECT_STREQ(OrderOf(strike), "torpedo");
}

// The air field's slots on the unit wheel: a slot in the hangar is not drawn, a queued one is
// faint, a lost one blinks, and the others are drawn whole.
TEST_F(DemoSupportScreenTest, TheAirfieldsSlotsAreDrawnByTheirStatus) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* airfield = FindEntity("airfield_island");
    ASSERT_NE(airfield, nullptr);
    MAirBase* air = MAirBase::FromEntity(airfield);
    ASSERT_NE(air, nullptr);
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_EQ(screen.CurrentBase(), airfield);
    AirBaseSlot* slot = air->Slot(0);
    ASSERT_NE(slot, nullptr);
    cGuiElement* icon = screen.SlotIcons(1)[0];
    ASSERT_NE(icon, nullptr);
    const struct {
        int32_t state;
        bool shown;
        float alpha;
    } cases[] = {{kSlotQueued, true, 0.35f}, {kSlotKilled, true, 0.8f}, {kSlotFakeAir, true, 1.0f},
                 {kSlotInHangar, false, 0.0f}};
    for (const auto& c : cases) {
        slot->state = c.state;
        icon->SetAlpha(0.0f);
        screen.scrollBlink = 0.8f;
        screen.RefreshUnitWheel();
        EXPECT_EQ(icon->IsShown(), c.shown) << c.state;
        if (c.shown) {
            EXPECT_FLOAT_EQ(icon->GetColor().w, c.alpha) << c.state;
        }
    }
}

// Back from the classes to the sources draws the points bar alone: the dark bar shown, the red
// and light bars of the purchase gone.
TEST_F(DemoSupportScreenTest, BackFromTheClassesLeavesTheDarkBarAlone) {
    GISupportManager& screen = *g_InGameView->supportManager;
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    screen.EnterItemLevel();
    ASSERT_EQ(screen.level, GISupportManager::kItemLevel);
    cGuiElement* dark = FindBelow(screen.InfoPanelRoot(), "sotet_Icon");
    cGuiElement* red = FindBelow(screen.InfoPanelRoot(), "piros_Icon");
    cGuiElement* light = FindBelow(screen.InfoPanelRoot(), "vilagos_Icon");
    ASSERT_TRUE(dark && red && light);
    dark->SetVisible(false);
    red->SetVisible(true);
    light->SetVisible(true);
    if (g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
    if (MHintSystem* hints = GetHintSystem()) hints->ClearActiveHint();
    input.HoldAction(GISupportManager::kBack, true);
    Frame(50000);
    input.HoldAction(GISupportManager::kBack, false);
    EXPECT_EQ(screen.level, GISupportManager::kSpawnPointLevel);
    EXPECT_TRUE(dark->IsShown());
    EXPECT_FALSE(red->IsShown());
    EXPECT_FALSE(light->IsShown());
}

TEST_F(DemoSupportScreenTest, TheSupportKeyOpensTheScreenOverTheShipAndClosesItAgain) {
    GISupportManager& screen = *g_InGameView->supportManager;
    for (int i = 0; i < 100 && g_InGameView->ShownInterface() != INTF_CAPTAIN; ++i)
        Frame(50000);
    ASSERT_EQ(g_InGameView->ShownInterface(), INTF_CAPTAIN);
    // The first opening in a profile explains the screen, and no level's hint takes its place
    // while it is up; once it is seen, the level's own hint shows.
    MHintSystem* hints = GetHintSystem();
    ASSERT_NE(hints, nullptr);
    hints->RemoveStoredHint(cString("SM1STUSE"));
    hints->ClearActiveHint();
    constexpr int32_t kF2 = 60;
    const auto pressF2 = [this] {
        input.HoldKey(kF2, true);
        Frame(50000);
        input.HoldKey(kF2, false);
        Frame(50000);
    };
    for (const bool shown : {true, false}) {
        pressF2();
        EXPECT_EQ(screen.IsShown(), shown);
        EXPECT_EQ(screen.LastSound(), shown ? GISupportManager::kOpen : GISupportManager::kClose);
        if (shown) {
            EXPECT_STREQ(hints->GetActiveHintId().CStr(), "SM1STUSE");
        }
    }
    hints->AddStoredHint(cString("SM1STUSE"));
    hints->ClearActiveHint();
    pressF2();
    ASSERT_TRUE(screen.IsShown());
    Frame(50000);
    EXPECT_STREQ(hints->GetActiveHintId().CStr(), "SMPERMANENTSPLEVEL");
}

TEST_F(DemoSupportScreenTest, RecallCallsAPlaneHomeThenClearsItsOrdersAndCancelsAQueuedSlot) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* fighters = FindEntity("fighters");
    SEntity* airfield = FindEntity("airfield_island");
    ASSERT_TRUE(fighters && airfield);
    g_InGameView->ToggleSupportManager(nullptr);
    ASSERT_EQ(screen.CurrentBase(), airfield);
    screen.level = GISupportManager::kUnitLevel;
    screen.selectedUnitId = fighters->Id();
    screen.Recall();
    Frame(50000);
    EXPECT_STREQ(OrderOf(fighters), "returntobase");
    // Already heading home: the second press clears the orders.
    screen.Recall();
    Frame(50000);
    EXPECT_STRNE(OrderOf(fighters), "returntobase");

    // A queued slot with no other slot in the air, queued or lost: cancelled, back to the sources.
    MAirBase* air = MAirBase::FromEntity(airfield);
    ASSERT_NE(air, nullptr);
    // The demo's airfield has two slots; four show the order of the search.
    air->SetSlotCount(4);
    for (int32_t i = 0; i < air->SlotCount(); ++i)
        ASSERT_EQ(air->Slot(i)->state, kSlotInHangar) << i;
    air->Slot(1)->state = kSlotQueued;
    screen.unitSlot = 1;
    screen.Recall();
    EXPECT_EQ(screen.level, GISupportManager::kSpawnPointLevel);
    EXPECT_EQ(screen.unitSlot, 1);
    // The search goes on from the cancelled slot: of the queued last slot and slot 0, the last
    // comes first.
    const int32_t last = 3;
    screen.level = GISupportManager::kUnitLevel;
    air->Slot(1)->state = kSlotQueued;
    air->Slot(last)->state = kSlotQueued;
    air->Slot(0)->state = kSlotQueued;
    screen.Recall();
    EXPECT_EQ(screen.level, GISupportManager::kUnitLevel);
    EXPECT_EQ(screen.unitSlot, last);
}

TEST_F(DemoSupportScreenTest, AtTheItemLevelAGroupLostToAnotherPartySendsTheScreenBackToTheSources) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* building = FindEntity("cb_island");
    SEntity* escort = FindEntity("escort");
    ASSERT_TRUE(building && escort);
    building->party = escort->party;
    g_InGameView->ToggleSupportManager(nullptr);
    screen.RefreshSpawnGroups();
    ASSERT_EQ(screen.OwnSpawnGroups().size(), 1u);
    MVehicleClass* chosen = dynamic_cast<MVehicle&>(*escort).VehicleClass();
    ASSERT_NE(chosen, nullptr);
    for (const int32_t owner : {escort->party, escort->party + 1}) {
        building->party = owner;
        screen.level = GISupportManager::kItemLevel;
        screen.selectedClass = chosen;
        screen.sourceIndex = 3;
        screen.CheckCurrentGroup();
        const bool kept = owner == escort->party;
        EXPECT_EQ(screen.level, kept ? GISupportManager::kItemLevel : GISupportManager::kSpawnPointLevel) << owner;
        EXPECT_EQ(screen.selectedClass, kept ? chosen : nullptr) << owner;
        EXPECT_EQ(screen.sourceIndex, kept ? 3 : 0) << owner;
    }
}

// At the sources the big picture names the base the group's stocked spawn point stands on: an
// airfield (with a failed one's lost health as a full-circle sector), or its carrier's own class
// picture; a point without stock for the party counts for nothing.
TEST_F(DemoSupportScreenTest, TheGroupsPictureShowsItsBaseAndAFailedAirfieldsLostHealth) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* building = FindEntity("cb_island");
    SEntity* escort = FindEntity("escort");
    auto* point = dynamic_cast<SpawnPoint*>(FindEntity("spawn_west"));
    auto* airfield = dynamic_cast<MVehicle*>(FindEntity("airfield_island"));
    auto* carrier = dynamic_cast<MVehicle*>(FindEntity("carrier"));
    ASSERT_TRUE(building && escort && point && airfield && carrier);
    building->party = escort->party;
    g_InGameView->ToggleSupportManager(nullptr);
    screen.RefreshSpawnGroups();
    ASSERT_EQ(screen.OwnSpawnGroups().size(), 1u);
    auto* picture = ClassCast<cGuiIcon>(FindBelow(screen.Root(), "nagykep_Icon"));
    auto* full = ClassCast<cGuiSection>(FindBelow(screen.Root(), "circle_full_Section"));
    auto* left = ClassCast<cGuiSection>(FindBelow(screen.Root(), "circle_left_Section"));
    auto* right = ClassCast<cGuiSection>(FindBelow(screen.Root(), "circle_right_Section"));
    ASSERT_TRUE(picture && full && left && right);
    SEntity* const before = point->parent;
    auto& stocks = escort->party == Party::kAxis ? point->japanStocks : point->alliedStocks;
    ASSERT_FALSE(stocks.empty());

    point->parent = airfield;
    airfield->inferiorFailure = true;
    airfield->SetHP(0.6f * airfield->maxHP);
    screen.RefreshSourceWheel();
    EXPECT_EQ(picture->GetCurrentState(), 2);
    EXPECT_TRUE(full->IsShown());
    EXPECT_NEAR(full->GetValue(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(full->GetStartAngle(), 0.0f);
    EXPECT_FLOAT_EQ(full->GetColor().w, 0.4f);
    EXPECT_FALSE(left->IsShown());
    EXPECT_FALSE(right->IsShown());
    // Working again: the same picture without a sector.
    airfield->inferiorFailure = false;
    screen.RefreshSourceWheel();
    EXPECT_EQ(picture->GetCurrentState(), 2);
    EXPECT_FALSE(full->IsShown());

    // A carrier of the party shows its class's picture, cached once.
    point->parent = carrier;
    carrier->party = escort->party;
    screen.RefreshSourceWheel();
    MVehicleClass* carrierClass = carrier->VehicleClass();
    ASSERT_NE(carrierClass, nullptr);
    ASSERT_EQ(screen.pictureStates.count(carrierClass->ClassIndex()), 1u);
    const int32_t state = screen.pictureStates[carrierClass->ClassIndex()];
    EXPECT_EQ(picture->GetCurrentState(), state == 0 ? 1 : state);
    EXPECT_GT(state, 3) << "a state of its own after the four fixed pictures";

    // Without stock for the party the carrier's point counts for nothing: the picture is the one
    // of the current base of the sources (the airfield), not the carrier's.
    const auto kept = stocks;
    stocks.clear();
    screen.RefreshSourceWheel();
    ASSERT_EQ(screen.CurrentBase(), airfield);
    EXPECT_EQ(picture->GetCurrentState(), 2);
    stocks = kept;
    point->parent = before;
}

// Five classes at the airfield: stepping past the fourth position turns the wheel over a quarter
// second, the leaving item fading and turning one position beyond the end; a second step while
// it turns is not taken; hiding the screen mid-scroll removes the leaving item.
TEST_F(DemoSupportScreenTest, TheClassWheelTurnsByOnePositionWhenTheHighlightPassesItsEnd) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* airfield = FindEntity("airfield_island");
    ASSERT_NE(airfield, nullptr);
    MAirBase* air = MAirBase::FromEntity(airfield);
    ASSERT_NE(air, nullptr);
    for (int32_t index = 1; index < 400 && air->Stock().size() < 5; ++index)
        if (MVehicleClass* c = GetVehicleClassIfDefined(index)) air->AddStock(c, 2);
    ASSERT_GE(air->Stock().size(), 5u);
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    screen.EnterItemLevel();
    ASSERT_EQ(screen.level, GISupportManager::kItemLevel);
    ASSERT_GE(screen.StockClassList().size(), 5u);
    const auto press = [&](int32_t action) {
        if (g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
        if (MHintSystem* hints = GetHintSystem()) hints->ClearActiveHint();
        input.HoldAction(action, true);
        Frame(50000);
        input.HoldAction(action, false);
        Frame(50000);
    };
    for (int i = 0; i < 3; ++i)
        press(GISupportManager::kNext);
    ASSERT_EQ(screen.itemSlot, 3);
    EXPECT_FALSE(screen.IsSourceWheelScrolling());
    cGuiElement* lastItem = screen.SourceItem(3);

    if (g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
    if (MHintSystem* hints = GetHintSystem()) hints->ClearActiveHint();
    input.HoldAction(GISupportManager::kNext, true);
    Frame(50000);
    input.HoldAction(GISupportManager::kNext, false);
    ASSERT_TRUE(screen.IsSourceWheelScrolling());
    EXPECT_EQ(screen.itemIndex, 4);
    EXPECT_EQ(screen.itemSlot, 3);
    // Position 0 leaves; the others moved down one place and a new item entered at position 3.
    ASSERT_NE(screen.LeavingSourceItem(), nullptr);
    EXPECT_EQ(screen.SourceItem(2), lastItem);
    EXPECT_NE(screen.SourceItem(3), lastItem);
    EXPECT_FLOAT_EQ(screen.SourceScrollProgress(), 1.0f);
    screen.StepSourceWheelScroll(0.125f);
    EXPECT_FLOAT_EQ(screen.SourceScrollProgress(), 0.5f);
    // Half a step beyond its old place (b - s at rest), the others half way to theirs.
    EXPECT_NEAR(screen.LeavingSourceItem()->GetRotate(), 1.57f - 0.5f * 0.628f, 1e-5f);
    EXPECT_NEAR(screen.SourceItem(0)->GetRotate(), 1.57f - 1.5f * 0.628f, 1e-5f);
    EXPECT_NEAR(screen.SourceItem(3)->GetRotate(), 1.57f - 4.5f * 0.628f, 1e-5f);
    // No second scroll while this one runs.
    input.HoldAction(GISupportManager::kNext, true);
    Frame(50000);
    input.HoldAction(GISupportManager::kNext, false);
    EXPECT_EQ(screen.itemIndex, 4);
    for (int i = 0; i < 20 && screen.IsSourceWheelScrolling(); ++i)
        Frame(50000);
    EXPECT_FALSE(screen.IsSourceWheelScrolling());
    EXPECT_EQ(screen.LeavingSourceItem(), nullptr);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(screen.SourceItem(k)->GetRotate(), 1.57f - (k + 1) * 0.628f, 1e-5f) << k;

    // Back past position 0 and hide at once: the scroll ends with the screen.
    for (int i = 0; i < 3; ++i)
        press(GISupportManager::kPrevious);
    ASSERT_EQ(screen.itemSlot, 0);
    if (g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
    if (MHintSystem* hints = GetHintSystem()) hints->ClearActiveHint();
    input.HoldAction(GISupportManager::kPrevious, true);
    Frame(50000);
    input.HoldAction(GISupportManager::kPrevious, false);
    ASSERT_TRUE(screen.IsSourceWheelScrolling());
    g_InGameView->ToggleSupportManager(nullptr);
    EXPECT_FALSE(screen.IsSourceWheelScrolling());
    EXPECT_EQ(screen.LeavingSourceItem(), nullptr);
}

// The airfield's fighters have equipment: their circles fade in one after another, each once the
// one before it is half shown, four times a second.
TEST_F(DemoSupportScreenTest, TheEquipmentCirclesFadeInOneAfterAnother) {
    GISupportManager& screen = *g_InGameView->supportManager;
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    screen.EnterItemLevel();
    ASSERT_EQ(screen.level, GISupportManager::kItemLevel);
    ASSERT_GE(screen.EquipmentAlphas().size(), 2u);
    EXPECT_TRUE(screen.IsEquipmentFadingIn());
    for (float alpha : screen.EquipmentAlphas())
        EXPECT_EQ(alpha, 0.0f);
    screen.FadeInEquipmentItems(0.1f);
    EXPECT_NEAR(screen.EquipmentAlphas()[0], 0.4f, 1e-6f);
    EXPECT_EQ(screen.EquipmentAlphas()[1], 0.0f) << "waits for the first to be half shown";
    screen.FadeInEquipmentItems(0.1f);
    EXPECT_NEAR(screen.EquipmentAlphas()[0], 0.8f, 1e-6f);
    EXPECT_NEAR(screen.EquipmentAlphas()[1], 0.4f, 1e-6f);
    for (int i = 0; i < 20; ++i)
        screen.FadeInEquipmentItems(0.1f);
    EXPECT_FALSE(screen.IsEquipmentFadingIn());
    for (float alpha : screen.EquipmentAlphas())
        EXPECT_EQ(alpha, 1.0f);
    // Without circles the fade ends in its first step.
    screen.BuildEquipmentItems(screen.selectedPlaneClass);
    ASSERT_TRUE(screen.IsEquipmentFadingIn());
    screen.ClearEquipmentItems();
    screen.FadeInEquipmentItems(0.0f);
    EXPECT_FALSE(screen.IsEquipmentFadingIn());
}

// The unit wheel turns the other way round the centre: a scroll towards later units lets position
// 0 go upwards and brings a new item in below position 3, in a quarter second; hiding the screen
// mid-scroll removes the leaving item.
TEST_F(DemoSupportScreenTest, TheUnitWheelTurnsByOnePositionAndSettles) {
    GISupportManager& screen = *g_InGameView->supportManager;
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    cGuiElement* first = screen.UnitItemElement(0);
    cGuiElement* second = screen.UnitItemElement(1);
    screen.BeginUnitWheelScroll(true);
    ASSERT_TRUE(screen.IsUnitWheelScrolling());
    EXPECT_EQ(screen.LeavingUnitItem(), first);
    EXPECT_EQ(screen.UnitItemElement(0), second);
    screen.StepUnitWheelScroll(0.125f);
    EXPECT_FLOAT_EQ(screen.UnitScrollProgress(), 0.5f);
    EXPECT_NEAR(screen.LeavingUnitItem()->GetRotate(), 1.57f + 0.5f * 0.628f, 1e-5f);
    EXPECT_NEAR(screen.UnitItemElement(0)->GetRotate(), 1.57f + 1.5f * 0.628f, 1e-5f);
    EXPECT_NEAR(screen.UnitItemElement(3)->GetRotate(), 1.57f + 4.5f * 0.628f, 1e-5f);
    screen.StepUnitWheelScroll(0.125f);
    EXPECT_FALSE(screen.IsUnitWheelScrolling());
    EXPECT_EQ(screen.LeavingUnitItem(), nullptr);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(screen.UnitItemElement(k)->GetRotate(), 1.57f + (k + 1) * 0.628f, 1e-5f) << k;

    // Towards earlier units: position 3 leaves downwards; the screen closes before it settles.
    cGuiElement* last = screen.UnitItemElement(3);
    screen.BeginUnitWheelScroll(false);
    EXPECT_EQ(screen.LeavingUnitItem(), last);
    screen.StepUnitWheelScroll(0.125f);
    EXPECT_NEAR(screen.LeavingUnitItem()->GetRotate(), 1.57f + 4.5f * 0.628f, 1e-5f);
    EXPECT_NEAR(screen.UnitItemElement(3)->GetRotate(), 1.57f + 3.5f * 0.628f, 1e-5f);
    g_InGameView->ToggleSupportManager(nullptr);
    EXPECT_FALSE(screen.IsUnitWheelScrolling());
    EXPECT_EQ(screen.LeavingUnitItem(), nullptr);
}

// Spawn-point mode over the player's own squadrons and ships: a unit that leaves the unit wheel
// leaves a gap that the later items close over a second while a new item fades in at position 3;
// the highlight keeps its unit, or takes the one before when its own unit went; a unit found gone
// while a gap closes opens no second one; hiding the screen closes the gap at once; when the last
// unit goes the screen falls back to the sources.
TEST_F(DemoSupportScreenTest, AUnitGoneFromTheUnitWheelLeavesAGapThatClosesOverASecond) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* building = FindEntity("cb_island");
    SEntity* escort = FindEntity("escort");
    ASSERT_TRUE(building && escort);
    building->party = escort->party;
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    screen.RefreshSpawnGroups();
    ASSERT_EQ(screen.OwnSpawnGroups().size(), 1u);
    OwnPartyUnits(escort->party);
    screen.RebuildUnitList();
    ASSERT_GE(screen.UnitItems().size(), 8u);
    const float b = 1.57f, s = 0.628f;
    std::vector<SEntity*> killed;
    // A ship goes by itself, a squadron with its planes.
    const auto kill = [&](int32_t id) {
        for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kNetEntity)) {
            const SEntity* top = entity ? entity->GetTopUnit() : nullptr;
            if (!entity || entity->deadMeat || (entity->Id() != id && !(top && top->Id() == id))) continue;
            entity->deadMeat = true;
            killed.push_back(entity);
        }
    };
    const auto iconAlpha = [&](int32_t k) {
        cGuiElement* icon = FindBelow(screen.UnitItemElement(k), "icon_L_Icon");
        return icon ? icon->GetColor().w : -1.0f;
    };
    screen.level = GISupportManager::kUnitLevel;
    screen.unitIndex = screen.unitSlot = 1;
    screen.RefreshUnitWheel();
    const std::array<int32_t, 4> ids = screen.VisibleUnitIds();
    for (int32_t id : ids)
        ASSERT_GT(id, 0);
    std::array<cGuiElement*, 4> items{};
    for (int32_t k = 0; k < 4; ++k)
        items[static_cast<size_t>(k)] = screen.UnitItemElement(k);

    // The unit at position 2 goes: 3 closes up to 2, a new item enters below, the highlighted
    // unit at position 1 keeps its place.
    kill(ids[2]);
    screen.RebuildUnitList();
    screen.CheckUnitWheelRemovals();
    ASSERT_TRUE(screen.IsUnitWheelGapClosing());
    EXPECT_EQ(screen.RemovedUnitPosition(), 2);
    EXPECT_EQ(screen.VisibleUnitIds(), (std::array<int32_t, 4>{ids[0], ids[1], ids[3], 0}));
    EXPECT_EQ(screen.UnitItemElement(0), items[0]);
    EXPECT_EQ(screen.UnitItemElement(1), items[1]);
    EXPECT_EQ(screen.UnitItemElement(2), items[3]);
    EXPECT_NE(screen.UnitItemElement(3), items[3]);
    EXPECT_EQ(screen.unitSlot, 1);
    EXPECT_EQ(screen.unitIndex, 1);
    screen.RefreshUnitWheel();
    EXPECT_EQ(screen.VisibleUnitIds()[1], ids[1]);
    EXPECT_EQ(screen.VisibleUnitIds()[2], ids[3]);
    // The entering item shows the next unit of the list.
    const int32_t entered = screen.VisibleUnitIds()[3];
    EXPECT_GT(entered, 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), entered), 0);
    EXPECT_EQ(iconAlpha(3), 0.0f) << "the entering item stays transparent in the refresh that fills it";
    EXPECT_NEAR(screen.UnitItemElement(2)->GetRotate(), b + 4.0f * s, 1e-5f);
    EXPECT_NEAR(screen.UnitItemElement(3)->GetRotate(), b + 5.0f * s, 1e-5f);
    // A quarter of the second: a quarter of a step closed, the new item a quarter shown; the
    // positions before the gap do not move.
    screen.StepUnitWheelGap(0.25f);
    EXPECT_FLOAT_EQ(screen.UnitWheelGapProgress(), 0.75f);
    EXPECT_NEAR(screen.UnitItemElement(0)->GetRotate(), b + s, 1e-5f);
    EXPECT_NEAR(screen.UnitItemElement(2)->GetRotate(), b + 3.75f * s, 1e-5f);
    EXPECT_NEAR(FindBelow(screen.UnitItemElement(2), "icon_L_Icon")->GetRotate(), -(b + 3.75f * s), 1e-5f);
    EXPECT_NEAR(screen.UnitItemElement(3)->GetRotate(), b + 4.75f * s, 1e-5f);
    EXPECT_NEAR(iconAlpha(3), 0.25f, 1e-6f);
    // The unit at position 0 goes while the gap closes: its id is dropped, no second gap opens, and
    // the wheel is not refilled while the gap closes.
    kill(ids[0]);
    screen.RebuildUnitList();
    screen.CheckUnitWheelRemovals();
    screen.RefreshUnitWheel();
    EXPECT_EQ(screen.RemovedUnitPosition(), 2);
    EXPECT_FLOAT_EQ(screen.UnitWheelGapProgress(), 0.75f);
    EXPECT_EQ(screen.VisibleUnitIds(), (std::array<int32_t, 4>{ids[1], ids[3], entered, 0}));
    EXPECT_EQ(screen.UnitItemElement(0), items[0]);
    screen.StepUnitWheelGap(0.75f);
    EXPECT_FALSE(screen.IsUnitWheelGapClosing());
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(screen.UnitItemElement(k)->GetRotate(), b + (k + 1) * s, 1e-5f) << k;
    EXPECT_EQ(iconAlpha(3), 1.0f);

    // The highlighted unit itself goes: the highlight takes the one before it, fading in with the
    // closing; hiding the screen half way closes the gap at once.
    screen.unitIndex = screen.unitSlot = 1;
    screen.RefreshUnitWheel();
    const std::array<int32_t, 4> now = screen.VisibleUnitIds();
    kill(now[1]);
    screen.RebuildUnitList();
    screen.CheckUnitWheelRemovals();
    EXPECT_EQ(screen.unitSlot, 0);
    EXPECT_EQ(screen.unitIndex, 0);
    ASSERT_TRUE(screen.UnitHighlight(0)->IsShown());
    EXPECT_EQ(screen.UnitHighlight(0)->GetColor().w, 0.0f);
    screen.StepUnitWheelGap(0.25f);
    EXPECT_NEAR(screen.UnitHighlight(0)->GetColor().w, 0.25f, 1e-6f);
    EXPECT_NEAR(screen.UnitItemElement(1)->GetRotate(), b + 2.75f * s, 1e-5f);
    g_InGameView->ToggleSupportManager(nullptr);
    ASSERT_FALSE(screen.IsShown());
    EXPECT_FALSE(screen.IsUnitWheelGapClosing());
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(screen.UnitItemElement(k)->GetRotate(), b + (k + 1) * s, 1e-5f) << k;

    // Two units go in one frame: one gap, the second id kept until a later check drops it.
    g_InGameView->ToggleSupportManager(nullptr);
    ASSERT_TRUE(screen.IsShown());
    screen.RefreshSpawnGroups();
    screen.RebuildUnitList();
    ASSERT_GE(screen.UnitItems().size(), 4u);
    screen.level = GISupportManager::kUnitLevel;
    screen.unitIndex = screen.unitSlot = 0;
    screen.RefreshUnitWheel();
    const std::array<int32_t, 4> pair = screen.VisibleUnitIds();
    kill(pair[0]);
    kill(pair[1]);
    screen.RebuildUnitList();
    screen.CheckUnitWheelRemovals();
    EXPECT_EQ(screen.RemovedUnitPosition(), 0);
    EXPECT_EQ(screen.VisibleUnitIds(), (std::array<int32_t, 4>{pair[1], pair[2], pair[3], 0}));
    screen.CheckUnitWheelRemovals();
    EXPECT_EQ(screen.RemovedUnitPosition(), 0);
    EXPECT_EQ(screen.VisibleUnitIds(), (std::array<int32_t, 4>{pair[2], pair[3], 0, 0}));
    screen.StepUnitWheelGap(1.0f);
    EXPECT_FALSE(screen.IsUnitWheelGapClosing());

    // Three units, the first highlighted at position 2: the wheel wraps round the list's end, so
    // positions 0 and 1 show the second and the third. The second goes: the highlight moves up
    // with the first unit, which is entry 0 of the shorter list.
    {
        const std::vector<GISupportManager::UnitItem> all = screen.UnitItems();
        ASSERT_GE(all.size(), 3u);
        for (size_t i = 3; i < all.size(); ++i)
            kill(all[i].entityId);
    }
    screen.RebuildUnitList();
    ASSERT_EQ(screen.UnitItems().size(), 3u);
    const std::array<int32_t, 3> three = {screen.UnitItems()[0].entityId, screen.UnitItems()[1].entityId,
                                          screen.UnitItems()[2].entityId};
    screen.unitIndex = 0;
    screen.unitSlot = 2;
    screen.RefreshUnitWheel();
    ASSERT_EQ(screen.VisibleUnitIds(), (std::array<int32_t, 4>{three[1], three[2], three[0], 0}));
    kill(three[1]);
    screen.RebuildUnitList();
    screen.CheckUnitWheelRemovals();
    EXPECT_EQ(screen.unitSlot, 1);
    EXPECT_EQ(screen.unitIndex, 0);
    screen.StepUnitWheelGap(1.0f);

    // The last units go: back to the sources with both indices 0.
    const std::vector<GISupportManager::UnitItem> left = screen.UnitItems();
    for (const GISupportManager::UnitItem& item : left)
        kill(item.entityId);
    screen.RefreshUnitWheel();
    screen.unitIndex = screen.unitSlot = 1;
    screen.RebuildUnitList();
    ASSERT_TRUE(screen.UnitItems().empty());
    screen.CheckUnitWheelRemovals();
    EXPECT_TRUE(screen.IsUnitWheelGapClosing());
    EXPECT_EQ(screen.level, GISupportManager::kSpawnPointLevel);
    EXPECT_EQ(screen.unitIndex, 0);
    EXPECT_EQ(screen.unitSlot, 0);
    for (SEntity* unit : killed)
        unit->deadMeat = false;
}

// A unit that joins the unit wheel sends it back to its first entry: it turns back once for each
// entry it stood past the first (from entry 5 at position 2 four times; from entry 1 at position
// 3, where the wheel wrapped round the list's end, the list's length less two), one turn after
// another at twice a step's speed.
TEST_F(DemoSupportScreenTest, ANewUnitTurnsTheUnitWheelBackToItsFirstEntry) {
    GISupportManager& screen = *g_InGameView->supportManager;
    SEntity* building = FindEntity("cb_island");
    SEntity* escort = FindEntity("escort");
    ASSERT_TRUE(building && escort);
    building->party = escort->party;
    g_InGameView->ToggleSupportManager(nullptr);
    Frame(50000);
    ASSERT_TRUE(screen.IsShown());
    screen.RefreshSpawnGroups();
    ASSERT_EQ(screen.OwnSpawnGroups().size(), 1u);
    OwnPartyUnits(escort->party);
    screen.RebuildUnitList();
    const auto n = static_cast<int32_t>(screen.UnitItems().size());
    ASSERT_GE(n, 6);
    const struct { int32_t index, slot, turns; } cases[] = {{5, 2, 4}, {1, 3, n - 2}, {0, 0, 1}};
    for (const auto& c : cases) {
        // The escort leaves the list and comes back: one more item than at the last rebuild.
        escort->deadMeat = true;
        screen.RebuildUnitList();
        screen.unitIndex = c.index;
        screen.unitSlot = c.slot;
        screen.returnCount = 0;
        escort->deadMeat = false;
        screen.RebuildUnitList();
        EXPECT_EQ(screen.returnCount, c.turns) << c.index << " " << c.slot;
        EXPECT_EQ(screen.unitIndex, 0);
        EXPECT_EQ(screen.unitSlot, 0);
    }
    // Fewer items than before turn nothing.
    screen.returnCount = 0;
    escort->deadMeat = true;
    screen.RebuildUnitList();
    EXPECT_EQ(screen.returnCount, 0);
    escort->deadMeat = false;
    screen.RebuildUnitList();

    // A sixteenth of a second a frame: a turn takes two frames, the next begins in the frame that
    // ends the last.
    constexpr float dt = 0.0625f;
    screen.returnCount = 2;
    screen.Update(dt);
    ASSERT_TRUE(screen.IsUnitWheelScrolling());
    EXPECT_EQ(screen.returnCount, 1);
    EXPECT_FLOAT_EQ(screen.UnitScrollProgress(), 0.75f);
    cGuiElement* upper = FindBelow(screen.Root(), "up_1_Icon");
    cGuiElement* lower = FindBelow(screen.Root(), "up_4_Icon");
    ASSERT_TRUE(upper && lower);
    EXPECT_FALSE(upper->IsShown()) << "no arrows while the wheel turns";
    // Backwards: position 3 leaves and the new item comes in at position 0.
    EXPECT_NEAR(screen.UnitItemElement(0)->GetRotate(), 1.57f + 0.25f * 0.628f, 1e-5f);
    screen.Update(dt);
    EXPECT_FLOAT_EQ(screen.UnitScrollProgress(), 0.25f);
    EXPECT_EQ(screen.returnCount, 1);
    EXPECT_FALSE(upper->IsShown());
    EXPECT_FALSE(lower->IsShown());
    screen.Update(dt);
    ASSERT_TRUE(screen.IsUnitWheelScrolling());
    EXPECT_EQ(screen.returnCount, 0);
    EXPECT_FLOAT_EQ(screen.UnitScrollProgress(), 0.75f);
    // The last turn has no second step a frame: it ends at the step's own speed.
    screen.Update(dt);
    EXPECT_FLOAT_EQ(screen.UnitScrollProgress(), 0.5f);
    screen.Update(dt);
    screen.Update(dt);
    EXPECT_FALSE(screen.IsUnitWheelScrolling());
    // At rest with more units than positions the arrows say so.
    EXPECT_TRUE(upper->IsShown());
    EXPECT_TRUE(lower->IsShown());
}

// The cut-scene's bars take both indicators off the picture as they come in; the closed screens'
// next update shows them again.
TEST_F(DemoSupportScreenTest, TheCutScenesBarsTakeTheIndicatorsOffUntilTheNextUpdate) {
    GISupportManager& screen = *g_InGameView->supportManager;
    GIPowerUps& display = *g_InGameView->powerUps;
    // A held power-up gives the display its indicator.
    MPowerupManager* powerUps = GetPowerupManager();
    ASSERT_NE(powerUps, nullptr);
    ASSERT_NE(powerUps->Add(g_World->localPlayer, cString("pup_full_steam"), 1), nullptr);
    Frame(50000);
    ASSERT_FALSE(screen.IsShown());
    ASSERT_NE(screen.InfoPanelRoot(), nullptr);
    ASSERT_NE(display.InfoRoot(), nullptr);
    ASSERT_TRUE(screen.InfoPanelRoot()->IsShown());
    ASSERT_TRUE(display.InfoRoot()->IsShown());

    GIEngineMovieCamera::Get()->ShowBars();
    EXPECT_FALSE(screen.InfoPanelRoot()->IsShown());
    EXPECT_FALSE(display.InfoRoot()->IsShown());
    Frame(50000);
    EXPECT_TRUE(screen.InfoPanelRoot()->IsShown());
    EXPECT_TRUE(display.InfoRoot()->IsShown());

    GIEngineMovieCamera::Get()->ShowBarsAtOnce();
    EXPECT_FALSE(screen.InfoPanelRoot()->IsShown());
    EXPECT_FALSE(display.InfoRoot()->IsShown());
}
