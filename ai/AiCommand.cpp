#include "ai/AiCommand.h"

#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/UnitCollection.h"
#include "core/helpers/Interpolation.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "script/ScriptValue.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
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

// The grid stations of the followers, in the order they are handed out (lateral, longitudinal,
// in units of "Formation_UnitDist", negated when applied).
constexpr float kGrid[MFormation::kMaxSlots][2] = {
    {-1, 0},  {1, 0},  {0, 1}, {-1, 1}, {1, 1}, {0, -1}, {-1, -1}, {1, -1}, {-2, 0},  {2, 0},  {-2, 1},  {2, 1},
    {-2, -1}, {2, -1}, {0, 2}, {-1, 2}, {1, 2}, {-2, 2}, {2, 2},   {0, -2}, {-1, -2}, {1, -2}, {-2, -2}, {2, -2}};

MFormation* LeaderFormation(const AiGroup* group) {
    SEntity* leader = group->GetLeader();
    if (!leader || !leader->IsType(EntityType::kShip)) return nullptr;
    const auto* vehicle = dynamic_cast<const MVehicle*>(leader);
    return vehicle ? vehicle->formation : nullptr;
}

// Rewrites layout 0 of the leader's formation: the n-th following ship with a slot gets the
// offsets station(n) returns (false: it keeps its station), and the layout goes to the other side
// through the leader.
template <class Station> void LayOutFormation(AiGroup* group, Station station) {
    MFormation* formation = LeaderFormation(group);
    if (!formation) return;
    formation->shape = 0;
    const int32_t count = formation->Count();
    std::vector<float> x(static_cast<size_t>(count) * 4);
    std::vector<float> z(static_cast<size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i)
        for (size_t k = 0; k < 4; ++k) {
            x[static_cast<size_t>(i) * 4 + k] = formation->Slot(i).x[k];
            z[static_cast<size_t>(i) * 4 + k] = formation->Slot(i).z[k];
        }
    int32_t n = 0;
    const std::vector<SEntity*>& members = group->Members();
    for (size_t m = 1; m < members.size(); ++m) {
        if (!members[m]->IsType(EntityType::kShip)) continue;
        int32_t slot = -1;
        for (int32_t i = 0; i < count && slot < 0; ++i)
            if (formation->Unit(i) == members[m]) slot = i;
        if (slot < 0) continue;
        float lateral = 0.0f;
        float longitudinal = 0.0f;
        if (station(n++, lateral, longitudinal)) {
            x[static_cast<size_t>(slot) * 4] = lateral;
            z[static_cast<size_t>(slot) * 4] = longitudinal;
        }
    }
    formation->SetSlotValues(count, x.data(), z.data());
    SEntity* leader = group->GetLeader();
    MFormationSetMsg message;
    message.entityId = static_cast<uint16_t>(leader->Id());
    message.kind = 0;
    message.first = std::move(x);
    message.second = std::move(z);
    MNetEntity::SendUpdate(leader, message);
}

bool HasLandingShips(SEntity* unit) {
    if (!unit->IsType(EntityType::kShip)) return false;
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    const MVehicleClass* c = vehicle ? vehicle->VehicleClass() : nullptr;
    return c && c->HasLandingShips();
}

int32_t CaptureRangeOf(const SEntity* building) {
    const auto* command = dynamic_cast<const MCommandBuilding*>(building);
    return command ? command->captureRange : 500;
}

// A ship (not a mothership) inside the capture range of a command building of its own party.
bool IsAtOwnCommandBuilding(SEntity* unit) {
    constexpr int32_t kMothership = 9;
    if (!unit->IsType(EntityType::kShip) || unit->IsType(kMothership)) return false;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return false;
    const cVector3 at = unit->GetWorldPosition();
    for (SEntity* building : world->TypeList(EntityType::kCommandBuilding)) {
        if (building->party != unit->party) continue;
        const float range = static_cast<float>(CaptureRangeOf(building));
        if (FlatDistanceSquared(building->GetWorldPosition(), at) <= range * range) return true;
    }
    return false;
}

