#include "units/air/RotorManager.h"
#include "units/classes/VehicleClass.h"

#include "world/GameWorld.h"
#include "camera/CameraEntity.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "media/SoundSystem.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Stops an effect, lets it play out and drops the caller's reference.
void StopEffect(cEffect*& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect->Release();
    effect = nullptr;
}

float WrapTurn(float angle) {
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

} // namespace

// --- MRateValue, MDelayedFlag ---

void MRateValue::Step(float dt) {
    const float step = rate * dt;
    if (currentValue < targetValue) {
        currentValue = std::min(currentValue + step, targetValue);
    } else {
        currentValue = std::max(currentValue - step, targetValue);
    }
}

void MDelayedFlag::Update(bool input, float dt) {
    if (input == value) {
        timer = 0.0f;
        return;
    }
    timer += dt;
    if (timer > timeOut) value = input;
}

// --- MPlaneSound ---

MPlaneSound::~MPlaneSound() {
    Stop();
}

void MPlaneSound::Init(c3dNode* soundNode, cEffectDef* soundDefinition, float volumeRate, float pitchRate) {
    node.Assign(soundNode);
    definition.Assign(soundDefinition);
    volume.rate = volumeRate;
    pitch.rate = pitchRate;
}

void MPlaneSound::Start(bool restart) {
    if (effect) {
        if (!restart) return;
        effect->stopped = false;
    } else if (definition && node) {
        effect = AttachEffect(node.Get(), definition.Get(), cMatrix4{}, true, false, 0);
    }
    if (effect && !soundPart) soundPart.Attach(effect->StartElement(cString("Sound")));
}

void MPlaneSound::Stop() {
    soundPart.Reset();
    StopEffect(effect);
}

void MPlaneSound::Step(float dt) {
    if (!soundPart) return;
    pitch.Step(dt);
    volume.Step(dt);
    soundPart->SetPitch(pitch.currentValue);
    soundPart->SetVolume(volume.currentValue);
    if (!hasParameters) return;
    soundPart->SetParameter("rpm", rpm);
    soundPart->SetParameter("load", load);
    soundPart->SetParameter("Pass", pass);
}

void MPlaneSound::Save(cPropertySink& sink, const char* name) const {
    sink.BeginTable(name);
    for (const auto& [key, value] : {std::pair{"volume", &volume}, std::pair{"pitch", &pitch}}) {
        sink.BeginTable(key);
        sink.WriteField("currentValue", cTypedValue::Float(value->currentValue));
        sink.WriteField("rate", cTypedValue::Float(value->rate));
        sink.WriteField("targetValue", cTypedValue::Float(value->targetValue));
        sink.EndTable();
    }
    sink.EndTable();
}

void MPlaneSound::Load(const cScriptValue& table) {
    for (const auto& [key, value] : {std::pair{"volume", &volume}, std::pair{"pitch", &pitch}}) {
        const cScriptValue block = table.Field(key);
        value->currentValue = block.Field("currentValue").ToFloat();
        value->rate = block.Field("rate").ToFloat();
        value->targetValue = block.Field("targetValue").ToFloat();
    }
}

// --- MEnginePart ---

MEnginePart::~MEnginePart() {
    StopFire();
}

void MEnginePart::StopFire() {
    StopEffect(fireEffect);
}

void MEnginePart::Init(c3dNode*, c3dNode*, int32_t, float) {
    dead = false;
    StopFire();
}

void MEnginePart::Restore() {
    dead = false;
    StopFire();
}

void MEnginePart::Destroy(MPlane* plane, int32_t index) {
    if (burning) return;
    if (!dead) Kill();
    c3dNode* node = plane ? plane->GetSceneNode() : nullptr;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (node && cls) {
        cEffectDef* definition = GetEffectById(cls->engineFireEfx, false);
        const cVector3 at = index >= 0 && static_cast<size_t>(index) < cls->engineFirePoints.size()
                                ? cls->engineFirePoints[static_cast<size_t>(index)]
                                : cVector3{};
        if (definition) {
            StopFire();
            fireEffect = AttachEffectAt(node, definition, at, true, false, 0);
            ReleaseRef(definition);
        }
    }
    burning = true;
}

// --- MRotor ---

void MRotor::SetOpacity(const cRefPtr<c3dNode>& node, float value) {
    if (node) node->SetDissolve(value, false);
}

void MRotor::Turn(const cRefPtr<c3dNode>& node, float turn) {
    if (!node) return;
    cMatrix4 rotation;
    MatrixRotationZ(rotation, turn);
    rotation.SetTranslation(node->GetLocalMatrix().Translation());
    node->SetLocalMatrix(rotation);
}

