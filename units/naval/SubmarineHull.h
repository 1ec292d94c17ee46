#pragma once
// The submarine's body: it floats like any hull, and each step a correction takes away upward
// velocity (and adds downward velocity) to bring it to the height of its depth level, slowing
// over the last seconds before the target. The correction only ever pushes down or slows a rise:
// the buoyancy raises the submarine.
#include "units/naval/ShipHull.h"

//
// The body carries the periscope's shape. It rises and sinks with the periscope; when it touches
// another ship the periscope breaks: the part is hidden, the submarine waits for its repair and the
// shape stops reporting hits until the periscope is restored.
class MSubmarine;

class MSubmarineHull : public MShipHull {
public:
    MSubmarineHull(MSubmarine* owner, Dyn::Scene* scene);
    // A periscope struck in the last physics step breaks first.
    void Step(float dt) override;

    // Nothing without a periscope shape, or when it is broken already.
    void BreakPeriscope() override;
    // Nothing without a periscope shape.
    void RestorePeriscope() override;
    bool IsPeriscopeBroken() const override;
    // The shape follows the periscope part, rise metres above its rest.
    void RaisePeriscopeShape(float rise);

    // The body's shape made from the periscope's hull, or null.
    Dyn::Shape* periscopeShapeBody = nullptr;

private:
    MSubmarine* submarine;
};
