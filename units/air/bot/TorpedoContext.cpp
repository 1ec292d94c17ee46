#include "units/air/bot/TorpedoContext.h"

#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/TorpedoClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using PilotCmdHelpers::Random;

float CompassHeading(float dx, float dz) {
    float h = kHalfPi - std::atan2(dz, dx);
    if (h < 0.0f) h += kTwoPi;
    if (h >= kTwoPi) h -= kTwoPi;
    return h;
}

} // namespace

TorpedoContext::TorpedoContext(MPlane* flown, SEntity* target)
    : PilotSteeringHelper(flown, GetPlaneGlobals()->pilot.torpedo.referenceSpeed), tracker(target) {
    ClearSectors(sectorFlags);
    const MPlaneClass* cls = planeClass;
    const float travel = cls && cls->travelSpeed > 0.0f ? cls->travelSpeed : 100.0f;
    const float firstLimit = plane ? plane->GetTorpedoLimitA() : travel;
    approachSpeed = Random(0.9f, 1.1f) * std::min(0.75f * firstLimit, travel);
    const float altitudeError = skill ? skill->torpReleaseAlt : 0.0f;
    jitterDraw = Random(0.0f, 0.25f) * altitudeError;
    const float nearSkill = skill ? skill->torpReleaseDistNear : 600.0f;
    const float farSkill = skill ? skill->torpReleaseDistFar : 1200.0f;
    const float nearBase = speedFactor * nearSkill;
    const float farBase = speedFactor * farSkill;
    nearReleaseDistance = nearBase + Random(-0.1f, 0.5f) * (farBase - nearBase);
    farReleaseDistance = farBase - Random(-0.1f, 0.5f) * (farBase - nearBase);
    dropCloserFactor = skill ? skill->torpReleaseDropCloserMul : 0.6f;
    const float turnRadius = cls ? cls->turnRadius : 300.0f;
    attackRange = Random(1.25f, 1.5f) * turnRadius + farReleaseDistance;
    engageDistance = 1.3f * attackRange;
    scanTimer = -Random(0.0f, 1.0f);
    Reaim();
}

void TorpedoContext::ClearSectors(std::array<uint8_t, kSectors>& flags) {
    flags.fill(1);
}

int32_t TorpedoContext::ScanSectors(std::array<uint8_t, kSectors>& flags, const cVector3& target, float reach,
                                    const TorpedoGroundHeight& ground) {
    const float targetGround = std::max(ground(target.x, target.z), 20.0f);
    float start = 420.0f;
    float slopeLimit = 0.06f;
    float slopeStep = 0.025f;
    int32_t clear = 0;
    while (true) {
        clear = 0;
        for (int32_t k = 0; k < kSectors; ++k) {
            const float heading = static_cast<float>(k) * kSectorWidth;
            const float dx = std::sin(heading);
            const float dz = std::cos(heading);
            float limit = slopeLimit;
            float step = slopeStep;
            bool open = true;
            for (float d = start; d < reach && open; d += 120.0f) {
                limit += step;
                step += 0.02f;
                const float h = ground(target.x + dx * d, target.z + dz * d);
                if (d < 450.0f)
                    open = h < kBlockedHeight;
                else
                    open = !((h - targetGround) / (d - 400.0f) > limit);
            }
            flags[static_cast<size_t>(k)] = open ? 1 : 0;
            if (open) ++clear;
        }
        if (clear > 0) return clear;
        start -= 80.0f;
        slopeStep = 0.015f;
        slopeLimit += 0.02f;
        if (!(start > 50.0f)) return 0;
    }
}

TorpedoContext::SectorSteps TorpedoContext::StepsToClearSector(const std::array<uint8_t, kSectors>& flags,
                                                               int32_t clearCount, float bearingFromTarget) {
    SectorSteps s;
    float b = std::fmod(bearingFromTarget, kTwoPi);
    if (b < 0.0f) b += kTwoPi;
    s.planeSector = std::min(static_cast<int32_t>(std::floor(b * kSectors / kTwoPi)), kSectors - 1);
    if (clearCount <= 0 || clearCount >= kSectors) return s;
    auto at = [&flags](int32_t i) { return flags[static_cast<size_t>(((i % kSectors) + kSectors) % kSectors)] != 0; };
    while (s.right < kSectors && !at(s.planeSector + 1 + s.right))
        ++s.right;
    while (s.left < kSectors && !at(s.planeSector - s.left))
        ++s.left;
    s.correction =
        s.right < s.left ? -static_cast<float>(s.right) * kSectorWidth : static_cast<float>(s.left) * kSectorWidth;
    s.clear = s.right == 0 && s.left == 0;
    return s;
}

float TorpedoContext::ReleaseTime(float fallTime, float speed, float dropSpeed, float releaseDistance, float distance) {
    const float drop = fallTime * speed;
    const float slowTime = std::max((speed - dropSpeed) / 80.0f, 0.0f);
    const float slowDistance = (speed + dropSpeed) * 0.5f * slowTime;
    const float u = std::min(releaseDistance, distance) - drop;
    if (!(u >= 0.0f)) return fallTime;
    if (u < slowDistance) return fallTime + slowTime * u / slowDistance;
    return fallTime + slowTime + (u - slowDistance) / dropSpeed;
}