void MRotor::Init(c3dNode* model, c3dNode* secondModel, int32_t index, float factor) {
    direction = (index == -1 || index % 2 != 0) ? 1.0f : -1.0f;
    const std::string suffix = index >= 0 ? std::to_string(index) : std::string();
    c3dNode* models[2] = {model, secondModel};
    for (int m = 0; m < 2; ++m) {
        auto find = [&](const char* name) {
            cRefPtr<c3dNode> found;
            if (models[m]) found.Assign(models[m]->FindChild(cString((std::string(name) + suffix).c_str()), true));
            return found;
        };
        blurred[m] = find("rotor");
        still[m] = find("rotor_still");
        damagedStill[m] = find("rotor_still_dam");
    }
    speedFactor = GetPlaneGlobals()->rotor.speedBase * (1.0f + GetPlaneGlobals()->rotor.speedRandom * factor);
    SetOpacity(damagedStill[0], 0.0f);
    SetOpacity(still[0], 1.0f);
    SetOpacity(damagedStill[1], 0.0f);
    SetOpacity(still[1], 0.0f);
    currentStill[0] = still[0];
    currentStill[1] = still[1];
    angle = shownAngle = RandomFloat(0, 0.0f, kTwoPi);
    MEnginePart::Init(model, secondModel, index, factor);
}

void MRotor::Update(float targetSpeed, float dt) {
    const float target = dead ? 0.0f : targetSpeed;
    const float step = GetPlaneGlobals()->rotor.rotorSpeedChange * dt;
    speed = speed < target ? std::min(speed + step, target) : std::max(speed - step, target);
    angle = WrapTurn(angle + dt * speedFactor * speed);
}

void MRotor::Rotate(float t) {
    shownAngle = WrapTurn(angle + t * speedFactor * speed);
    for (int m = 0; m < 2; ++m) {
        Turn(blurred[m], -(shownAngle * direction));
        Turn(currentStill[m], -(GetPlaneGlobals()->rotor.stillMultiplier * shownAngle * direction));
    }
    Blend();
}

void MRotor::Blend() {
    const sPlaneRotorTuning& tuning = GetPlaneGlobals()->rotor;
    const float still = LerpClamped(tuning.stillOnlySpeed, 1.0f, tuning.blurredOnlySpeed, 0.0f, speed);
    const bool damaged = damagedStill[0] && currentStill[0].Get() == damagedStill[0].Get();
    for (int m = 0; m < 2; ++m) {
        SetOpacity(damaged ? this->still[m] : damagedStill[m], 0.0f);
        SetOpacity(currentStill[m], still);
        SetOpacity(blurred[m], 1.0f - still);
    }
}

void MRotor::Kill() {
    if (dead) return;
    for (int m = 0; m < 2; ++m) {
        SetOpacity(still[m], 0.0f);
        SetOpacity(damagedStill[m], 1.0f);
        currentStill[m] = damagedStill[m];
    }
    dead = true;
}

void MRotor::Restore() {
    SetOpacity(damagedStill[0], 0.0f);
    SetOpacity(damagedStill[1], 0.0f);
    SetOpacity(still[0], 1.0f);
    SetOpacity(still[1], 0.0f);
    currentStill[0] = still[0];
    currentStill[1] = still[1];
    angle = shownAngle = RandomFloat(0, 0.0f, kTwoPi);
    MEnginePart::Restore();
}

void MRotor::Reset(bool running) {
    Restore();
    speed = running ? 1.0f : 0.0f;
    Blend();
}

// --- MRotorManager ---

MRotorManager::MRotorManager(MPlane* owner) : plane(owner) {}

MRotorManager::~MRotorManager() {
    StopEngineEffects();
}

bool MRotorManager::EngineEnabled() const {
    // A kamikaze plane's engine runs only once it is launched.
    return !plane->IsType(23) || plane->turboActive;
}

