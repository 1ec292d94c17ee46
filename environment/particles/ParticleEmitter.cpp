#include "environment/particles/ParticleEmitter.h"

#include "core/random/RandomThreads.h"
#include "environment/particles/ParticleBlock.h"
#include "environment/particles/ParticleSystem.h"
#include "environment/particles/ParticleSystemDef.h"
#include "environment/particles/ParticleType.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextToken.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kEmitterPi = 3.14159265359f;

float Clamp100(float f) {
    return f < 100.0f ? f : 100.0f;
}

// The 3x3 part of the matrix applied to a direction, without normalising.
cVector3 TurnBy(const cVector3& v, const cMatrix4& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

float Distance(const cVector3& a, const cVector3& b) {
    return (a - b).Length();
}

} // namespace

float sEmitterState::LifePercent() const {
    if (!(lifetime > 0.0f)) return 100.0f;
    return Clamp100(age * 100.0f / lifetime);
}

void sEmitterState::SpawnPoint(float fraction, cVector3& point, cVector3& outVelocity) const {
    cVector3 emitted;
    def->Emit(*this, emitted, outVelocity);
    point = previousPosition + (emitted - position) + (position - previousPosition) * fraction;
}

cParticleEmitterDef::cParticleEmitterDef(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* parent)
    : name(name), system(system), parent(parent) {}

cParticleEmitterDef::~cParticleEmitterDef() {
    for (cParticleEmitterDef* c : children)
        c->Release();
    for (cParticleType* t : types)
        t->Release();
}

int32_t cParticleEmitterDef::CountTree() const {
    int32_t n = 1 + static_cast<int32_t>(types.size());
    for (const cParticleEmitterDef* c : children)
        n += c->CountTree();
    return n;
}

const cMatrix4& cParticleEmitterDef::Orientation(const sEmitterState& state) const {
    if (parent || !state.system) return state.orientation;
    return state.system->SystemMatrix();
}

sEmitterState cParticleEmitterDef::NewState(QkParticleSystem* owner, float time) const {
    sEmitterState s;
    s.def = this;
    s.system = owner;
    s.startTime = time;
    s.lifetime = CurveValue(lifetime.get(), 0.0f) * CurveFactor(lifetime.get());
    s.invLifetime = 100.0f / s.lifetime;
    s.position = s.previousPosition = s.startPosition = owner->Position();
    s.orientation = owner->SystemMatrix();
    return s;
}

void cParticleEmitterDef::AddChild(cParticleEmitterDef* child) {
    children.push_back(child);
    childRatioSum += child->bornRatio;
}

void cParticleEmitterDef::AddParticleType(cParticleType* type) {
    types.push_back(type);
    typeRatioSum += type->bornRatio;
}

void cParticleEmitterDef::Prepare() {
    for (cParticleEmitterDef* c : children)
        c->Prepare();
    for (cParticleType* t : types) {
        t->AssignVertexFormat();
        t->ClampAnimFrames();
    }
}

bool cParticleEmitterDef::ReadEnumSetting(const char* words) {
    const cTextToken key = GetWord(words, 0);
    const cTextToken value = GetWord(words, 1);
    const bool on = std::strtol(SkipParticleWords(words, 1), nullptr, 10) > 0;
    if (key.Equals("PartEmissionType") || key.Equals("EmitEmissionType")) {
        int32_t& target = key.Equals("PartEmissionType") ? partEmissionType : emitEmissionType;
        if (value.Equals("PerSec"))
            target = kPerSec;
        else if (value.Equals("PerMeter"))
            target = kPerMeter;
        return true;
    }
    if (key.Equals("Looping")) {
        looping = on;
        if (on) system->MarkLoopingEmitter();
        return true;
    }
    if (key.Equals("FollowDirection")) {
        followDirection = on;
        return true;
    }
    if (key.Equals("Stops")) {
        stops = on;
        return true;
    }
    return false;
}

