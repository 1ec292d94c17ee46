#pragma once
// The recon tests: how much an observation raises a target's detection value, and whether a unit
// or a position lies within any recon entry of an observer. Ranges are compared squared: the
// scale of the multipliers is applied to the squared horizontal distance instead of taking a root,
// and the bearing is computed only for entries with a sector.
//
// The tests take the observer's recon class with the sighting and the factors spelt out: the
// observer's power-up multiplier, the target class's recon modifier, the environment's simplified
// recon and sonar multipliers, the kinds and the target's current detection value.
#include "core/math/Vector3.h"

#include <cstdint>

class ReconClass;
class SEntity;

// Where observer and target stand. The heading is the angle of the observer's forward axis,
// measured as the bearing is: atan2(x, z).
struct cReconSighting {
    cVector3 observerPosition;
    float observerHeading = 0.0f;
    cVector3 targetPosition;
};

// The multipliers of one test.
struct cReconFactors {
    // The observer's power-up multiplier (kind 12).
    float powerup = 1.0f;
    // The target class's recon modifier, squared (1 for targets that are no vehicles).
    float modifierSq = 1.0f;
    // The simplified recon and sonar multipliers of the environment.
    float recon = 1.0f;
    float sonar = 1.0f;
    // The target is a submerged submarine: the sonar multiplier scales the detection gain's ranges.
    bool submergedTarget = false;
};

// The power-up kind that scales recon ranges.
constexpr int32_t kReconPowerupKind = 12;

// The best gain of the entries of [observerKind][targetKind] that cover the target and whose
// bit rawType is set in mask: per entry gainHalf * elapsed, cut so that current + gain stays within
// the entry's cap (which may make it negative); the best is at least 0. Answers whether any entry
// matched; the gain is stored when asked for.
bool ComputeDetectionGain(const ReconClass& recon, int32_t observerKind, int32_t targetKind,
                          const cReconSighting& sighting, const cReconFactors& factors, int32_t mask, float elapsed,
                          float current, float* gain);
// Whether any entry of the class, of any kinds, whose bit is set in mask covers the target; the
// entries under "ObserverUnderwater" reach as far as the sonar multiplier says.
bool IsInReconRange(const ReconClass& recon, const cReconSighting& sighting, const cReconFactors& factors,
                    int32_t mask);
// As IsInReconRange with a position for the target (whose recon modifier then counts as 1).
inline bool IsPositionInReconRange(const ReconClass& recon, const cVector3& observerPosition, float observerHeading,
                                   const cVector3& position, cReconFactors factors, int32_t mask) {
    factors.modifierSq = 1.0f;
    return IsInReconRange(recon, {observerPosition, observerHeading, position}, factors, mask);
}

// The unit forms of the tests, with the running game's factors: the observer's recon class (from its
// vehicle class), its position and the heading of its forward axis, the target class's recon
// modifier (1 for targets that are no units), the observer's recon power-up and the environment's
// multipliers. False when the observer is no unit or its class has no recon class.
bool IsInReconRange(SEntity* observer, SEntity* target, int32_t mask);
bool IsPositionInReconRange(SEntity* observer, const cVector3& position, int32_t mask);
