#include "ai/AiCoordinator.h"

#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "core/math/Vector3Checks.h"
#include "ai/SupportManager.h"
#include "ai/spawn/SpawnPlacement.h"
#include "ai/strategy/ComposeAttackGroup.h"
#include "ai/strategy/UnitCollection.h"
#include "core/DebugLog.h"
#include "core/helpers/Interpolation.h"
#include "core/link/LinkRegistry.h"
#include "units/buildings/SpawnPointStock.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>

namespace {


// The side a spawn point serves: its command building's party, else its own.
int32_t SpawnPointSide(const SpawnPoint& point) {
    const SEntity* building = point.GetCommandBuilding();
    return building ? building->party : point.party;
}

std::vector<SEntity*> PartySpawnBases(int32_t party) {
    std::vector<SEntity*> bases;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return bases;
    for (SEntity* entity : world->TypeList(SpawnPoint::kTypeCode)) {
        const auto* point = dynamic_cast<const SpawnPoint*>(entity);
        if (point && point->spActive && SpawnPointSide(*point) == party) bases.push_back(entity);
    }
    return bases;
}

int32_t PlayerSkill(int32_t slot) {
    if (!g_World || slot < 0 || slot >= GameWorld::kSlots) return 0;
    const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
    return record ? record->aiSkill : 0;
}

} // namespace

void SortSpawnBasesByDistance(std::vector<SEntity*>& out, const std::vector<SEntity*>& bases, const cVector3& point) {
    std::vector<std::pair<float, SEntity*>> pairs;
    for (SEntity* base : bases)
        pairs.emplace_back(FlatDistanceSquared(base->GetWorldPosition(), point), base);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& pair : pairs)
        out.push_back(pair.second);
}

AiCoordinator::AiCoordinator(HighLvlAIPlayer* player, const char* kindName)
    : name(kindName), owner(player), party(player ? player->party : 0), enemyParty(OtherSide(party)) {}

AiCoordinator::~AiCoordinator() {
    for (AiGroup* group : groups) {
        GetLinkRegistry()->ReleaseIfLinked(group, this);
        if (group->coordinator == this) group->coordinator = nullptr;
    }
    groups.clear();
}

void AiCoordinator::OnSubjectDeleted(cLinkHandle* subject) {
    for (AiGroup* group : groups)
        if (static_cast<cLinkHandle*>(group) == subject) {
            RemoveGroup(group);
            return;
        }
}

void AiCoordinator::AddGroup(AiGroup* group) {
    if (!group || HasGroup(group)) return;
    groups.push_back(group);
    group->coordinator = this;
    GetLinkRegistry()->Acquire(group, this);
    updateRequested = true;
}

void AiCoordinator::RemoveGroup(AiGroup* group) {
    const auto it = std::find(groups.begin(), groups.end(), group);
    if (it == groups.end()) return;
    GetLinkRegistry()->ReleaseIfLinked(group, this);
    groups.erase(it);
    if (group->coordinator == this) group->coordinator = nullptr;
}