bool cParticleEmitterDef::ReadCurveSetting(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    if (key.Equals("BornRatio")) {
        bornRatio = curve.FirstValue();
        return true;
    }
    std::unique_ptr<cKeyframeCurve>* target = nullptr;
    if (key.Equals("Lifetime"))
        target = &lifetime;
    else if (key.Equals("ParticleEmission"))
        target = &particleEmission;
    else if (key.Equals("EmitterEmission"))
        target = &emitterEmission;
    else if (key.Equals("Speed"))
        target = &speed;
    else if (key.Equals("VerticalSpeed"))
        target = &verticalSpeed;
    else if (key.Equals("InheritedSpeed"))
        target = &inheritedSpeed;
    else if (key.Equals("WindSensitivity"))
        target = &windSensitivity;
    if (!target) return false;
    *target = CompileWithRange(curve, percent);
    return true;
}

void cParticleEmitterDef::ReadBlock(cParticleDefReader& reader, int32_t depth) {
    if (!OpenParticleBlock(reader)) return;
    std::string line;
    while (NextParticleBlockLine(reader, line)) {
        const char* text = line.c_str();
        const cTextToken head = GetWord(text, 0);
        const cTextToken itemName = GetWord(text, 1);
        const cString named(itemName.CStr() ? itemName.CStr() : "");
        if (head.Equals("Param")) {
            const char* words = SkipParticleWords(text, 1);
            if (ReadEnumSetting(words)) continue;
            cKeyframeCurveDef curve;
            curve.SetDefault(0.0f, 0.0f);
            curve.Parse(SkipParticleWords(words, 2));
            const cTextToken key = GetWord(words, 0);
            const float percent = GetWord(words, 1).ToFloat();
            if (!ReadCurveSetting(key, curve, percent)) ReadShapeCurve(key, curve, percent);
        } else if (head.Equals("Emitter")) {
            cParticleEmitterDef* child = nullptr;
            if (ChildCount() < kMaxChildEmitters)
                child = CreateParticleEmitter(GetWord(text, 2), named, system, this, reader, depth + 1);
            else
                SkipParticleBlock(reader);
            if (child) AddChild(child);
        } else if (head.Equals("Particle")) {
            cParticleType* type = nullptr;
            if (TypeCount() < kMaxParticleTypes)
                type = CreateParticleType(GetWord(text, 2), named, this, reader);
            else
                SkipParticleBlock(reader);
            if (type) AddParticleType(type);
        }
    }
}

cParticleEmitterDef* CreateParticleEmitter(const cTextToken& shape, const cString& name, cParticleSystemDef* system,
                                           cParticleEmitterDef* parent, cParticleDefReader& reader, int32_t depth) {
    cParticleEmitterDef* emitter = nullptr;
    if (depth < cParticleSystemDef::kMaxEmitterDepth) {
        if (shape.Equals("ConeEmitter"))
            emitter = new cConeEmitter(name, system, parent);
        else if (shape.Equals("SphereEmitter"))
            emitter = new cSphereEmitter(name, system, parent);
        else if (shape.Equals("SmartAreaEmitter"))
            emitter = new cSmartAreaEmitter(name, system, parent);
    }
    if (!emitter) {
        SkipParticleBlock(reader);
        return nullptr;
    }
    emitter->ReadBlock(reader, depth);
    return emitter;
}

// Shapes ------------------------------------------------------------------------------------------

bool cSmartAreaEmitter::ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    std::unique_ptr<cKeyframeCurve>* target = nullptr;
    if (key.Equals("EmittedSpeed"))
        target = &emittedSpeed;
    else if (key.Equals("Radius"))
        target = &radius;
    else if (key.Equals("RadiusSpeed"))
        target = &radiusSpeed;
    else if (key.Equals("RadiusAngle"))
        target = &radiusAngle;
    if (!target) return false;
    *target = CompileWithRange(curve, percent);
    return true;
}

void cSmartAreaEmitter::Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const {
    const float p = state.LifePercent();
    const float r = CurveValue(radius.get(), p);
    const float d = RandomUnit(0);
    const float phi = RandomUnit(0) * kTwoPi;
    const float theta = CurveValue(radiusAngle.get(), 100.0f * d) / 360.0f * kTwoPi;
    const cVector3 dir =
        TurnBy({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)}, Orientation(state));
    const float reach = r * std::sqrt(d);
    point = state.position + cVector3{reach * std::cos(phi), 0.0f, reach * std::sin(phi)};
    velocity = dir * (CurveValue(emittedSpeed.get(), p) * CurveValue(radiusSpeed.get(), 100.0f * d));
}

