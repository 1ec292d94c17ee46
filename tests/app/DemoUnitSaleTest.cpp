// Selling units of the running demo (demo01 headless in this process, one 50 ms step a frame): a
// unit sold while the player steers it sends the view to limbo with the sale's reason; a sale of
// another unit changes no view. Both leave once their delay has run.
#include "app/Game.h"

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
