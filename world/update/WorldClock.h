#pragma once
// The simulated time of the world, advanced by the world update in fixed steps of 0.05 s. One
// process-wide record; the game reads its world time as the game time.
#include <cstdint>

struct WorldClock {
    static constexpr float kStep = 0.05f;

    // Inside a step the time of that step; between calls the time of the last step plus the
    // unconsumed remainder.
    float worldTime = 0.0f;
    // The sum of the frame times handed to the world update since the last reset.
    float totalTime = 0.0f;
    // Frame time not yet consumed by steps; below kStep whenever the world update returns. Single
    // precision on purpose: every subtraction rounds, which decides how many steps a long frame runs.
    float accumulator = 0.0f;
    // The time left to the next step, as SetWorldTime leaves it.
    float timeToNextStep = kStep;
    // Incremented at the start of every step; never reset by the world update.
    int32_t stepCounter = 0;
    // Flipped at the start of every step: units that keep two copies of a state write one and
    // read the other by this index.
    int16_t stateBufferIndex = 1;
    int16_t previousStateBufferIndex = 0;
    // Passed to every batch of the passes; false runs each batch on the calling thread alone.
    bool multiThreaded = true;
};

WorldClock& GetWorldClock();

class cPriorityList;

// Sets the world and total time to t, the step counter to the whole steps in t (the quotient taken
// in double precision, truncated toward zero, so a negative time gives a negative count and
// accumulator) and the accumulator to the rest. A t that is not finite counts as 0.
void SetWorldTime(float t);

// Runs the object through count whole steps, each its step, its post-step and its second step
// with 0.05 s: an object whose state was taken some steps ago catches up with the world. A count
// of 0 or less, or no object, does nothing.
void RunWorldSteps(cPriorityList* object, int32_t count);