void MRotorManager::Init(bool isRunning) {
    dyingTimer = 0.0f;
    powerRate = (IsEntityType16Or22(plane)) ? 0.5f : 1.0f;
    const sPlaneSoundTuning& tuning = GetPlaneGlobals()->sound;
    MPlaneClass* cls = plane->Class();
    c3dNode* node = plane->GetSceneNode();
    auto classEffect = [cls](VehicleSoundEffect slot) -> cEffectDef* {
        return cls ? cls->soundEffects[static_cast<int32_t>(slot)] : nullptr;
    };
    auto defaultEffect = [&](VehicleSoundEffect slot, const char* big, const char* small) -> cEffectDef* {
        if (!cls) return nullptr;
        cEffectDef*& stored = cls->soundEffects[static_cast<int32_t>(slot)];
        if (!stored) stored = GetEffectByName(cString((IsEntityType16Or22(plane)) ? big : small), false);
        return stored;
    };
    runningSound.Init(node, classEffect(VehicleSoundEffect::Engine), tuning.volumeChangeRate, tuning.pitchChangeRate);
    runningSound.hasParameters = true;
    deadmeatSound.Init(node, defaultEffect(VehicleSoundEffect::DeadMeat, "DyingBigPlane", "DyingSmallPlane"),
                       tuning.volumeChangeRate, tuning.pitchChangeRate);
    fallSound.Init(node, defaultEffect(VehicleSoundEffect::TooFast, "FallingBigPlane", "FallingSmallPlane"),
                   tuning.volumeChangeRate, tuning.pitchChangeRate);
    windSound.Init(node, classEffect(VehicleSoundEffect::Wind), tuning.volumeChangeRate, tuning.pitchChangeRate);
    for (MPlaneSound* sound : {&deadmeatSound, &windSound, &fallSound})
        sound->volume.currentValue = sound->volume.targetValue = 0.0f;
    flying.timeOut = tuning.idleSafetyTime;
    flying.value = isRunning;
    flying.timer = 0.0f;
    running = isRunning && EngineEnabled();
    runningSound.volume.currentValue = runningSound.volume.targetValue = running ? 1.0f : 0.0f;
    rpm = running ? 1.0f : 0.0f;
    if (running) {
        StartEngineEffects();
    } else {
        StopEngineEffects();
    }
    CreateEngines();
}

void MRotorManager::CreateEngines() {
    engines.clear();
    const MPlaneClass* cls = plane->Class();
    const int32_t n = cls ? std::clamp(cls->numEngines, 0, 64) : 0;
    if (n == 0) return;
    const float a = RandomFloat(0, 0.0f, 0.2f);
    const float b = RandomFloat(0, 1.0f, 8.0f);
    std::vector<float> factors(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i)
        factors[static_cast<size_t>(i)] = a + (static_cast<float>(i) / n) * (b - a);
    for (size_t i = 1; i < factors.size(); ++i)
        std::swap(factors[i], factors[RandomUInt(0) % (i + 1)]);
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<MEnginePart> part = cls->jetEngines ? std::make_unique<MEnginePart>()
                                                            : std::unique_ptr<MEnginePart>(std::make_unique<MRotor>());
        part->Init(plane->ModelRoot(), nullptr, n < 2 ? -1 : i, factors[static_cast<size_t>(i)]);
        engines.push_back(std::move(part));
    }
}

void MRotorManager::Reset(bool isRunning) {
    const bool r = isRunning && EngineEnabled();
    startStopTimer = 0.0f;
    for (auto& engine : engines)
        engine->Reset(r);
    power = powerTarget = powerCopy = level = r ? 1.0f : 0.0f;
    flying.value = r;
    flying.timer = 0.0f;
    running = r;
    rpm = r ? 1.0f : 0.0f;
    if (r) {
        runningSound.Start(true);
        runningSound.volume.currentValue = runningSound.volume.targetValue = 1.0f;
        StartEngineEffects();
    }
}

void MRotorManager::StartEngineEffects() {
    if (!engineEffects.empty()) return;
    const MPlaneClass* cls = plane->Class();
    c3dNode* node = plane->GetSceneNode();
    if (!cls || !node) return;
    for (size_t i = 0; i < cls->engineEfxes.size(); ++i) {
        cEffectDef* definition = GetEffectById(cls->engineEfxes[i], false);
        if (!definition) continue;
        if (cEffect* effect = AttachEffect(node, definition, cls->engineEfxFrames[i], true, false, 0))
            engineEffects.push_back(effect);
        ReleaseRef(definition);
    }
}

void MRotorManager::StopEngineEffects() {
    while (!engineEffects.empty()) {
        StopEffect(engineEffects.back());
        engineEffects.pop_back();
    }
}

void MRotorManager::StartRunning() {
    runningSound.Start(true);
    StartEngineEffects();
}

