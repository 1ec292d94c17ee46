#include "ai/coordinators/AiCoordinators.h"

#include "ai/AiCommand.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/SupportManager.h"
#include "ai/strategy/UnitCollection.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Vector3Checks.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <cmath>
#include <cstdio>

namespace {

float AggressiveRatio(const AiCoordinator& c) {
    const AiSlotSettings* settings = AiSlotSettings::ForSlot(c.owner->playerIndex);
    return settings ? settings->aggressiveRatio : AiSlotSettings::kDefaultRatio;
}

std::vector<SEntity*> CapturePoints() {
    std::vector<SEntity*> points;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return points;
    for (SEntity* e : world->TypeList(EntityType::kCommandBuilding))
        if (e->CheckStateFlags()) points.push_back(e);
    return points;
}

bool FreeForCapture(const AiGroup* group, int32_t party) {
    return group->HasCaptureUnit() && !group->HasObjectiveMember(party);
}

bool HasPendingSpawn(int32_t slot) {
    const MSupportManager* support = MSupportManager::Instance();
    return support && support->GetQueuedResource(slot) != 0.0f;
}

// The enemy units near the point as targets; the point's own record when none is near.
std::vector<AiUnitDesc> DefendersOf(SEntity* point, int32_t enemyParty) {
    std::vector<AiUnitDesc> all;
    CollectPartyUnits(enemyParty, all, nullptr, false);
    const float range = HighLvlAI::GetParams().captureCollectDefendersDist;
    const cVector3 at = point->GetWorldPosition();
    std::vector<AiUnitDesc> near;
    for (const AiUnitDesc& desc : all) {
        const float dx = desc.x - at.x;
        const float dz = desc.z - at.z;
        if (desc.hasPosition && dx * dx + dz * dz < range * range) near.push_back(desc);
    }
    if (near.empty()) near.push_back(MakeAiUnitDesc(point, 1));
    return near;
}

// The share of the resources the Defend coordinator may spend, by island-capture parameter set.
float DefendResourcePercent() {
    const int32_t index = HighLvlAI::GetParamSetIndex();
    const HighLvlAIGlobalsStore* store = GetHighLvlAIGlobalsStore();
    if (!store || index < 0 || index >= static_cast<int32_t>(store->defendResourcePercent.size())) return 0.0f;
    return store->defendResourcePercent[static_cast<size_t>(index)];
}

cString TextWithId(const char* prefix, const SEntity* object) {
    char text[32];
    std::snprintf(text, sizeof(text), "%s%d", prefix, object ? object->Id() : 0);
    return cString(text);
}

} // namespace

// --- Defend ---

void DefendCoordinator::AssignTarget(AiGroup* group, SEntity* object) {
    if (!group->HasCaptureUnit())
        group->DefendPosition();
    else if (object)
        group->PatrolTo(object->GetWorldPosition());
}

void DefendCoordinator::Update() {
    HighLvlAIPlayer* player = owner;
    // Free groups go capturing; the others hold what they guard.
    const std::vector<AiGroup*> current = groups;
    for (AiGroup* group : current) {
        if (FreeForCapture(group, party))
            HandOver(group, player->capture);
        else
            group->DefendPosition();
    }
}

// --- Capture ---

void CaptureCoordinator::AssignTarget(AiGroup* group, SEntity* point) {
    if (!point) return;
    if (point->aiGroup && point->aiGroup != group)
        group->Attack(point->aiGroup, AggressiveRatio(*this));
    else if (group->HasFixedUnit())
        group->DefendPosition();
    else
        group->PatrolTo(point->GetWorldPosition());
}

void CaptureCoordinator::Update() {
    const float now = GetWorldClock().worldTime;
    const float dt = lastUpdateTime < 0.0f ? 0.0f : std::max(0.0f, now - lastUpdateTime);
    lastUpdateTime = now;
    elapsed += dt;
    sinceSpawn += dt;
    const AiParamBlock& p = HighLvlAI::GetParams();
    std::vector<SEntity*> targets;
    for (SEntity* point : CapturePoints())
        if (point->party != party) targets.push_back(point);
    // Each group goes at the nearest point the party does not hold; without one it attacks.
    const std::vector<AiGroup*> current = groups;
    for (AiGroup* group : current) {
        SEntity* best = nullptr;
        float bestSquare = 1e20f;
        for (SEntity* point : targets) {
            if (group->HasMember(point)) continue;
            const float square = FlatDistanceSquared(group->GetLeaderPosition(), point->GetWorldPosition());
            if (square < bestSquare) {
                bestSquare = square;
                best = point;
            }
        }
        if (best)
            AssignTarget(group, best);
        else
            HandOver(group, owner->attack);
    }
    if (targets.empty() || HasPendingSpawn(owner->playerIndex)) return;
    const float delay =
        LerpClamped(0.0f, p.captureSpawnDelay[0], p.captureSpawnDelayTime, p.captureSpawnDelay[1], elapsed);
    if (sinceSpawn <= delay) return;
    const MSupportManager* support = MSupportManager::Instance();
    const float share = support ? support->GetFreeResource(owner->playerIndex) : 0.0f;
    const float budget = (1.0f - DefendResourcePercent()) * share - GetGroupsCost();
    if (budget < 1.0f) return;
    SEntity* point = targets.front();
    const float amount = std::min(budget, p.captureMinimalResource);
    const cVector3 at = point->GetWorldPosition();
    if (RequestUnits(&at, amount, DefendersOf(point, enemyParty), TextWithId("[capture]", point), false))
        sinceSpawn = 0.0f;
}

