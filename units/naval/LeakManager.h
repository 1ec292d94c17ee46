#pragma once
// The six hull compartments of a ship: leaks let water in at a capped rate, the water's weight
// pulls the hull down and over toward the flooded compartments. While the ship lives the water it
// may hold is bounded by its lost health; a dead ship's bound is lifted so that it fills and sinks.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>

class MShip;
class cPropertySink;
class cPropertyVisitor;

class MLeakManager {
public:
    static constexpr int32_t kCount = 6;
    // The most values a sink message carries.
    static constexpr int32_t kMaxSinkValues = 50;

    // The ship's class and hull give the capacity, rates and compartment points; the hull body must
    // exist. A hull without reserve buoyancy takes no leak flow.
    void Init(MShip* owner);
    // Opens or widens the leak of the compartment the world point lies in.
    void AddLeakAtWorld(float amount, const cVector3& point);
    void AddLeakAtLocal(float amount, const cVector3& local);
    // One step of the water model.
    void Update(float dt);
    // The torque of the water weights about the ship's origin.
    cVector3 GetWaterTorque() const;
    float GetTotalWater() const { return totalWater; }
    float GetTotalLeak() const { return totalLeak; }
    float GetFillRatio() const;
    void Clear();
    // Copies the first n values into the leaks; values beyond the six compartments are ignored.
    void SetLeaks(int32_t n, const float* values);
    // The new leak values of a dying ship (the total leak rises by twice the largest rate), to be
    // sent to every machine; false on a multiplayer client or before Init.
    bool ComputeSinkingLeaks(std::array<float, kCount>& out) const;
    // Posts those values as MT_SHIP_SINK; every machine takes them from the one message.
    void StartSinking();
    // The "leakManager" table: the leaks and water by compartment, then the totals. The load keeps
    // count from Init and takes only finite values of at least 0.
    void Save(cPropertySink& visitor) const;
    void Load(cPropertyVisitor& visitor);

    float sectionLength = 0.0f;
    float maxLeakRate = 0.0f;
    float capacityBase = 0.0f;
    MShip* ship = nullptr;
    int32_t count = 0;
    std::array<float, kCount> leak{};
    std::array<float, kCount> water{};
    std::array<cVector3, kCount> samplePoints{};
    bool isWater = false;
    float totalWater = 0.0f;
    float totalLeak = 0.0f;
    float fullLeak = 0.0f;
    float damageToDeath = 200.0f;
    float timeToDeath = 60.0f;
    float exponent = 1.0f;
};
