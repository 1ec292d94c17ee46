#include "core/thread/JobBatch.h"

#include "platform/env/Environment.h"

cJobBatch::cJobBatch() : cWorkerPool(platform::GetProcessorCount()) {}

cJobBatch* GetJobBatch() {
    return cJobBatch::GetOrCreate();
}
