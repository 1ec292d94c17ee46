#pragma once
// The submarine's body: it floats like any hull, and each step a correction takes away upward
// velocity (and adds downward velocity) to bring it to the height of its depth level, slowing
// over the last seconds before the target. The correction only ever pushes down or slows a rise:
// the buoyancy raises the submarine.
#include "units/naval/ShipHull.h"

class MSubmarine;

class MSubmarineHull : public MShipHull {
public:
    MSubmarineHull(MSubmarine* owner, Dyn::Scene* scene);
    void Step(float dt) override;

private:
    MSubmarine* submarine;
};
