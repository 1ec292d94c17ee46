// The plane's failures, control factors, damage reports and dying.
#include "units/air/Plane.h"

#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"

#include "core/random/RandomThreads.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/debris/PlaneDebrisEmitter.h"
#include "units/air/PlaneSession.h"
#include "units/air/RotorManager.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "units/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// Failure messages reach every machine: handled here, sent to the host and to the observers.
constexpr int32_t kFailureFlags = 7;
// A plane destroyed lower than this (sunk) leaves no falling parts.
constexpr float kLowestBreakUpHeight = -5.0f;

bool NameIs(const char* name, const char* wanted) {
    return name && strcasecmp(name, wanted) == 0;
}

int32_t EngineCount(const MPlaneClass* cls) {
    return cls ? std::clamp(cls->numEngines, 0, 4) : 0;
}

} // namespace

bool MPlane::SetFailure(const char* name, const int32_t* engineArg) {
    if (!name) return true;
    const int32_t state = flight.planestate;
    const bool moving = state >= 4 && state <= 7;
    // A plane that stands still, sits in a hangar or is locked on a deck explodes at once, whatever
    // the failure; a flying plane never does by this rule.
    const bool immediate = NameIs(name, "explosion") || !moving || (state != 7 && dynamics->speed < 0.2777778f);
    const bool delayed = NameIs(name, "explosion_delayed");
    if (delayed || immediate) {
        float delay = -1.0f;
        if (delayed && !immediate && !struckByVehicle) {
            const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
            delay = RandomFloat(0, rules.explosionExplosionDelay[0], rules.explosionExplosionDelay[1]);
        }
        explosionDelay = delay;
        MExplosionFailureMsg message;
        message.entityId = Id();
        message.level = delay;
        MNetEntity::PostMessage(this, message, kFailureFlags);
        return true;
    }
    const bool session = PlaneSessionMode() != 0;
    auto postDeadMeatRotation = [&] {
        if (!session) return;
        MPlaneDeadMeatRotMsg rotation;
        rotation.entityId = Id();
        rotation.rotation = dynamics->deathSpin;
        MNetEntity::PostMessage(this, rotation, kFailureFlags);
    };
    auto spin = [&](int32_t direction) {
        explosionDelay = 1000.0f;
        if (!failures[0]) {
            MSpinningFailureMsg message;
            message.entityId = Id();
            message.level = 1000.0f;
            message.flag = direction == 1;
            MNetEntity::PostMessage(this, message, kFailureFlags);
        }
        postDeadMeatRotation();
    };
    if (NameIs(name, "splash")) {
        MSplashFailureMsg message;
        message.entityId = Id();
        MNetEntity::PostMessage(this, message, kFailureFlags);
    } else if (NameIs(name, "enginefire")) {
        const int32_t fires = planeClass ? static_cast<int32_t>(planeClass->engineFirePoints.size()) : 0;
        if (fires < 1) return true;
        const int32_t engine =
            engineArg ? *engineArg : static_cast<int32_t>(RandomUInt(1) % static_cast<uint32_t>(fires));
        // A script's index outside the plane's engines would reach past its engine factors.
        if (engine < 0 || engine >= EngineCount(planeClass)) return false;
        MEngineFireFailureMsg message;
        message.entityId = Id();
        message.level = 99.0f;
        message.engine = static_cast<uint32_t>(engine);
        MNetEntity::PostMessage(this, message, kFailureFlags);
    } else if (NameIs(name, "powerlost")) {
        explosionDelay = 1000.0f;
        MEnginesLostFailureMsg message;
        message.entityId = Id();
        message.level = 1000.0f;
        MNetEntity::PostMessage(this, message, kFailureFlags);
        postDeadMeatRotation();
    } else if (NameIs(name, "spinning")) {
        spin(RandomFloat(1, 0.0f, 1.0f) < 0.5f ? 0 : 1);
    } else if (NameIs(name, "leftspinning")) {
        spin(0);
    } else if (NameIs(name, "rightspinning")) {
        spin(1);
    }
    return true;
}

bool MPlane::GetFailure(const char* name, int32_t, bool& out) const {
    if (NameIs(name, "enginefire")) {
        out = false;
        return false;
    }
    if (NameIs(name, "powerlost")) {
        out = failures[3];
        return true;
    }
    if (NameIs(name, "spinning")) {
        out = failures[0];
        return true;
    }
    return false;
}

