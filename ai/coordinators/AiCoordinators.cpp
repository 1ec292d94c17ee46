#include "ai/coordinators/AiCoordinators.h"

#include "ai/AiCommand.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/SupportManager.h"
#include "ai/coordinators/CaptureGain.h"
#include "ai/coordinators/CapturePairing.h"
#include "ai/coordinators/Threat.h"
#include "ai/strategy/CaptureWeight.h"
#include "ai/strategy/UnitCollection.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Vector3Checks.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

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

SEntity* DefendCoordinator::FindDefendedObject(const AiGroup* group, const std::vector<SEntity*>& objects) {
    if (!group->HasCaptureUnit()) return group->GetLeader();
    for (SEntity* object : objects)
        if (group->IsPatrollingTo(object->GetWorldPosition())) return object;
    return nullptr;
}

void DefendCoordinator::AssignTarget(AiGroup* group, SEntity* object) {
    if (!group->HasCaptureUnit())
        group->DefendPosition();
    else if (object)
        group->PatrolTo(object->GetWorldPosition());
}

void DefendCoordinator::Update() {
    std::vector<SEntity*> objects;
    for (const AiGroup* group : groups)
        group->CollectDefendedObjects(party, objects);
    struct Pressed {
        SEntity* object;
        Threat threat;
        float remaining;
    };
    std::vector<Pressed> pressed;
    for (SEntity* object : objects) {
        Threat threat;
        ComputeThreat(party, object, &threat);
        if (!(threat.enemyStrength > 0.0f)) continue;
        const float required = threat.resourceRequired;
        pressed.push_back({object, std::move(threat), required});
    }
    const auto isPressed = [&](const SEntity* object) {
        return std::any_of(pressed.begin(), pressed.end(), [object](const Pressed& p) { return p.object == object; });
    };
    std::vector<AiGroup*> release;
    const auto releaseOnce = [&release](AiGroup* group) {
        if (std::find(release.begin(), release.end(), group) == release.end()) release.push_back(group);
    };
    for (AiGroup* group : groups)
        if (FreeForCapture(group, party))
            if (SEntity* object = FindDefendedObject(group, objects); object && !isPressed(object)) releaseOnce(group);
    if (pressed.empty())
        for (AiGroup* group : groups) {
            if (FreeForCapture(group, party))
                releaseOnce(group);
            else
                group->DefendPosition();
        }
    for (AiGroup* group : release)
        HandOver(group, owner->capture);
    if (pressed.empty()) return;

    // The most important pressed objects first (a stable insertion: equal weights keep their order).
    for (size_t i = 1; i < pressed.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            const Threat& a = pressed[j].threat;
            if (!(a.threat > 0.0f && a.weight > pressed[j - 1].threat.weight)) break;
            std::swap(pressed[j], pressed[j - 1]);
        }

    std::vector<std::pair<AiGroup*, SEntity*>> capturePairs;
    std::map<SEntity*, std::vector<AiGroup*>> assigned;
    const std::vector<SEntity*> points = CapturePoints();
    for (AiGroup* group : groups) {
        SEntity* object = FindDefendedObject(group, objects);
        if (!object) {
            const auto patrolled = std::find_if(points.begin(), points.end(), [&](SEntity* point) {
                return point->party != party && group->IsPatrollingTo(point->GetWorldPosition());
            });
            if (patrolled != points.end()) {
                capturePairs.emplace_back(group, *patrolled);
                continue;
            }
            float nearest = 1e10f;
            const cVector3 at = group->GetLeaderPosition();
            for (const Pressed& p : pressed) {
                const float square = FlatDistanceSquared(p.object->GetWorldPosition(), at);
                if (square < nearest) {
                    nearest = square;
                    object = p.object;
                }
            }
            if (!object) continue;
        }
        for (Pressed& p : pressed)
            if (p.object == object) p.remaining -= group->GetCost();
        if (group->HasCaptureUnit())
            group->PatrolTo(object->GetWorldPosition());
        else
            group->DefendPosition();
        assigned[object].push_back(group);
    }
    auto* capture = static_cast<CaptureCoordinator*>(owner->capture);
    for (const auto& [group, point] : capturePairs) {
        HandOver(group, capture);
        if (capture) capture->AssignTarget(group, point);
    }

    // Groups near one defended object and near each other become one.
    const AiParamBlock& params = HighLvlAI::GetParams();
    const float targetRange = params.defendMergeTargetDist * params.defendMergeTargetDist;
    const float groupRange = params.defendMergeGroupsDist * params.defendMergeGroupsDist;
    for (auto& [object, list] : assigned) {
        if (list.size() < 2) continue;
        const cVector3 at = object->GetWorldPosition();
        for (size_t x = 0; x < list.size(); ++x) {
            if (FlatDistanceSquared(list[x]->GetLeaderPosition(), at) > targetRange) continue;
            for (size_t z = x + 1; z < list.size();) {
                if (FlatDistanceSquared(list[x]->GetLeaderPosition(), list[z]->GetLeaderPosition()) < groupRange) {
                    list[x]->Merge(list[z]);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(z));
                } else {
                    ++z;
                }
            }
        }
    }

    if (HasPendingSpawn(owner->playerIndex)) return;
    const MSupportManager* support = MSupportManager::Instance();
    const float share = support ? support->GetPlayerResourceShare(owner->playerIndex) : 0.0f;
    const float budget = DefendResourcePercent() * share - GetGroupsCost();
    if (budget < 1.0f) return;
    const auto first =
        std::find_if(pressed.begin(), pressed.end(), [](const Pressed& p) { return p.remaining > 0.0f; });
    if (first == pressed.end()) return;
    const cVector3 at = first->object->GetWorldPosition();
    RequestUnits(&at, std::min(first->remaining, budget), first->threat.attackers,
                 TextWithId("[defend]", first->object), true);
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

