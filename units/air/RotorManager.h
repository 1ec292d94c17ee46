#pragma once
// A plane's engines and their sounds. The rotor manager holds one engine part per engine of the
// class (a rotor that turns the propeller nodes of the model, or a plain part on a jet), decides
// when the engines run, turns the power input into a lagging engine level that drives the rotors
// and the engine sound, and steps the running, dying, wind and fall sounds. Sounds are effects of
// the effect library; the pitch and volume each sound should have are kept here and handed, with
// the running sound's "rpm", "load" and "Pass" parameters, to the effect's "Sound" part while it
// plays.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class MPlane;
class MPlaneClass;
class c3dNode;
class cEffect;
class cEffectDef;
class cEffectPartBase;
class cPropertySink;
class cScriptValue;

// A value that follows its target at a limited rate.
struct MRateValue {
    float currentValue = 0.0f;
    float rate = 0.0f;
    float targetValue = 0.0f;
    void Step(float dt);
};

// A boolean that follows its input once the input has differed for longer than the time-out.
struct MDelayedFlag {
    float timeOut = 1.0f;
    bool value = false;
    float timer = 0.0f;
    void Update(bool input, float dt);
};

// One effect-based sound of a plane.
class MPlaneSound {
public:
    MPlaneSound() = default;
    ~MPlaneSound();
    MPlaneSound(const MPlaneSound&) = delete;
    MPlaneSound& operator=(const MPlaneSound&) = delete;

    void Init(c3dNode* node, cEffectDef* definition, float volumeRate, float pitchRate);
    // Starts the effect when there is none (restart also revives a stopped one), then holds its
    // part named "Sound".
    void Start(bool restart);
    void Stop();
    // Steps pitch and volume toward their targets and gives the sound part its pitch, then its
    // volume; with named parameters set (the running sound), "rpm", "load" and "Pass" follow.
    void Step(float dt);
    bool IsPlaying() const { return effect != nullptr; }
    cEffect* Effect() const { return effect; }
    cEffectPartBase* SoundPart() const { return soundPart.Get(); }
    bool HasDefinition() const { return definition.Get() != nullptr; }
    void Save(cPropertySink& sink, const char* name) const;
    void Load(const cScriptValue& table);

    MRateValue pitch;
    MRateValue volume;
    // The named parameters of the running sound ("rpm", "load", "Pass"); the other sounds have
    // none, and an event without the name would take its first parameter instead.
    bool hasParameters = false;
    float rpm = 0.0f;
    float load = 0.0f;
    float pass = 0.0f;

private:
    cRefPtr<c3dNode> node;
    cRefPtr<cEffectDef> definition;
    cEffect* effect = nullptr;
    cRefPtr<cEffectPartBase> soundPart;
};

// One engine: the base (a jet engine's whole part) and the propeller rotor.
class MEnginePart {
public:
    virtual ~MEnginePart();
    virtual void Init(c3dNode* model, c3dNode* secondModel, int32_t index, float speedFactor);
    virtual void Reset(bool running) { Restore(); }
    virtual void Restore();
    virtual void Kill() { dead = true; }
    virtual void Update(float targetSpeed, float dt) {}
    virtual void Rotate(float t) {}
    virtual void Blend() {}
    // Kills the engine and sets it on fire at the class's engine position (once).
    void Destroy(MPlane* plane, int32_t index);

    bool IsDead() const { return dead; }
    bool IsBurning() const { return burning; }

protected:
    void StopFire();

    cEffect* fireEffect = nullptr;
    bool burning = false;
    bool dead = false;
};

class MRotor : public MEnginePart {
public:
    void Init(c3dNode* model, c3dNode* secondModel, int32_t index, float speedFactor) override;
    void Reset(bool running) override;
    void Restore() override;
    void Kill() override;
    void Update(float targetSpeed, float dt) override;
    void Rotate(float t) override;
    void Blend() override;

    float Direction() const { return direction; }
    float Speed() const { return speed; }
    float SpeedFactor() const { return speedFactor; }
    float Angle() const { return angle; }
    // The still node currently shown in the first model (still or damaged still), or null.
    c3dNode* CurrentStill() const { return currentStill[0].Get(); }
    c3dNode* Blurred(int model) const { return blurred[model].Get(); }
    c3dNode* Still(int model) const { return still[model].Get(); }
    c3dNode* DamagedStill(int model) const { return damagedStill[model].Get(); }

private:
    static void SetOpacity(const cRefPtr<c3dNode>& node, float value);
    static void Turn(const cRefPtr<c3dNode>& node, float angle);

    cRefPtr<c3dNode> blurred[2];
    cRefPtr<c3dNode> still[2];
    cRefPtr<c3dNode> damagedStill[2];
    cRefPtr<c3dNode> currentStill[2];
    float direction = 1.0f;
    float speedFactor = 0.0f;
    float speed = 0.0f;
    float shownAngle = 0.0f;
    float angle = 0.0f;
};

// Sound-system values the manager reads (the sound setup's Doppler and pass-by values).
struct MPlaneSoundSetup {
    float dopplerConstant = 2000.0f;
    float dopplerMin = 0.5f;
    float dopplerMax = 2.0f;
    float passDistance = 200.0f;
    float passTime = 3.0f;
};

class MRotorManager {
public:
    explicit MRotorManager(MPlane* plane);
    ~MRotorManager();
    MRotorManager(const MRotorManager&) = delete;
    MRotorManager& operator=(const MRotorManager&) = delete;

    void Init(bool running);
    void Reset(bool running);
    void Step(float dt);
    void SetStartStopTimer(float seconds) { startStopTimer = seconds; }

    void StartEngineEffects();
    void StopEngineEffects();
    void StartRunning();

    // Engine parts.
    void Destroy(int32_t index);
    void Kill(int32_t index);
    void KillAll();
    void RotateAll(float t);
    void BlendAll();
    bool AnyBurning() const;
    size_t EngineCount() const { return engines.size(); }
    MEnginePart* Engine(size_t i) const { return engines[i].get(); }

    // The "rotorManager" block of the plane's save record (no sound starts on reading).
    void Save(cPropertySink& sink) const;
    void Load(const cScriptValue& block);

    // The engine pitch factor of a plane at P moving at V heard from a camera at C moving at
    // cameraV: the closing speed over the Doppler constant, clamped; 0 for dt 0.
    static float Doppler(const cVector3& P, const cVector3& V, const cVector3& C, const cVector3& cameraV, float dt,
                         const MPlaneSoundSetup& setup);
    // The "Pass" parameter: 0.2 while the closest approach is about half the pass time away and
    // the camera is near, else 0.
    static float PassValue(const cVector3& P, const cVector3& V, const cVector3& C, const MPlaneSoundSetup& setup);

    bool running = false;
    float power = 0.0f;
    float powerRate = 1.0f;
    float powerTarget = 0.0f;
    MDelayedFlag flying;
    float rpm = 0.0f;
    float level = 0.0f;
    float powerCopy = 0.0f;
    float levelVelocity = 0.0f;
    float startStopTimer = 0.0f;
    float dyingTimer = 0.0f;
    MPlaneSound runningSound;
    MPlaneSound deadmeatSound;
    MPlaneSound windSound;
    MPlaneSound fallSound;
    // The camera the Doppler and pass-by rules hear from; the game's current camera when unset.
    bool listenerSet = false;
    cVector3 listenerPosition;
    cVector3 listenerVelocity;

private:
    bool EngineEnabled() const;
    void CreateEngines();

    MPlane* plane;
    std::vector<std::unique_ptr<MEnginePart>> engines;
    std::vector<cEffect*> engineEffects;
};
