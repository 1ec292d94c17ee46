#pragma once
// How the strategic AI plays each of the eight player slots: set by the AI object's activation and
// by mission scripts, read by the per-slot strategic step. One record per slot for the whole
// process; nothing here is saved.
#include "core/math/Vector3.h"

#include <cstdint>

struct AiSlotSettings {
    static constexpr int32_t kSlots = 8;
    static constexpr float kDefaultRatio = 0.5f;

    // The AI plays the slot.
    bool enabled = false;
    // Kept for scripts; nothing of the AI reads it.
    float attackRatio = kDefaultRatio;
    // The chance against the cautious variants of moves and attacks: the higher, the bolder.
    float aggressiveRatio = kDefaultRatio;
    bool quickSpawnTargetSet = false;
    // Where the single-mode reinforcements are aimed while set.
    cVector3 quickSpawnTargetPos;

    // The record of slot 0..7; null outside.
    static AiSlotSettings* ForSlot(int32_t slot);
    // Every record as at program start (tests).
    static void ResetAll();
};
