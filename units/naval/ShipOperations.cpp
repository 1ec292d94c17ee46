// What the rest of the game asks of a ship as a unit: where to aim at it.
#include "core/random/RandomThreads.h"
#include "units/Ship.h"
#include "units/classes/ShipClass.h"

#include <algorithm>
#include <cmath>

namespace {

// The failure kinds that put the aim points out: a burning engine room, magazine or fuel tank.
constexpr int32_t kEngineRoomFailure = 5;
constexpr int32_t kFuelTankFailure = 6;
constexpr int32_t kMagazineFailure = 8;

float LerpClamped(float x0, float x1, float y0, float y1, float x) {
    if (x <= x0) return y0;
    if (x >= x1) return y1;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

} // namespace

cVector3 MShip::GetAimPoint(const cVector3& extents, const cVector3& centre, float chance, float engineWeight,
                            float magazineWeight, float fuelWeight) const {
    if (chance > 0.0f && RandomUnit(1) < chance) {
        const HullAimPoint& engine = aimPoints[kAimEngineRoom];
        const HullAimPoint& magazine = aimPoints[kAimMagazine];
        const HullAimPoint& fuel = aimPoints[kAimFuelTank];
        const float b = engineWeight > 0.0f && engine.valid && !damageControl.HasFailureId(kEngineRoomFailure)
                            ? engineWeight
                            : 0.0f;
        const float s1 = magazineWeight > 0.0f && magazine.valid && !damageControl.HasFailureId(kMagazineFailure)
                             ? b + magazineWeight
                             : b;
        const float s2 =
            fuelWeight > 0.0f && fuel.valid && !damageControl.HasFailureId(kFuelTankFailure) ? s1 + fuelWeight : s1;
        if (s2 > 0.0001f) {
            const float r = RandomFloat(1, 0.0f, s2 - 0.0001f);
            if (r < b) return engine.point;
            if (r < s1) return magazine.point;
            return fuel.point;
        }
    }
    const MShipClass* cls = ShipClass();
    const float width = cls ? cls->width : 0.0f;
    const float height = cls ? cls->height : 0.0f;
    const float length = cls ? cls->length : 0.0f;
    const float x = RandomFloat(1, -extents.x, extents.x);
    const float y = RandomFloat(1, 0.0f, extents.y);
    const float z = RandomFloat(1, -extents.z, extents.z);
    // The hull narrows toward bow and stern.
    const float taper = LerpClamped(0.6f, 1.0f, 1.0f, 0.1f, std::fabs(z));
    return {centre.x + taper * x * width * 0.5f, centre.y + y * height * 0.25f, centre.z + z * length * 0.5f};
}

bool MShip::HasDeckTraffic() const {
    const MShipClass* cls = ShipClass();
    return cls && (!cls->deckPaths.empty() || !cls->deckIdleFrames.empty());
}
