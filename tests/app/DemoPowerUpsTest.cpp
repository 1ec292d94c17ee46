// The power-up display on the running demo mission in this process, with the real layouts and the
// demo's power-up classes: the mission gives the player one power-up; the display borrows the
// support manager's ring, fills its ready ring with an entry per use left, walks and stops at the
// ends of a short list, fires the selected power-up, fades when the list shrinks and gives the
// ring back when it closes.
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/text/GuiText.h"
#include "core/classes/Root.h"
#include "mission/HintSystem.h"
#include "screens/map/PowerUps.h"
#include "support/DemoGameFixture.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"

#include <gtest/gtest.h>

namespace {

class DemoPowerUpsTest : public cDemoGameFixture {
protected:
    void SetUp() override {
        cDemoGameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
        for (int i = 0; i < 5; ++i)
            Frame(50000);
        ASSERT_TRUE(g_InGameView && g_InGameView->powerUps && g_InGameView->supportManager);
        manager = GetPowerupManager();
        ASSERT_NE(manager, nullptr);
        local = g_World->localPlayer;
        // The mission gives the player "Full steam" with two uses; the cases below start from
        // nothing held.
        const auto& held = manager->Held(local);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_STREQ(held[0]->powerupClass->name.CStr(), "pup_full_steam");
        EXPECT_EQ(held[0]->usesLeft, 2);
        manager->Clear();
    }
    // The hints the demo keeps on screen hold the display's update back while they are critical.
    void FrameWithoutHints() {
        if (g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
        if (MHintSystem* hints = GetHintSystem()) hints->ClearActiveHint();
        Frame(50000);
    }
    MPowerupManager* manager = nullptr;
    int32_t local = 0;
};

} // namespace

TEST_F(DemoPowerUpsTest, TheReadyRingWalksFiresAndGivesTheRingBack) {
    GIPowerUps& display = *g_InGameView->powerUps;
    // Nothing held: the key does not open the display and the indicator stays away.
    g_InGameView->TogglePowerUps();
    EXPECT_FALSE(display.IsShown());
    Frame(50000);
    ASSERT_NE(display.InfoRoot(), nullptr);
    EXPECT_FALSE(display.InfoRoot()->IsShown());

    MOwnedPowerup* steam = manager->Add(local, cString("pup_full_steam"), 3);
    ASSERT_NE(steam, nullptr);
    Frame(50000);
    EXPECT_TRUE(display.InfoRoot()->IsShown()) << "the indicator while power-ups are held";

    g_InGameView->TogglePowerUps();
    ASSERT_TRUE(display.IsShown());
    // Three uses: three entries, the fourth slot empty.
    ASSERT_EQ(display.ReadyList().size(), 3u);
    EXPECT_EQ(display.mode, 0);
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_NE(display.ReadySlotIcon(k), nullptr) << k;
        EXPECT_EQ(display.ReadySlotIcon(k)->IsShown(), k < 3) << k;
    }
    EXPECT_TRUE(display.ReadyHighlight(0)->IsShown());
    EXPECT_TRUE(display.slideActive);
    for (int i = 0; i < 4; ++i)
        FrameWithoutHints();
    EXPECT_FALSE(display.slideActive) << "the slide-in takes an eighth of a second";
    // The description reads inside the tip's frame under the rings, clear of the counters at the top.
    cGuiElement* tip = display.SupportElement("powerup_tip_FrameBox");
    auto* info = ClassCast<cGuiText>(display.SupportElement("pum_info_Text"));
    ASSERT_TRUE(tip && info);
    EXPECT_TRUE(tip->IsShown() && info->IsShown());
    EXPECT_STREQ(info->GetTextKey().CStr(), "pup.full_steam_desc");
    EXPECT_TRUE(info->multiline);
    const cVector3 frame = tip->GetAbsolutePosition();
    const cVector3 text = info->GetAbsolutePosition();
    EXPECT_GT(frame.y, 0.5f);
    EXPECT_GE(text.x, frame.x);
    EXPECT_GE(text.y, frame.y);
    EXPECT_LE(text.x + info->GetWidth(), frame.x + tip->GetWidth());
    EXPECT_LE(text.y + info->GetHeight(), frame.y + tip->GetHeight());
    EXPECT_LE(info->GetTextHeight(), info->GetHeight()) << "the wrapped lines fit the frame";

    // The timed class acts on ships and submarines: their icons hidden, the other two shown.
    ASSERT_TRUE(display.PowerUpGroup() && display.PowerUpGroup()->IsShown());
    EXPECT_FALSE(display.TargetIconElement(GIPowerUps::kShipIcon)->IsShown());
    EXPECT_FALSE(display.TargetIconElement(GIPowerUps::kSubmarineIcon)->IsShown());
    EXPECT_TRUE(display.TargetIconElement(GIPowerUps::kPlaneIcon)->IsShown());
    EXPECT_TRUE(display.TargetIconElement(GIPowerUps::kCommandIcon)->IsShown());

    // Next walks to slots 1 and 2, then stops; previous from slot 0 does nothing.
    EXPECT_TRUE(display.selector.ApplyStep(true));
    EXPECT_TRUE(display.selector.ApplyStep(true));
    EXPECT_FALSE(display.selector.ApplyStep(true));
    EXPECT_EQ(display.selector.slotPosition, 2);
    EXPECT_TRUE(display.ReadyHighlight(2)->IsShown());
    EXPECT_FALSE(display.ReadyHighlight(1)->IsShown());
    EXPECT_EQ(display.selectionSounds, 2);
    EXPECT_FALSE(display.IsAnimating());

