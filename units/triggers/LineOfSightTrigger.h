#pragma once
// Fires when the target entity is within range of its owner (in three dimensions) and a segment
// from the owner to the target strikes the target first. Within range the segment is tested on the
// first step and then at most every half second; out of range the wait keeps its value. A target
// that goes ends the trigger without a call.
#include "core/link/LinkObserver.h"
#include "world/OrderTarget.h"
#include "units/triggers/ScriptTrigger.h"

class LineOfSightTrigger : public ScriptTrigger, public cLinkObserver {
public:
    static constexpr float kCheckInterval = 0.5f;

    // Links itself to the target (the link goes with the trigger); a null target ends the trigger
    // on its first step.
    LineOfSightTrigger(SEntity* target, float range);

    void Update(float dt) override;
    void OnSubjectDeleted(cLinkHandle* subject) override;

    float RangeSquared() const { return rangeSquared; }
    float CheckTimer() const { return checkTimer; }

private:
    OrderTarget target;
    float rangeSquared;
    float checkTimer = 0.0f;
};
