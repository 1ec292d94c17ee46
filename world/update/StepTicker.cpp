// The ticker list is walked with two cursors, the ticker being ticked and the one after it. A
// ticker leaving the list while the walk runs (from its own Tick or another's, by Unregister or by
// its destructor) moves the cursors past itself, so the walk never reads a ticker that has left
// the list or been deleted, and an unregistered ticker is not ticked again in the same walk.
// Tickers that join during a walk are numbered with that walk and passed over by it, so a ticker
// that re-registers itself in every tick cannot keep one walk going for ever.
#include "world/update/StepTicker.h"

#include "world/update/WorldLocks.h"
#include "core/LockGuard.h"

namespace {

cStepTicker* first = nullptr;
cStepTicker* last = nullptr;
// The walk's cursors; null outside RunStepTickers.
cStepTicker* walkCurrent = nullptr;
cStepTicker* walkNext = nullptr;
uint32_t walkNumber = 0;

} // namespace

cStepTicker::~cStepTicker() {
    Unregister();
}

void cStepTicker::Register(bool keepTicking) {
    cLockGuard guard(GetStepTickerLock());
    if (!registered) {
        previous = last;
        next = nullptr;
        if (last)
            last->next = this;
        else
            first = this;
        last = this;
        joinedWalk = walkNumber;
    }
    keep = keepTicking;
    registered = true;
}

void cStepTicker::Unregister() {
    cLockGuard guard(GetStepTickerLock());
    if (registered) {
        if (walkCurrent == this) walkCurrent = nullptr;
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
    }
    registered = false;
    keep = false;
}

void RunStepTickers(float dt) {
    ++walkNumber;
    for (walkCurrent = first; walkCurrent; walkCurrent = walkNext) {
        walkNext = walkCurrent->next;
        if (walkCurrent->joinedWalk == walkNumber) continue;
        walkCurrent->Tick(dt);
        // Null when the ticker left the list during its tick.
        if (walkCurrent && !walkCurrent->keep) walkCurrent->Unregister();
    }
    walkNext = nullptr;
}
