// What the ship's propulsion shows: turning rudders and propellers, the wash each propeller drags,
// the bow and stern waves on the water and the wash behind the stern.
#include "world/GameWorld.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "environment/WaterEnvironment.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/naval/EffectLetGo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kQuarterPi = 0.7853982f;
// A propeller slower than this drags no wash.
constexpr float kWashSpeed = 0.01f;
// How long a wave's points may stay out of the water before the wave stops.
constexpr float kWaveOutOfWater = 0.8f;

const cWaterEnvironment* Water() {
    return g_World ? g_World->waterEnvironment.Get() : nullptr;
}

// An effect the ship lets go: it plays out and the registry drops it.
using EffectLetGo::LetGo;

cVector3 ToWorld(const cVector3& local, const cMatrix4& world) {
    cVector3 out;
    TransformPoint(out, local, world);
    return out;
}

} // namespace

bool MShip::FindPropellerNodes() {
    propellerNodes.fill(nullptr);
    rudderNodes.fill(nullptr);
    if (modelRoot) {
        static constexpr const char* kPropellers[] = {"csavar_1", "csavar_2", "csavar_3", "csavar_4"};
        static constexpr const char* kRudders[] = {"rudder", "rudder_1", "rudder_2"};
        for (size_t i = 0; i < 4; ++i)
            propellerNodes[i] = modelRoot->FindChild(cString(kPropellers[i]), true);
        for (size_t i = 0; i < 3; ++i)
            rudderNodes[i] = modelRoot->FindChild(cString(kRudders[i]), true);
    }
    rudderAngle = 0.0f;
    propellerSpeeds.fill(0.0f);
    return true;
}

void MShip::AnimatePropulsion(float dt) {
    const MShipClass* cls = ShipClass();
    if (!cls) return;
    const float s = externallyDriven ? controlEstimator.toTurnChannel.value : helm.toTurn;
    const float t = externallyDriven ? controlEstimator.thrustChannel.value : helm.thrust;
    rudderAngle = ApproachValue(rudderAngle, s * kQuarterPi, dt);
    for (c3dNode* node : rudderNodes) {
        if (!node) continue;
        cMatrix4 m;
        MatrixRotationY(m, rudderAngle);
        m.SetTranslation(node->GetLocalMatrix().Translation());
        node->SetLocalMatrix(m);
    }
    const float x = cls->rotorSpd * turnBoost * 1.2f + cls->rotorSpdTurnDiff;
    const float d = (1.0f - std::fabs(t)) * std::clamp(4.0f * t, -1.0f, 1.0f) * x * s;
    for (size_t i = 0; i < propellerNodes.size(); ++i) {
        c3dNode* node = propellerNodes[i];
        if (!node) continue;
        const bool right = node->GetLocalMatrix().m[3][0] > 0.0f;
        const float target = cls->rotorSpd * t + (right ? d : -d);
        const bool wasTurning = std::fabs(propellerSpeeds[i]) >= kWashSpeed;
        propellerSpeeds[i] = ApproachValue(propellerSpeeds[i], target, 5.0f * dt);
        const bool turning = std::fabs(propellerSpeeds[i]) >= kWashSpeed;
        if (wasTurning && !turning) {
            LetGo(extraEffects[i]);
        } else if (!wasTurning && turning && cls->washEffect) {
            LetGo(extraEffects[i]);
            extraEffects[i].Attach(AttachEffect(node, cls->washEffect.Get(), cMatrix4{}, true, false, 0));
        }
        const float angle = dt * propellerSpeeds[i] * (i % 2 == 1 ? -1.0f : 1.0f);
        cMatrix4 spin;
        MatrixRotationZ(spin, angle);
        cMatrix4 result;
        spin.Multiply(node->GetLocalMatrix(), result);
        node->SetLocalMatrix(result);
    }
    UpdateBowWave(dt);
    UpdateSternWave(dt);
    UpdateRotorParticles(dt);
}

namespace {

// Places a wave where the line from a to b (the class's two points in world space) meets the water
// below a. Returns false when the wave was stopped: its line has been out of the water too long.
bool PlaceWave(cEffect& wave, float& timer, const cVector3& a, const cVector3& b, float waterHeight, float dt) {
    // Two points at one height never cross the surface (and give no meeting point).
    const float rise = b.y - a.y;
    const float f = rise != 0.0f ? (waterHeight - a.y) / rise : 0.0f;
    const cVector3 point = a + (b - a) * f;
    const bool crosses =
        rise != 0.0f && std::isfinite(f) && point.y > std::min(a.y, b.y) && point.y < std::max(a.y, b.y);
    if (crosses) {
        timer = 0.0f;
    } else {
        timer += dt;
        if (timer > kWaveOutOfWater) {
            wave.Stop();
            return false;
        }
    }
    wave.Start();
    if (rise != 0.0f && std::isfinite(f)) wave.SetPosition(point);
    return true;
}

} // namespace

void MShip::UpdateBowWave(float dt) {
    const MShipClass* cls = ShipClass();
    const cWaterEnvironment* water = Water();
    if (!bowWave || !cls || !water) return;
    const cMatrix4& m = GetWorldMatrix();
    const cVector3 a = ToWorld(cls->wavePoints[0], m);
    const cVector3 b = ToWorld(cls->wavePoints[1], m);
    if (!PlaceWave(*bowWave, bowWaveTimer, a, b, water->GetWaterHeight(a.x, a.z), dt)) return;
    bowWave->strength = GetSpeed();
    bowWave->steer = helm.toTurn;
    bowWave->scale = cls->maxSpeed > 0.0f ? 1.0f / cls->maxSpeed : 0.0f;
    bowWave->direction = m.Axis(2);
    bowWave->resting = false;
    bowWave->sizes = {cls->width, cls->height, cls->length};
}

void MShip::UpdateSternWave(float dt) {
    const MShipClass* cls = ShipClass();
    const cWaterEnvironment* water = Water();
    if (!sternWave || !cls || !water) return;
    const cMatrix4& m = GetWorldMatrix();
    const cVector3 a = ToWorld(cls->sternWavePoints[0], m);
    const cVector3 b = ToWorld(cls->sternWavePoints[1], m);
    if (!PlaceWave(*sternWave, sternWaveTimer, a, b, water->GetWaterHeight(a.x, a.z), dt)) return;
    sternWave->strength = GetSpeed();
    sternWave->scale = cls->maxSpeed > 0.0f ? 1.0f / cls->maxSpeed : 0.0f;
}

void MShip::UpdateRotorParticles(float dt) {
    const MShipClass* cls = ShipClass();
    if (!cls) return;
    const float v = std::fabs(helm.thrust);
    const cWaterEnvironment* water = Water();
    const cMatrix4& m = GetWorldMatrix();
    // One effect per wash point; a class with more points than effects shows the first ones.
    const size_t count = std::min(cls->washPoints.size(), washEffects.size());
    for (size_t i = 0; i < count; ++i) {
        cEffect* wash = washEffects[i].Get();
        if (!wash) continue;
        if (v < 0.01f)
            washTimer -= dt;
        else
            washTimer = 0.6f;
        if (washTimer < 0.0f) {
            wash->Stop();
            continue;
        }
        wash->Start();
        cVector3 at = ToWorld(cls->washPoints[i], m);
        const float surface = water ? water->GetWaterHeight(at.x, at.z) : 0.0f;
        if (at.y - surface < 3.0f) at.y = std::min(at.y, surface - 0.1f);
        wash->SetPosition(at);
        wash->strength = std::clamp(2.0f * v, 0.1f, 1.0f);
        wash->active = true;
    }
}