bool MPlane::SetFailureFactor(const char* name, int32_t index, float value) {
    if (NameIs(name, "roll")) {
        rollFactor = value;
    } else if (NameIs(name, "pitch")) {
        pitchFactor = value;
    } else if (NameIs(name, "power")) {
        const int32_t engines = EngineCount(planeClass);
        if (index < 0 || index >= engines) return false;
        engFactors[static_cast<size_t>(index)] = value;
        float sum = 0.0f;
        for (int32_t i = 0; i < engines; ++i)
            sum += engFactors[static_cast<size_t>(i)];
        pwrFactor = sum / static_cast<float>(engines);
        if (value <= 0.0f) rotorManager->Kill(index);
    } else {
        return false;
    }
    MPlaneControlFactorMsg message;
    message.entityId = Id();
    message.factors = {rollFactor, pitchFactor, pwrFactor};
    message.engineFactors = engFactors;
    message.local = true;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    return true;
}

bool MPlane::GetFailureFactor(const char* name, int32_t index, float& out) const {
    if (NameIs(name, "roll")) {
        out = rollFactor;
    } else if (NameIs(name, "pitch")) {
        out = pitchFactor;
    } else if (NameIs(name, "power")) {
        if (index < 0 || index >= EngineCount(planeClass)) return false;
        out = engFactors[static_cast<size_t>(index)];
    } else {
        return false;
    }
    return true;
}

void MPlane::OnFailureMessage(const MNetEntMsg& message) {
    const auto* failure = dynamic_cast<const MFailureMsg*>(&message);
    if (!failure) return;
    // The float is the explosion delay (-1 at once); it stands where the hit points did, so the
    // delayed explosion keeps the plane flying with its engines lost until the delay runs out.
    if (PlaneSessionMode() == 2 || !deadMeat) explosionDelay = failure->level;
    if (destroyed) return;
    const int32_t type = message.type;
    bool failed = false;
    if (type == MT_ENGINESLOSTFAILURE ||
        (type == MT_EXPLOSIONFAILURE && failure->level > 0.0f && flight.planestate == PlaneState::kFlying)) {
        rotorManager->KillAll();
        failures[3] = true;
        failed = true;
    } else if (type == MT_EXPLOSIONFAILURE) {
        destroyed = true;
        ++explosionEffects;
        // Shot down in the air: the plane breaks up into its falling parts before it goes.
        // Under water it goes without a flash.
        if (GetWorldPosition().y > kLowestBreakUpHeight) {
            if (TrafficManager* traffic = GetTrafficManager()) CreatePlaneDebris(*traffic, this)->Burst();
            StartExplosionEffect();
        }
        Remove(1);
        failed = true;
    } else if (type == MT_SPLASHFAILURE) {
        dynamics->StartFalling(true);
        rotorManager->KillAll();
        failures[3] = true;
        failed = true;
    } else if (type == MT_ENGINEFIREFAILURE) {
        const auto* fire = static_cast<const MEngineFireFailureMsg*>(&message);
        // The index comes from the network: only the plane's own engines burn.
        const int32_t engine = static_cast<int32_t>(fire->engine);
        if (engine < EngineCount(planeClass)) rotorManager->Destroy(engine);
    } else if (type == MT_SPINNINGFAILURE) {
        const auto* spin = static_cast<const MSpinningFailureMsg*>(&message);
        failures[0] = true;
        BreakWing(spin->flag);
        failed = true;
    }
    if (!failed || someFailure || deadMeat) return;
    someFailure = true;
    BecomeDeadMeat();
    if (roll < 0.17453294f) pitchInput = 0.0f;
}

void MPlane::StartExplosionEffect() {
    if (!planeClass) return;
    cRefPtr<cEffectDef> explosion;
    explosion.Attach(GetEffectById(planeClass->explosionEfx, false));
    if (cEffect* effect = CreateEffect(explosion.Get(), GetWorldMatrix())) {
        effect->autoRelease = true;
        effect->Release();
    }
}

void MPlane::BecomeDeadMeat() {
    if (deadMeat) return;
    const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    engineFireDelay = RandomFloat(0, rules.deadEngineFireDelay[0], rules.deadEngineFireDelay[1]);
    deadMeat = true;
    flight.dead = true;
    formationFlight = false;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(Squadron())) {
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (squadron->Plane(place) == this) squadron->RemovePlane(this, false);
    }
    pilotBot.reset();
    helperBot.reset();
}

void MPlane::NoteDamageReport(SEntity* source, int32_t hitSide) {
    formationFlight = false;
    if (source && source->IsType(EntityType::kVehicle)) struckByVehicle = true;
    if (hitSide != -1) lastHitSide = hitSide;
}

bool MPlane::OnDamaged(SEntity* source, int32_t hitSide, float damage) {
    NoteDamageReport(source, hitSide);
    TakeDamage(damage);
    return true;
}

