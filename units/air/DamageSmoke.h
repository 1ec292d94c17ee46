#pragma once
// The smoke or fire a hit plane shows for a while: one effect of its class's "DamageSmokeEfx" list,
// chosen by how badly the plane is damaged, shown for 10 s after each change of the damage, with a
// flickering intensity. Not saved.
#include <cstdint>

class MPlane;
class cEffect;
class cEffectDef;

class MDamageSmoke {
public:
    static constexpr float kShowTime = 10.0f;

    explicit MDamageSmoke(MPlane* plane) : plane(plane) {}
    ~MDamageSmoke();
    MDamageSmoke(const MDamageSmoke&) = delete;
    MDamageSmoke& operator=(const MDamageSmoke&) = delete;

    // The damage steps reached (0 .. n) at the damage (0 whole .. 1 gone) for n effects: the
    // damage maps from [0, 0.6] onto [0, 1], then its share of n + 1 steps, truncated.
    static int32_t DamageStep(float damage, int32_t n);

    // Once per world step.
    void Update(float dt);
    // Stops the running effect and starts the chosen definition on the plane's node.
    void Restart();

    int32_t state = 0;
    float timer = 0.0f;
    float intensity = 1.0f;
    float damage = 0.0f;
    float previousDamage = 0.0f;
    // The list entry chosen last (-1 none).
    int32_t chosen = -1;
    cEffect* Effect() const { return effect; }

private:
    void StopEffect();

    MPlane* plane;
    cEffectDef* definition = nullptr;
    // Counted.
    cEffect* effect = nullptr;
    int32_t runningEntry = -1;
};
