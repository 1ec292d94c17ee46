// The ship's looks: the camouflage of its class, its effects' visibility, the guns' muzzle effects
// and what its damage levels take away.
#include "units/naval/Ship.h"

#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dNode.h"
#include "scene/MeshSubset.h"
#include "units/classes/ShipClass.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/naval/ShipHull.h"
#include "world/GameWorld.h"
#include "world/scene/EntityModel.h"
#include "world/scene/Flag.h"

#include <algorithm>

bool MShip::ApplyCamouflage(int32_t index) {
    const MShipClass* cls = ShipClass();
    // A negative index (a hostile "CamoColor") or one beyond the list is no camouflage.
    if (!cls || index < 0 || static_cast<size_t>(index) >= cls->camos.size()) return false;
    const ShipCamo* camo = cls->camos[static_cast<size_t>(index)].get();
    if (!camo) return false;
    if (cRenderer* renderer = cRenderer::Instance(); renderer && modelRoot) {
        for (const auto& [from, to] : camo->textureRemaps) {
            cRefPtr<cTexture> oldTexture;
            cRefPtr<cTexture> newTexture;
            oldTexture.Attach(renderer->GetTexture(from));
            newTexture.Attach(renderer->GetTexture(to));
            if (oldTexture && newTexture) ReplaceTexture(modelRoot, oldTexture.Get(), newTexture.Get());
        }
    }
    // The guns take the camouflage's colour.
    if (camo->hasGunColor) camoColorGun = camo->gunColor;
    return true;
}

namespace {

// Stops the effect (it plays out by itself) and lets it go.
void StopAndClear(cRefPtr<cEffect>& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect.Reset();
}

void SetStrength(const cRefPtr<cEffect>& effect, float value) {
    if (effect) effect->SetLevel(value);
}

// A structural damage effect drawn from the class's list, or null (an empty list draws none).
cEffectDef* DrawStructuralDamage(const MShipClass& cls) {
    const auto& list = cls.structuralDamageEffects;
    if (list.empty()) return nullptr;
    return list[RandomUInt(0) % list.size()].Get();
}

} // namespace

c3dNode* MShip::EffectNode() {
    return modelRoot ? modelRoot : GetSceneNode();
}

void MShip::UpdateEffectVisibility(float directionFactor) {
    const float v = forced3dVisibilityAll || alwaysVisible ? 1.0f : visibility;
    // Every frame: the sprays vanish while the ship goes astern.
    for (const cRefPtr<cEffect>& spray : bowParticles)
        SetStrength(spray, v * directionFactor);
    if (v == appliedVisibility) return;
    appliedVisibility = v;
    SetStrength(bowWave, v);
    SetStrength(sternWave, v);
    for (const cRefPtr<cEffect>& wash : washEffects)
        SetStrength(wash, v);
    for (const cRefPtr<cEffect>& smoke : smokeStacks)
        SetStrength(smoke, v);
    for (const cRefPtr<cEffect>& extra : extraEffects)
        SetStrength(extra, v);
    for (const cRefPtr<cEffect>& bubbles : sinkBubbles)
        SetStrength(bubbles, v);
}

void MShip::OnRemoved() {
    // A ship taken out of the world without dying (a script's removal, a sale) would leave groups
    // behind that still walk its deck.
    RemoveDeckTraffic();
    if (hull) hull->DisableCollision();
    StopAllEffects();
    StopDeathEffects();
    MVehicle::OnRemoved();
}

void MShip::StopAllEffects() {
    for (cRefPtr<cEffectPartBase>* event : {&engineEvent, &sonarEvent, &bowWaveEvent, &propellerEvent})
        event->Reset();
    StopAndClear(engineSound);
    StopAndClear(sonarSound);
    StopAndClear(bowWaveSound);
    StopAndClear(propellerSound);
    for (cRefPtr<cEffect>& spray : bowParticles)
        StopAndClear(spray);
    StopAndClear(bowWave);
    StopAndClear(sternWave);
    for (cRefPtr<cEffect>& wash : washEffects)
        StopAndClear(wash);
    // The funnel list keeps its length: the hull's sections index it.
    for (cRefPtr<cEffect>& smoke : smokeStacks)
        StopAndClear(smoke);
    for (cRefPtr<cEffect>& extra : extraEffects)
        StopAndClear(extra);
    for (cRefPtr<cEffect>& bubbles : sinkBubbles)
        StopAndClear(bubbles);
}

