#include "units/VehicleFiring.h"

#include "core/math/Scalar.h"
#include "units/Vehicle.h"

namespace {

// The use flag that admits each gun function (none for the functions no record names).
uint32_t FlagOf(int32_t function) {
    switch (function) {
    case 1:
        return EngagementRecord::kUseAa;
    case 2:
    case 3:
    case 4:
    case 6:
        return EngagementRecord::kUseArtillery;
    case 7:
        return EngagementRecord::kUseTorpedo;
    case 8:
    case 9:
        return EngagementRecord::kUseDepthCharge;
    default:
        return 0;
    }
}

// Armour takes its share off the strength: 100 armour halves it.
constexpr float kArmourScale = 100.0f;
constexpr float kValueScale = 100.0f;

} // namespace

float EvaluateFiring(const MVehicle& unit, const EngagementRecord& record) {
    const float distance = record[EngagementRecord::kDistance];
    const float hitPoints = FloatMax(1.0f, record[EngagementRecord::kHitPoints]);
    float value = 0.0f;
    for (int32_t f = 0; f < MVehicle::kGunFunctions; ++f) {
        const uint32_t flag = FlagOf(f);
        if (!flag || !record.Uses(flag)) continue;
        const auto i = static_cast<size_t>(f);
        if (unit.gunLists[i].empty() || unit.gunRange[i] < distance) continue;
        const float armour = f == 7 ? record[EngagementRecord::kUnderwaterArmour] : record[EngagementRecord::kArmour];
        value += unit.gunStrength[i] / (1.0f + FloatMax(0.0f, armour) / kArmourScale);
    }
    return value * kValueScale / hitPoints;
}

void FiringCurve(const MVehicle& unit, EngagementRecord record, bool bias, FiringCurveValues& curve) {
    record[EngagementRecord::kHeading] = AngleSum(record[EngagementRecord::kHeading], 0.0f);
    for (int32_t i = 0; i < 60; ++i) {
        record[EngagementRecord::kDistance] = 50.0f * static_cast<float>(i + 1);
        float value = EvaluateFiring(unit, record);
        if (bias) value -= static_cast<float>(60 - i);
        curve[static_cast<size_t>(i)] = value;
    }
}
