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

cStepTicker* tickersFirst = nullptr;
cStepTicker* tickersLast = nullptr;
// The walk's cursors; null outside RunStepTickers.
cStepTicker* tickerWalkCurrent = nullptr;
cStepTicker* tickerWalkNext = nullptr;
uint32_t tickerWalkNumber = 0;

} // namespace

cStepTicker::~cStepTicker() {
    Unregister();
}

void cStepTicker::Register(bool keepTicking) {
    cLockGuard guard(GetStepTickerLock());
    if (!registered) {
        previous = tickersLast;
        next = nullptr;
        if (tickersLast)
            tickersLast->next = this;
        else
            tickersFirst = this;
        tickersLast = this;
        joinedWalk = tickerWalkNumber;
    }
    keep = keepTicking;
    registered = true;
}

void cStepTicker::Unregister() {
    cLockGuard guard(GetStepTickerLock());
    if (registered) {
        if (tickerWalkCurrent == this) tickerWalkCurrent = nullptr;
        if (tickerWalkNext == this) tickerWalkNext = next;
        if (previous)
            previous->next = next;
        else
            tickersFirst = next;
        if (next)
            next->previous = previous;
        else
            tickersLast = previous;
        previous = nullptr;
        next = nullptr;
    }
    registered = false;
    keep = false;
}

void RunStepTickers(float dt) {
    ++tickerWalkNumber;
    for (tickerWalkCurrent = tickersFirst; tickerWalkCurrent; tickerWalkCurrent = tickerWalkNext) {
        tickerWalkNext = tickerWalkCurrent->next;
        if (tickerWalkCurrent->joinedWalk == tickerWalkNumber) continue;
        tickerWalkCurrent->Tick(dt);
        // Null when the ticker left the list during its tick.
        if (tickerWalkCurrent && !tickerWalkCurrent->keep) tickerWalkCurrent->Unregister();
    }
    tickerWalkNext = nullptr;
}
