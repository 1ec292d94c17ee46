#pragma once
// A helper that a unit's command part owns and steps each world step (as its AI helper): it serves
// that unit part.
#include "units/GameUnit.h"

class UnitHelper : public MGameUnitHelper {
public:
    explicit UnitHelper(MGameUnit* unitPart) : unitPart(unitPart) {}
    virtual void Update(float dt) = 0;
    void Step(float dt) override { Update(dt); }

    MGameUnit* UnitPart() const { return unitPart; }

protected:
    MGameUnit* unitPart;
};
