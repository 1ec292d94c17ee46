// The power-up display's rings without a layout: which entry stands in which slot, how the
// previous and next keys move the selection or turn a ring, the angles of a turn and of the
// cooldown arcs, the fades, the cooldown fractions and the target icons of a class's filter.
#include "screens/map/PowerUpSelector.h"
#include "screens/map/PowerUps.h"
#include "world/PowerupManager.h"

#include <gtest/gtest.h>

namespace {

using Window = GPowerUpSelector::Window;

// The frame's base angle and the slot angle of the support manager's wheel.
constexpr float kA = 1.57f;
constexpr float kW = 0.628f;

} // namespace

TEST(PowerUpRingsTest, SlotsShowAWindowOfTheListAroundTheSelection) {
    const struct {
        const char* what;
        int32_t n, selected, slot;
        Window layout, cooldown;
    } cases[] = {
        {"three entries fill three slots", 3, 0, 0, {0, 1, 2, -1}, {0, 1, 2, -1}},
        {"three entries, last selected", 3, 2, 2, {0, 1, 2, -1}, {0, 1, 2, -1}},
        {"six entries, entry 4 in slot 3", 6, 4, 3, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"six entries wrap backwards", 6, 0, 3, {3, 4, 5, 0}, {3, 4, 5, 0}},
        {"six entries wrap forwards", 6, 5, 0, {5, 0, 1, 2}, {5, 0, 1, 2}},
        {"four entries wrap forwards", 4, 3, 1, {2, 3, 0, 1}, {2, 3, 0, 1}},
        // A short list out of step with its slot: the layout stops at the list's length, the
        // arcs at the list's end.
        {"three entries, entry 0 in slot 2", 3, 0, 2, {1, 2, 0, -1}, {1, 2, 0, 1}},
        {"three entries, entry 1 in slot 0", 3, 1, 0, {1, 2, 0, -1}, {1, 2, -1, -1}},
        {"empty list", 0, 0, 0, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GPowerUpSelector::LayoutWindow(c.n, c.selected, c.slot), c.layout) << c.what;
        EXPECT_EQ(GPowerUpSelector::CooldownWindow(c.n, c.selected, c.slot), c.cooldown) << c.what;
    }
}

