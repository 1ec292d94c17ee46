#pragma once
// An object that wants one call per world step outside the entity lists (command buildings and
// paratroopers use it). Registered without keep it is called once; with keep, every step until it
// unregisters. Tick may register, unregister or delete any ticker, itself included; a ticker
// registered during a step's walk is first ticked in the next step.
#include <cstdint>

class cStepTicker {
public:
    cStepTicker() = default;
    // Leaves the list.
    virtual ~cStepTicker();
    cStepTicker(const cStepTicker&) = delete;
    cStepTicker& operator=(const cStepTicker&) = delete;

    virtual void Tick(float dt) = 0;

    // Under the step-ticker lock: appends the ticker when it is not registered, then sets keep
    // and registered.
    void Register(bool keep);
    // Under the lock: unlinks the ticker and clears registered and keep.
    void Unregister();

    bool IsRegistered() const { return registered; }
    bool Keeps() const { return keep; }

private:
    friend void RunStepTickers(float dt);
    cStepTicker* previous = nullptr;
    cStepTicker* next = nullptr;
    bool registered = false;
    bool keep = false;
    // The number of the walk that was running or last ran when the ticker joined the list.
    uint32_t joinedWalk = 0;
};

// Ticks every registered ticker with dt, first to last; a ticker without keep is unregistered
// after its tick.
void RunStepTickers(float dt);
