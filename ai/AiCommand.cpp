#include "ai/AiCommand.h"

#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/UnitCollection.h"
#include "core/helpers/Interpolation.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Vector3Checks.h"
#include "script/ScriptValue.h"
#include "units/GameUnit.h"
#include "units/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <cmath>
#include <strings.h>
#include <vector>

namespace {

constexpr const char* kTypeNames[AiCommandType::kCount] = {
    "NONCONTROL",     "IDLE",           "MOVE",         "MOVETO",         "CAUTIOUSMOVE",
    "REGROUPINGMOVE", "ATTACK",         "MOVETOATTACK", "CAUTIOUSATTACK", "CLOSEATTACK",
    "DEFEND",         "DEFENDPOSITION", "PATROLTO",     "RETREAT",        "SELLING"};

cVector3 ReadVector(const cScriptValue& table) {
    return cVector3{table.Field("x").ToFloatOr(0.0f), table.Field("y").ToFloatOr(0.0f),
                    table.Field("z").ToFloatOr(0.0f)};
}

AiGroup* GroupOfTable(const cScriptValue& table) {
    if (!table.IsTable()) return nullptr;
    SEntity* entity = static_cast<SEntity*>(table.Field("Ptr").ToUserdata());
    const int32_t id = table.Field("ID").ToIntOr(-1);
    if (!entity || id < 0) return nullptr;
    // Only an entity that still holds the table's id is trusted.
    if (entity->Id() != id) return nullptr;
    return entity->aiGroup;
}

bool IsLivingOf(const SEntity* unit, int32_t party) {
    return unit->CheckStateFlags() && unit->party == party;
}

} // namespace

const char* AiCommandTypeName(int32_t type) {
    return type >= 0 && type < AiCommandType::kCount ? kTypeNames[type] : "";
}

void AiCommand::Save(const cScriptValue& table) const {
    table.SetFieldText("commandType", AiCommandTypeName(GetType()));
}

AiCommand* AiCommand::Load(AiGroup* group, const cScriptValue& table) {
    cString kind;
    table.Field("commandType").ToStringOr(kind, "");
    const char* name = kind.CStr();
    auto is = [name](int32_t type) { return strcasecmp(name, AiCommandTypeName(type)) == 0; };
    if (is(AiCommandType::kNonControl)) return new AiCommandNonControl(group);
    if (is(AiCommandType::kMoveTo)) return new AiCommandMoveTo(group, ReadVector(table.Field("targetPos")));
    if (is(AiCommandType::kCautiousMove)) return new AiCommandCautiousMove(group, ReadVector(table.Field("targetPos")));
    if (is(AiCommandType::kRegroupingMove))
        return new AiCommandRegroupingMove(group, ReadVector(table.Field("targetPos")));
    if (is(AiCommandType::kMoveToAttack) || is(AiCommandType::kCautiousAttack) || is(AiCommandType::kCloseAttack)) {
        // An attack needs a target group: one that names nothing loads as IDLE.
        AiGroup* target = GroupOfTable(table.Field("target"));
        if (!target || target == group) return new AiCommandIdle(group);
        if (is(AiCommandType::kMoveToAttack)) return new AiCommandMoveToAttack(group, target);
        if (is(AiCommandType::kCautiousAttack)) return new AiCommandCautiousAttack(group, target);
        return new AiCommandCloseAttack(group, target);
    }
    if (is(AiCommandType::kDefendPosition)) return new AiCommandDefendPosition(group);
    if (is(AiCommandType::kRetreat)) return new AiCommandRetreat(group);
    return new AiCommandIdle(group);
}

void AiCommandMove::Save(const cScriptValue& table) const {
    AiCommand::Save(table);
    table.SetFieldNewTable("targetPos");
    const cScriptValue pos = table.Field("targetPos");
    pos.SetFieldFloat("x", targetPos.x);
    pos.SetFieldFloat("y", targetPos.y);
    pos.SetFieldFloat("z", targetPos.z);
}

AiCommandAttack::AiCommandAttack(AiGroup* owner, AiGroup* targetGroup) : AiCommand(owner), target(targetGroup) {
    if (target) GetLinkRegistry()->Acquire(target, this);
}

AiCommandAttack::~AiCommandAttack() {
    if (target) GetLinkRegistry()->ReleaseIfLinked(target, this);
}

void AiCommandAttack::Save(const cScriptValue& table) const {
    SEntity* leader = target ? target->GetLeader() : nullptr;
    if (!leader) {
        // The target is named by its leader: without one the attack is over.
        table.SetFieldText("commandType", AiCommandTypeName(AiCommandType::kIdle));
        return;
    }
    AiCommand::Save(table);
    table.SetFieldValue("target", leader->GetScriptTable());
}

