#include "environment/effects/ParticleElement.h"

#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectRegistry.h"
#include "environment/EffectWorld.h"
#include "environment/effects/ParticleDefCache.h"
#include "environment/ocean/OceanSurface.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "environment/particles/ParticleSystem.h"
#include "environment/particles/ParticleSystemDef.h"
#include "scene/Camera.h"
#include "script/ScriptValue.h"

namespace {
// The render mode of a camera under the sea.
constexpr int32_t kUnderwaterRenderMode = 3;
} // namespace

cParticleElement::~cParticleElement() {
    for (cParticleSystemDef* def : systems)
        def->Release();
}

void cParticleElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    std::vector<cString> names;
    const cScriptValue particle = table.Field("Particle");
    if (particle.IsTable()) {
        for (int32_t i = 1;; ++i) {
            const cScriptValue entry = particle.Index(i);
            if (!entry.IsString()) break;
            names.emplace_back(entry.ToString());
        }
    } else if (particle.IsString()) {
        names.emplace_back(particle.ToString());
    }
    const bool underWater = table.Field("UnderWater").ToBoolOr(false);
    cParticleDefCache* cache = GetParticleDefCache();
    for (const cString& name : names) {
        cParticleSystemDef* def = cache->Get(name, true);
        def->underWater = underWater;
        systems.push_back(def);
    }
}

cEffectPartBase* cParticleElement::CreateInstance(cEffect* effect) {
    // Frozen particles start nothing new: what is on screen stays as it is.
    if (systems.empty() || GetParticleDebugSwitches()->freezeParticles.load(std::memory_order_relaxed)) return nullptr;
    cParticleSystemDef* def = systems[RandomUInt(0) % systems.size()];
    return new cParticlePart(this, effect, def);
}

bool cParticleElement::PassesOwnFilter(const cVector3& point, c3dNode* camera) const {
    auto* view = dynamic_cast<cCamera*>(camera);
    for (cParticleSystemDef* def : systems) {
        if (def->HasLoopingEmitter()) return true;
        if (!view) continue;
        float distance = 0.0f;
        if (def->DistanceFade(point, view, distance) > 0.0f && def->IsSphereVisible(point, view)) return true;
    }
    return false;
}

cParticlePart::cParticlePart(cParticleElement* element, cEffect* effect, cParticleSystemDef* def)
    : cEffectPartBase(effect, element, kKindParticles), system(new QkParticleSystem(def)) {
    system->SetLocalMatrix(cMatrix4{});
    if (effect) {
        // The tree holds a reference of its own to a linked node; the part keeps the one it made.
        system->SetParent(effect->EffectNode());
        system->AddRef();
        system->SpawnMatrix() = effect->WorldMatrix();
    }
    // Floating cards lie on the sea: they are drawn in its floating-object scene.
    if (cEffectWorld* world = cEffectWorld::Current())
        if (cOceanSurface* ocean = world->Ocean()) system->SetFloatingScene(ocean->GetFloatingScene());
    GetEffectRegistry()->AddParallelPart(this);
}

cParticlePart::~cParticlePart() {
    if (cEffectRegistry* registry = cEffectRegistry::Instance()) registry->RemoveParallelPart(this);
    if (!system->IsReleased() && (system->GetParent() || system->GetScene())) system->Detach();
    system->Release();
}

void cParticlePart::Update(float frameTime, cCamera* camera) {
    system->Update(frameTime, camera && camera->GetRenderMode() == kUnderwaterRenderMode);
}

bool cParticlePart::IsFinished() {
    return system->IsFinished();
}

void cParticlePart::Stop() {
    system->Stop();
}

void cParticlePart::SetIntensity(float value) {
    system->SetDetailScale(value);
}

void cParticlePart::SetEmitOneAtATime(bool on) {
    if (system) system->SetEmitOneAtATime(on);
}

void cParticlePart::SetParameter(const char* name, float value) {
    system->SetEmitterFactor(name, value);
}