SEntity* CaptureCoordinator::GetCurrentTarget(const AiGroup* group) const {
    for (SEntity* point : CapturePoints()) {
        if (point->party == party) continue;
        const cVector3 at = point->GetWorldPosition();
        if ((point->aiGroup && group->IsAttacking(point->aiGroup)) || group->IsMovingTo(at) ||
            group->IsPatrollingTo(at) || group->IsRegroupingTo(at))
            return point;
    }
    return nullptr;
}

void CaptureCoordinator::CollectDefenders(SEntity* point, std::vector<AiUnitDesc>& out) const {
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    const float range = HighLvlAI::GetParams().captureCollectDefendersDist;
    const cVector3 at = point->GetWorldPosition();
    const size_t before = out.size();
    if (world)
        for (SEntity* unit : world->TypeList(EntityType::kGameEntity)) {
            if (unit->deadMeat || unit->party != enemyParty) continue;
            if (!unit->IsType(EntityType::kShip) && !unit->IsType(EntityType::kPlaneSquadron) &&
                !unit->IsType(EntityType::kLandFort))
                continue;
            const cVector3 d = unit->GetWorldPosition() - at;
            if (d.x * d.x + d.y * d.y + d.z * d.z < range * range) out.push_back(MakeAiUnitDesc(unit, 1));
        }
    if (out.size() == before) out.push_back(MakeAiUnitDesc(point, 1));
}

float CaptureCoordinator::GroupVsPointValue(const AiGroup* group, SEntity* point) const {
    std::vector<AiUnitDesc> attackers;
    CollectAiGroupMembers(*group, attackers, 1);
    std::vector<AiUnitDesc> defenders;
    CollectDefenders(point, defenders);
    if (attackers.empty()) return 0.0f;
    return GroupTargetValue(attackers, defenders, false, -1.0f, nullptr, false, 1.0f);
}

