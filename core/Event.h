#pragma once
// An unnamed event, created not signalled, with manual or automatic reset as its creator asks.
#include "core/SyncObject.h"
#include "platform/sync/SysEvent.h"

class cEvent : public cSyncObject {
public:
    explicit cEvent(bool manualReset) : event(manualReset, false) {}

    void Signal() override { event.Set(); }
    void Wait() override { event.Wait(platform::INFINITE); }
    void Reset() override { event.Reset(); }
    // Polls without waiting: true only when the event was signalled (an automatic event clears).
    bool TryWait() override { return event.Wait(0) == platform::WAIT_OBJECT_0; }

private:
    platform::cSysEvent event;
};
