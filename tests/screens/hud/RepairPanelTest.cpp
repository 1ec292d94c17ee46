// The repair cross: the first-use hint before it opens, the field chosen on release and sent, the
// second of blinking and fading before the ship's repair block takes it, the pause screen's direct
// close, and the cases in which the key opens nothing.
#include "screens/hud/RepairPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RepairPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        sRepairHooks hooks;
        hooks.sendPriority = [this](int32_t p) { sent.push_back(p); };
        hooks.applyPriority = [this](int32_t p) { applied.push_back(p); };
        hooks.showHint = [this](bool firstUse) { hints.push_back(firstUse ? "first" : "permanent"); };
        hooks.closeHint = [this] { ++hintsClosed; };
        hooks.opened = [this] { ++opens; };
        hooks.closed = [this] { ++closes; };
        panel.SetHooks(std::move(hooks));
        panel.Reset();
    }

    sRepairFrame Held(float stickX = 0.0f, float stickY = 0.0f) const {
        sRepairFrame frame = base;
        frame.keyHeld = true;
        frame.pointing.stickX = stickX;
        frame.pointing.stickY = stickY;
        return frame;
    }
    sRepairFrame Released() const {
        sRepairFrame frame = base;
        frame.keyReleased = true;
        return frame;
    }
    sRepairFrame Idle() const { return base; }

    cRepairPanel panel;
    sRepairFrame base = [] {
        sRepairFrame frame;
        frame.dt = 0.125f;
        frame.hintLevel = 2;
        frame.firstUseHintStored = true;
        return frame;
    }();
    std::vector<int32_t> sent;
    std::vector<int32_t> applied;
    std::vector<std::string> hints;
    int hintsClosed = 0;
    int opens = 0;
    int closes = 0;
};

} // namespace

TEST_F(RepairPanelTest, TheFirstUseHintTakesThePressThenTheCrossOpensOnTheMiddleField) {
    base.firstUseHintStored = false;
    EXPECT_FALSE(panel.Update(Held()));
    EXPECT_EQ(hints, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(panel.IsOpen());
    // A press taken by the hint opens nothing, so its release sends nothing.
    EXPECT_TRUE(panel.Update(Released()));
    EXPECT_TRUE(sent.empty());

    // While the hint is on screen the key still does nothing.
    base.firstUseHintStored = true;
    base.firstUseHintActive = true;
    EXPECT_FALSE(panel.Update(Held()));
    EXPECT_FALSE(panel.IsOpen());

    // Once it has gone the cross opens with the reminder, on the hull.
    base.firstUseHintActive = false;
    EXPECT_TRUE(panel.Update(Held()));
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(hints, (std::vector<std::string>{"first", "permanent"}));
    EXPECT_EQ(panel.Selection(), cRepairPanel::kHull);

    // Below hint level 2 the first-use hint is never asked for.
    cRepairPanel quiet;
    base.firstUseHintStored = false;
    base.hintLevel = 1;
    EXPECT_TRUE(quiet.Update(Held()));
    EXPECT_TRUE(quiet.IsOpen());
}

TEST_F(RepairPanelTest, TheReleaseSendsTheFieldAndTheShipTakesItAfterASecondOfFading) {
    panel.Update(Held());
    // The stick east: fire.
    panel.Update(Held(1.0f, 0.0f));
    ASSERT_EQ(panel.Selection(), cRepairPanel::kFire);
    // The release frame sends and starts the close (its first eighth of a second included).
    panel.Update(Released());
    EXPECT_EQ(sent, (std::vector<int32_t>{cRepairPanel::kFire}));
    EXPECT_TRUE(panel.IsClosing());
    EXPECT_EQ(hintsClosed, 1);
    // Shown for half a second, then the alpha falls by 2 a second: gone at 1 s, the 8th frame.
    const float alphas[] = {1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f};
    for (float alpha : alphas) {
        panel.Update(Idle());
        EXPECT_FLOAT_EQ(panel.Alpha(), alpha);
        EXPECT_TRUE(applied.empty());
    }
    panel.Update(Idle());
    EXPECT_EQ(applied, (std::vector<int32_t>{cRepairPanel::kFire}));
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(panel.IsClosing());
    EXPECT_EQ(closes, 1);
    // Nothing is sent twice.
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(RepairPanelTest, EachArmChoosesItsPriorityAndReleasingWithoutPointingSendsTheHull) {
    struct sCase {
        float x, y;
        int32_t priority;
    } cases[] = {{0.0f, 0.0f, cRepairPanel::kHull},
                 {0.0f, 1.0f, cRepairPanel::kEngine},
                 {-1.0f, 0.0f, cRepairPanel::kArmament},
                 {1.0f, 0.0f, cRepairPanel::kFire},
                 {0.0f, -1.0f, cRepairPanel::kWater}};
    for (const sCase& c : cases) {
        SetUp();
        sent.clear();
        panel.Update(Held());
        panel.Update(Held(c.x, c.y));
        panel.Update(Released());
        EXPECT_EQ(sent, (std::vector<int32_t>{c.priority})) << c.x << "," << c.y;
    }
}

TEST_F(RepairPanelTest, ThePauseScreenClosesAnOpenPanelByApplyingItsSelectionWithoutAMessage) {
    panel.Update(Held());
    panel.Update(Held(-1.0f, 0.0f));
    panel.ClosePanel();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(applied, (std::vector<int32_t>{cRepairPanel::kArmament}));
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(RepairPanelTest, TheKeyOpensNothingWithoutTheGuiOrWhileTheOrderCrossHasTheInput) {
    base.noRepairGui = true;
    panel.Update(Held());
    EXPECT_FALSE(panel.IsOpen());
    base.noRepairGui = false;
    base.inputTaken = true;
    panel.Update(Held());
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(opens, 0);
    // Hiding the screen resets an open panel without sending anything.
    base.inputTaken = false;
    panel.Update(Held(1.0f, 0.0f));
    panel.Reset();
    panel.Update(Released());
    EXPECT_TRUE(sent.empty());
}

TEST_F(RepairPanelTest, CriticalDamageLightsItsArmsWarningAndTheSouthFieldNamesThePeriscopeOnASubmarine) {
    base.leak = 0.95f;
    base.fire = 0.9f;
    base.engineOrPeriscopeBroken = true;
    panel.Update(Held());
    EXPECT_TRUE(panel.WarnLeak());
    EXPECT_FALSE(panel.WarnFire());
    EXPECT_TRUE(panel.WarnEngine());
    EXPECT_FALSE(panel.WarnArmament());
    // The pulse turns upward below 0.2 and moves by 2 a second.
    panel.Update(Held());
    EXPECT_FLOAT_EQ(panel.WarningPulse(), 0.0f);
    panel.Update(Held());
    EXPECT_FLOAT_EQ(panel.WarningPulse(), 0.25f);

    EXPECT_STREQ(cRepairPanel::TextKey(cRepairPanel::kEngine, true), "ingame.repair_periscope");
    EXPECT_STREQ(cRepairPanel::TextKey(cRepairPanel::kEngine, false), "ingame.repair_engine");
    EXPECT_STREQ(cRepairPanel::TextKey(cRepairPanel::kHull, true), "ingame.repair_body");
    EXPECT_STREQ(cRepairPanel::TextKey(cRepairPanel::kWater, false), "ingame.repair_water");
}