bool cSphereEmitter::ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    std::unique_ptr<cKeyframeCurve>* target = nullptr;
    if (key.Equals("EmittedSpeed"))
        target = &emittedSpeed;
    else if (key.Equals("InnerRadius"))
        target = &innerRadius;
    else if (key.Equals("OuterRadius"))
        target = &outerRadius;
    if (!target) return false;
    *target = CompileWithRange(curve, percent);
    return true;
}

void cSphereEmitter::Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const {
    const float p = state.LifePercent();
    const float c = 2.0f * RandomUnit(0) - 1.0f;
    const float a = RandomUnit(0) * kTwoPi - kEmitterPi;
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    const cVector3 dir{s * std::cos(a), c, s * std::sin(a)};
    const float inner = CurveValue(innerRadius.get(), p);
    const float outer = CurveValue(outerRadius.get(), p);
    const float r = outer == inner ? inner : inner + RandomUnit(0) * (outer - inner);
    point = state.position + dir * r;
    velocity = dir * CurveValue(emittedSpeed.get(), p);
}

bool cConeEmitter::ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    std::unique_ptr<cKeyframeCurve>* target = nullptr;
    if (key.Equals("InnerEmitSpeed"))
        target = &innerEmitSpeed;
    else if (key.Equals("OuterEmitSpeed"))
        target = &outerEmitSpeed;
    else if (key.Equals("MaxAngle"))
        target = &maxAngle;
    else if (key.Equals("InnerDistance"))
        target = &innerDistance;
    else if (key.Equals("OuterDistance"))
        target = &outerDistance;
    if (!target) return false;
    *target = CompileWithRange(curve, percent);
    return true;
}

void cConeEmitter::Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const {
    const float p = state.LifePercent();
    const float a = CurveValue(maxAngle.get(), p) * 0.017453289f;
    const float phi = RandomUnit(0) * kTwoPi;
    const float theta = a != 0.0f ? RandomUnit(0) * a : 0.0f;
    const cVector3 dir =
        TurnBy({std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)}, Orientation(state));
    const float t = a != 0.0f ? theta / a : 0.0f;
    const float distance = t * CurveValue(outerDistance.get(), p) + (1.0f - t) * CurveValue(innerDistance.get(), p);
    point = state.position + dir * distance;
    const float speedNow = t * CurveValue(outerEmitSpeed.get(), p) + (1.0f - t) * CurveValue(innerEmitSpeed.get(), p);
    velocity = dir * speedNow;
}

// The emitter pool -------------------------------------------------------------------------------