float TorpedoContext::DistanceRatio(float distance, float releaseDistance) {
    if (!(releaseDistance > 0.0f)) return 1e6f;
    const float ratio = distance / releaseDistance;
    if (ratio > 1.0f && releaseDistance < 600.0f) return (distance - releaseDistance) / 600.0f + 1.0f;
    return ratio;
}

bool TorpedoContext::SquadronReloading() const {
    return squadron && squadron->reloadEnabled && MVehicle::deviceReloadEnabled;
}

bool TorpedoContext::HasTarget() const {
    return tracker.Target() != nullptr;
}

float TorpedoContext::GroundAt(float x, float z) const {
    if (ground) return ground(x, z);
    return plane ? plane->GetSurfaceHeightAt(x, z) : -1000.0f;
}

void TorpedoContext::Reaim() {
    const float h = skill ? skill->torpTargetHError : 0.0f;
    const float v = skill ? skill->torpTargetVError : 0.0f;
    const float p = skill ? skill->torpTargetPointSelectPrec : 0.9f;
    tracker.SetError({Random(-h, h), 0.0f, Random(-v, v)});
    tracker.precision = {p, p, p};
    const float e = skill ? skill->torpCalcTargetPosError : 0.0f;
    aimTimeError = Random(-e, e);
}

float TorpedoContext::TorpedoRunSpeed() const {
    if (!plane) return 0.0f;
    // The speed the torpedo settles to in the water: the run from the drop to the target takes
    // the most of the time the aim point must lead by.
    for (MBombPlatformEntity* platform : plane->PlatformEntities())
        if (const MTorpedo* torpedo = AsTorpedoClass(platform->BulletClass()))
            if (torpedo->waterTravelSpeed > 0.0f) return torpedo->waterTravelSpeed;
    return plane->GetTorpedoLimitB();
}

void TorpedoContext::RecomputeReleaseTime() {
    if (!plane) return;
    const float height = plane->GetWorldPosition().y;
    const float fall = plane->GetBombFallTime(height);
    const float speed = plane->GetSpeed();
    const float dropSpeed = TorpedoRunSpeed();
    float t = fall;
    if (dropSpeed > 0.0f && dropSpeed < 1e30f)
        t = ReleaseTime(fall, speed, dropSpeed, RelevantReleaseDistance(), distance);
    dropDistance = fall * speed;
    releaseTime = std::max(t + aimTimeError, 0.0f);
}

void TorpedoContext::Refresh(float dt, bool aimingNow) {
    aiming = aimingNow;
    // The squadron's release altitude and cap; the jitter only while the squadron randomises.
    if (squadron) {
        releaseAltitudeJitter = squadron->StepRecord().AltitudeRandomEnabled() ? jitterDraw : 0.0f;
        const MSquadronStepRecord& record = squadron->StepRecord();
        const float release = record.TorpedoReleaseAltitude();
        if (release >= 0.0f && release < 100.0f) baseReleaseAltitude = release;
        farDistanceCap = record.TorpedoFarDistanceCap();
    }
    farReleaseDistance = std::min(farReleaseDistance, farDistanceCap * speedFactor);
    tracker.Update(dt);
    // A rack counts as a torpedo rack whether or not its torpedo is gone.
    hasTorpedo = plane && plane->HasTorpedoes() && plane->GetDropAmmo() > 0;
    if (!plane || !tracker.HasTarget()) {
        inRange = false;
        elapsed += dt;
        return;
    }
    const cVector3 at = plane->GetWorldPosition();
    const cVector3 target = tracker.AimPoint();
    const float dx = target.x - at.x;
    const float dz = target.z - at.z;
    distance = std::sqrt(dx * dx + dz * dz);
    bearing = CompassHeading(dx, dz);
    if (!inRange)
        inRange = distance < engageDistance;
    else
        inRange = SquadronReloading() || distance < 1.1f * engageDistance;
    if (hasTorpedo) {
        scanTimer += dt;
        if (scanTimer >= 0.0f) {
            scanTimer -= scanInterval;
            if (aiming) blocked = GroundAt(at.x, at.z) > 10.0f;
            SEntity* aimed = tracker.Target();
            const cVector3 targetPos = aimed ? aimed->GetWorldPosition() : target;
            const TorpedoGroundHeight probe = [this](float x, float z) { return GroundAt(x, z); };
            if (std::fabs(targetPos.x - scanPosition.x) > kRescanMove ||
                std::fabs(targetPos.z - scanPosition.z) > kRescanMove) {
                clearSectors = ScanSectors(sectorFlags, targetPos, std::max(engageDistance, 1.2f * attackRange), probe);
                if (clearSectors > 0) scanPosition = targetPos;
            } else {
                steps = StepsToClearSector(sectorFlags, clearSectors,
                                           CompassHeading(at.x - targetPos.x, at.z - targetPos.z));
            }
        }
    }
    const float relevant = RelevantReleaseDistance();
    tracker.projectionTime = std::clamp(
        2.0f * std::max(distance - relevant, 0.0f) / std::max(plane->GetSpeed() + approachSpeed, 1.0f) + releaseTime,
        0.0f, 30.0f);
    elapsed += dt;
}

std::string TorpedoContext::DebugLine() const {
    char text[96];
    std::snprintf(text, sizeof(text), " dr:%f  dir:%d lr:%d-%d", static_cast<double>(Ratio()), steps.planeSector,
                  steps.right, steps.left);
    return text;
}
