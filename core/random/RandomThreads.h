#pragma once
// The process's random numbers. Up to ten threads register and get two generators each (stream 0
// and stream 1), so a registered thread never shares generator state; every other thread draws from
// one fallback generator, whose draws are serialised by a lock of its own. Other code reseeds
// streams at fixed points to make sequences repeatable.
#include "core/random/RandomGenerator.h"

#include <cstdint>

constexpr int32_t kRandomThreadSlots = 10;
constexpr int32_t kRandomStreams = 2;

// Creates the table's lock and frees every slot; the entry point calls it before other threads
// exist. Until then registration is refused and every thread uses the fallback.
void InitRandomThreads();
// Destroys the table's lock; the entry point's last call.
void ShutdownRandomThreads();
// Gives the calling thread the lowest free slot; its id, or 0 when every slot is taken (or the table
// is not initialised) and the thread keeps drawing from the fallback.
uint32_t RegisterRandomThread();
// Frees the calling thread's slot, if it has one.
void UnregisterRandomThread();

// The calling thread's generator of the stream (0 or 1), or the fallback. Draws made directly on the
// fallback are unguarded: prefer the functions below, which lock it.
cRandomGenerator* GetRandomGenerator(int32_t stream);
bool IsFallbackRandomGenerator(const cRandomGenerator* generator);
// One more than the highest slot in use, 0 when none.
int32_t RandomThreadSlotsInUse();

uint32_t RandomUInt(int32_t stream);
// In [0, 1].
float RandomUnit(int32_t stream);
// min + (max - min) * RandomUnit, in float.
float RandomFloat(int32_t stream, float min, float max);
float RandomGaussian(int32_t stream, float mean, float deviation);
void SeedRandom(int32_t stream, uint32_t seed);

// Registers the constructing thread and unregisters it at the end of the scope.
class cRandomThreadScope {
public:
    cRandomThreadScope() : id(RegisterRandomThread()) {}
    ~cRandomThreadScope() {
        if (id) UnregisterRandomThread();
    }
    cRandomThreadScope(const cRandomThreadScope&) = delete;
    cRandomThreadScope& operator=(const cRandomThreadScope&) = delete;

    uint32_t ThreadId() const { return id; }

private:
    uint32_t id;
};