bool AiCoordinator::HasGroup(const AiGroup* group) const {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

void AiCoordinator::HandOver(AiGroup* group, AiCoordinator* other) {
    RemoveGroup(group);
    if (other) other->AddGroup(group);
}

bool AiCoordinator::TakeUpdateRequest() {
    const bool requested = updateRequested;
    updateRequested = false;
    return requested;
}

float AiCoordinator::GetGroupsCost() const {
    float sum = 0.0f;
    for (const AiGroup* group : groups)
        sum += group->GetCost();
    return sum;
}

bool AiCoordinator::RequestUnits(const cVector3* point, float amount, const std::vector<AiUnitDesc>& targets,
                                 const cString& callbackText, bool mixDomains) {
    if (amount < 0.5f || targets.empty()) return false;
    const std::vector<SEntity*> bases = PartySpawnBases(party);
    if (bases.empty()) return false;
    std::vector<SEntity*> sorted;
    SortSpawnBasesByDistance(sorted, bases, point ? *point : cVector3{});
    const AiParamBlock& p = HighLvlAI::GetParams();
    const int32_t mode = g_World ? g_World->GetGameMode() : kGameModeSingle;
    const bool keepExisting = mode >= kGameModeDuel;
    MSupportManager* support = MSupportManager::Instance();
    const float share = support ? support->GetPlayerResourceShare(owner->playerIndex) : 0.0f;
    float bestScore = -1e10f;
    SEntity* bestBase = nullptr;
    std::vector<AiUnitDesc> bestComposition;
    for (SEntity* base : sorted) {
        auto* spawnPoint = static_cast<SpawnPoint*>(base);
        std::vector<const MVehicleClass*> classes;
        for (const SpawnPoint::sStock& stock : MSpawnPointStock::GetAvailableStock(*spawnPoint, party == 1, false))
            if (const MVehicleClass* c = GetVehicleClass(stock.type, false)) classes.push_back(c);
        if (classes.empty()) continue;
        std::vector<AiUnitDesc> composition;
        if (keepExisting) CollectPartyUnits(party, composition, nullptr, true);
        const size_t existing = composition.size();
        const cVector3 at = base->GetWorldPosition();
        ComposeRequest request;
        request.resourceLimit = share;
        request.resourcePoints = amount;
        request.x = at.x;
        request.z = at.z;
        request.scaleExisting = keepExisting;
        request.allowMixing = mixDomains;
        request.distance = -1.0f;
        const float value = ComposeSkirmishAttackGroup(composition, targets, classes, request);
        composition.erase(composition.begin(), composition.begin() + static_cast<std::ptrdiff_t>(existing));
        if (composition.empty()) continue;
        const float score =
            BaseScore(p, sorted.size(), point != nullptr, point ? FlatDistanceSquared(at, *point) : 0.0f,
                      GetSlowestSpeed(composition), value);
        if (score > bestScore) {
            bestScore = score;
            bestBase = base;
            bestComposition = composition;
        }
    }
    if (!bestBase || !support) return false;
    // The composer picks one class per member with its equipment; a squadron's wing count is the
    // base's slot value for the class (its squad size in the base's stock lists, 3 when unlisted).
    const auto* base = static_cast<const SpawnPoint*>(bestBase);
    std::vector<MVehicleClass*> classes;
    std::vector<int32_t> equipment;
    std::vector<int32_t> wingCounts;
    int32_t units = 0;
    for (const AiUnitDesc& desc : bestComposition) {
        auto* c = const_cast<MVehicleClass*>(desc.vehicleClass);
        classes.push_back(c);
        equipment.push_back(desc.equipment);
        const int32_t wings = base->GetSquadSize(c->ClassIndex());
        wingCounts.push_back(wings);
        units += IsPlaneClass(c) ? std::max(1, wings) : 1;
    }
    DebugPrintf("HighLvlAIPlayer %d: %s requests %d units", owner->playerIndex, name.CStr(), units);
    support->Purchase(owner->playerIndex, classes, bestBase, PlayerSkill(owner->playerIndex), equipment, wingCounts,
                      nullptr, callbackText);
    return true;
}

float AiCoordinator::BaseScore(const AiParamBlock& p, size_t baseCount, bool hasPoint, float square, float speed,
                               float value) {
    if (baseCount <= 1) return 1.0f;
    float travel = p.travelTimeValue[0];
    if (hasPoint) travel = square <= 1e-10f || speed <= 0.0f ? 0.0f : std::sqrt(square) / speed;
    return LerpClamped(p.travelTimeValue[0], p.travelTimeMul1, p.travelTimeValue[1], p.travelTimeMul2, travel) * value;
}

void AiCoordinator::SpawnAgainst(const cString& callbackText, bool fromBases, bool fromUnits, int32_t baseKind) {
    if (HighLvlAI::IsSpawnBanned()) return;
    MSupportManager* support = MSupportManager::Instance();
    if (support && support->GetQueuedResource(owner->playerIndex) != 0.0f) return;
    std::vector<AiUnitDesc> targets;
    CollectForSide(enemyParty, fromBases, fromUnits, targets, nullptr, baseKind);
    const AiSlotSettings* settings = AiSlotSettings::ForSlot(HighLvlAIPlayer::currentPlayerIndex);
    const cVector3* point = settings && settings->quickSpawnTargetSet ? &settings->quickSpawnTargetPos : nullptr;
    RequestUnits(point, 1.0f, targets, callbackText, true);
}
