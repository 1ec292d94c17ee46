#pragma once
// The smoke of a damaged ship: a number of slots that grows with the lost hit points, each
// relighting one of the smoke definitions at a random place on the deck every 5 to 10 s while the
// ship was hit in the last 30 s and is not deeper than 5 m.
#include "core/RefCounted.h"

#include <cstdint>
#include <vector>

class MShip;
class cEffect;
class cEffectDef;

class DamageSmokeSet {
public:
    struct Slot {
        cRefPtr<cEffect> effect;
        float timeLeft = 0.0f;
    };
    // Seconds after the last hit that the smoke relights; an unhit ship starts beyond it.
    static constexpr float kSmokeTime = 30.0f;
    static constexpr float kStartSinceHit = 60.0f;

    DamageSmokeSet() = default;
    ~DamageSmokeSet();
    DamageSmokeSet(const DamageSmokeSet&) = delete;
    DamageSmokeSet& operator=(const DamageSmokeSet&) = delete;

    void Init(MShip* ship, int32_t maxNumber, std::vector<cRefPtr<cEffectDef>> definitions);
    // Slots for the lost fraction x (never fewer than before).
    void Grow(float x);
    void Update(float dt);

    const std::vector<Slot>& Slots() const { return slots; }
    float scale = 1.0f;
    float sinceHit = kStartSinceHit;

private:
    MShip* ship = nullptr;
    int32_t maxNumber = 0;
    std::vector<cRefPtr<cEffectDef>> definitions;
    std::vector<Slot> slots;
};