cEmitterPool::cEmitterPool(QkParticleSystem* system, int32_t capacity) : system(system) {
    capacity = std::clamp(capacity, 0, cParticleSystemDef::kMaxEmitterStates);
    index.resize(static_cast<size_t>(capacity));
    states.resize(static_cast<size_t>(capacity));
    for (int32_t i = 0; i < capacity; ++i)
        index[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

void cEmitterPool::Add(const sEmitterState& state) {
    if (liveCount >= Capacity()) return;
    states[index[static_cast<size_t>(liveCount)]] = state;
    ++liveCount;
}

void cEmitterPool::StepAll(float time, float step, bool emitParticles) {
    for (int32_t i = 0; i < liveCount;) {
        if (Step(Live(i), time, step, emitParticles)) {
            ++i;
            continue;
        }
        --liveCount;
        std::swap(index[static_cast<size_t>(i)], index[static_cast<size_t>(liveCount)]);
    }
}

bool cEmitterPool::Step(sEmitterState& s, float time, float step, bool emitParticles) {
    const cParticleEmitterDef& e = *s.def;
    float previousAge = s.age;
    s.age = time - s.startTime;
    if (s.age > s.lifetime) {
        if (!e.looping) return false;
        s.startTime = time;
        s.age = 0.0f;
        previousAge = 0.0f;
    }
    const float ageStep = s.age - previousAge;
    (void)ageStep;
    s.previousPosition = s.position;
    const float f = s.LifePercent();

    if (e.parent) {
        s.velocity = s.direction * (CurveValue(e.speed.get(), f) * s.speedFactor);
        s.velocity.y += CurveValue(e.verticalSpeed.get(), f) * s.verticalSpeedFactor;
        s.velocity = s.velocity + kParticleWind * (CurveValue(e.windSensitivity.get(), f) * s.windFactor);
        if (e.inheritedSpeed) s.velocity = s.velocity + s.inheritedVelocity * e.inheritedSpeed->Value(f);
        s.position = s.position + s.velocity * step;
    } else {
        if (!system->IsEmitting() && e.stops) return false;
        s.position = system->Position();
        s.velocity = system->Velocity();
    }

    const float moved = Distance(s.position, s.previousPosition);
    if (e.followDirection && moved > 0.0001f) {
        const cVector3 d = s.position - s.previousPosition;
        cMatrix4 look;
        cVector3 up{0.0f, 1.0f, 0.0f};
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.z) < 1e-6f) up = {1.0f, 0.0f, 0.0f};
        MatrixLookAt(look, cVector3{}, d, up);
        cMatrix4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                t.m[r][c] = look.m[c][r];
        for (int c = 0; c < 3; ++c)
            std::swap(t.m[1][c], t.m[2][c]);
        s.orientation = t;
    }

    if (emitParticles && e.TypeCount() > 0) {
        const float basis = e.partEmissionType == cParticleEmitterDef::kPerMeter ? moved : step;
        const float rate = CurveValue(e.particleEmission.get(), f) * basis;
        const float perUnit = e.typeRatioSum != 0.0f ? rate / e.typeRatioSum : 0.0f;
        for (int32_t k = 0; k < e.TypeCount(); ++k) {
            cParticleType* type = e.Type(k);
            float& remainder = s.typeRemainder[k];
            remainder += perUnit * type->bornRatio;
            if (remainder >= 1.0f) {
                int32_t made = 0;
                const float count = system->EmitsOneAtATime() ? 1.0f : remainder;
                if (type->layerIndex >= 0 && type->layerIndex < system->LayerCount())
                    made = system->Layer(type->layerIndex)->Emit(type, s, count);
                remainder =
                    e.partEmissionType == cParticleEmitterDef::kPerMeter ? 0.0f : remainder - static_cast<float>(made);
            }
        }
    }

    if (e.ChildCount() > 0) {
        const float basis = e.emitEmissionType == cParticleEmitterDef::kPerMeter ? moved : step;
        const float rate = CurveValue(e.emitterEmission.get(), f) * basis;
        const float perUnit = e.childRatioSum != 0.0f ? rate / e.childRatioSum : 0.0f;
        for (int32_t c = 0; c < e.ChildCount(); ++c) {
            const cParticleEmitterDef* child = e.Child(c);
            float& remainder = s.childRemainder[c];
            remainder += perUnit * child->bornRatio;
            const int32_t spawned = SpawnChildren(child, s, remainder, time);
            remainder =
                e.emitEmissionType == cParticleEmitterDef::kPerMeter ? 0.0f : remainder - static_cast<float>(spawned);
        }
    }
    return true;
}

int32_t cEmitterPool::SpawnChildren(const cParticleEmitterDef* child, const sEmitterState& parent, float count,
                                    float time) {
    // Compared as floats first: the count may be huge or not a number.
    const int32_t freeSlots = Capacity() - liveCount;
    if (!(count >= 1.0f) || freeSlots <= 0) return 0;
    const int32_t n = count >= static_cast<float>(freeSlots) ? freeSlots : static_cast<int32_t>(count);
    const cParticleEmitterDef& pe = *parent.def;
    int32_t made = 0;
    for (int32_t i = 0; i < n && liveCount < Capacity(); ++i) {
        sEmitterState s;
        s.def = child;
        s.system = system;
        s.startTime = time;
        s.inheritedVelocity = system->Velocity();
        s.lifetime = CurveValue(child->lifetime.get(), 0.0f) * CurveFactor(child->lifetime.get());
        s.invLifetime = 100.0f / s.lifetime;
        cVector3 point, direction;
        pe.Emit(parent, point, direction);
        const float back = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        point = point - (parent.position - parent.previousPosition) * back;
        s.position = s.previousPosition = s.startPosition = point;
        s.direction = direction;
        s.orientation = pe.Orientation(parent);
        s.speedFactor = CurveFactor(child->speed.get());
        s.verticalSpeedFactor = CurveFactor(child->verticalSpeed.get());
        s.windFactor = CurveFactor(child->windSensitivity.get());
        states[index[static_cast<size_t>(liveCount)]] = s;
        ++liveCount;
        ++made;
    }
    return made;
}
