#pragma once
// One artillery target's fire direction, kept by the unit's weapon director: an aim offset of a
// random direction whose radius depends on the crew's skill and the distance. The director writes
// it into the artillery gunner of every gun it gives the target, so that salvos walk onto it:
// without shots the radius grows after a delay, after each observed shot it shrinks by an
// approach factor and widens by how far the target strayed from where it was predicted.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>

class MGun;
class MVehicle;
class SEntity;
struct ArtillerySubDirectorBotParams;

class FireDirection {
public:
    // A random radius in [limit x MinErrorMul, limit] at a random angle, limit the smaller of
    // MaxErrorRadius and ErrorRangeMul x distance.
    FireDirection(MVehicle* unit, SEntity* target);

    // The target, or null once it is gone (removed or dead).
    SEntity* Target() const;
    // Once per director think, before the guns are assigned.
    void Update();
    // Writes the offset into the gun's artillery gunner and notes a shot made since the last
    // correction.
    void ApplyTo(MGun& gun);

    // dist / the unit's reference range clamped to [0, 1]; a range that is not positive counts
    // as 1 (the ratio would be infinite or NaN and poison the radius for good).
    static float RangeRatio(float distance, float referenceRange);
    const ArtillerySubDirectorBotParams& Params() const;

    int32_t level = 1;
    MVehicle* unit;
    int32_t targetId = 0;
    cMatrix4 targetFrame;
    cVector3 predicted;
    float angle = 0.0f;
    float radius = 0.0f;
    cVector3 offset;
    float lastThinkTime = 0.0f;
    float lastCorrectionTime = 0.0f;
    bool shotObserved = false;

private:
    void TurnOffset();
    float Limit(float distance) const;
};
