#pragma once
// The process's worker pool, created on first use with one thread per processor but one (the
// caller makes up the last) and destroyed with the other singletons.
#include "core/Singleton.h"
#include "core/thread/WorkerPool.h"

class cJobBatch : public cSingleton<cJobBatch>, public cWorkerPool {
public:
    // Sized from NUMBER_OF_PROCESSORS (the processor count when unset).
    cJobBatch();
};

cJobBatch* GetJobBatch();
