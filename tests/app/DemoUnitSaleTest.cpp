// Orders of the running demo's order cross (demo01 headless in this process, one 50 ms step a
// frame). Selling: a unit sold while the player steers it sends the view to limbo with the sale's
// reason; a sale of another unit changes no view; both leave once their delay has run. Attacking:
// the cross offers the attack on the escort's current target only when the escort would take it.
#include "app/Game.h"

#include "screens/OverlayShortcut.h"
#include "units/GameUnit.h"
#include "world/OrderTarget.h"

#include "net/messages/EntityControlMsgs.h"
#include "support/DemoGameFixture.h"
#include "units/PlayerUnit.h"
#include "units/net/LimboView.h"
#include "units/net/NetEntity.h"
#include "world/Globals.h"
#include "world/ObjectIds.h"

#include <gtest/gtest.h>

namespace {

class DemoUnitSaleTest : public cDemoGameFixture {
protected:
    static void Sell(SEntity* unit) {
        MUnitSoldMsg sold;
        MNetEntity::PostMessage(
            unit, sold, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    }
};

TEST_F(DemoUnitSaleTest, SellingTheSteeredUnitSendsTheViewToLimboAndAnotherUnitDoesNot) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    for (int i = 0; i < 10; ++i)
        Frame(50000);
    SEntity* escort = FindEntity("escort");
    SEntity* shadow = FindEntity("shadow");
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(shadow, nullptr);
    ASSERT_EQ(GetControlledEntity(), escort);
    ASSERT_NE(g_InGameView->limbo, nullptr);
    ASSERT_EQ(GetLimboView(), g_InGameView->limbo.get());
    ASSERT_TRUE(g_InGameView->IsSettled());
    ASSERT_NE(g_InGameView->ShownInterface(), INTF_LIMBO);
    const float delay = GetGlobals()->unitSellTimeSingle;
    const uint16_t shadowId = shadow->Id();
    const uint16_t escortId = escort->Id();

    // The submarine is not the player's: the view stays.
    Sell(shadow);
    Frame(50000);
    EXPECT_GT(shadow->GetNetEntity()->removalTime, 0.0f);
    EXPECT_EQ(g_InGameView->limbo->Reason(), 0);
    EXPECT_NE(g_InGameView->RequestedInterface(), INTF_LIMBO);
    EXPECT_EQ(GetControlledEntity(), escort);

    Sell(escort);
    Frame(50000);
    EXPECT_GT(escort->GetNetEntity()->removalTime, 0.0f);
    EXPECT_EQ(g_InGameView->limbo->Reason(), cLimboView::kReasonSell);
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_LIMBO);
    for (int i = 0; i < 3; ++i)
        Frame(50000);
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_LIMBO);

    // Both go once the delay has run.
    for (int i = 0; i < static_cast<int>(delay / 0.05f) + 40; ++i)
        Frame(50000);
    EXPECT_EQ(GetObjectById(shadowId), nullptr);
    EXPECT_EQ(GetObjectById(escortId), nullptr);
}

} // namespace

TEST_F(DemoUnitSaleTest, TheAttackIsOfferedOnlyOnATargetTheEscortWouldTake) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    Frame(50000);
    SEntity* escort = FindEntity("escort");
    ASSERT_NE(escort, nullptr);
    MGameUnit* part = GetCommandComponent(escort);
    ASSERT_NE(part, nullptr);
    const struct {
        const char* target;
        int32_t permissions;
        bool offered;
    } cases[] = {
        {"raider", 511, true},       // the enemy destroyer
        {"ai_destroyer", 511, true}, // another of party 1
        {"shadow", 511, false},      // the escort's own side's submarine
        {"carrier", 511, false},     // and its carrier
        {"raider", 511 & ~1, false}, // without the ship-attack permission
        {nullptr, 511, false},       // no current target
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target ? c.target : "none");
        SEntity* target = c.target ? FindEntity(c.target) : nullptr;
        if (c.target) {
            ASSERT_NE(target, nullptr);
        }
        part->GetCurrentTarget() = target ? OrderTarget(target) : OrderTarget();
        part->playerCommandMask = c.permissions;
        EXPECT_EQ(GIOverlayShortcut::CanAttackMove(*escort), c.offered);
    }
}