void AiCommandAttack::OnSubjectDeleted(cLinkHandle* subject) {
    if (subject != target || !group) return;
    GetLinkRegistry()->ReleaseIfLinked(target, this);
    target = nullptr;
    // The last action: the group deletes this command.
    group->SetCommand(new AiCommandIdle(group));
}

// --- Merge tests ---

namespace {

bool MayMergeIdle(const AiGroup* self, const AiGroup* other, bool compareFixed) {
    if (!self || !other || self->IsEmpty() || other->IsEmpty()) return false;
    if (self->HasCaptureUnit() != other->HasCaptureUnit()) return false;
    if (compareFixed && self->HasFixedUnit() != other->HasFixedUnit()) return false;
    if (HighLvlAI::GetUnitTypeWeight(other->GetLeader()) < HighLvlAI::GetUnitTypeWeight(self->GetLeader()))
        return false;
    const float range = HighLvlAI::GetParams().autoMergeMergeDist;
    return FlatDistanceSquared(self->GetLeaderPosition(), other->GetLeaderPosition()) < range * range;
}

} // namespace

bool AiCommandNonControl::CanMergeWith(const AiGroup* other) const {
    return other && MayMergeIdle(group, other, false);
}

bool AiCommandIdle::CanMergeWith(const AiGroup* other) const {
    return other && MayMergeIdle(group, other, true);
}

// --- Shared steps ---

void AiCommand::DropStragglers() {
    if (!group->autoGrouping) return;
    const float range = HighLvlAI::GetParams().autoMergeLeaveDist;
    while (group->MemberCount() > 1) {
        const cVector3 leader = group->GetLeaderPosition();
        SEntity* straggler = nullptr;
        for (size_t i = 1; i < group->Members().size(); ++i) {
            SEntity* unit = group->Members()[i];
            if (FlatDistanceSquared(unit->GetWorldPosition(), leader) > range * range) {
                straggler = unit;
                break;
            }
        }
        if (!straggler) return;
        group->RemoveMember(straggler, true);
    }
}

void AiCommand::FollowLeader() {
    if (group->MemberCount() < 2) return;
    SEntity* leader = group->GetLeader();
    const cVector3 position = group->GetLeaderPosition();
    const std::vector<SEntity*> members = group->Members();
    for (size_t i = 1; i < members.size(); ++i) {
        SEntity* unit = members[i];
        if (unit->IsType(EntityType::kShip))
            MNetEntity::JoinFormation(unit, leader);
        else if (unit->IsType(EntityType::kPlaneSquadron))
            MoveUnitTo(unit, position);
    }
}

cVector3 AiCommand::FindThreatDirection(bool dominant) const {
    const int32_t opponent = OtherSide(group->party);
    const cVector3 centre = group->GetLeaderPosition();
    float best = -1.0e10f;
    cVector3 result{};
    for (int32_t i = 0; i < 12; ++i) {
        const float angle = 0.5235988f * static_cast<float>(i);
        const cVector3 offset{750.0f * std::sin(angle), 0.0f, 750.0f * std::cos(angle)};
        const cVector3 point{centre.x + offset.x, centre.y, centre.z + offset.z};
        const float value = dominant ? GetPresenceBalance(point, opponent) : GetPartyPresence(point, opponent);
        if (value > best) {
            best = value;
            result = offset;
        }
    }
    return result;
}

