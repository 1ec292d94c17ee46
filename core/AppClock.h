#pragma once
// The application's frame clock over the performance counter. Each Tick measures the time since
// the previous one; in fixed-step mode (the switch "fixfps") each Tick instead advances a
// simulated counter by the same number of ticks, for reproducible runs. A counter that steps back
// yields a frame of zero length. Pause and Resume leave the paused span out of the time.
//
// Tick and the other operations run on the main thread; Now may also be called from another
// thread (the load-test watchdog), so the fields Now reads are written under a lock.
#include "core/Clock.h"
#include "core/RecursiveLock.h"

class cAppClock : public cClock {
public:
    cAppClock();
    ~cAppClock() override = default;

    void Reset() override;
    void Tick() override;
    void Pause() override;
    void Resume() override;
    cTimeValue GetCurrent() const override { return current; }
    cTimeValue GetPrevious() const override { return previous; }
    cTimeValue GetElapsed() const override { return elapsed; }
    // Measured mode: the raw counter (not relative to the start). Fixed-step mode: a copy of the
    // current stamp, a time since the start; stamps of the two modes do not compare.
    cTimeValue Now() const override;
    void SetFixedStep(int32_t milliseconds) override;
    void ClearFixedStep() override;

    // The game-time counter, which the game frame advances by its game frame time (seconds).
    void AdvanceGameTime(float time) { gameTime += time; }
    float GameTime() const { return gameTime; }

    uint64_t FrameCount() const { return frameCount; }
    bool IsPaused() const { return paused; }
    bool IsFixedStep() const { return fixedStep; }
    int64_t StepTicks() const { return stepTicks; }

private:
    mutable cCriticalSection lock;
    uint64_t frameCount = 0;
    cTimeValue start;
    cTimeValue current;
    cTimeValue previous;
    cTimeValue elapsed;
    cTimeValue pausedAt;
    int64_t counterRate = 1;
    bool paused = false;
    bool fixedStep = false;
    int64_t stepTicks = 0;
    int64_t simulatedCounter = 0;
    float gameTime = 0.0f;
};