void MShip::StopDeathEffects() {
    for (cRefPtr<cEffect>& explosion : sinkEffects)
        StopAndClear(explosion);
}

void MShip::RegisterFireEffect(SEntity* weapon, cEffect* effect) {
    OnWeaponFired(weapon, 0);
    const auto* device = dynamic_cast<const MDevice*>(weapon);
    const MDeviceClass* deviceClass = device ? device->DeviceClass() : nullptr;
    if (!effect || !deviceClass || deviceClass->function < 2 || deviceClass->function > 4) return;
    effect->SetLevel(fireEffectsHidden ? 0.0f : 1.0f);
    fireEffects.emplace_back(effect);
}

void MShip::DropFinishedEffects() {
    std::erase_if(fireEffects, [](const cRefPtr<cEffect>& effect) { return !effect || effect->IsFinished(); });
}

void MShip::SetFireEffectsHidden(bool hidden) {
    fireEffectsHidden = hidden;
    for (const cRefPtr<cEffect>& effect : fireEffects)
        SetStrength(effect, hidden ? 0.0f : 1.0f);
}

void MShip::SetDamagedGFXLevel(int32_t level) {
    if (level == damagedGFXLevel) return;
    MVehicle::SetDamagedGFXLevel(level);
    const MShipClass* cls = ShipClass();
    if (level <= 0 || !cls) return;
    // Slots: the weapons on the listed platform slots are put out and vanish from the scene.
    for (int32_t slot : cls->damagedSlots) {
        for (SEntity* child = firstChild; child; child = child->nextSibling) {
            if (!child->IsType(MDevice::kTypeCode)) continue;
            auto* device = dynamic_cast<MDevice*>(child);
            if (!device || device->platformIndex != slot) continue;
            device->SetFlag("destroyed", 1);
            if (MEntityModel* model = device->EntityModel()) {
                if (device->modelNode) device->modelNode->SetDissolve(0.0f, true);
                model->Hide();
            }
        }
    }
    // Funnels: indices beyond the ship's smoke stacks are ignored.
    for (int32_t index : cls->damagedFunnels)
        if (index >= 0 && static_cast<size_t>(index) < smokeStacks.size())
            StopAndClear(smokeStacks[static_cast<size_t>(index)]);
    // Flags: likewise for indices beyond the vehicle's flags.
    for (int32_t index : cls->damagedFlags) {
        if (index < 0 || static_cast<size_t>(index) >= flags.size()) continue;
        sFlag& flag = flags[static_cast<size_t>(index)];
        if (!flag.node) continue;
        if (c3dNode* owner = flag.node->GetParent()) owner->RemoveChild(flag.node);
        ReleaseRef(flag.node);
        flag.node = nullptr;
    }
    // Structural damage: one effect without explosion types, else one per explosion point, each
    // with debris of the next type in turn.
    c3dNode* node = EffectNode();
    const auto start = [&](const cVector3* localPoint) {
        cEffectDef* def = DrawStructuralDamage(*cls);
        if (!def) return;
        cRefPtr<cEffect> effect;
        effect.Attach(localPoint ? AttachEffectAt(node, def, *localPoint, true, false, 0)
                                 : AttachEffect(node, def, cMatrix4(), true, false, 0));
        if (effect) effect->autoRelease = true;
    };
    const size_t types = cls->explosionTypes.size();
    if (types == 0) {
        start(nullptr);
        return;
    }
    const size_t points = cls->explosionPoints.size();
    const cVector3 velocity = GetWorldMatrix().Axis(2) * GetForwardSpeed();
    size_t type = 0;
    for (size_t j = 0; j == 0 || j < points; ++j) {
        const cVector3* point = j < points ? &cls->explosionPoints[j] : nullptr;
        start(point);
        cVector3 at = GetWorldPosition();
        if (point) TransformPoint(at, *point, GetWorldMatrix());
        const int32_t kind = cls->explosionTypes[type];
        spawnedDebris.push_back(kind);
        if (g_World && g_World->traffic) SpawnAmbientItem(at, velocity, kind);
        type = (type + 1) % types;
    }
}
