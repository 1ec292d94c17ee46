#pragma once
// Fires once no plane of its squadron carries ordnance any more. The squadron is the entity whose
// host the trigger joins; an owner that is no squadron ends the trigger without a call.
#include "units/triggers/ScriptTrigger.h"

class MPlaneSquadron;

class SquadOrdnanceDroppedTrigger : public ScriptTrigger {
public:
    SquadOrdnanceDroppedTrigger() = default;

    // Joins the host and keeps the host's entity as the squadron.
    void AttachTo(cPriorityList* list) override;
    void Update(float dt) override;

    MPlaneSquadron* Squadron() const { return squadron; }

private:
    MPlaneSquadron* squadron = nullptr;
};
