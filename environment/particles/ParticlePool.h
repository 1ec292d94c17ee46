#pragma once
// The live particles of one layer of a running system: a fixed array of records and an index array
// that keeps the live records first, in drawing order. Spawning takes the first free index, an
// update ages the particles and retires the dead ones keeping the others' order, and the vertex
// build has each particle's type write its quad (far ones first when the layer sorts). Nothing is
// allocated after construction.
#include "core/math/Matrix4.h"
#include "environment/particles/ParticleType.h"

#include <cstdint>
#include <vector>

class QkParticleSystem;
class cParticleLayer;
class cParticleListener;

class cParticlePool {
public:
    // capacity is clamped to [0, 65535] (record numbers are 16-bit).
    cParticlePool(int32_t capacity, QkParticleSystem* system, cParticleLayer* layer);
    // Releases every live particle with force.
    ~cParticlePool();
    cParticlePool(const cParticlePool&) = delete;
    cParticlePool& operator=(const cParticlePool&) = delete;

    // Makes floor(count) particles of the type along the state's path of this step (fewer when the
    // pool is fuller); the number asked for after that reduction.
    int32_t Spawn(cParticleType* type, const sEmitterState& emitter, float count);
    // Ages every particle by seconds and retires those past their lifetime or their type's
    // TerminateAfter; the live count left. Counts every examined particle into its system's
    // counters by render class.
    int32_t Update(float seconds);
    // Writes the quads of the live particles (the view matrix gives the sort depth); the quads written.
    int32_t WriteVertices(const cMatrix4& view, sParticleWriteContext& context);
    // Retires at once the particles whose type has Stops on.
    void StopParticles();
    // Hands every live particle's type name and uncapped life percent to the listener.
    void ListParticles(cParticleListener& listener) const;

    int32_t LiveCount() const { return liveCount; }
    int32_t Capacity() const { return static_cast<int32_t>(records.size()); }
    int32_t QuadsWritten() const { return quadsWritten; }
    // The i-th live particle in drawing order.
    cParticle& Live(int32_t i) { return records[index[static_cast<size_t>(i)].record]; }

private:
    struct sEntry {
        uint16_t record;
        float key;
    };

    void CountParticle(const cParticle& particle);
    // The type's release, then the particle's light (if any) leaves its scene: whether the
    // particle may leave the pool.
    bool ReleaseParticle(cParticle& particle, bool force);
    // A new particle's light at its birth point (in the world) with the type's light radius, added
    // to the system's scene.
    void PlaceNewLight(cParticle& particle);

    QkParticleSystem* system;
    cParticleLayer* layer;
    std::vector<sEntry> index;
    std::vector<cParticle> records;
    int32_t liveCount = 0;
    int32_t quadsWritten = 0;
};
