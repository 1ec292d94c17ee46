#include "units/traffic/SceneTrafficGroup.h"

#include "units/VehicleModelClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficView.h"
#include "world/entity/Entity.h"
#include "world/paths/PathBase.h"
#include "world/scene/Landscape.h"

#include <algorithm>

SceneTrafficGroup::SceneTrafficGroup(TrafficItem* parent, const TrafficParams& record, TrafficManager* manager,
                                     const char* name)
    : TrafficGroup(parent, record, manager, name), record(&record) {
    PathBase* path = params.path;
    if (path && path->GetPointCount() > 0) {
        const int32_t last = path->GetPointCount() - 1;
        const int32_t from = std::clamp(std::min(params.startPt, params.endPt), 0, last);
        const int32_t to = std::clamp(std::max(params.startPt, params.endPt), 0, last);
        for (int32_t i = from; i <= to; ++i)
            box.AddPoint(path->GetWorldPoint(i));
        box.min = box.min - margin;
        box.max = box.max + margin;
    }
    if (SEntity* chosen = ChooseBuilding()) {
        building.emplace(chosen);
        tied = true;
    }
    party = 0;
    ApplyPartyPairs();
    party = 1;
    ApplyPartyPairs();
    party = kNoParty;
}

SEntity* SceneTrafficGroup::ChooseBuilding() const {
    PathBase* path = params.path;
    if (!ground || !path) return nullptr;
    SEntity* chosen = nullptr;
    float best = kBuildingRangeSquared;
    for (SEntity* child = ground->firstChild; child; child = child->nextSibling) {
        if (!child->IsType(EntityType::kCommandBuilding)) continue;
        const cVector3 at = child->GetWorldPosition();
        float d = PathBase::kNoDistance;
        for (int32_t i = 0; i < path->GetPointCount(); ++i)
            d = std::min(d, (path->GetWorldPoint(i) - at).LengthSquared());
        if (d < best) {
            best = d;
            chosen = child;
        }
    }
    return chosen;
}

bool SceneTrafficGroup::IsActive() {
    if (!View().IsBoxVisible(box)) return false;
    if (tied && !Building()) {
        SEntity* chosen = ChooseBuilding();
        tied = chosen != nullptr;
        if (chosen) building.emplace(chosen);
    }
    if (SEntity* held = Building()) {
        const int32_t heldParty = held->party;
        if (heldParty != party) {
            party = heldParty;
            ApplyPartyPairs();
            return false;
        }
        return party < 2;
    }
    party = View().LocalParty() == 0 ? 1 : 0;
    ApplyPartyPairs();
    return true;
}

void SceneTrafficGroup::ApplyPartyPairs() {
    if (!manager) return;
    const bool forward = party == 0;
    if (soldiers) {
        const cPartyPairIndex& pairs = manager->SoldierPairIndex();
        for (MSceneObjectClass*& entry : classes)
            for (int32_t after = -1; entry;) {
                const auto match = pairs.NextAfter(entry->Name(), forward, after);
                if (!match) break;
                after = match->ordinal;
                if (MSoldierClass* found = MSoldierClass::Get(*match->replacement)) entry = found;
            }
        return;
    }
    const cPartyPairIndex& pairs = manager->VehiclePairIndex();
    for (MSceneObjectClass*& entry : classes)
        for (int32_t after = -1;;) {
            const auto* model = dynamic_cast<const MVehicleModelClass*>(entry);
            const MVehicleClass* vehicle = model ? model->VehicleClass() : nullptr;
            if (!vehicle) break;
            const auto match = pairs.NextAfter(vehicle->Name(), forward, after);
            if (!match) break;
            after = match->ordinal;
            if (MVehicleClass* found = FindVehicleClassByName(*match->replacement))
                entry = found->GetVehicleModelClass();
        }
}