float MRotorManager::Doppler(const cVector3& P, const cVector3& V, const cVector3& C, const cVector3& cameraV, float dt,
                             const MPlaneSoundSetup& setup) {
    // Right after a reset the plane steps with dt 0: no motion to hear.
    if (!(dt > 0.0f) || setup.dopplerConstant == 0.0f) return 0.0f;
    auto distance = [](const cVector3& a, const cVector3& b) {
        const float squared = (a - b).LengthSquared();
        return squared > 1e-10f ? std::sqrt(squared) : 0.0f;
    };
    const cVector3 previous = P - (V - cameraV) * dt;
    const float d0 = distance(previous, C);
    const float d1 = distance(P, C);
    return std::clamp((d0 - d1) / dt / setup.dopplerConstant, setup.dopplerMin, setup.dopplerMax);
}

float MRotorManager::PassValue(const cVector3& P, const cVector3& V, const cVector3& C, const MPlaneSoundSetup& setup) {
    const float squared = V.LengthSquared();
    const float t = squared != 0.0f ? cVector3::Dot(V, C - P) / squared : 10000.0f;
    return std::fabs(t - setup.passTime * 0.5f) < 0.3f && (P - C).Length() < setup.passDistance ? 0.2f : 0.0f;
}

void MRotorManager::Step(float dt) {
    const sPlaneSoundTuning& tuning = GetPlaneGlobals()->sound;
    const sPlaneRotorTuning& rotor = GetPlaneGlobals()->rotor;
    // 1.
    powerTarget = plane->pwrInput;
    power = power < powerTarget ? std::min(power + powerRate * dt, powerTarget)
                                : std::max(power - powerRate * dt, powerTarget);
    powerCopy = power;
    // 2.
    levelVelocity = std::clamp(levelVelocity + dt * 0.8f * (power - level), -1.6f, 1.6f);
    const float g = 3.0f * (power - level);
    levelVelocity = power > level ? std::min(levelVelocity, g) : std::max(levelVelocity, g);
    level += dt * levelVelocity;
    // The level only nears an idle power; without this it would never be exactly idle and a
    // stopped engine would idle on for ever.
    if (power == 0.0f && std::fabs(level) < 1e-4f) {
        level = 0.0f;
        levelVelocity = 0.0f;
    }
    // 3.
    const float load = std::clamp(levelVelocity * 2.7f + 0.5f, 0.0f, 1.0f);
    // 4.
    flying.Update(plane->State() == PlaneState::kFlying, dt);
    const bool shouldRun = flying.value && EngineEnabled();
    float rotorTarget = 0.0f;
    if (running) {
        // 5.
        rpm = std::min(rpm + dt, 1.0f);
        rotorTarget = LerpClamped(0.0f, rotor.idlePowerSpeed, 1.0f, rotor.maxPowerSpeed, level);
        if (!shouldRun && level == 0.0f) {
            startStopTimer += dt;
            if (startStopTimer > 3.0f) {
                running = false;
                startStopTimer = 0.0f;
                StopEngineEffects();
            }
        } else {
            startStopTimer = 0.0f;
        }
    } else {
        // 6.
        rpm = std::max(rpm - dt, 0.0f);
        startStopTimer += dt;
        if (shouldRun || (startStopTimer > 1.0f && level > 0.0f)) {
            if (dt > 0.0f) {
                runningSound.Start(true);
                StartEngineEffects();
                running = true;
                startStopTimer = 0.0f;
            }
        } else if (rpm == 0.0f) {
            runningSound.Stop();
            StopEngineEffects();
        }
    }
    // 7.
    for (auto& engine : engines)
        engine->Update(rotorTarget, dt);
    // 8.
    float v = 1.0f;
    if (!shouldRun) {
        v = running ? tuning.idleAndEngineVolMax - LerpClamped(0.0f, 1.0f, tuning.idleOffVolume, 0.0f, level)
                    : tuning.idleAndEngineVolMax - 1.0f;
    }
    v = std::min(v, 1.0f);
    // 9.
    MPlaneSoundSetup setup;
    if (const cSoundSystem* sounds = cSoundSystem::Instance()) {
        setup.dopplerConstant = sounds->dopplerConstant;
        setup.dopplerMin = sounds->dopplerMin;
        setup.dopplerMax = sounds->dopplerMax;
        setup.passDistance = sounds->passDistance;
        setup.passTime = sounds->passTime;
    }
    cVector3 C = listenerPosition;
    cVector3 cameraV = listenerVelocity;
    if (!listenerSet && g_World) {
        if (MCameraEntity* camera = g_World->CameraMover()) {
            camera->GetWorldPositionCopy(C);
            camera->GetVelocity(cameraV);
        }
    }
    const cVector3 P = plane->flight.matrix.Translation();
    const cVector3 V = plane->Dynamics().V;
    const float r = Doppler(P, V, C, cameraV, dt, setup);
    // 10, 11, 12.
    runningSound.volume.targetValue = v;
    runningSound.pitch.targetValue = (r + 1.0f) * tuning.engineMaxFreq;
    runningSound.rpm = level;
    runningSound.load = load;
    runningSound.pass = PassValue(P, V, C, setup);
    // 13.
    const int32_t state = plane->State();
    const MPlaneClass* cls = plane->Class();
    if (dt > 0.0f && state >= 4 && state <= 7) {
        const float s = cls && cls->maxSpd > 0.0f ? plane->Dynamics().speed / cls->maxSpd : 0.0f;
        if (plane->IsDead()) {
            dyingTimer += dt;
            if (dyingTimer < 30.0f) {
                if (dyingTimer >= 2.0f && s > 0.6f) {
                    deadmeatSound.Start(true);
                    deadmeatSound.volume.currentValue = deadmeatSound.volume.targetValue = 0.0f;
                    dyingTimer = 30.0f;
                }
            } else {
                deadmeatSound.volume.targetValue = std::min(1.0f, (dyingTimer - 30.0f) * 0.8f);
                dyingTimer += dt;
            }
        }
        windSound.volume.targetValue = LerpClamped(tuning.windVolMinSpdRatio, 0.0f, tuning.windVolMaxSpdRatio, 1.0f, s);
        windSound.pitch.targetValue = LerpClamped(tuning.windPitchMinSpdRatio, tuning.windPitchMin,
                                                  tuning.windPitchMaxSpdRatio, tuning.windPitchMax, s);
        windSound.Start(false);
        fallSound.volume.targetValue = LerpClamped(tuning.fallVolMinSpdRatio, 0.0f, tuning.fallVolMaxSpdRatio, 1.0f, s);
        fallSound.pitch.targetValue = LerpClamped(tuning.fallPitchMinSpdRatio, tuning.fallPitchMin,
                                                  tuning.fallPitchMaxSpdRatio, tuning.fallPitchMax, s);
        fallSound.Start(false);
    }
    // 14.
    for (MPlaneSound* sound : {&runningSound, &deadmeatSound, &windSound, &fallSound})
        sound->Step(dt);
}