void CaptureCoordinator::TryMerge(AiGroup* x, AiGroup* y) {
    if (x == y || x->IsEmpty() || y->IsEmpty() || !x->autoGrouping || !y->autoGrouping || x->party != y->party) return;
    if (x->HasFixedUnit() || y->HasFixedUnit() || x->MemberCount() + y->MemberCount() > 3) return;
    if (!(FlatDistanceSquared(x->GetLeaderPosition(), y->GetLeaderPosition()) < 1e6f)) return;
    if (x->GetLeader()->IsType(EntityType::kShip) != y->GetLeader()->IsType(EntityType::kShip)) return;
    x->Merge(y);
}

void CaptureCoordinator::Update() {
    const float now = GetWorldClock().worldTime;
    const float dt = lastUpdateTime < 0.0f ? 0.0f : std::max(0.0f, now - lastUpdateTime);
    lastUpdateTime = now;
    elapsed += dt;
    sinceSpawn += dt;
    const AiParamBlock& p = HighLvlAI::GetParams();
    const float delay = CapturePairing::SpawnDelay(p, elapsed);
    const bool spawnAllowed = sinceSpawn > delay;

    struct Target {
        SEntity* point;
        CaptureGain gain;
        float requirement;
    };
    struct Candidate {
        AiGroup* group;
        float cost;
        SEntity* nearestOwnPoint = nullptr;
        float nearestSquare = 1e10f;
        std::map<SEntity*, float> values = {};
    };
    const std::vector<SEntity*> points = CapturePoints();
    std::map<SEntity*, Target> targets;
    for (SEntity* point : points) {
        if (point->party == party) continue;
        Target target{point, {}, 0.0f};
        ComputeCaptureGain(party, point, &target.gain);
        target.requirement =
            std::max(p.captureMinimalResource * CaptureWeight(point),
                     p.captureCapturePointResourceValue * (target.gain.enemyResource + target.gain.enemyStrength));
        targets.emplace(point, target);
    }
    std::map<AiGroup*, Candidate> candidates;
    for (AiGroup* group : groups) {
        Candidate candidate{group, group->GetCost()};
        const SEntity* current = GetCurrentTarget(group);
        const cVector3 at = group->GetLeaderPosition();
        for (SEntity* point : points) {
            if (group->HasMember(point)) continue;
            const float square = FlatDistanceSquared(point->GetWorldPosition(), at);
            if (point->party == party) {
                if (square < candidate.nearestSquare) {
                    candidate.nearestSquare = square;
                    candidate.nearestOwnPoint = point;
                }
                continue;
            }
            // The point a group already works on keeps it, the more so the nearer it is.
            const float keep =
                point != current ? 1.0f : CapturePairing::KeepMultiplier(p, square <= 1e-10f ? 0.0f : std::sqrt(square));
            candidate.values[point] = keep * GroupVsPointValue(group, point);
        }
        candidates.emplace(group, std::move(candidate));
    }

    // Greedy pairing: the best pair of point and group while any pair is worth it.
    std::vector<Target*> targetOrder;
    std::vector<CapturePairing::Point> open;
    for (auto& [point, target] : targets) {
        targetOrder.push_back(&target);
        open.push_back({target.gain.gain, target.requirement});
    }
    std::vector<AiGroup*> groupOrder;
    std::vector<CapturePairing::Group> rated;
    for (const auto& [group, candidate] : candidates) {
        groupOrder.push_back(group);
        CapturePairing::Group entry{candidate.cost, {}};
        for (const Target* target : targetOrder) {
            const auto it = candidate.values.find(target->point);
            entry.values.push_back(it == candidate.values.end() ? 0.0f : it->second);
        }
        rated.push_back(std::move(entry));
    }
    std::map<SEntity*, std::vector<AiGroup*>> assigned;
    for (const CapturePairing::Pair& pair :
         CapturePairing::Assign(open, rated, p.captureCommandBuildingStrategicWeightMul)) {
        AiGroup* group = groupOrder[pair.group];
        SEntity* point = targetOrder[pair.point]->point;
        AssignTarget(group, point);
        assigned[point].push_back(group);
        candidates.erase(group);
    }
    for (size_t t = 0; t < targetOrder.size(); ++t) {
        targetOrder[t]->requirement = open[t].requirement;
        if (open[t].requirement < 0.0f) targets.erase(targetOrder[t]->point);
    }
    std::vector<AiGroup*> homeless;
    std::vector<AiGroup*> nearHome;
    for (const auto& [group, candidate] : candidates)
        (candidate.nearestOwnPoint ? nearHome : homeless).push_back(group);
    for (const auto& [point, list] : assigned)
        for (size_t x = 0; x < list.size(); ++x)
            for (size_t y = x + 1; y < list.size(); ++y)
                TryMerge(list[x], list[y]);
    for (AiGroup* group : homeless)
        HandOver(group, owner->attack);
    for (AiGroup* group : nearHome)
        HandOver(group, owner->sell);

    if (targets.empty() || !spawnAllowed || HasPendingSpawn(owner->playerIndex)) return;
    const MSupportManager* support = MSupportManager::Instance();
    const float share = support ? support->GetPlayerResourceShare(owner->playerIndex) : 0.0f;
    const float budget = (1.0f - DefendResourcePercent()) * share - GetGroupsCost();
    if (budget < 1.0f) return;
    const Target* best = nullptr;
    for (const auto& [point, target] : targets)
        if (target.requirement > 0.0f && (!best || target.gain.gain > best->gain.gain)) best = &target;
    if (!best) return;
    std::vector<AiUnitDesc> defenders;
    CollectDefenders(best->point, defenders);
    const cVector3 at = best->point->GetWorldPosition();
    if (RequestUnits(&at, std::min(best->requirement, budget), defenders, TextWithId("[capture]", best->point), false))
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
        const float score =
            TargetScore(p, value, FlatDistance(group->GetLeaderPosition(), enemy->GetLeaderPosition()),
                        enemy->HasObjectiveMember(coordinator.party), enemy == current);
        if (score > best) {
            best = score;
            kept = enemy;
        }
    }
    if (kept) group->Attack(kept, ratio);
}

