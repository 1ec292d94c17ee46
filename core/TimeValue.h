#pragma once
// A time stamp: a tick count together with its rate, so stamps of different sources can be
// combined. A stamp of another rate is first converted to this stamp's rate (ticks times this rate
// divided by the other rate, truncated); the product is formed in 128 bits, so large counts do
// not overflow, and a result beyond 64 bits is clamped.
#include <cstdint>

class cTimeValue {
public:
    cTimeValue() = default;
    cTimeValue(int64_t ticks, int64_t ticksPerSecond) : ticks(ticks), ticksPerSecond(ticksPerSecond) {}

    // {this - other, this rate}.
    cTimeValue Difference(const cTimeValue& other) const;
    // {this + other, this rate}.
    cTimeValue Sum(const cTimeValue& other) const;
    void AddInPlace(const cTimeValue& other);
    // With equal rates the ticks are compared; otherwise only whole seconds.
    bool IsBefore(const cTimeValue& other) const;

    // ticks / ticksPerSecond in single precision.
    float ToSeconds() const;
    // The other stamp's ticks at this stamp's rate.
    int64_t ConvertTicks(const cTimeValue& other) const;

    int64_t Ticks() const { return ticks; }
    int64_t TicksPerSecond() const { return ticksPerSecond; }

    bool operator==(const cTimeValue&) const = default;

private:
    int64_t ticks = 0;
    int64_t ticksPerSecond = 1;
};
