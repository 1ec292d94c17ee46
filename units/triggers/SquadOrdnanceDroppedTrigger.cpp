#include "units/triggers/SquadOrdnanceDroppedTrigger.h"

#include "world/update/PriorityList.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"

void SquadOrdnanceDroppedTrigger::AttachTo(cPriorityList* list) {
    ScriptTrigger::AttachTo(list);
    squadron = MPlaneSquadron::FromEntity(list ? list->Owner() : nullptr);
}

void SquadOrdnanceDroppedTrigger::Update(float dt) {
    if (!squadron) {
        RequestRemove();
        return;
    }
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place) {
        MPlane* plane = MPlane::FromEntity(squadron->Plane(place));
        if (plane && plane->IsArmed(0)) return;
    }
    Fire();
}
