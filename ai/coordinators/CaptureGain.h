#pragma once
// How much a party gains by taking a capture point: the force each side brings to it, each side's
// spendable points weighed by how far its nearest own point lies, and the point's own designer
// weight "StrategicGain".
#include <cstdint>

class SEntity;

struct CaptureGain {
    float gain = 0.0f;
    float ownStrength = 0.0f;
    float enemyStrength = 0.0f;
    float ownResource = 0.0f;
    float enemyResource = 0.0f;
    float strategicGain = 0.0f;
};

// The gain of the point for the party (never below "Capture_MinimalCBTargetWeight" before the
// point's "StrategicGain" is added); the parts in out when given.
float ComputeCaptureGain(int32_t party, SEntity* point, CaptureGain* out);
// The number "StrategicGain" of the object's script table, 0 when absent (read under the script
// lock: the strategic step may run beside scripts).
float GetStrategicGain(const SEntity* object);