TEST(PowerUpRingsTest, TheReadyRingStopsAtTheEndsOfAShortListAndTurnsALongOne) {
    const struct {
        const char* what;
        bool next;
        int32_t n, selected, slot;
        bool allowed;
        int32_t newSelected, newSlot;
        bool turns;
    } cases[] = {
        {"three: next walks", true, 3, 0, 0, true, 1, 1, false},
        {"three: next from the last does nothing", true, 3, 2, 2, false, 0, 0, false},
        {"three: previous from the first does nothing", false, 3, 0, 0, false, 0, 0, false},
        {"three: previous walks back", false, 3, 2, 2, true, 1, 1, false},
        {"four: next from the last does nothing", true, 4, 3, 3, false, 0, 0, false},
        {"six: next past slot 3 turns", true, 6, 3, 3, true, 4, 3, true},
        {"six: next from the last wraps and turns", true, 6, 5, 3, true, 0, 3, true},
        {"six: previous from slot 0 wraps and turns", false, 6, 0, 0, true, 5, 0, true},
        {"six: previous inside the window walks", false, 6, 4, 2, true, 3, 1, false},
        {"empty", true, 0, 0, 0, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        const GPowerUpSelector::Step step = c.next ? GPowerUpSelector::Next(c.n, c.selected, c.slot)
                                                   : GPowerUpSelector::Previous(c.n, c.selected, c.slot);
        EXPECT_EQ(step.allowed, c.allowed) << c.what;
        if (!step.allowed) continue;
        EXPECT_EQ(step.selected, c.newSelected) << c.what;
        EXPECT_EQ(step.slot, c.newSlot) << c.what;
        EXPECT_EQ(step.turns, c.turns) << c.what;
    }
}

TEST(PowerUpRingsTest, TheSideRingMovesItsHighlightAndFirstEntry) {
    const struct {
        const char* what;
        bool next;
        int32_t n, first, slot, selected;
        bool allowed;
        int32_t newFirst, newSlot, newSelected;
        bool turns, direction;
    } cases[] = {
        {"three: next walks", true, 3, 0, 0, 0, true, 0, 1, 1, false, false},
        {"three: next from the last does nothing", true, 3, 0, 2, 2, false, 0, 2, 2, false, false},
        {"three: previous from slot 0 does nothing", false, 3, 0, 0, 0, false, 0, 0, 0, false, false},
        {"six: previous from slot 0 turns back to the last", false, 6, 0, 0, 0, true, 5, 0, 5, true, false},
        {"six: previous from slot 0, first 2", false, 6, 2, 0, 2, true, 1, 0, 1, true, false},
        {"six: next from slot 3 brings a later entry in", true, 6, 0, 3, 3, true, 1, 3, 4, true, true},
        {"six: next from slot 3 wraps the first entry", true, 6, 5, 3, 2, true, 0, 3, 3, true, true},
        {"six: next inside the window walks", true, 6, 1, 1, 2, true, 1, 2, 3, false, false},
    };
    for (const auto& c : cases) {
        const GIPowerUps::SideStep step = c.next ? GIPowerUps::SideNext(c.n, c.first, c.slot, c.selected)
                                                 : GIPowerUps::SidePrevious(c.n, c.first, c.slot, c.selected);
        EXPECT_EQ(step.allowed, c.allowed) << c.what;
        if (!step.allowed) continue;
        EXPECT_EQ(step.first, c.newFirst) << c.what;
        EXPECT_EQ(step.slot, c.newSlot) << c.what;
        EXPECT_EQ(step.selected, c.newSelected) << c.what;
        EXPECT_EQ(step.turns, c.turns) << c.what;
        if (step.turns) {
            EXPECT_EQ(step.direction, c.direction) << c.what;
        }
    }
}

TEST(PowerUpRingsTest, TurnsRunFromTheOldPlacesToTheRestingOnes) {
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(GPowerUpSelector::ReadyRestAngle(k), kA - (k + 1) * kW, 1e-6f);
        EXPECT_NEAR(GPowerUpSelector::SideRestAngle(k), kA + (k + 1) * kW, 1e-6f);
    }
    // Half way through a turn, worked by hand.
    const struct {
        const char* what;
        GPowerUpSelector::TurnAngles angles;
        float leaving, slot0, slot3;
    } cases[] = {
        {"ready, later entry in", GPowerUpSelector::ReadyTurn(0.5f, false), 1.256f, 0.628f, -1.256f},
        {"ready, earlier entry in", GPowerUpSelector::ReadyTurn(0.5f, true), -1.256f, 1.256f, -0.628f},
        {"side, later entry in", GPowerUpSelector::SideTurn(0.5f, true), 1.884f, 2.512f, 4.396f},
        {"side, earlier entry in", GPowerUpSelector::SideTurn(0.5f, false), 4.396f, 1.884f, 3.768f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.angles.leaving, c.leaving, 1e-5f) << c.what;
        EXPECT_NEAR(c.angles.slots[0], c.slot0, 1e-5f) << c.what;
        EXPECT_NEAR(c.angles.slots[3], c.slot3, 1e-5f) << c.what;
    }
    // At the end every slot rests; at the start each stands where the slot it took over stood.
    const GPowerUpSelector::TurnAngles end = GPowerUpSelector::ReadyTurn(0.0f, false);
    const GPowerUpSelector::TurnAngles start = GPowerUpSelector::ReadyTurn(1.0f, false);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(end.slots[static_cast<size_t>(k)], GPowerUpSelector::ReadyRestAngle(k), 1e-6f);
        if (k < 3) {
            EXPECT_NEAR(start.slots[static_cast<size_t>(k)], GPowerUpSelector::ReadyRestAngle(k + 1), 1e-6f);
        }
    }
    EXPECT_NEAR(start.leaving, GPowerUpSelector::ReadyRestAngle(0), 1e-6f);
}

