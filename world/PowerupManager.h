#pragma once
// Minimal: the power-ups-enabled switch and the active power-ups as kinds with their multipliers,
// which apply to every entity; it lacks the power-ups themselves, their pick-up and expiry and
// their targets.
//
// The power-ups of a match and the multipliers they give units.
#include "core/Singleton.h"

#include <cstdint>
#include <vector>

class SEntity;

class MPowerupManager : public cSingleton<MPowerupManager> {
public:
    // Enabled outside multiplayer sessions.
    bool enabled = true;

    // One more active power-up of the kind with its multiplier.
    void AddActive(int32_t kind, float multiplier) { active.push_back({kind, multiplier}); }
    void Clear() { active.clear(); }
    int32_t ActiveCount(int32_t kind) const;
    // The product of the multipliers of the kind's active power-ups that apply to the entity (1
    // when none).
    float GetMultiplier(int32_t kind, const SEntity* entity) const;
    // GetMultiplier when power-ups are enabled and some of the kind are active; 1 otherwise (also
    // without a manager).
    static float GetMultiplierChecked(int32_t kind, const SEntity* entity);

private:
    struct Active {
        int32_t kind;
        float multiplier;
    };
    std::vector<Active> active;
};

MPowerupManager* GetPowerupManager();
