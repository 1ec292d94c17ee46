#pragma once
// The abstract frame clock and the one global clock pointer (Instance). The application ticks it
// once per frame; readers of absolute time call Now.
#include "core/RegisteredSingleton.h"
#include "core/TimeValue.h"

class cClock : public cRegisteredSingleton<cClock> {
public:
    ~cClock() override = default;

    virtual void Reset() = 0;
    virtual void Tick() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual cTimeValue GetCurrent() const = 0;
    virtual cTimeValue GetPrevious() const = 0;
    virtual cTimeValue GetElapsed() const = 0;
    virtual cTimeValue Now() const = 0;
    virtual void SetFixedStep(int32_t milliseconds) {}
    virtual void ClearFixedStep() {}
};
