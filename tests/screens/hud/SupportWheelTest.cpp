// The support manager's half-wheels: stepping with and without wrapping, which entry stands at
// each position, the angles while a wheel turns, the equipment cycle, the blink and the cross-fade,
// and where a remembered stock position puts the class wheel.
#include "screens/hud/SupportWheel.h"

#include <gtest/gtest.h>

#include <array>

TEST(SupportWheelTest, StepsMoveTheHighlightAndTurnTheWheelOnlyPastFourEntries) {
    using Step = GSupportWheel::Step;
    const struct {
        const char* what;
        bool next;
        int32_t n, i, s;
        bool refused;
        int32_t index, slot;
        bool scrolls;
    } cases[] = {
        {"four: next at the last position is refused", true, 4, 3, 3, true, 0, 0, false},
        {"four: previous at the first position is refused", false, 4, 0, 0, true, 0, 0, false},
        {"five: next at position 3 turns the wheel", true, 5, 3, 3, false, 4, 3, true},
        {"five: next wraps from the last entry", true, 5, 4, 3, false, 0, 3, true},
        {"three groups: previous at the first is refused", false, 3, 0, 0, true, 0, 0, false},
        {"three groups: next from the third is refused", true, 3, 2, 2, true, 0, 0, false},
        {"three groups: next from the first", true, 3, 0, 0, false, 1, 1, false},
        {"five: previous at position 0 turns back and wraps", false, 5, 0, 0, false, 4, 0, true},
        {"five: previous inside the wheel", false, 5, 2, 2, false, 1, 1, false},
        {"empty list: previous refused", false, 0, 0, 0, true, 0, 0, false},
        {"empty list: next refused", true, 0, 0, 0, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        const Step step = c.next ? GSupportWheel::Next(c.n, c.i, c.s) : GSupportWheel::Previous(c.n, c.i, c.s);
        EXPECT_EQ(step.refused, c.refused) << c.what;
        if (c.refused) continue;
        EXPECT_EQ(step.index, c.index) << c.what;
        EXPECT_EQ(step.slot, c.slot) << c.what;
        EXPECT_EQ(step.scrolls, c.scrolls) << c.what;
    }
}

TEST(SupportWheelTest, SourcesWrapBackwardsAlwaysAndForwardsFromFiveEntries) {
    using Fill = std::array<int32_t, 4>;
    // Three bases, the third selected at position 3: the others at 2 and 1, position 0 wraps back.
    EXPECT_EQ(GSupportWheel::FillSources(3, 2, 3), (Fill{2, 0, 1, 2}));
    // The first of three at position 0: no forward wrap with fewer than five.
    EXPECT_EQ(GSupportWheel::FillSources(3, 0, 0), (Fill{0, 1, 2, -1}));
    EXPECT_EQ(GSupportWheel::FillSources(5, 3, 0), (Fill{3, 4, 0, 1}));
    // Four entries do not wrap forwards either.
    EXPECT_EQ(GSupportWheel::FillSources(4, 2, 1), (Fill{1, 2, 3, -1}));
    EXPECT_EQ(GSupportWheel::FillSources(0, 0, 0), (Fill{-1, -1, -1, -1}));
    // The unit wheel wraps both ways but fills no position beyond n - 1.
    EXPECT_EQ(GSupportWheel::FillUnits(2, 1, 0), (Fill{1, 0, -1, -1}));
    EXPECT_EQ(GSupportWheel::FillUnits(6, 0, 1), (Fill{5, 0, 1, 2}));
    EXPECT_EQ(GSupportWheel::FillUnits(3, 7, 2), (Fill{0, 1, 2, -1}));
}

TEST(SupportWheelTest, RestingAndTurningAngles) {
    const std::array<float, 4> sources{0.942f, 0.314f, -0.314f, -0.942f};
    const std::array<float, 4> units{2.198f, 2.826f, 3.454f, 4.082f};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(GSupportWheel::SourceAngle(k), sources[static_cast<size_t>(k)], 1e-5f) << k;
        EXPECT_NEAR(GSupportWheel::UnitAngle(k), units[static_cast<size_t>(k)], 1e-5f) << k;
    }
    // 0.125 s into a 0.25 s scroll (progress 0.5): the leaving item stands half a step beyond its
    // position, every item half a step on.
    const GSupportWheel::ScrollAngles clear = GSupportWheel::SourceScroll(0.5f, false);
    EXPECT_NEAR(clear.leaving, 1.57f - 0.314f, 1e-5f);
    EXPECT_NEAR(clear.positions[0], 1.57f - 1.5f * 0.628f, 1e-5f);
    const GSupportWheel::ScrollAngles set = GSupportWheel::SourceScroll(0.5f, true);
    EXPECT_NEAR(set.leaving, 1.57f - 4.5f * 0.628f, 1e-5f);
    EXPECT_NEAR(set.positions[3], 1.57f - 3.5f * 0.628f, 1e-5f);
    // At the end of a scroll every position is at rest again.
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(GSupportWheel::SourceScroll(0.0f, true).positions[static_cast<size_t>(k)],
                    GSupportWheel::SourceAngle(k), 1e-5f);
        EXPECT_NEAR(GSupportWheel::UnitScroll(0.0f, false).positions[static_cast<size_t>(k)],
                    GSupportWheel::UnitAngle(k), 1e-5f);
        EXPECT_NEAR(GSupportWheel::UnitScroll(0.0f, true).positions[static_cast<size_t>(k)],
                    GSupportWheel::UnitAngle(k), 1e-5f);
    }
    EXPECT_NEAR(GSupportWheel::UnitScroll(0.0f, false).leaving, 1.57f + 5.0f * 0.628f, 1e-5f);
    EXPECT_NEAR(GSupportWheel::UnitScroll(1.0f, true).leaving, 1.57f + 0.628f, 1e-5f);
}

