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

// The warnings light above 0.9 of leak or fire only, and their pulse swings by 2 a second, turning
// down above 0.7 and up below 0.2 (steps of 0.18: the peak at 0.72, the trough at 0.18).
TEST_F(RepairPanelTest, TheWarningsLightAbovePointNineAndPulseBetweenPointTwoAndPointSeven) {
    const struct {
        float leak, fire;
        bool warnLeak, warnFire;
    } levels[] = {{0.9f, 0.9f, false, false}, {0.91f, 0.0f, true, false}, {0.0f, 0.91f, false, true}};
    for (const auto& c : levels) {
        cRepairPanel fresh;
        base.leak = c.leak;
        base.fire = c.fire;
        fresh.Update(Held());
        EXPECT_EQ(fresh.WarnLeak(), c.warnLeak) << c.leak;
        EXPECT_EQ(fresh.WarnFire(), c.warnFire) << c.fire;
    }
    base.dt = 0.09f;
    base.leak = 1.0f;
    base.fire = 0.0f;
    panel.Update(Held());
    EXPECT_NEAR(panel.WarningPulse(), -0.18f, 1e-5f) << "the opening frame falls first";
    const float pulses[] = {0.0f, 0.18f, 0.36f, 0.54f, 0.72f, 0.54f, 0.36f, 0.18f, 0.36f};
    for (float pulse : pulses) {
        panel.Update(Held());
        EXPECT_NEAR(panel.WarningPulse(), pulse, 1e-5f);
    }
}

// Closing: half a second shown, then the alpha falls by 2 a second (steps of 0.175 s: the third
// frame is the first past 0.5 s); the chosen field blinks by 7 a second meanwhile.
TEST_F(RepairPanelTest, TheClosingPanelFadesAfterHalfASecondAndItsFieldBlinksBySevenASecond) {
    base.dt = 0.175f;
    panel.Update(Held());
    panel.Update(Released());
    EXPECT_NEAR(panel.Blink(), -1.225f, 1e-5f) << "the release frame's close step";
    const float alphas[] = {1.0f, 0.65f, 0.3f};
    for (float alpha : alphas) {
        panel.Update(Idle());
        EXPECT_NEAR(panel.Alpha(), alpha, 1e-5f);
    }
    EXPECT_TRUE(applied.empty());
    panel.Update(Idle());
    EXPECT_EQ(applied, (std::vector<int32_t>{cRepairPanel::kHull}));

    base.dt = 0.05f;
    cRepairPanel blinking;
    blinking.Update(Held());
    blinking.Update(Released());
    const float blinks[] = {0.0f, 0.35f, 0.7f, 1.05f, 0.7f};
    for (float blink : blinks) {
        blinking.Update(Idle());
        EXPECT_NEAR(blinking.Blink(), blink, 1e-5f);
    }
}