// --- Attack and Sell ---

void AttackCoordinator::AttackBestTarget(AiCoordinator& coordinator, AiGroup* group, float ratio) {
    const AiParamBlock& p = HighLvlAI::GetParams();
    const AiGroup* current = group->Command() && group->Command()->IsType(AiCommandType::kAttack)
                                 ? static_cast<const AiCommandAttack*>(group->Command())->Target()
                                 : nullptr;
    float best = -999999.0f;
    AiGroup* kept = nullptr;
    for (AiGroup* enemy : AiGroup::OfParty(coordinator.enemyParty)) {
        if (enemy->IsEmpty()) continue;
        const float value = AiGroupVsAiGroupValue(*group, *enemy, false, -1.0f, nullptr, false, 1.0f);
        const float near = LerpClamped(p.freeAttackNearDist, 1.0f, p.freeAttackFarDist, 0.1f,
                                       FlatDistance(group->GetLeaderPosition(), enemy->GetLeaderPosition()));
        const float objective = enemy->HasObjectiveMember(coordinator.party) ? p.freeAttackObjectiveTargetMul : 1.0f;
        const float existing = enemy == current ? p.freeAttackExistingTargetMul : 1.0f;
        const float score = near * value * objective * existing;
        if (score > best) {
            best = score;
            kept = enemy;
        }
    }
    if (kept) group->Attack(kept, ratio);
}

void AttackCoordinator::Update() {
    const std::vector<AiGroup*> current = groups;
    for (AiGroup* group : current)
        AttackBestTarget(*this, group, AggressiveRatio(*this));
}

void SellCoordinator::Update() {
    for (size_t i = 0; i < groups.size(); ++i)
        if (AiGroup* split = groups[i]->SplitOffAirUnits()) AddGroup(split);
    for (AiGroup* group : groups)
        if (!group->IsSelling()) group->SetCommand(new AiCommandSelling(group));
}

// --- The single modes ---

AiGroup* FindNearestPartyGroup(const cVector3& point, int32_t party, float& squareOut) {
    AiGroup* nearest = nullptr;
    squareOut = -1.0f;
    for (AiGroup* group : AiGroup::OfParty(party)) {
        if (group->IsEmpty()) continue;
        const float square = FlatDistanceSquared(group->GetLeaderPosition(), point);
        if (!nearest || square < squareOut) {
            nearest = group;
            squareOut = square;
        }
    }
    return nearest;
}

cVector3 GetPartyCentroid(int32_t party) {
    float total = 0.0f;
    cVector3 sum{};
    for (const AiGroup* group : AiGroup::OfParty(party)) {
        if (group->IsEmpty()) continue;
        const float strength = group->GetStrength();
        const cVector3 at = group->GetLeaderPosition();
        sum = cVector3{sum.x + strength * at.x, sum.y + strength * at.y, sum.z + strength * at.z};
        total += strength;
    }
    // Groups of no strength have no centre: the world zero point.
    if (!(total > 0.0f)) return cVector3{};
    return cVector3{sum.x / total, sum.y / total, sum.z / total};
}

bool SingleModeCoordinator::TakeUpdateRequest() {
    const bool requested = AiCoordinator::TakeUpdateRequest();
    if (!groups.empty() && !groups.front()->IsBusy()) return true;
    return requested;
}

void SingleModeCoordinator::Update() {
    if (groups.empty()) {
        SpawnAgainst(callbackText, fromBases, !fromBases, BaseKind());
        HighLvlAIPlayer::ScheduleUpdate(HighLvlAIPlayer::currentPlayerIndex, 0.5f);
        return;
    }
    UpdateGroup(groups.front());
}

void DuelCoordinator::UpdateGroup(AiGroup* group) {
    const cVector3 at = group->GetLeaderPosition();
    float square = -1.0f;
    AiGroup* enemy = FindNearestPartyGroup(at, enemyParty, square);
    if (!enemy) {
        group->MoveTo(GetPartyCentroid(party), 1.0f);
        return;
    }
    int32_t own = 0;
    for (const AiGroup* g : AiGroup::OfParty(party))
        own += g->IsEmpty() ? 0 : 1;
    if (square < 1.6e7f || own < 2) {
        group->Attack(enemy, 1.0f);
        return;
    }
    const cVector3 mine = GetPartyCentroid(party);
    const cVector3 theirs = GetPartyCentroid(enemyParty);
    const cVector3 d{at.x - mine.x, at.y - mine.y, at.z - mine.z};
    const float f = LerpClamped(500.0f, 0.0f, 2000.0f, 1.0f, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    group->MoveTo(
        cVector3{f * mine.x + (1 - f) * theirs.x, f * mine.y + (1 - f) * theirs.y, f * mine.z + (1 - f) * theirs.z},
        1.0f);
}

void EscortCoordinator::UpdateGroup(AiGroup* group) {
    AttackCoordinator::AttackBestTarget(*this, group, 1.0f);
}

void SiegeCoordinator::UpdateGroup(AiGroup* group) {
    AttackCoordinator::AttackBestTarget(*this, group, 1.0f);
}

void CompetitiveCoordinator::UpdateGroup(AiGroup* group) {
    AttackCoordinator::AttackBestTarget(*this, group, 1.0f);
}
