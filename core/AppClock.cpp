#include "core/AppClock.h"

#include "core/LockGuard.h"
#include "platform/clock/PerformanceCounter.h"

cAppClock::cAppClock() {
    Reset();
}

void cAppClock::Reset() {
    cLockGuard guard(lock);
    paused = false;
    frameCount = 0;
    counterRate = platform::QueryPerformanceFrequency();
    start = {platform::QueryPerformanceCounter(), counterRate};
    // Two ticks make current and previous valid; elapsed is the short span between them.
    Tick();
    Tick();
}

void cAppClock::Tick() {
    cLockGuard guard(lock);
    if (paused) {
        elapsed = elapsed.Difference(elapsed);
        return;
    }
    ++frameCount;
    previous = current;
    if (fixedStep) {
        simulatedCounter += stepTicks;
        current = cTimeValue(simulatedCounter, counterRate).Difference(start);
    } else {
        current = cTimeValue(platform::QueryPerformanceCounter(), counterRate).Difference(start);
    }
    elapsed = current.Difference(previous);
    if (elapsed.ToSeconds() < 0.0f) {
        current = previous;
        elapsed = current.Difference(previous);
    }
}

void cAppClock::Pause() {
    cLockGuard guard(lock);
    if (paused) return;
    paused = true;
    pausedAt = Now();
}

void cAppClock::Resume() {
    cLockGuard guard(lock);
    if (!paused) return;
    paused = false;
    start.AddInPlace(Now().Difference(pausedAt));
}

cTimeValue cAppClock::Now() const {
    cLockGuard guard(lock);
    if (fixedStep) return current;
    return {platform::QueryPerformanceCounter(), counterRate};
}

void cAppClock::SetFixedStep(int32_t milliseconds) {
    cLockGuard guard(lock);
    fixedStep = true;
    simulatedCounter = platform::QueryPerformanceCounter();
    stepTicks = counterRate * milliseconds / 1000;
}

void cAppClock::ClearFixedStep() {
    cLockGuard guard(lock);
    fixedStep = false;
}