bool AiCommand::ExecuteForGroup(float rangeFactor, const cVector3& centre, const AiGroup* targetGroup) {
    const AiParamBlock& p = HighLvlAI::GetParams();
    const float range = p.closeAttackCollectDist * rangeFactor;
    const float rangeSquare = range * range;
    const int32_t own = group->party;
    const int32_t opponent = OtherSide(own);
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return false;
    std::vector<SEntity*> candidates;
    auto near = [&](SEntity* e) { return FlatDistanceSquared(e->GetWorldPosition(), centre) < rangeSquare; };
    for (const int32_t type : {EntityType::kShip, EntityType::kPlaneSquadron})
        for (SEntity* e : world->TypeList(type))
            if (IsLivingOf(e, opponent) && near(e)) candidates.push_back(e);
    for (const int32_t type : {EntityType::kAirfield, EntityType::kShipyard, EntityType::kLandFort})
        for (SEntity* e : world->TypeList(type))
            if (e->CheckStateFlags() && e->party != own && near(e)) candidates.push_back(e);
    bool given = false;
    const std::vector<SEntity*> members = group->Members();
    for (SEntity* unit : members) {
        const bool ship = unit->IsType(EntityType::kShip);
        if (!ship && !unit->IsType(EntityType::kPlaneSquadron)) continue;
        if (!ship && !HighLvlAI::IsCaptureUnit(unit)) continue;
        MGameUnit* part = GetCommandComponent(unit);
        SEntity* current = nullptr;
        if (part) {
            SEntity* aimed = part->GetCurrentTarget().GetEntity();
            if (aimed && aimed->IsType(EntityType::kVehicle)) current = aimed;
        }
        if (current && current->party == opponent) {
            const float square = FlatDistanceSquared(current->GetWorldPosition(), centre);
            if (square >= rangeSquare && square < 2.0f * rangeSquare) candidates.push_back(current);
        }
        float best = -1.0e10f;
        SEntity* chosen = nullptr;
        for (SEntity* w : candidates) {
            const bool inTarget = targetGroup && targetGroup->HasMember(w);
            float v = EntityVsEntityValue(unit, w, nullptr, false);
            if (!(v > 0.0f) && !inTarget) continue;
            v *= LerpClamped(p.closeAttackNearDist, 1.0f, p.closeAttackFarDist, 0.0f,
                             FlatDistance(unit->GetWorldPosition(), w->GetWorldPosition()));
            v *= (inTarget ? p.closeAttackTargetGroupMemberMul : 1.0f) *
                 (w == current ? p.closeAttackExistingTargetMul : 1.0f);
            if (v > best) {
                best = v;
                chosen = w;
            }
        }
        if (chosen) {
            MNetEntity::PostCommand(unit, ship ? &g_orderKinds.attackmove : &g_orderKinds.settarget,
                                    OrderTarget(chosen), 1);
            given = true;
            continue;
        }
        const float keep = std::max(400.0f, static_cast<float>(members.size()) * 160.0f);
        const cVector3 at = unit->GetWorldPosition();
        if (FlatDistanceSquared(at, centre) > keep * keep)
            MoveUnitTo(unit, cVector3{0.4f * at.x + 0.6f * centre.x, 0.4f * at.y + 0.6f * centre.y,
                                      0.4f * at.z + 0.6f * centre.z});
    }
    return given;
}

void AiCommand::EnableShipTorpedoes() {
    for (SEntity* unit : group->Members())
        if (unit->IsType(EntityType::kShip))
            if (MGameUnit* part = GetCommandComponent(unit)) part->PostTorpedoEnabled(true);
}

// --- The planner ---

void CautiousPathPlanner::Plan(AiGroup* group, const cVector3& destination) {
    SEntity* leader = group->GetLeader();
    if (!leader || !HighLvlAI::IsCaptureUnit(leader)) return;
    // The leader goes leg by leg; each plan leaves one leg fewer until it goes straight.
    if (legsLeft <= 0) {
        MoveUnitTo(leader, destination);
        return;
    }
    if (pathIssued) return;
    const int32_t opponent = OtherSide(group->party);
    const cVector3 from = group->GetLeaderPosition();
    const cVector3 d{destination.x - from.x, destination.y - from.y, destination.z - from.z};
    const cVector3 side{-0.3f * d.z, 0.3f * d.y, 0.3f * d.x};
    const int32_t n = legsLeft--;
    cVector3 first = destination;
    float bestFirst = 1.0e10f;
    for (int32_t i = n - 1; i >= 1; --i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        const cVector3 base{from.x + d.x * f, from.y + d.y * f, from.z + d.z * f};
        const cVector3 options[3] = {base, cVector3{base.x + side.x, base.y + side.y, base.z + side.z},
                                     cVector3{base.x - side.x, base.y - side.y, base.z - side.z}};
        float best = 1.0e10f;
        cVector3 chosen = base;
        for (const cVector3& option : options) {
            const float presence = GetPartyPresence(option, opponent);
            if (presence < best) {
                best = presence;
                chosen = option;
            }
        }
        if (i == 1 || best < bestFirst) {
            first = chosen;
            bestFirst = best;
        }
    }
    // Without the leader's path executor the first leg's point is where it is sent.
    MoveUnitTo(leader, n > 1 ? first : destination);
    pathIssued = true;
}

// --- The kinds' steps ---

void AiCommandMoveTo::Execute() {
    SEntity* leader = group->GetLeader();
    if (!HighLvlAI::IsCaptureUnit(leader)) return;
    MoveUnitTo(leader, targetPos);
    FollowLeader();
}

void AiCommandCautiousMove::Execute() {
    planner.Plan(group, targetPos);
    FollowLeader();
}

