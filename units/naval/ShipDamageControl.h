#pragma once
// A ship's damage control: its fire and leak levels (seconds of burning or leaking still to come),
// the failures that hits struck with their repair countdowns, the system its crews repair first
// and the two repair switches. Each world step it regenerates hit points, counts failures, leak
// and fire down and deals the tick damage of leak and fire.
#include "core/RefCounted.h"
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class MShip;
class HitRecord;
class cEffect;
class cScriptValue;

struct ShipFailureRecord {
    // The damage section kind that struck it (5 for a scripted engine jam).
    int32_t id = 0;
    cString name;
    float timeLeft = 0.0f;
};

class MShipDamageControl {
public:
    static constexpr int32_t kFailureSlots = 20;
    // Repair priorities: the system the crews repair first.
    enum Priority : int32_t { kBody = 0, kFailures = 1, kGuns = 2, kFire = 3, kLeak = 4 };
    // A scripted engine jam without a duration lasts until it is cleared.
    static constexpr float kEndlessJam = 1e10f;

    explicit MShipDamageControl(MShip* owner);
    ~MShipDamageControl();
    MShipDamageControl(const MShipDamageControl&) = delete;
    MShipDamageControl& operator=(const MShipDamageControl&) = delete;

    void Update(float dt);
    void AddFire(float amount);
    void AddLeak(float amount);
    // Set the level only.
    void SetFire(float level) { fire = level; }
    void SetLeak(float level) { leak = level; }
    float GetFire() const { return fire; }
    float GetLeak() const { return leak; }
    float GetFireTotal() const { return fireTotal; }
    float GetLeakPeak() const { return leakPeak; }
    float GetFireDamageRate() const { return fireTickDamage; }
    float GetLeakDamageRate() const { return leakTickDamage; }
    // Also the "repair" event with the ship and the priority.
    void SetRepairPriority(int32_t priority);
    int32_t GetRepairPriority() const { return repairPriority; }
    void SetBodyRepairEnabled(bool on) { bodyRepairEnabled = on; }
    void SetFailureRepairEnabled(bool on) { failureRepairEnabled = on; }
    void SetRepairEffectivity(float value) { repairEffectivity = value; }
    // Ends leak, fire and every failure at the next update.
    void ClearAll();
    float GetEngineJamTime() const;
    bool HasFailureId(int32_t id) const;
    bool HasFailure(const char* name) const;
    // A scripted engine jam: the duration is the third argument when it is a number.
    void AddEngineJam(float duration = kEndlessJam);
    // A hit of the damage may strike the failure of its section.
    void TryFailureOnHit(const HitRecord& hit, float damage);
    // Starts (on) or ends the effect that shows a failure on the ship.
    void SetSectionFailureEffect(int32_t failureId, int32_t sectionIndex, bool on);

    const std::vector<ShipFailureRecord>& Failures() const { return failures; }
    cEffect* FailureEffect(int32_t id) const;
    bool RepairedReported() const { return repairedReported; }

private:
    float PowerUpFactor() const { return 1.0f; }
    // Counts the level down and deals its damage divided by the multiplier.
    void Drain(float& level, float& marker, float tickDamage, float multiplier, float dt);
    // Tells the scoring when the fire and the leaks aboard will sink the ship.
    void ReportDanger();
    void PostFailureEffect(int32_t failureId, int32_t sectionIndex, bool on);

    MShip* owner;
    std::array<cRefPtr<cEffect>, kFailureSlots> failureEffects;
    std::vector<ShipFailureRecord> failures;
    int32_t repairPriority = kBody;
    float repairEffectivity = 1.0f;
    float leakTickDamage = 0.0f;
    float fireTickDamage = 0.0f;
    float leak = 0.0f;
    float fire = 0.0f;
    float fireTotal = 0.0f;
    float leakPeak = 0.0f;
    bool repairedReported = false;
    bool bodyRepairEnabled = true;
    bool failureRepairEnabled = true;
};
