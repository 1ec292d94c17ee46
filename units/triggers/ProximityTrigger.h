#pragma once
// Fires when its owner comes within range of the target, measured across the water (height is
// not counted). A target entity that goes ends the trigger without a call.
#include "core/link/LinkObserver.h"
#include "world/OrderTarget.h"
#include "units/triggers/ScriptTrigger.h"

class ProximityTrigger : public ScriptTrigger, public cLinkObserver {
public:
    // Links itself to the target's entity, when it has one (the link goes with the trigger).
    ProximityTrigger(const OrderTarget& target, float range);

    void Update(float dt) override;
    void OnSubjectDeleted(cLinkHandle* subject) override;

    float RangeSquared() const { return rangeSquared; }

private:
    OrderTarget target;
    float rangeSquared;
};