const char* MPlane::ChooseDeathMode(const sPlaneDeathModeChances& chances, bool rammed, int32_t hitSide, float r) {
    const float c1 = chances.explosion;
    const float c2 = c1 + chances.explosionDelayed;
    const float c3 = c2 + chances.powerLoss;
    if (rammed) return "explosion";
    // One draw serves the spin test and the death mode.
    if (hitSide == 0 && chances.spinning > r) return "leftspinning";
    if (hitSide == 1 && chances.spinning > r) return "rightspinning";
    if (r < c1) return "explosion";
    if (r < c2) return "explosion_delayed";
    if (r < c3) return "powerlost";
    return "explosion_delayed";
}

void MPlane::OnHPChanged() {
    if (hp > 0.0f || destroyed) return;
    const float r = std::min(RandomFloat(1, 0.0f, 1.0f), 0.99999994f);
    SetFailure(ChooseDeathMode(GetPlaneGlobals()->deathModeChances, struckByVehicle, lastHitSide, r));
}

void MPlane::OnRemoved() {
    formationFlight = false;
    pilotBot.reset();
    helperBot.reset();
    MVehicle::OnRemoved();
}

void MPlane::OnKilled() {
    // The plane's own part of dying, then the entity's: the entity marks dead meat itself and
    // tells the observers only while the mark is not yet set.
    if (!deadMeat) {
        BecomeDeadMeat();
        deadMeat = false;
    }
    MVehicle::OnKilled();
}

void MPlane::ResetDamage() {
    RestoreHP();
    rollFactor = pitchFactor = pwrFactor = 1.0f;
    engFactors = {1.0f, 1.0f, 1.0f, 1.0f};
    rollShake = pitchShake = pwrShake = 0.0f;
    for (size_t i = 0; i < rotorManager->EngineCount(); ++i)
        rotorManager->Engine(i)->Restore();
}

void MPlane::DeadStep(float dt) {
    if (deadMeat || frozen) deathTime += dt;
    if (PlaneDecides() && !sunk) {
        if (engineFireDelay >= 0.0f) {
            if (deathTime * 2.0f > engineFireDelay) rotorManager->Kill(0);
            if (EngineCount(planeClass) > 0 &&
                (deathTime > engineFireDelay ||
                 (explosionDelay > 0.0f && deathTime - explosionDelay > -0.6f * engineFireDelay))) {
                engineFireDelay = -1.0f;
                if (!rotorManager->AnyBurning()) SetFailure("enginefire");
                rotorManager->Kill(0);
            }
        }
        const float crowd = GetPlaneBreakUpRules().maxExplosionNum[0];
        if (explosionDelay > 0.0f && deathTime > explosionDelay &&
            static_cast<float>(activePlaneDebrisCount.load()) <= crowd) {
            explosionDelay = -1.0f;
            SetFailure("explosion");
            return;
        }
    }
    yawInput = std::clamp(yawInput, -1.0f, 1.0f);
    pitchInput = std::clamp(pitchInput, -1.0f, 1.0f);
    rollInput = std::clamp(rollInput, -1.0f, 1.0f);
    pwrInput = std::clamp(pwrInput, 0.0f, 1.0f);
    airBrakeInput = std::clamp(airBrakeInput, 0.0f, 1.0f);
    LatchControls();
    rollShake = std::clamp(std::fabs(flight.rollF) - rollFactor, 0.0f, 1.0f);
    pitchShake = std::clamp(std::fabs(flight.pitchF) - pitchFactor, 0.0f, 1.0f);
    pwrShake = std::clamp(flight.pwrF - pwrFactor, 0.0f, 1.0f);
    const bool powerLost = failures[3];
    if (!powerLost && !failures[0]) return;
    if (flight.planestate == PlaneState::kFlying) {
        if (powerLost) pwrInput = flight.pwrF = 0.0f;
        airBrakeInput = flight.airBrakeF = 0.0f;
        return;
    }
    if (PlaneDecides() && (flight.planestate == 4 || flight.planestate == 5) && dynamics->speed < 1.388889f)
        pendingCrash = 2;
    const float yaw = powerLost ? 0.2f : (failures[1] ? 0.8f : -0.8f);
    yawInput = flight.yawF = yaw;
    pitchInput = flight.pitchF = 0.0f;
    rollInput = flight.rollF = 0.0f;
    pwrInput = flight.pwrF = powerLost ? 0.01f : 0.3f;
    airBrakeInput = flight.airBrakeF = 0.2f;
}

bool MPlane::DetachPart(c3dNode* node) {
    if (!node) return false;
    FallingPlanePartSpawn spawn;
    spawn.node = node;
    spawn.velocity = dynamics->V;
    spawn.spinAxis = {RandomFloat(1, -1.0f, 1.0f), RandomFloat(1, -1.0f, 1.0f), RandomFloat(1, -1.0f, 1.0f)};
    spawn.spin = 15.0f;
    spawn.source = this;
    spawn.timeToLive = -50.0f;
    return SpawnFallingPlanePart(spawn);
}