TEST(SupportWheelTest, EquipmentCyclesAndABomberNeverGoesWithout) {
    int32_t e = 1;
    std::array<int32_t, 4> bomber{};
    for (int32_t& step : bomber)
        step = e = GSupportWheel::NextEquipment(e, 3, true);
    EXPECT_EQ(bomber, (std::array<int32_t, 4>{2, 3, 1, 2}));
    e = 0;
    std::array<int32_t, 3> fighter{};
    for (int32_t& step : fighter)
        step = e = GSupportWheel::NextEquipment(e, 2, false);
    EXPECT_EQ(fighter, (std::array<int32_t, 3>{1, 2, 0}));
    EXPECT_EQ(GSupportWheel::NextEquipment(0, 0, false), 0);
}

TEST(SupportWheelTest, BlinkStepsPerUpdateAndTheCrossFadeTurnsAtHalfASecond) {
    float blink = 0.8f;
    bool falling = true, phase = true;
    int32_t updates = 0;
    while (!(blink <= 0.0f) && updates < 100) {
        GSupportWheel::StepBlink(blink, falling, phase);
        ++updates;
    }
    EXPECT_EQ(updates, 20);
    EXPECT_FALSE(falling);
    EXPECT_FALSE(phase);
    GSupportWheel::StepBlink(blink, falling, phase);
    EXPECT_NEAR(blink, 0.04f, 1e-4f);
    const struct {
        float t, alpha;
    } fades[] = {{1.0f, 1.0f}, {0.75f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.5f}, {0.0f, 1.0f}};
    for (const auto& f : fades)
        EXPECT_NEAR(GSupportWheel::RingChangeAlpha(f.t), f.alpha, 1e-5f) << f.t;
}

TEST(SupportWheelTest, RememberedPositionsAndSlotPositions) {
    const struct {
        int32_t a, n, first, slot, index;
    } cases[] = {
        {5, 8, 2, 3, 5},
        {2, 8, 0, 2, 2},
        {3, 4, 0, 3, 3},
        // The list shrank since: the first class at position 0.
        {5, 3, 0, 0, 0},
        {-1, 3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const GSupportWheel::Position at = GSupportWheel::RecallPosition(c.a, c.n);
        EXPECT_EQ(at.first, c.first) << c.a << " of " << c.n;
        EXPECT_EQ(at.slot, c.slot) << c.a << " of " << c.n;
        EXPECT_EQ(at.index, c.index) << c.a << " of " << c.n;
    }
    // The fifth slot (index 4) is highlighted at position 3 with the first visible slot 1.
    EXPECT_EQ(GSupportWheel::SlotPosition(4).slot, 3);
    EXPECT_EQ(GSupportWheel::SlotPosition(4).first, 1);
    EXPECT_EQ(GSupportWheel::SlotPosition(2).slot, 2);
    EXPECT_EQ(GSupportWheel::SlotPosition(2).first, 0);
}
