#include "mission/Objective.h"

#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <iterator>
#include <strings.h>

cVector3 MObjectivePosition::GetPoint() const {
    return entity ? entity->GetWorldPosition() : pos;
}

bool MObjectivePosition::IsVisibleToLocalPlayer() const {
    if (!entity) return true;
    if (!g_World || !g_World->HasLocalPlayerSlot()) return false;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    if (!local || !IsValidParty(local->party)) return false;
    const MReconData* recon = GetReconData(entity);
    return recon && recon->GetReconState(local->party).EffectiveLevel() >= 2;
}

bool MObjective::HasId(const cString& other) const {
    return id.Length() == other.Length() && !id.CompareNoCase(other);
}

int32_t ObjectiveTypeFromName(const char* name) {
    static const char* const kNames[] = {"primary", "secondary", "hidden", "marker1", "marker2", "marker3"};
    if (!name) return MObjective::kOther;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kNames)); ++i)
        if (strcasecmp(name, kNames[i]) == 0) return i;
    return MObjective::kOther;
}
