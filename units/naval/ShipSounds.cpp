// The ship's sounds and the effects that follow its motion.
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitTypeId.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets of the tuning's "Sounds".
constexpr size_t kShipSounds = 0;
constexpr size_t kTorpedoBoatSounds = 1;
constexpr size_t kSubmarineSounds = 2;
constexpr int32_t kTorpedoBoatType = 14;

cMatrix4 Translation(const cVector3& at) {
    cMatrix4 m;
    m.SetTranslation(at);
    return m;
}

// Moves value toward target by at most rate; lands on it when nearer.
float Approach(float value, float target, float rate) {
    if (std::fabs(target - value) < rate) return target;
    return value + (target > value ? rate : -rate);
}

} // namespace

void MShip::CreateSounds() {
    const MVehicleClass* cls = VehicleClass();
    c3dNode* node = EffectNode();
    if (!cls) return;
    const float half = cls->length * 0.5f;
    const cString soundPart("Sound");
    const auto attach = [&](VehicleSoundEffect which, float z, cRefPtr<cEffect>& sound,
                            cRefPtr<cEffectPartBase>& event) {
        cEffectDef* def = cls->soundEffects[static_cast<int32_t>(which)];
        if (!def) return;
        sound.Attach(AttachEffect(node, def, Translation({0.0f, 0.0f, z}), true, false, 0));
        event.Attach(sound ? sound->StartElement(soundPart) : nullptr);
    };
    attach(VehicleSoundEffect::Engine, -half, engineSound, engineEvent);
    attach(VehicleSoundEffect::SonarPing, 0.0f, sonarSound, sonarEvent);
    attach(VehicleSoundEffect::BowWave, half, bowWaveSound, bowWaveEvent);
    attach(VehicleSoundEffect::Propeller, -half, propellerSound, propellerEvent);
}

float MShip::WaveReferenceSpeed() const {
    return GetMaxSpeed();
}

void MShip::RestartWakeEffects() {
    const MShipClass* cls = ShipClass();
    const auto restart = [](cRefPtr<cEffect>& effect, cEffectDef* def) {
        if (!effect) return;
        effect->Stop();
        effect->autoRelease = true;
        effect.Reset();
        if (def) effect.Attach(CreateEffect(def, cMatrix4()));
    };
    restart(sternWave, cls ? cls->waveStern.Get() : nullptr);
    for (cRefPtr<cEffect>& wash : washEffects)
        restart(wash, cls ? cls->rotorParticle.Get() : nullptr);
    restart(bowWave, cls ? cls->bowWave.Get() : nullptr);
}

void MShip::UpdateEngineSound(float dt) {
    if (!soundsEnabled) return;
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals) return;
    const size_t set = IsType(kTorpedoBoatType) ? kTorpedoBoatSounds
                       : IsType(UnitType::kSubmarine) ? kSubmarineSounds
                                                : kShipSounds;
    const float rate = globals->sounds.sets[set].engineSoundSmoothRate * dt;
    const bool dead = deadMeat;
    engineRpm = Approach(engineRpm, dead ? 0.0f : std::fabs(helm.thrust), rate);
    if (engineEvent) engineEvent->SetParameter("rpm", engineRpm);
    if (propellerEvent) propellerEvent->SetParameter("rpm", engineRpm);
    if (bowWaveEvent) {
        // Not clamped: negative while going astern; a ship that cannot move has none.
        const float top = WaveReferenceSpeed();
        bowWaveEvent->SetParameter("param00", dead || top <= 0.0f ? 0.0f : GetForwardSpeed() / top);
    }
    if (sonarEvent && dead) sonarEvent->SetVolume(0.0f);
}

void MShip::CreateWakeEffects() {
    const MShipClass* cls = ShipClass();
    if (!cls) return;
    c3dNode* node = EffectNode();
    const cMatrix4& world = GetWorldMatrix();
    const cVector3 position = world.Translation();
    const cVector3 forward = world.Axis(2);
    const float v = GetForwardSpeed();
    const float top = WaveReferenceSpeed();
    // A ship that cannot move has no reference speed: its waves scale to 0.
    const float scale = top > 0.0f ? 1.0f / top : 0.0f;
    const auto place = [](cEffect& effect, const cVector3& at) { effect.SetLocalMatrix(Translation(at)); };

    const cVector3 first = cls->bowWaveFrames[0].Translation();
    if (cls->bowParticle && (first.x != 0.0f || first.y != 0.0f || first.z != 0.0f))
        for (size_t i = 0; i < bowParticles.size(); ++i)
            bowParticles[i].Attach(AttachEffect(node, cls->bowParticle.Get(), cls->bowWaveFrames[i], true, false, 0));

    if (cls->bowWave) {
        bowWave.Attach(CreateEffect(cls->bowWave.Get(), cMatrix4()));
        if (bowWave && v > 0.0f) {
            // The trail ten seconds of sailing at the start speed would have left.
            bowWave->SetLevel(v);
            bowWave->SetScale(scale);
            place(*bowWave, position - forward * (10.0f * v));
            bowWave->Update(0.1f);
            place(*bowWave, position - forward * (9.0f * v));
            bowWave->Update(1.0f);
            bowWave->SetLevel(v);
            bowWave->SetScale(scale);
            place(*bowWave, position);
            bowWave->Update(9.0f);
        }
    }
    if (cls->waveStern) {
        sternWave.Attach(CreateEffect(cls->waveStern.Get(), cMatrix4()));
        if (sternWave) {
            sternWave->SetScale(scale);
            if (v > 0.0f) sternWave->Update(10.0f);
        }
    }
    if (cls->rotorParticle)
        for (cRefPtr<cEffect>& wash : washEffects)
            wash.Attach(CreateEffect(cls->rotorParticle.Get(), cMatrix4()));

    if (!cls->smokeEffect) return;
    for (const MShipClass::Funnel& funnel : cls->funnelPoints) {
        cRefPtr<cEffect> smoke;
        smoke.Attach(AttachEffect(node, cls->smokeEffect.Get(), Translation(funnel.position), true, false, 0));
        if (!smoke) continue;
        smokeStacks.push_back(smoke);
        if (!hull) continue;
        // The first damage state that lists the funnel ties it to that hull section.
        for (size_t section = 0; section < cls->damageStates.size(); ++section) {
            const std::vector<int32_t>& listed = cls->damageStates[section].smoke;
            if (std::find(listed.begin(), listed.end(), funnel.number) == listed.end()) continue;
            hull->sections.attachments[section].smokeIndexes.push_back(static_cast<int32_t>(smokeStacks.size()) - 1);
            break;
        }
    }
}
