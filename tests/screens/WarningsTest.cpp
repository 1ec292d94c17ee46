// The warnings panel: which of the controlled unit's warnings it shows, how long, how it pulses,
// the wait notice, and the conditions it reads from the unit.
#include "screens/Warnings.h"

#include "core/SingletonRegistry.h"
#include "mission/HintSystem.h"
#include "support/FakeHintHost.h"
#include "support/ScriptFolder.h"
#include "support/FlatGround.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "units/naval/Submarine.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Conditions = std::array<bool, GIWarnings::kWarnings>;
constexpr Conditions kNone{};
constexpr Conditions kStallOutside{true, false, false, true};
constexpr Conditions kOutside{false, false, false, true};

class WarningsTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }

    GIWarnings panel;
    SEntity unit;
    SEntity other;
};

} // namespace

TEST_F(WarningsTest, OnlyTheHighestWarningShowsAndLastsASecondAfterItsCause) {
    // A stalling squadron outside the play area: the stall is shown; when the stall ends it stays
    // for its second (four frames of 0.25 s), then the exit zone takes over.
    const std::vector<std::pair<Conditions, int32_t>> frames = {
        {kStallOutside, GIWarnings::kStall}, {kOutside, GIWarnings::kStall},    {kOutside, GIWarnings::kStall},
        {kOutside, GIWarnings::kStall},      {kOutside, GIWarnings::kExitZone}, {kNone, GIWarnings::kExitZone},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        panel.Step(0.25f, &unit, frames[i].first);
        EXPECT_EQ(panel.ShownWarning(), frames[i].second) << "frame " << i;
    }
    EXPECT_STREQ(panel.WarningText().CStr(), "ingame.warning_exitezone");
    EXPECT_FALSE(panel.IsActive(GIWarnings::kStall));
    for (int i = 0; i < 4; ++i)
        panel.Step(0.25f, &unit, kNone);
    EXPECT_EQ(panel.ShownWarning(), -1);
    EXPECT_FALSE(panel.IsFirstGroupShown());
}

TEST_F(WarningsTest, TheWarningPulsesOncePerSecondBetween03And1) {
    const Conditions oxygen{false, true, false, false};
    // Phases 0.25, 0.5, 0.75 and 1.0: sine 1, 0, -1, 0.
    const float expected[] = {1.0f, 0.65f, 0.3f, 0.65f};
    for (float alpha : expected) {
        panel.Step(0.25f, &unit, oxygen);
        EXPECT_NEAR(panel.WarningAlpha(), alpha, 1e-5f);
        EXPECT_STREQ(panel.WarningText().CStr(), "ingame.warning_o2");
    }
}

TEST_F(WarningsTest, AnotherControlledUnitDropsEveryWarningAtOnce) {
    panel.Step(0.25f, &unit, kStallOutside);
    ASSERT_EQ(panel.ShownWarning(), GIWarnings::kStall);
    panel.Step(0.25f, &other, kNone);
    EXPECT_EQ(panel.ShownWarning(), -1);
    EXPECT_FALSE(panel.IsActive(GIWarnings::kStall));
    EXPECT_FALSE(panel.IsActive(GIWarnings::kExitZone));
}

TEST_F(WarningsTest, TheWaitNoticeStaysUntilAWarningReplacesIt) {
    panel.ShowWait();
    panel.Step(0.25f, &unit, kNone);
    EXPECT_TRUE(panel.IsFirstGroupShown());
    EXPECT_STREQ(panel.WarningText().CStr(), "ingame.wait");
    panel.Step(0.25f, &unit, kOutside);
    EXPECT_STREQ(panel.WarningText().CStr(), "ingame.warning_exitezone");
    panel.HideWait();
    EXPECT_FALSE(panel.IsWaitShown());
    EXPECT_FALSE(panel.IsFirstGroupShown());
}

TEST_F(WarningsTest, ConditionsOfASubmarineAndThePlayArea) {
    GameWorld world;
    std::array<cVector3, 16> corners{};
    corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
    corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
    world.playfield.Setup(6, corners, 20000.0f, 20000.0f);
    const struct {
        const char* what;
        float y, x, air;
        bool oxygen, outside;
    } cases[] = {
        {"a fifth of the air is enough", -30.0f, 0.0f, 0.2f, false, false},
        {"less is not", -30.0f, 0.0f, 0.19f, true, false},
        {"surfaced it breathes", 1.0f, 0.0f, 0.19f, false, false},
        {"on the edge", -30.0f, 1000.0f, 1.0f, false, false},
        {"beyond it", -30.0f, 1000.5f, 1.0f, false, true},
    };
    for (const auto& c : cases) {
        MSubmarine submarine;
        cMatrix4 pose;
        pose.SetTranslation({c.x, c.y, 0.0f});
        submarine.SetLocalMatrix(pose);
        submarine.air = c.air;
        const Conditions holds = GIWarnings::Conditions(&submarine);
        EXPECT_EQ(holds[GIWarnings::kOxygen], c.oxygen) << c.what;
        EXPECT_EQ(holds[GIWarnings::kExitZone], c.outside) << c.what;
        EXPECT_FALSE(holds[GIWarnings::kStall]) << c.what;
        submarine.deadMeat = true;
        EXPECT_EQ(GIWarnings::Conditions(&submarine), kNone) << c.what << ": a dead unit warns of nothing";
    }
}

TEST_F(WarningsTest, AShownStallAsksForTheStallHint) {
    cScriptFolder folder;
    folder.Write(MHintSystem::kFileName,
                 "HintSystemMessages = { SYSTEM = { Gameplay = { { id = 'Advanced_Hint_Stall', Title = 'S',"
                 " Description = 's' } } }, OTHER = {} }\n");
    FakeHintHost host;
    MHintSystem hints;
    hints.SetHost(&host);
    hints.Load();
    // Outside the play area alone: no stall, no hint.
    panel.Step(0.25f, &unit, kOutside);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "");
    panel.Step(0.25f, &unit, kStallOutside);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), GIWarnings::kStallHint);
    hints.SetHost(nullptr);
}

// A ship warns of shallow water once the sea floor under it comes within three metres of its keel,
// the deepest draught of its hull points (6 m here): below 9 m of water.
TEST_F(WarningsTest, AShipWarnsOfShallowWaterWithinThreeMetresUnderItsDeepestKeel) {
    cRefPtr<MDestroyer> cls;
    cls.Attach(new MDestroyer());
    ShipBuoyancyPoint bow;
    bow.draught = 4.0f;
    ShipBuoyancyPoint stern;
    stern.draught = 6.0f;
    cls->buoyancyPoints = {stern, bow};
    const struct {
        float floor;
        bool shallow;
    } cases[] = {{-20.0f, false}, {-9.0f, false}, {-8.9f, true}, {-5.0f, true}};
    for (const auto& c : cases) {
        WorldOperator world;
        AddFlatGround(world, "floor", c.floor);
        MShip ship;
        ship.SetVehicleClass(cls.Get());
        EXPECT_FALSE(GIWarnings::Conditions(&ship)[GIWarnings::kShallowWater]) << c.floor << ": in no world";
        ship.world = &world;
        EXPECT_EQ(GIWarnings::Conditions(&ship)[GIWarnings::kShallowWater], c.shallow) << c.floor;
        ship.world = nullptr;
        ship.SetVehicleClass(nullptr);
    }
}
