#pragma once
// Minimal: the aircraft carrier as a ship that carries an air-base part: scene slots and stock, its
// messages and failures, its step and its "_airBase" save, and a runway at the ship's origin; no
// deck camera, deck points ("liftexitpoint", "runwaycenter"), elevator, deck traffic or creation
// message yet.
#include "units/AirBase.h"
#include "units/Ship.h"

class MMothership : public MShip, public MAirBaseCarrier {
public:
    static constexpr int32_t kTypeCode = 9;

    explicit MMothership(bool lowRange = true, int32_t wantedId = 0);
    ~MMothership() override;

    MAirBase& AirBasePart() override { return airBase; }
    // The failure messages, then the air-base messages, then the ship's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The ship's, then the runway from the class and the air-base part from the scene or the save.
    void Load() override;
    // The ship's, then "_airBase" and an empty "_motherShip".
    void Save(cPropertySink& visitor) const override;
    // The ship's step, then the air base's.
    void Step(float dt) override;
    // "attackmove" is refused, "launchairstrike" taken; -1 for any other (the ship decides).
    static int32_t OrderAnswer(const char* name);

private:
    mutable MAirBase airBase{this};
};
