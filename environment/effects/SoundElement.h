#pragma once
// The "Sound" element of an effect: plays one of its samples where the effect is, moving the sound
// with the effect and handing it the effect's velocity, so that the sound system can shift its
// pitch for the Doppler effect. The part lives as long as its sound plays.
#include "core/RefCounted.h"
#include "environment/EffectElement.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "environment/EffectPartBase.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cCamera;
class cScriptValue;
struct sSoundParameters;

// How far away a sound of that definition is worth starting: "MaxDistance" for a linear roll-off,
// else 128 times "MinDistance" (where the logarithmic roll-off has fallen by 42 dB).
float SoundHearingRange(const sSoundParameters& params);

class cSoundElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindSound; }
    // Whether any sample's definition loops.
    bool HasLoopingSound() const override;
    // The base keys, then "SampleTable" (an array of sound names, up to its first nil) or else the
    // single "Sample"; "PitchRnd"; "Category" (a category of the sound setup, -1 when it has none of
    // that name); "SoundType" (default "Normal"; the setup's first type when it has none of that
    // name); "Persistent".
    void Load(const cScriptValue& table) override;
    // A part that plays a sample picked at random; without samples one that has finished already.
    cEffectPartBase* CreateInstance(cEffect* effect) override;
    // Persistent and looping sounds always pass; the rest only while the camera (null: the origin)
    // lies within the hearing range of one of the samples.
    bool PassesOwnFilter(const cVector3& point, c3dNode* camera) const override;

    std::vector<cRefPtr<cSoundResource>> samples;
    bool persistent = false;
    // The index of the sound setup's category, and of its sound type.
    int32_t category = -1;
    int32_t soundType = 0;
    // The pitch is spread evenly over 1 +- PitchRnd.
    float pitchRnd = 0.0f;
};

class cSoundPart : public cEffectPartBase {
public:
    // Starts one of the element's samples at the effect's position and velocity (both zero without
    // an effect).
    cSoundPart(cSoundElement* element, cEffect* effect);
    // Silences the sound at once: its owner is gone.
    ~cSoundPart() override;

    // The sound follows the effect.
    void Update(float frameTime, cCamera* camera) override;
    // Finished without a sound, else when the sound has.
    bool IsFinished() override;
    // Lets the sound end (a looping definition may play out its pass).
    void Stop() override;
    // The definition's volume times the factor.
    void SetVolume(float factor) override;
    void SetPitch(float pitch) override;
    // The event parameter at that index goes to min + (max - min) x fraction of its range; an index
    // the event lacks changes nothing.
    void SetParameterFraction(int32_t index, float fraction) override;
    // The same for the event parameter of that name, found as the sound layer finds it (without
    // case; an event without it takes its first parameter). A sound that is no event has none.
    void SetParameter(const char* name, float fraction) override;
    // The sound's 3-D pan level, clamped to 0..1 (1 fully positioned; below 1 the player's own).
    void SetLevel(float level) override;
    bool LoopsSound() override;

    cSoundObject* Sound() const { return sound.Get(); }

private:
    // The effect's world position and velocity go to the sound.
    void Follow();

    cRefPtr<cSoundObject> sound;
};
