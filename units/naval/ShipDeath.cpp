// The ship's death, sinking and removal.
#include "units/naval/Ship.h"

#include "ai/NavigatorBot.h"
#include "core/math/FloatToInt.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "units/KillEvent.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/FloatingDebris.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

void MShip::OnDeath() {
    const MShipClass* cls = ShipClass();
    if (cls && cls->deathEffect && modelRoot && g_World && g_World->camera) {
        const float d = cls->length * 0.2f;
        const float h = cls->height * 0.6f;
        const int32_t n = FloatToInt(d / 10.0f, 1, 2);
        for (int32_t i = 0; i < n; ++i) {
            const cVector3 point{0.0f, h, RandomFloat(1, -d, d)};
            sinkEffectPoints.push_back(point);
            cRefPtr<cEffect> effect;
            effect.Attach(AttachEffectAt(modelRoot, cls->deathEffect.Get(), point, true, false, 0));
            sinkEffects.push_back(effect);
        }
    }
    leakManager.StartSinking();
    if (hull && hull->GetBody()) {
        Dyn::Body* body = hull->GetBody();
        const Dyn::Vec3 inertia = body->GetInertia();
        body->SetInertia({inertia.x * 2.0f, inertia.y * 2.0f, inertia.z * 2.0f});
        body->SetAngularDamping(2.5f);
        body->SetLinearDamping(0.5f);
    }
    sinkTime = 0.0f;
    submergedTime = 0.0f;
    StopAllEffects();
    if (killReason == 1) {
        const MShipGlobals* globals = GetShipGlobals();
        if (globals)
            deadSoundTimer =
                RandomFloat(1, globals->sounds.shipDeadMeatSoundTimeMin, globals->sounds.shipDeadMeatSoundTimeMax);
        if (cls && cls->bubbleEffect)
            for (cVector3& point : sinkBubblePoints)
                point = {RandomFloat(1, -cls->width / 2.5f, cls->width / 2.5f),
                         RandomFloat(1, 0.0f, cls->height / 3.0f),
                         RandomFloat(1, -cls->length / 2.5f, cls->length / 2.5f)};
    }
    RemoveDeckTraffic();
    helm.Written().thrust = 0.0f;
    navigator.reset();
    // A craft that blew itself up on its target is no kill.
    if (!kamikazeDetonated) RaiseKillEvent(this);
    MVehicle::OnDeath();
}

void MShip::UpdateDeadSound(float dt) {
    cCamera* camera = g_World ? g_World->camera.Get() : nullptr;
    if (!camera || !(camera->WorldMatrix().Translation().y < 0.0f)) return;
    deadSoundTimer -= dt;
    if (deadSoundTimer > 0.0f) return;
    const MShipGlobals* globals = GetShipGlobals();
    if (globals)
        deadSoundTimer =
            RandomFloat(1, globals->sounds.shipDeadMeatSoundTimeMin, globals->sounds.shipDeadMeatSoundTimeMax);
    const MShipClass* cls = ShipClass();
    cEffectDef* groan = cls ? cls->soundEffects[static_cast<int32_t>(VehicleSoundEffect::DeadMeat)] : nullptr;
    c3dNode* node = EffectNode();
    if (!groan || !node) return;
    // Let go at once: it plays out and the registry drops it.
    if (cEffect* sound = AttachEffectAt(node, groan, cVector3{}, true, false, 0)) {
        sound->Stop();
        sound->autoRelease = true;
        sound->Release();
    }
}

void MShip::StepSinking(float dt) {
    if (!deadMeat) {
        sinkTime = 0.0f;
        return;
    }
    sinkTime += dt;
    const MShipClass* cls = ShipClass();
    const MShipGlobals* globals = GetShipGlobals();
    if (!cls || !globals) return;
    const cMatrix4& m = GetWorldMatrix();
    const float reach = m.m[2][1] * cls->length / 2.0f;
    const float bowY = m.m[3][1] + reach;
    const float sternY = m.m[3][1] - reach;
    if (bowY < globals->water.killDepth && sternY < globals->water.killDepth) {
        if (!removalPending) {
            Remove(1);
            if (hull) hull->DisableCollision();
        }
        return;
    }
    if (bowY < 0.0f && sternY < 0.0f)
        submergedTime += dt;
    else
        submergedTime = 0.0f;
    if (hull) {
        if (sinkTime < 30.0f) hull->SpawnBurningOil();
        if (submergedTime < 40.0f) hull->SpawnSinkEffect();
    }
}

void MShip::UpdateDead(float) {
    const MShipClass* cls = ShipClass();
    const cMatrix4& m = GetWorldMatrix();
    const MShipGlobals* globals = GetShipGlobals();
    // Floating debris, once, when bow and stern are both 5 m under.
    if (cls && globals && globals->debrisEnabled && hull && !hull->debrisSpilled) {
        const float reach = m.m[2][1] * cls->length / 2.0f;
        if (m.m[3][1] + reach < -5.0f && m.m[3][1] - reach < -5.0f) {
            hull->debrisSpilled = true;
            if (Dyn::Body* body = hull->GetBody()) {
                Dyn::Vec3 lo, hi;
                body->GetBounds(lo, hi);
                SpawnFloatingDebris(type, Dyn::ToMatrix44(body->GetTransform()),
                                    {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
            }
        }
    }
    // The water surface shows inside the sinking hull.
    if (waterclipNode && m.m[3][1] < -0.5f) waterclipNode->SetDissolve(0.0f, false);
    if (cls && cls->bubbleEffect && modelRoot)
        for (size_t i = 0; i < sinkBubbles.size(); ++i) {
            if (sinkBubbles[i]) continue;
            cVector3 world;
            TransformPoint(world, sinkBubblePoints[i], m);
            if (world.y < -2.0f)
                sinkBubbles[i].Attach(
                    AttachEffectAt(modelRoot, cls->bubbleEffect.Get(), sinkBubblePoints[i], true, false, 0));
        }
    // Death effects whose point went under water are let go.
    for (size_t i = 0; i < sinkEffects.size() && i < sinkEffectPoints.size(); ++i) {
        cRefPtr<cEffect>& effect = sinkEffects[i];
        if (!effect) continue;
        cVector3 world;
        TransformPoint(world, sinkEffectPoints[i], GetWorldMatrix());
        if (world.y < -0.5f) {
            effect->Stop();
            effect->autoRelease = true;
            effect.Reset();
        }
    }
}

void MShip::RemoveDeckTraffic() {
    if (TrafficManager* traffic = HasDeckTraffic() ? GetTrafficManager() : nullptr) traffic->UnregisterUnit(this);
}

void MShip::BreakShip() {
    RemoveDeckTraffic();
    if (hull) hull->BreakInTwo();
}

void MShip::ExplodeToParts() {
    if (!hull) return;
    hull->ExplodeAllParts();
    const MShipClass* cls = ShipClass();
    if (cls && cls->HasKamikazeDamage()) {
        Remove(1);
        hull->DisableCollision();
    }
}
