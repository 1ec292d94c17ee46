#pragma once
// The geometry and stepping of the support manager's two half-wheels of four positions: which
// list entry stands at each position, how a step moves the highlight or turns the wheel, and the
// angles of the items while they rest and while a wheel turns.
#include <array>
#include <cstdint>

class GSupportWheel {
public:
    static constexpr int32_t kPositions = 4;
    static constexpr float kBaseAngle = 1.57f;
    static constexpr float kStepAngle = 0.628f;

    // One step's outcome: refused (nothing changes, "unavailable" plays), or the new index and
    // position and whether the wheel turns instead of the highlight moving.
    struct Step {
        bool refused = true;
        int32_t index = 0;
        int32_t slot = 0;
        bool scrolls = false;
    };
    // The previous or next entry of a list of n with index i at position s. A wheel of at most four
    // does not wrap past its ends; an empty list refuses every step.
    static Step Previous(int32_t n, int32_t i, int32_t s);
    static Step Next(int32_t n, int32_t i, int32_t s);

    // The list index at each position (-1: empty) with entry `index` at position `slot`: backwards
    // the list wraps from the first entry to the last; forwards it wraps only with five or more
    // entries, else the positions past the end stay empty.
    static std::array<int32_t, kPositions> FillSources(int32_t n, int32_t index, int32_t slot);
    // The unit wheel's positions: both directions wrap, and no position beyond n - 1 is filled.
    static std::array<int32_t, kPositions> FillUnits(int32_t n, int32_t index, int32_t slot);

    // Resting angles of position k; icons turn the opposite way so that they stay upright.
    static float SourceAngle(int32_t k) { return kBaseAngle - static_cast<float>(k + 1) * kStepAngle; }
    static float UnitAngle(int32_t k) { return kBaseAngle + static_cast<float>(k + 1) * kStepAngle; }
    // Position k of the unit wheel while a gap closes at progress g (1 when it opens, 0 closed):
    // g steps further down the wheel than at rest.
    static float UnitGapAngle(int32_t k, float g) { return kBaseAngle + (static_cast<float>(k + 1) + g) * kStepAngle; }

    // A running scroll at progress p (1 at its start, 0 at its end): the leaving item's angle and
    // the angles of the four positions. direction is the scroll direction flag.
    struct ScrollAngles {
        float leaving = 0.0f;
        std::array<float, kPositions> positions{};
    };
    static ScrollAngles SourceScroll(float p, bool direction);
    static ScrollAngles UnitScroll(float p, bool direction);

    // The next equipment of a class with count equipments (0 is none); a bomber never takes 0.
    static int32_t NextEquipment(int32_t equipment, int32_t count, bool bomber);
    // The blink value's per-update step (0.04 whatever the frame time) between 0 and 0.8; the
    // phase flag toggles at the bottom.
    static void StepBlink(float& blink, bool& falling, bool& phase);
    // The source wheel's opacity during the one-second cross-fade at timer t (1 down to 0).
    static float RingChangeAlpha(float t) { return t > 0.5f ? 2.0f * t - 1.0f : 1.0f - 2.0f * t; }

    // Where the stock-class wheel stands for a remembered absolute index a in a list of n: its
    // first visible index, the highlighted position and the class index. A remembered index the
    // list no longer reaches takes the first class at position 0.
    struct Position {
        int32_t first = 0;
        int32_t slot = 0;
        int32_t index = 0;
    };
    static Position RecallPosition(int32_t a, int32_t n);
    // The unit wheel for an air-base slot index i: highlighted position and first visible slot.
    static Position SlotPosition(int32_t i);
};
