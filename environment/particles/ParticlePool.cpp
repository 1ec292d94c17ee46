#include "environment/particles/ParticlePool.h"

#include "core/LockGuard.h"
#include "environment/EffectLock.h"
#include "environment/effects/TraceLine.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleListener.h"
#include "environment/particles/ParticleSystem.h"
#include "scene/lights/PointLight.h"

#include <algorithm>

cParticlePool::cParticlePool(int32_t capacity, QkParticleSystem* system, cParticleLayer* layer)
    : system(system), layer(layer) {
    capacity = std::clamp(capacity, 0, cParticleSystemDef::kMaxPoolParticles);
    records.resize(static_cast<size_t>(capacity));
    index.resize(static_cast<size_t>(capacity));
    for (int32_t i = 0; i < capacity; ++i)
        index[static_cast<size_t>(i)] = {static_cast<uint16_t>(i), 0.0f};
}

cParticlePool::~cParticlePool() {
    for (int32_t i = 0; i < liveCount; ++i)
        ReleaseParticle(Live(i), true);
}

bool cParticlePool::ReleaseParticle(cParticle& p, bool force) {
    const bool leaves = p.type->ReleaseParticle(p, force);
    if (p.light) {
        // The light goes with its particle, whether or not the particle may leave yet: out of the
        // scene, which drops its last reference; the light leaves its light sets as it goes.
        cLockGuard guard(GetEffectLock()->Lock());
        p.light->ForgetAffectedNodes();
        p.light->Detach();
        p.light = nullptr;
    }
    return leaves;
}

int32_t cParticlePool::Spawn(cParticleType* type, const sEmitterState& emitter, float count) {
    // Compared as floats first: the count may be huge or not a number.
    const int32_t freeRecords = Capacity() - liveCount;
    if (!(count >= 1.0f) || freeRecords <= 0) return 0;
    const int32_t n = count >= static_cast<float>(freeRecords) ? freeRecords : static_cast<int32_t>(count);
    const float step = 1.0f / static_cast<float>(n);
    int32_t made = 0;
    for (int32_t i = 0; i < n && liveCount < Capacity(); ++i) {
        cParticle& p = records[index[static_cast<size_t>(liveCount)].record];
        cVector3 point, velocity;
        emitter.SpawnPoint(static_cast<float>(i + 1) * step, point, velocity);
        p = cParticle{};
        p.layer = layer;
        p.type = type;
        p.position = p.birthPosition = point;
        p.velocity = velocity;
        p.inheritedVelocity = emitter.velocity;
        type->InitParticle(p, emitter);
        if (p.light) PlaceNewLight(p);
        p.alphaFactor *= emitter.particleFactor;
        ++liveCount;
        ++made;
    }
    // New particles are drawn this frame and their kind is not looked at here: room is kept for
    // them in both the quad and the floating streams (and the distortion stream when the type
    // distorts). The update's count, from the next frame on, is by kind.
    if (type->distort) system->distortionCount += made;
    system->spriteCount += made;
    system->floatingCount += made;
    return n;
}

void cParticlePool::PlaceNewLight(cParticle& p) {
    cVector3 at = p.position;
    if (system->KeepsLocalParticles()) at = at + system->WorldMatrix().Translation();
    p.light->SetLightPosition(at);
    const float radius = p.type->LightRadius();
    p.light->SetRange(radius > 0.01f ? radius : 0.01f);
    cLockGuard guard(GetEffectLock()->Lock());
    if (!p.light->GetScene() && system->GetScene()) p.light->SetScene(system->GetScene());
    // The drawables the light reaches where it is born take it into their constants.
    p.light->CollectAffectedNodes(system->GetScene());
}

void cParticlePool::CountParticle(const cParticle& p) {
    if (p.type->Code() == cParticleType::kSpriteOrAxial) {
        if (p.type->distort)
            ++system->distortionCount;
        else
            ++system->spriteCount;
    } else if (p.type->Code() == cParticleType::kFloating) {
        ++system->floatingCount;
    }
}

int32_t cParticlePool::Update(float seconds) {
    for (int32_t i = 0; i < liveCount;) {
        cParticle& p = Live(i);
        p.age += seconds;
        if (p.traceLine) p.traceLine->Update(seconds);
        CountParticle(p);
        if ((p.age > p.type->terminateAfter || p.age > p.lifetime) && ReleaseParticle(p, false)) {
            // Shift the rest down so the drawing order of the survivors stays.
            const sEntry gone = index[static_cast<size_t>(i)];
            std::move(index.begin() + i + 1, index.begin() + liveCount, index.begin() + i);
            index[static_cast<size_t>(liveCount - 1)] = gone;
            --liveCount;
            continue;
        }
        ++i;
    }
    return liveCount;
}

void cParticlePool::StopParticles() {
    for (int32_t i = 0; i < liveCount;) {
        cParticle& p = Live(i);
        if (!p.type->stops) {
            ++i;
            continue;
        }
        // The record is freed whatever the type says: one that wants to linger (a tracer whose
        // ribbon still has points) is released with force, or its ribbon would be lost.
        if (!ReleaseParticle(p, false)) ReleaseParticle(p, true);
        --liveCount;
        std::swap(index[static_cast<size_t>(i)], index[static_cast<size_t>(liveCount)]);
    }
}

void cParticlePool::ListParticles(cParticleListener& listener) const {
    for (int32_t i = 0; i < liveCount; ++i) {
        const cParticle& p = records[index[static_cast<size_t>(i)].record];
        // A particle born without a lifetime is over at its next update.
        listener.OnParticle(p.type->Name(), p.lifetime > 0.0f ? p.age * 100.0f / p.lifetime : 100.0f);
    }
}

int32_t cParticlePool::WriteVertices(const cMatrix4& view, sParticleWriteContext& context) {
    quadsWritten = 0;
    if (records.empty() || !layer->Def()->enabled) return 0;
    if (layer->Def()->sort && liveCount >= 2) {
        for (int32_t i = 0; i < liveCount; ++i) {
            const cVector3& pos = records[index[static_cast<size_t>(i)].record].position;
            index[static_cast<size_t>(i)].key =
                pos.x * view.m[0][2] + pos.y * view.m[1][2] + pos.z * view.m[2][2] + view.m[3][2];
            // A key that is not a number would break the sort's ordering.
            if (!(index[static_cast<size_t>(i)].key == index[static_cast<size_t>(i)].key))
                index[static_cast<size_t>(i)].key = -3.0e38f;
        }
        // Far particles first.
        std::sort(index.begin(), index.begin() + liveCount,
                  [](const sEntry& a, const sEntry& b) { return a.key > b.key; });
    }
    cMatrix4 space;
    if (!system->KeepsLocalParticles()) system->GetLocalMatrix().Multiply(system->SpawnMatrix(), space);
    int32_t written = 0;
    for (int32_t i = 0; i < liveCount; ++i) {
        cParticle& p = Live(i);
        written += p.type->WriteVertices(p, p.LifePercent(), space, context);
    }
    quadsWritten = written;
    return written;
}