TEST(PowerUpRingsTest, CooldownArcsStartAtTheirSlotAndTurnWithTheRing) {
    EXPECT_NEAR(GPowerUpSelector::CooldownArcStart(0, false, 0.0f, false), 0.942f, 1e-5f);
    EXPECT_NEAR(GPowerUpSelector::CooldownArcStart(2, false, 0.0f, false), -0.314f, 1e-5f);
    EXPECT_NEAR(GPowerUpSelector::CooldownArcStart(0, true, 0.5f, true), 1.256f, 1e-5f);
    EXPECT_NEAR(GPowerUpSelector::CooldownArcStart(0, true, 0.5f, false), 0.628f, 1e-5f);
    EXPECT_NEAR(GPowerUpSelector::CooldownArcStart(1, true, 0.5f, false), 0.0f, 1e-5f);
}

TEST(PowerUpRingsTest, RingsFadeOutAndInAndCooldownsGiveTheirPartLeft) {
    const struct {
        float t, opacity;
    } fades[] = {{1.0f, 1.0f}, {0.75f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.5f}, {0.0f, 1.0f}};
    for (const auto& f : fades)
        EXPECT_NEAR(GPowerUpSelector::FadeOpacity(f.t), f.opacity, 1e-6f) << f.t;

    MPowerupClass sixty;
    sixty.cooldown = 60.0f;
    MPowerupClass none;
    const struct {
        const char* what;
        const MPowerupClass* powerupClass;
        float end;
        bool pending;
        float fraction;
    } cases[] = {
        {"half the cooldown left", &sixty, 130.0f, false, 0.5f},
        {"ready", &sixty, 90.0f, false, 0.0f},
        {"more left than the cooldown: a full arc", &sixty, 250.0f, false, 1.0f},
        {"blocked until its unit dies", &sixty, 0.0f, true, 1.0f},
        {"no cooldown", &none, 130.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        MPowerupCooldown cooldown;
        cooldown.powerupClass = c.powerupClass;
        cooldown.cooldownEnd = c.end;
        cooldown.pending = c.pending;
        EXPECT_NEAR(cooldown.GetCooldownFraction(100.0f), c.fraction, 1e-6f) << c.what;
    }
}

TEST(PowerUpRingsTest, TheFilterHidesTheIconOfEachKindItExcludes) {
    using Icons = std::array<bool, GIPowerUps::kTargetIconCount>;
    EXPECT_EQ(GIPowerUps::TargetIconsShown(15), (Icons{false, false, false, false}));
    EXPECT_EQ(GIPowerUps::TargetIconsShown(0), (Icons{true, true, true, true}));
    EXPECT_EQ(GIPowerUps::TargetIconsShown(5), (Icons{false, true, false, true}));
    EXPECT_EQ(GIPowerUps::TargetIconsShown(8), (Icons{true, true, true, false}));
}

TEST(PowerUpRingsTest, AReadyEntryPerUseLeftAndOneForAnUnlimitedPowerUp) {
    MPowerupClass steam, radar;
    MOwnedPowerup three{0, &steam, nullptr, 3, {}};
    MOwnedPowerup unlimited{0, &radar, nullptr, -1, {}};
    MPowerupDisplayList lists;
    for (int i = 0; i < 3; ++i)
        lists.held.push_back({&three, 1, 0.0f, 0.0f});
    lists.held.push_back({&unlimited, -1, 0.0f, 0.0f});
    const std::vector<const MPowerupClass*> ready = GIPowerUps::ReadyClasses(lists);
    EXPECT_EQ(ready, (std::vector<const MPowerupClass*>{&steam, &steam, &steam, &radar}));
    // Three neighbouring slots of the same class, the unlimited one after them.
    const Window window = GPowerUpSelector::LayoutWindow(static_cast<int32_t>(ready.size()), 0, 0);
    EXPECT_EQ(ready[static_cast<size_t>(window[2])], &steam);
    EXPECT_EQ(ready[static_cast<size_t>(window[3])], &radar);
}
