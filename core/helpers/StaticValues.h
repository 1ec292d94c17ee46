#pragma once
// Process-wide values other subsystems read: the processor's cycle rate, a fixed unit direction
// of the world tuning, and the spin count of the physics task queue's lock.
#include <cstdint>

constexpr uint32_t kPhysicsTaskQueueSpinCount = 10000;

// Time-stamp counter cycles per second, measured against the monotonic clock on the first call (a
// short sleep) rather than at start-up.
double GetCyclesPerSecond();

// normalise(sin 0.75, -0.41, 1), about (0.5334, -0.3209, 0.7826).
const float* GetFixedUnitDirection();
void CopyFixedUnitDirection(float (&direction)[3]);
