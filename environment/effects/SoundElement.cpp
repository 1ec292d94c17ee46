#include "environment/effects/SoundElement.h"

#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the logarithmic roll-off has fallen by 42 dB (seven halvings of the level).
constexpr float kHearingRangePerMinDistance = 128.0f;

cVector3 EffectPosition(const cEffect* effect) {
    return effect ? effect->WorldMatrix().Translation() : cVector3{};
}

} // namespace

float SoundHearingRange(const sSoundParameters& params) {
    return params.linear ? params.maxDistance : kHearingRangePerMinDistance * params.minDistance;
}

bool cSoundElement::HasLoopingSound() const {
    return std::any_of(samples.begin(), samples.end(),
                       [](const cRefPtr<cSoundResource>& sample) { return sample->params.loop; });
}

void cSoundElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    std::vector<cString> names;
    const cScriptValue list = table.Field("SampleTable");
    if (list.IsTable()) {
        for (int32_t i = 1;; ++i) {
            const cScriptValue entry = list.Index(i);
            if (entry.IsNil() || entry.IsInvalid()) break;
            // A number would turn into its text; anything else names no sound.
            if (entry.IsString() || entry.IsNumber()) names.emplace_back(entry.ToString());
        }
    } else {
        const cScriptValue sample = table.Field("Sample");
        // Without a name there is nothing to look up: the element plays nothing.
        if (sample.IsString()) names.emplace_back(sample.ToString());
    }
    samples.clear();
    if (cSoundContainer* container = cSoundContainer::Instance())
        for (const cString& name : names)
            samples.push_back(container->Find(name));

    pitchRnd = table.Field("PitchRnd").ToFloatOr(0.0f);
    cString categoryName, typeName;
    table.Field("Category").ToStringOr(categoryName, "");
    table.Field("SoundType").ToStringOr(typeName, "Normal");
    const cSoundSystem* system = cSoundSystem::Instance();
    category = system ? system->FindCategory(categoryName) : -1;
    soundType = system ? system->FindSoundType(typeName) : 0;
    persistent = table.Field("Persistent").ToBoolOr(false);
}

cEffectPartBase* cSoundElement::CreateInstance(cEffect* effect) {
    return new cSoundPart(this, effect);
}

bool cSoundElement::PassesOwnFilter(const cVector3& point, c3dNode* camera) const {
    if (persistent) return true;
    const cVector3 eye = camera ? camera->WorldMatrix().Translation() : cVector3{};
    const float dx = point.x - eye.x, dy = point.y - eye.y, dz = point.z - eye.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The sound layer loads a definition's data when the definition is found, so "loaded" says
    // nothing here: a one-shot sound out of hearing is not worth starting.
    return std::any_of(samples.begin(), samples.end(), [distance](const cRefPtr<cSoundResource>& sample) {
        return sample->params.loop || SoundHearingRange(sample->params) > distance;
    });
}

cSoundPart::cSoundPart(cSoundElement* element, cEffect* effect) : cEffectPartBase(effect, element, kKindSound) {
    const std::vector<cRefPtr<cSoundResource>>& samples = element->samples;
    cSoundSystem* system = cSoundSystem::Instance();
    if (samples.empty() || !system) return;
    cSoundResource* sample = samples[RandomUInt(0) % samples.size()].Get();
    sound = system->Play(sample, element->category, element->soundType, element->persistent);
    if (!sound) return;
    Follow();
    const float spread = element->pitchRnd;
    sound->pitch = 1.0f + RandomFloat(0, 0.0f, 2.0f * spread) - spread;
    sound->refresh = true;
}

cSoundPart::~cSoundPart() {
    if (sound) sound->Stop(true);
}

void cSoundPart::Follow() {
    const cVector3 at = EffectPosition(effect);
    const cVector3 velocity = effect ? effect->velocity : cVector3{};
    sound->Set3DAttributes(at.x, at.y, at.z, velocity.x, velocity.y, velocity.z);
}

void cSoundPart::Update(float, cCamera*) {
    if (sound) Follow();
}

bool cSoundPart::IsFinished() {
    return !sound || sound->IsFinished();
}

void cSoundPart::Stop() {
    if (sound) sound->Stop(false);
}

void cSoundPart::SetVolume(float factor) {
    if (sound) sound->SetVolume(factor);
}

void cSoundPart::SetPitch(float pitch) {
    if (!sound) return;
    sound->pitch = pitch;
    sound->refresh = true;
}

void cSoundPart::SetParameterFraction(int32_t index, float fraction) {
    if (!sound) return;
    const std::vector<sSoundEventParameter>& parameters = sound->Params().eventParameters;
    if (index < 0 || static_cast<size_t>(index) >= parameters.size()) return;
    const sSoundEventParameter& range = parameters[static_cast<size_t>(index)];
    sound->SetParameter(range.index, range.minimum + (range.maximum - range.minimum) * fraction);
}

void cSoundPart::SetParameter(const char* name, float fraction) {
    if (!sound || !name) return;
    const sSoundEventParameter* range = FindEventParameter(sound->Params().eventParameters, name);
    if (range) sound->SetParameter(range->index, range->minimum + (range->maximum - range->minimum) * fraction);
}

void cSoundPart::SetLevel(float level) {
    // The level is the sound's 3-D pan level: below 1 it is heard more and more from all around,
    // as the player's own unit is.
    if (!sound) return;
    level = level >= 0.0f ? std::min(level, 1.0f) : 0.0f; // NaN too
    if (level == sound->panLevel) return;
    sound->panLevel = level;
    sound->refresh = true;
}

bool cSoundPart::LoopsSound() {
    return sound && sound->Params().loop;
}