void MRotorManager::Destroy(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= engines.size()) return;
    engines[static_cast<size_t>(index)]->Destroy(plane, index);
}

void MRotorManager::Kill(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= engines.size()) return;
    engines[static_cast<size_t>(index)]->Kill();
}

void MRotorManager::KillAll() {
    for (auto& engine : engines)
        engine->Kill();
}

void MRotorManager::RotateAll(float t) {
    for (auto& engine : engines)
        engine->Rotate(t);
}

void MRotorManager::BlendAll() {
    for (auto& engine : engines)
        engine->Blend();
}

bool MRotorManager::AnyBurning() const {
    return std::any_of(engines.begin(), engines.end(), [](const auto& e) { return e->IsBurning(); });
}

void MRotorManager::Save(cPropertySink& sink) const {
    sink.BeginTable("rotorManager");
    sink.WriteField("running", cTypedValue::Bool(running));
    sink.BeginTable("flying");
    sink.WriteField("value", cTypedValue::Bool(flying.value));
    sink.WriteField("timeOut", cTypedValue::Float(flying.timeOut));
    sink.WriteField("timer", cTypedValue::Float(flying.timer));
    sink.EndTable();
    sink.WriteField("RPM", cTypedValue::Float(rpm));
    sink.WriteField("startStopTimer", cTypedValue::Float(startStopTimer));
    runningSound.Save(sink, "runningSound");
    deadmeatSound.Save(sink, "deadmeatSound");
    windSound.Save(sink, "windSound");
    fallSound.Save(sink, "fallSound");
    sink.BeginTable("engines");
    sink.EndTable();
    sink.EndTable();
}

void MRotorManager::Load(const cScriptValue& block) {
    running = block.Field("running").ToBool();
    {
        const cScriptValue f = block.Field("flying");
        flying.value = f.Field("value").ToBool();
        flying.timeOut = f.Field("timeOut").ToFloat();
        flying.timer = f.Field("timer").ToFloat();
    }
    rpm = block.Field("RPM").ToFloat();
    startStopTimer = block.Field("startStopTimer").ToFloat();
    runningSound.Load(block.Field("runningSound"));
    deadmeatSound.Load(block.Field("deadmeatSound"));
    windSound.Load(block.Field("windSound"));
    fallSound.Load(block.Field("fallSound"));
}
