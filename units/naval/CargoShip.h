#pragma once
// The cargo ship (type 11, unit category 5). Lying idle, it looks about every two seconds for a
// command building of another party whose landing radius it is in, and tells the warnings of
// the capture it could start there.
#include "units/naval/Ship.h"

class MCargoShip : public MShip {
public:
    static constexpr int32_t kTypeCode = 11;
    // Below this forward speed (m/s) the ship lies still.
    static constexpr float kStillSpeed = 0.5f;

    explicit MCargoShip(bool lowRange = true, int32_t wantedId = 0) : MShip(kTypeCode, lowRange, wantedId) {}
    int32_t GetCategory() const override { return 5; }

    // The ship's own step, then the building check.
    void Step(float dt) override;
    // The check of one step: while the timer lies above 1 s and the navigator has nothing to do,
    // a foreign building's landing radius around the ship raises the capture warning and restarts
    // the timer; the timer otherwise grows by dt and starts again past 2 s. True when it warned.
    bool StepBuildingCheck(float dt);
    // The ship has a navigator, no order that wants a target, and lies still.
    bool NavigatorIdle() const;

    // Seconds since the last check.
    float checkTimer = 0.0f;
};