// Scales a plane vector to length 1; one of squared length not above 1e-10 is divided by 1e-5.
void Normalise(float& a, float& b) {
    const float square = a * a + b * b;
    const float length = square <= 1e-10f ? 0.00001f : std::sqrt(square);
    a /= length;
    b /= length;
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
        else if (unit->IsType(EntityType::kPlaneSquadron) &&
                 !HighLvlAI::TrySquadronFreeAttack(MPlaneSquadron::FromEntity(unit)))
            MoveUnitTo(unit, position);
    }
}

void AiCommand::ArrangeFormation() {
    const float d = HighLvlAI::GetParams().formationUnitDist;
    // Ships beyond the grid's 24 stations keep where they joined.
    LayOutFormation(group, [d](int32_t n, float& lateral, float& longitudinal) {
        if (n >= MFormation::kMaxSlots) return false;
        lateral = -kGrid[n][0] * d;
        longitudinal = -kGrid[n][1] * d;
        return true;
    });
}

void AiCommand::ArrangeFormationTowardThreat() {
    if (!LeaderFormation(group)) return;
    const cVector3 t = FindThreatDirection(false);
    const cVector3 forward = group->GetLeader()->GetWorldMatrix().Axis(2);
    const float alpha = -std::atan2(forward.x, forward.z);
    // The threat direction and its side in the leader's frame, the side turned to point ahead.
    float fx = std::cos(alpha) * t.x + std::sin(alpha) * t.z;
    float fy = std::cos(alpha) * t.z - std::sin(alpha) * t.x;
    Normalise(fx, fy);
    const float beta = alpha + 1.5707964f;
    float sx = std::cos(beta) * t.x + std::sin(beta) * t.z;
    float sy = std::cos(beta) * t.z - std::sin(beta) * t.x;
    Normalise(sx, sy);
    if (sy < 0.0f) {
        sx = -sx;
        sy = -sy;
    }
    const float d = HighLvlAI::GetParams().formationUnitDist;
    fx *= d;
    fy *= d;
    sx *= d;
    sy *= d;
    // Row r of the wedge holds 2r + 1 places: r f, then along s - f, then along -s - f.
    int32_t row = 1;
    int32_t i = 0;
    int32_t width = 2;
    LayOutFormation(group, [&](int32_t, float& lateral, float& longitudinal) {
        float px = static_cast<float>(row) * fx;
        float py = static_cast<float>(row) * fy;
        if (row < i) {
            px += static_cast<float>(i - row) * (-sx - fx);
            py += static_cast<float>(i - row) * (-sy - fy);
        } else if (i > 0) {
            px += static_cast<float>(i) * (sx - fx);
            py += static_cast<float>(i) * (sy - fy);
        }
        lateral = -px;
        longitudinal = -py;
        if (++i > width) {
            width += 2;
            ++row;
            i = 0;
        }
        return true;
    });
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
        // An unarmed kamikaze squadron has nothing to attack with; landing ships go their own way.
        if (!ship && !HighLvlAI::IsCaptureUnit(unit)) continue;
        // A bomber squadron that found a target of its own flies at it.
        if (!ship && HighLvlAI::TrySquadronFreeAttack(MPlaneSquadron::FromEntity(unit))) continue;
        if (ship && HasLandingShips(unit)) continue;
        MGameUnit* part = GetCommandComponent(unit);
        SEntity* current = nullptr;
        if (part) {
            SEntity* aimed = part->GetCurrentTarget().GetEntity();
            if (aimed && aimed->IsType(EntityType::kNetEntity)) current = aimed;
        }
        if (current && current->party == opponent) {
            const float square = FlatDistanceSquared(current->GetWorldPosition(), centre);
            if (square >= rangeSquare && square < 2.0f * rangeSquare) candidates.push_back(current);
        }
        float best = -1.0e10f;
        SEntity* chosen = nullptr;
        for (SEntity* w : candidates) {
            const bool inTarget = targetGroup && targetGroup->HasMember(w);
            float v = AttackPriority(unit, w);
            if (!(v > 0.0f) && !inTarget) continue;
            const float square = FlatDistanceSquared(unit->GetWorldPosition(), w->GetWorldPosition());
            v *= LerpClamped(p.closeAttackNearDist, 1.0f, p.closeAttackFarDist, 0.0f,
                             square <= 1e-10f ? 0.0f : std::sqrt(square));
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

void AiCommand::SendLandingShips(const AiGroup* targetGroup) {
    const float range = HighLvlAI::GetParams().closeAttackCollectDist;
    bool searched = false;
    SEntity* goal = nullptr;
    const std::vector<SEntity*> members = group->Members();
    for (SEntity* unit : members) {
        if (!HasLandingShips(unit)) continue;
        auto* ship = dynamic_cast<MShip*>(unit);
        if (ship && ship->CanLaunchLandingShips(nullptr)) {
            MShipStartLandingMsg message;
            message.entityId = static_cast<uint16_t>(unit->Id());
            MNetEntity::PostMessage(unit, message, MNetEntity::kDeliverToServer);
            continue;
        }
        if (!searched) {
            searched = true;
            if (targetGroup) {
                for (SEntity* m : targetGroup->Members())
                    if (m->IsType(EntityType::kCommandBuilding)) {
                        goal = m;
                        break;
                    }
            } else if (const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr) {
                const cVector3 at = group->GetLeaderPosition();
                float best = range * range;
                for (SEntity* building : world->TypeList(EntityType::kCommandBuilding)) {
                    if (building->party == group->party) continue;
                    const float square = FlatDistanceSquared(building->GetWorldPosition(), at);
                    if (square < best) {
                        best = square;
                        goal = building;
                    }
                }
            }
        }
        if (!goal) continue;
        // The ship closes in to three quarters of the capture range on its own side.
        const cVector3 b = goal->GetWorldPosition();
        const cVector3 s = unit->GetWorldPosition();
        const float distance = FlatDistance(s, b);
        const float edge = 0.75f * static_cast<float>(CaptureRangeOf(goal));
        if (distance > edge)
            MoveUnitTo(unit, cVector3{b.x + (s.x - b.x) * edge / distance, b.y, b.z + (s.z - b.z) * edge / distance});
    }
}

// --- The planner ---

void CautiousPathPlanner::Plan(AiGroup* group, const cVector3& destination) {
    SEntity* leader = group->GetLeader();
    if (!leader || !HighLvlAI::IsCaptureUnit(leader)) return;
    MGameUnit* part = GetCommandComponent(leader);
    MOrderExecutor* executor = part ? part->GetExecutor(0) : nullptr;
    if (!executor || legsLeft <= 0) {
        MoveUnitTo(leader, destination);
        return;
    }
    const bool active = part->GetOrderCount() > 0;
    if (!active) pathIssued = false;
    if (pathIssued && executor->GetUserPathPosition() <= 0) return;
    // A path under way is cleared first; the next step plans again from where the leader is.
    if (active) {
        MNetEntity::PostCommand(leader, &g_orderKinds.clearorders, OrderTarget(), 0);
        pathIssued = false;
        return;
    }
    const int32_t opponent = OtherSide(group->party);
    const cVector3 from = group->GetLeaderPosition();
    const cVector3 d{destination.x - from.x, destination.y - from.y, destination.z - from.z};
    const cVector3 side{-0.3f * d.z, 0.3f * d.y, 0.3f * d.x};
    const int32_t n = legsLeft--;
    std::vector<cVector3> points(static_cast<size_t>(std::max(n - 1, 0)));
    for (int32_t i = n - 1; i >= 1; --i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        const cVector3 base{from.x + d.x * f, from.y + d.y * f, from.z + d.z * f};
        const cVector3 options[3] = {base, cVector3{base.x + side.x, base.y + side.y, base.z + side.z},
                                     cVector3{base.x - side.x, base.y - side.y, base.z - side.z}};
        float best = 1.0e10f;
        for (const cVector3& option : options) {
            const float presence = GetPartyPresence(option, opponent);
            if (presence < best) {
                best = presence;
                points[static_cast<size_t>(i - 1)] = option;
            }
        }
    }
    for (const cVector3& point : points)
        part->PostAddUserPathPoint(point);
    part->PostAddUserPathPoint(destination);
    pathIssued = true;
}

// --- The kinds' steps ---

void AiCommandIdle::Execute() {
    DropStragglers();
    FollowLeader();
    ArrangeFormation();
}

void AiCommandMoveTo::Execute() {
    SEntity* leader = group->GetLeader();
    if (!HighLvlAI::IsCaptureUnit(leader)) return;
    MoveUnitTo(leader, targetPos);
    FollowLeader();
    ArrangeFormation();
}

void AiCommandCautiousMove::Execute() {
    planner.Plan(group, targetPos);
    FollowLeader();
    ArrangeFormationTowardThreat();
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
    ArrangeFormation();
}

void AiCommandMoveToAttack::Execute() {
    const float range = HighLvlAI::GetParams().closeAttackCollectDist;
    const cVector3 aim = target ? target->GetLeaderPosition() : cVector3{};
    const float distance = FlatDistance(group->GetLeaderPosition(), aim);
    if (HighLvlAI::IsCaptureUnit(group->GetLeader()) && distance > range) {
        MoveUnitTo(group->GetLeader(), aim);
        FollowLeader();
        ArrangeFormation();
        return;
    }
    group->SetCommand(new AiCommandCloseAttack(group, target));
}

void AiCommandCautiousAttack::Execute() {
    const cVector3 aim = target ? target->GetLeaderPosition() : cVector3{};
    planner.Plan(group, aim);
    FollowLeader();
    ArrangeFormationTowardThreat();
    const float range = HighLvlAI::GetParams().closeAttackCollectDist;
    if (FlatDistanceSquared(group->GetLeaderPosition(), aim) < range * range)
        group->SetCommand(new AiCommandCloseAttack(group, target));
}

void AiCommandCloseAttack::Execute() {
    const cVector3 aim = target ? target->GetLeaderPosition() : cVector3{};
    ExecuteForGroup(1.5f, aim, target);
    SendLandingShips(target);
    EnableShipTorpedoes();
}

void AiCommandDefendPosition::Execute() {
    FollowLeader();
    ArrangeFormationTowardThreat();
    ExecuteForGroup(1.0f, group->GetLeaderPosition(), nullptr);
    SendLandingShips(nullptr);
}

void AiCommandPatrolTo::Execute() {
    bool near = true;
    bool far = false;
    if (HighLvlAI::IsCaptureUnit(group->GetLeader())) {
        const float range = 1.5f * HighLvlAI::GetParams().closeAttackCollectDist;
        const float square = FlatDistanceSquared(group->GetLeaderPosition(), targetPos);
        FollowLeader();
        ArrangeFormation();
        near = square < range * range;
        far = square > 202500.0f;
    }
    const bool engaged = near && ExecuteForGroup(1.0f, targetPos, nullptr);
    SendLandingShips(nullptr);
    if (far && !engaged) MoveUnitTo(group->GetLeader(), targetPos);
}

void AiCommandRetreat::Execute() {
    FollowLeader();
    ArrangeFormationTowardThreat();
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
        for (SEntity* unit : group->Members()) {
            if (!unit->IsType(EntityType::kPlaneSquadron)) continue;
            // A squadron already leaving or landing has ended its mission.
            const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
            if (squadron && (squadron->retreatInProgress || squadron->landingFlag)) continue;
            MNetEntity::PostCommand(unit, &g_orderKinds.returntobase, OrderTarget(cVector3{}), 1);
        }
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
    const float near = 0.8f * static_cast<float>(CaptureRangeOf(building));
    if (FlatDistanceSquared(at, building->GetWorldPosition()) > near * near)
        MoveUnitTo(group->GetLeader(), building->GetWorldPosition());
    FollowLeader();
    ArrangeFormation();
    // Ships at home are sold for their points, each once: a sale under way has its time set.
    for (SEntity* unit : std::vector<SEntity*>(group->Members())) {
        const MNetEntity* net = unit->GetNetEntity();
        if ((net && net->removalTime != 0.0f) || !IsAtOwnCommandBuilding(unit)) continue;
        MUnitSoldMsg message;
        message.entityId = static_cast<uint16_t>(unit->Id());
        MNetEntity::PostMessage(unit, message, 7);
    }
}