void AiCommandRegroupingMove::Execute() {
    const float range = HighLvlAI::GetParams().autoMergeLeaveDist;
    const cVector3 leader = group->GetLeaderPosition();
    bool spread = false;
    cVector3 centre{};
    for (SEntity* unit : group->Members()) {
        const cVector3 at = unit->GetWorldPosition();
        spread = spread || (unit != group->GetLeader() && FlatDistanceSquared(at, leader) > range * range);
        centre = cVector3{centre.x + at.x, centre.y + at.y, centre.z + at.z};
    }
    const float count = static_cast<float>(group->MemberCount());
    cVector3 goal = targetPos;
    if (spread && group->MemberCount() > 1)
        goal = cVector3{(targetPos.x + 3.0f * centre.x / count) / 4.0f, (targetPos.y + 3.0f * centre.y / count) / 4.0f,
                        (targetPos.z + 3.0f * centre.z / count) / 4.0f};
    MoveUnitTo(group->GetLeader(), goal);
    FollowLeader();
}

void AiCommandMoveToAttack::Execute() {
    const float range = HighLvlAI::GetParams().closeAttackCollectDist;
    const cVector3 aim = target ? target->GetLeaderPosition() : cVector3{};
    const float distance = FlatDistance(group->GetLeaderPosition(), aim);
    if (HighLvlAI::IsCaptureUnit(group->GetLeader()) && distance > range) {
        MoveUnitTo(group->GetLeader(), aim);
        FollowLeader();
        return;
    }
    group->SetCommand(new AiCommandCloseAttack(group, target));
}

void AiCommandCautiousAttack::Execute() {
    const cVector3 aim = target ? target->GetLeaderPosition() : cVector3{};
    planner.Plan(group, aim);
    FollowLeader();
    const float range = HighLvlAI::GetParams().closeAttackCollectDist;
    if (FlatDistanceSquared(group->GetLeaderPosition(), aim) < range * range)
        group->SetCommand(new AiCommandCloseAttack(group, target));
}

void AiCommandCloseAttack::Execute() {
    const cVector3 aim = target ? target->GetLeaderPosition() : cVector3{};
    ExecuteForGroup(1.5f, aim, target);
    EnableShipTorpedoes();
}

void AiCommandDefendPosition::Execute() {
    FollowLeader();
    ExecuteForGroup(1.0f, group->GetLeaderPosition(), nullptr);
}

void AiCommandPatrolTo::Execute() {
    bool near = true;
    bool far = false;
    if (HighLvlAI::IsCaptureUnit(group->GetLeader())) {
        const float range = 1.5f * HighLvlAI::GetParams().closeAttackCollectDist;
        const float square = FlatDistanceSquared(group->GetLeaderPosition(), targetPos);
        FollowLeader();
        near = square < range * range;
        far = square > 202500.0f;
    }
    const bool engaged = near && ExecuteForGroup(1.0f, targetPos, nullptr);
    if (far && !engaged) MoveUnitTo(group->GetLeader(), targetPos);
}

void AiCommandRetreat::Execute() {
    FollowLeader();
    ExecuteForGroup(0.75f, group->GetLeaderPosition(), nullptr);
    const cVector3 t = FindThreatDirection(true);
    const cVector3 at = group->GetLeaderPosition();
    const cVector3 toward{at.x + t.x, at.y + t.y, at.z + t.z};
    const cVector3 away{at.x - t.x, at.y - t.y, at.z - t.z};
    const int32_t opponent = OtherSide(group->party);
    if (GetPartyPresence(away, opponent) < GetPartyPresence(toward, opponent) - 8.0f)
        MoveUnitTo(group->GetLeader(), away);
}

void AiCommandSelling::Execute() {
    if (group->HasAirUnit()) {
        for (SEntity* unit : group->Members())
            if (unit->IsType(EntityType::kPlaneSquadron))
                MNetEntity::PostCommand(unit, &g_orderKinds.returntobase, OrderTarget(cVector3{}), 1);
        return;
    }
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return;
    const cVector3 at = group->GetLeaderPosition();
    SEntity* building = nullptr;
    float best = 1.0e10f;
    for (SEntity* e : world->TypeList(EntityType::kCommandBuilding)) {
        if (e->party != group->party) continue;
        const cVector3 p = e->GetWorldPosition();
        const float square = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y) + (p.z - at.z) * (p.z - at.z);
        if (square < best) {
            best = square;
            building = e;
        }
    }
    if (!building) return;
    MoveUnitTo(group->GetLeader(), building->GetWorldPosition());
    FollowLeader();
}
