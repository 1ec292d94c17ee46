#pragma once
// The fixed-step world update. Each in-game frame hands its game frame time to UpdateWorld, which
// adds it to the clock's accumulator and runs one step per whole 0.05 s it holds. A step advances
// the clock, hands every stepped entity's update node to the worker pool in three passes over the
// five update lists (one batch per list, the lists in order; the nodes go in chunks cut by what
// each cost in the same pass of the last step, see StepChunks.h), then runs physics, buoyancy, the
// spatial grid, the step tickers, the queued hits, script calls and think timers, the session
// block, the removals and the deferred deletion, in that order. The time left over is handed to
// every node by an interpolation pass, so that drawing sits between the last two steps.
//
// Everything here runs on the main thread; only the passes' jobs run on the workers, and the main
// thread waits for every batch, so the passes and the items after them never overlap. Before and
// after each batch the step publishers publish (StepPublisher.h).
class cWorkerPool;

// Main thread only. A frame time that is negative or not finite counts as 0.
void UpdateWorld(float dt);

// Replays the tail of a step outside the step loop, so that entities spawned at run time
// (settleOnly) or by the scene loader join the lists and initialise at once. Touches neither the
// clock nor the passes.
void InitNewEntities(bool settleOnly);

// The three passes of one step, and the interpolation pass with the given remainder.
void RunStepPasses();
void RunInterpolationPass(float remainder);

// The pool the passes use; null (the default) is the process's job batch. Benchmarks and tests
// that size their own pool set it.
void SetWorldJobPool(cWorkerPool* pool);