float AttackCoordinator::TargetScore(const AiParamBlock& p, float value, float distance, bool holdsObjective,
                                     bool isCurrent) {
    const float near = LerpClamped(p.freeAttackNearDist, 1.0f, p.freeAttackFarDist, 0.1f, distance);
    const float objective = holdsObjective ? p.freeAttackObjectiveTargetMul : 1.0f;
    const float existing = isCurrent ? p.freeAttackExistingTargetMul : 1.0f;
    return near * value * objective * existing;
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
    // The party's charges are its objective units; the nearest one decides the escort's work.
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    const cVector3 at = group->GetLeaderPosition();
    bool anyCharge = false;
    SEntity* charge = nullptr;
    float nearest = 1e10f;
    if (world)
        for (SEntity* unit : world->TypeList(EntityType::kGameEntity)) {
            if (unit->deadMeat || !AiGroup::IsPartyObjective(unit, party)) continue;
            anyCharge = true;
            const float square = FlatDistanceSquared(unit->GetWorldPosition(), at);
            if (square < nearest) {
                nearest = square;
                charge = unit;
            }
        }
    if (!anyCharge) {
        AttackCoordinator::AttackBestTarget(*this, group, 1.0f);
        return;
    }
    if (!charge) return;
    const cVector3 place = charge->GetWorldPosition();
    if (charge->party == party) {
        // Between the charge and the enemy's weighted centre.
        const cVector3 enemy = GetPartyCentroid(enemyParty);
        group->PatrolTo(cVector3{(place.x + enemy.x) * 0.5f, (place.y + enemy.y) * 0.5f, (place.z + enemy.z) * 0.5f});
    } else if (charge->party == enemyParty) {
        if (charge->aiGroup && charge->aiGroup != group)
            group->Attack(charge->aiGroup, 1.0f);
        else
            group->PatrolTo(place);
    }
}

void SiegeCoordinator::UpdateGroup(AiGroup* group) {
    AttackCoordinator::AttackBestTarget(*this, group, 1.0f);
}

void CompetitiveCoordinator::UpdateGroup(AiGroup* group) {
    AttackCoordinator::AttackBestTarget(*this, group, 1.0f);
}
