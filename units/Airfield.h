#pragma once
// Minimal: a land airfield as the unit that carries an air-base part: it fills the part from its
// scene properties or its "_airBase" save table, hands it its messages and steps it. Hangars,
// runway, cameras, failures and the creation message are not there yet.
#include "units/AirBase.h"
#include "units/Vehicle.h"

class MAirfield : public MVehicle, public MAirBaseCarrier {
public:
    MAirfield();
    ~MAirfield() override;

    MAirBase& AirBasePart() override { return airBase; }
    bool HandleMessage(const MNetEntMsg& message) override;
    void Load() override;
    void Save(cPropertySink& visitor) const override;
    // The world step's share of the base.
    void StepAirBase(float dt) { airBase.Update(dt); }

private:
    mutable MAirBase airBase{this};
};
