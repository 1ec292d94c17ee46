#pragma once
// A clock that stands at one millisecond: what the telemetry stamps and session ids read in the
// tests and the test helper programs comes out the same on every run.
#include "core/Clock.h"

class cStillClock : public cClock {
public:
    void Reset() override {}
    void Tick() override {}
    void Pause() override {}
    void Resume() override {}
    cTimeValue GetCurrent() const override { return {0, 1000}; }
    cTimeValue GetPrevious() const override { return {0, 1000}; }
    cTimeValue GetElapsed() const override { return {0, 1000}; }
    cTimeValue Now() const override { return {0, 1000}; }
};
