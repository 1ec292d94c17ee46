// The publishers form a list walked with two cursors, as the step tickers' is: a publisher that
// leaves the list while the walk runs (from its own Publish or another's) moves the cursors past
// itself, so the walk never reads one that has left or been deleted. One that joins during a walk
// is appended and published by the same walk.
#include "world/update/StepPublisher.h"

#include "core/LockGuard.h"
#include "world/update/WorldLocks.h"

#include <atomic>

namespace {

cStepPublisher* first = nullptr;
cStepPublisher* last = nullptr;
cStepPublisher* walkNext = nullptr;
bool walking = false;

// Written by the main thread only while no batch runs; the workers read it inside a batch, after
// the pool's hand-over, and other threads may look at it at any time.
std::atomic<bool> batchRunning{false};

} // namespace

cStepPublisher::~cStepPublisher() {
    Unregister();
}

void cStepPublisher::Register() {
    cLockGuard guard(GetStepPublisherLock());
    if (registered) return;
    previous = last;
    next = nullptr;
    if (last)
        last->next = this;
    else
        first = this;
    last = this;
    registered = true;
    // Joining behind the publisher being published: the walk has no next one yet.
    if (walking && !walkNext) walkNext = this;
}

void cStepPublisher::Unregister() {
    cLockGuard guard(GetStepPublisherLock());
    if (!registered) return;
    if (walkNext == this) walkNext = next;
    if (previous)
        previous->next = next;
    else
        first = next;
    if (next)
        next->previous = previous;
    else
        last = previous;
    previous = nullptr;
    next = nullptr;
    registered = false;
}

void PublishStepValues() {
    cLockGuard guard(GetStepPublisherLock());
    walking = true;
    for (cStepPublisher* current = first; current; current = walkNext) {
        walkNext = current->next;
        current->Publish();
    }
    walkNext = nullptr;
    walking = false;
}

bool InStepBatch() {
    return batchRunning.load(std::memory_order_relaxed);
}

cStepBatchScope::cStepBatchScope() {
    batchRunning.store(true, std::memory_order_relaxed);
}

cStepBatchScope::~cStepBatchScope() {
    batchRunning.store(false, std::memory_order_relaxed);
}