    // Fire: one use goes, the ring fades and its highlight returns to slot 0; while it fades the
    // fire key does nothing.
    GetInputManager()->HackPress(GIPowerUps::kFire, 1.0f, cString("fastRelease"), 0.0f);
    FrameWithoutHints();
    EXPECT_EQ(display.fired, 1);
    EXPECT_EQ(steam->usesLeft, 2);
    EXPECT_EQ(display.ReadyList().size(), 2u);
    FrameWithoutHints();
    EXPECT_TRUE(display.readyFading);
    EXPECT_EQ(display.selector.selectedIndex, 0);
    GetInputManager()->HackPress(GIPowerUps::kFire, 1.0f, cString("fastRelease"), 0.0f);
    FrameWithoutHints();
    EXPECT_EQ(display.fired, 1);
    for (int i = 0; i < 12; ++i)
        FrameWithoutHints();
    EXPECT_FALSE(display.readyFading) << "the fade takes half a second";
    // The class cools down now: the arc of its slot shows.
    ASSERT_NE(display.ReadyCooldownSection(0), nullptr);
    EXPECT_TRUE(display.ReadyCooldownSection(0)->IsShown());

    g_InGameView->TogglePowerUps();
    EXPECT_FALSE(display.IsShown());
    // The support manager has a ring of its own again.
    for (int32_t ring : {0, 1})
        for (cGuiElement* group : g_InGameView->supportManager->SlotGroups(ring))
            EXPECT_NE(group, nullptr);
    Frame(50000);
    EXPECT_TRUE(display.InfoRoot()->IsShown());
    // The support manager shows the same layout, without the power-up's description.
    EXPECT_FALSE(info->IsShown());
    g_InGameView->ToggleSupportManager(nullptr);
    FrameWithoutHints();
    ASSERT_TRUE(g_InGameView->supportManager->IsShown());
    EXPECT_FALSE(info->IsShown());
}

TEST_F(DemoPowerUpsTest, AnEmptyReadyListPutsTheInputOnTheSideRing) {
    GIPowerUps& display = *g_InGameView->powerUps;
    // A permanent class alone: it stands on the side ring.
    ASSERT_NE(manager->Add(local, cString("pup_gunnery_school")), nullptr);
    g_InGameView->TogglePowerUps();
    ASSERT_TRUE(display.IsShown());
    EXPECT_TRUE(display.ReadyList().empty());
    ASSERT_EQ(display.SideList().size(), 1u);
    EXPECT_EQ(display.mode, 1);
    FrameWithoutHints();
    EXPECT_EQ(display.mode, 1);
    EXPECT_TRUE(display.SideSlotIcon(0)->IsShown());
    EXPECT_TRUE(display.SideHighlight(0)->IsShown());
    // Firing does nothing from the side ring.
    GetInputManager()->HackPress(GIPowerUps::kFire, 1.0f, cString("fastRelease"), 0.0f);
    FrameWithoutHints();
    EXPECT_EQ(display.fired, 0);
    // Nothing left to show closes the display at once.
    manager->Clear();
    Frame(50000);
    EXPECT_FALSE(display.IsShown());
}

// The map key with the display open: the display closes before the map opens (it lends the
// support layout's ring, which the map takes away), and after the map it does not come back as
// its name tile without rings; the indicator of held power-ups is there again.
TEST_F(DemoPowerUpsTest, TheMapClosesTheDisplayBeforeItOpens) {
    constexpr int32_t kKeyM = 50;
    GIPowerUps& display = *g_InGameView->powerUps;
    ASSERT_NE(manager->Add(local, cString("pup_full_steam"), 2), nullptr);
    Frame(50000);
    g_InGameView->TogglePowerUps();
    for (int i = 0; i < 4; ++i)
        FrameWithoutHints();
    ASSERT_TRUE(display.IsShown());
    const auto pressM = [this] {
        input.HoldKey(kKeyM, true);
        Frame(50000);
        input.HoldKey(kKeyM, false);
        for (int i = 0; i < 3; ++i)
            Frame(50000);
    };
    pressM();
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_MAP);
    EXPECT_FALSE(display.ShouldBeVisible());
    EXPECT_FALSE(display.IsShown());
    pressM();
    EXPECT_NE(g_InGameView->ShownInterface(), INTF_MAP);
    EXPECT_FALSE(display.IsShown());
    EXPECT_TRUE(display.InfoRoot()->IsShown()) << "the indicator while power-ups are held";
}

// The first opening in a profile explains the display; once that hint is seen, every later opening
// names the permanent power-ups instead.
TEST_F(DemoPowerUpsTest, TheFirstOpeningExplainsTheDisplayAndLaterOnesThePermanentPowerUps) {
    GIPowerUps& display = *g_InGameView->powerUps;
    MHintSystem* hints = GetHintSystem();
    ASSERT_NE(hints, nullptr);
    hints->RemoveStoredHint(cString("PUM1STUSE"));
    ASSERT_NE(manager->Add(local, cString("pup_full_steam"), 2), nullptr);
    Frame(50000);
    hints->ClearActiveHint();
    g_InGameView->TogglePowerUps();
    ASSERT_TRUE(display.IsShown());
    EXPECT_STREQ(hints->GetActiveHintId().CStr(), "PUM1STUSE");
    g_InGameView->TogglePowerUps();
    Frame(50000);
    ASSERT_FALSE(display.IsShown());

    hints->AddStoredHint(cString("PUM1STUSE"));
    hints->ClearActiveHint();
    g_InGameView->TogglePowerUps();
    ASSERT_TRUE(display.IsShown());
    EXPECT_STREQ(hints->GetActiveHintId().CStr(), "PUMPERMANENT");
}
