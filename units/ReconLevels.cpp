#include "units/ReconLevels.h"

#include "units/ReconData.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <strings.h>

namespace {

// The state of a valid party for a unit with recon data, else null.
const ReconState* StateFor(int32_t party, SEntity* unit) {
    if (!IsValidParty(party)) return nullptr;
    const MReconData* data = GetReconData(unit);
    return data ? &data->GetReconState(party) : nullptr;
}

} // namespace

int32_t GetPartyRelation(int32_t a, int32_t b) {
    if (a == b) return PartyRelation::kSame;
    if (a == 2 || b == 2) return PartyRelation::kNeutral;
    return PartyRelation::kHostile;
}

int32_t GetLocalPartyRelation(int32_t party) {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return GetPartyRelation(local ? local->party : 0, party);
}

MReconData* GetReconData(SEntity* entity) {
    if (!entity || !entity->IsType(EntityType::kNetEntity)) return nullptr;
    return entity->GetNetEntity();
}

int32_t GetReconLevel(int32_t party, SEntity* unit) {
    const ReconState* state = StateFor(party, unit);
    if (!state || state->EffectiveLevel() < DetectionLevel::kIdentified) return ReconLevel::kUnknown;
    return GetPartyRelation(party, unit->party);
}

SEntity* GetVisibleForParty(int32_t party, SEntity* entity) {
    if (!entity) return nullptr;
    if (!GetReconData(entity)) return entity;
    const ReconState* state = StateFor(party, entity);
    return state && state->EffectiveLevel() >= DetectionLevel::kDetected ? entity : nullptr;
}

cString GetReconDisplayName(int32_t party, SEntity* unit) {
    const ReconState* state = StateFor(party, unit);
    if (state && state->EffectiveLevel() >= DetectionLevel::kIdentified) return cString(unit->GetGuiName());
    return cString("globals.unknown");
}

int32_t ReconLevelFromName(cString name) {
    static const char* const kNames[] = {"OWN", "ENEMY", "NEUTRAL", "UNKNOWN"};
    if (name.Length() == 0) return ReconLevel::kInvalid;
    for (int32_t i = 0; i < 4; ++i)
        if (name.EqualsNoCase(kNames[i])) return i;
    return ReconLevel::kInvalid;
}
