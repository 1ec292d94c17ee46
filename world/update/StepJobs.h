#pragma once
// The jobs that carry the world step's passes to the worker pool, one per pass and one for the
// interpolation. Each is a process-wide singleton made on first use and reused for every step, so
// a step allocates nothing; the job's argument is the update node.
#include "core/Singleton.h"
#include "core/thread/Job.h"

// Pass 1: the node's step and post-step, then the owner's world matrix and its inverse.
class cStepJob : public cJob, public cSingleton<cStepJob> {
public:
    void Run(uintptr_t node) override;
};

// Pass 2: the node's callbacks.
class cCallbackJob : public cJob, public cSingleton<cCallbackJob> {
public:
    void Run(uintptr_t node) override;
};

// Pass 3: the node's late step, then the owner's world matrix.
class cLateStepJob : public cJob, public cSingleton<cLateStepJob> {
public:
    void Run(uintptr_t node) override;
};

// The interpolation pass: the node's step with the time left over after the last whole step.
class cInterpolateJob : public cJob, public cSingleton<cInterpolateJob> {
public:
    void Run(uintptr_t node) override;

    // Written before the batch starts and only read while it runs.
    float remainder = 0.0f;
};
