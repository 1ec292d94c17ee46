#include "units/air/bot/PilotClimb.h"

#include "core/helpers/Interpolation.h"
#include "units/Plane.h"
#include "units/PlaneGlobals.h"
#include "units/PlaneSquadron.h"
#include "units/air/bot/PilotControls.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCeilingMargin = 50.0f;
constexpr float kMaxClimb = 0.69813174f;
constexpr float kMaxDrop = 1.0471976f;

float Ceiling() {
    const float ceiling = GetPlaneGlobals()->dynamics.ceiling;
    return ceiling > 0.0f ? ceiling - kCeilingMargin : 1e9f;
}

} // namespace

void PilotClimb(PilotControls& controls, MPlane& plane, float targetHeight, float gain) {
    const MPlaneClass* cls = plane.Class();
    const sPilotTuning::sGeneral& general = GetPlaneGlobals()->pilot.general;
    const float height = std::min(targetHeight, Ceiling());
    const float e = 0.5f * (gain + 1.0f) * (height - plane.GetWorldPosition().y);
    if (!std::isfinite(e) || !cls) {
        controls.SetClimbAngle(0.0f);
        return;
    }
    if (e > 0.0f) {
        const float climb = cls->reducedClimbAngle;
        const float share = general.climbDist > 0.0f ? std::clamp(e / general.climbDist, 0.0f, gain) : gain;
        controls.SetClimbAngle(std::min(std::max(1.6f * climb, kMaxClimb), climb * share));
    } else {
        const float drop = cls->dropAngle;
        const float share = general.dropDist > 0.0f ? std::clamp(-e / general.dropDist, 0.0f, gain) : gain;
        controls.SetClimbAngle(-std::min(std::max(1.6f * drop, kMaxDrop), drop * share));
    }
}

void PilotClimbWithDistance(PilotControls& controls, MPlane& plane, const MPlaneSquadron* squadron,
                            float desiredHeight, float referenceDistance, float distance, float gain) {
    float cap = Ceiling();
    if (squadron && squadron->travelAltitude > 0.0f) cap = std::min(cap, squadron->travelAltitude);
    float height = desiredHeight;
    const MPlaneClass* cls = plane.Class();
    if (distance > referenceDistance && cls) height += gain * (distance - referenceDistance) * cls->tanReducedDropAngle;
    PilotClimb(controls, plane, std::min(cap, height), gain);
}

float ApproachClimbGain(float planeHeight, float distance) {
    const float c = std::max(50.0f, 1400.0f - planeHeight);
    const float e = std::min(std::max(distance - 1000.0f, 50.0f), 2000.0f);
    return LerpClamped(0.05f, 0.35f, 0.4f, 1.6f, c / e);
}
