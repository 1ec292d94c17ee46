#pragma once
// The base of waitable objects. The base itself never blocks: Wait returns at once and TryWait
// reports success, so code written against the interface works with a "no wait" object too.
class cSyncObject {
public:
    virtual ~cSyncObject() = default;
    virtual void Signal() {}
    virtual void Wait() {}
    virtual void Reset() {}
    virtual bool TryWait() { return true; }
};
