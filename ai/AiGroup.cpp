#include "ai/AiGroup.h"

#include "ai/AiCommand.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "core/math/Vector3Checks.h"
#include "ai/WorldNow.h"
#include "ai/strategy/UnitCollection.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "core/random/RandomThreads.h"
#include "script/ScriptValue.h"
#include "units/GameUnit.h"
#include "units/ReconLevels.h"
#include "units/UnitCategory.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <algorithm>

namespace {

// The process-wide group lists; they outlive every high-level AI object.
struct GroupLists {
    std::list<AiGroup*> all;
    std::array<std::list<AiGroup*>, 8> slots;
    std::array<std::list<AiGroup*>, 3> parties;
    std::list<AiGroup*> pendingDeletion;
    int32_t nextId = 1;
};

GroupLists& Lists() {
    static GroupLists lists;
    return lists;
}

using ai_group::Now;


bool IsEligibleState(const SEntity* unit) {
    return unit->active && !unit->deadMeat && !unit->killed && !unit->frozen;
}

std::list<AiGroup*>& PartyList(int32_t party) {
    return Lists().parties[static_cast<size_t>(std::clamp(party, 0, 2))];
}

float UnitWeight(const SEntity* unit) {
    return HighLvlAI::GetUnitTypeWeight(unit);
}

} // namespace

AiGroup::AiGroup() {
    command = new AiCommandNonControl(this);
    Register();
}

AiGroup::AiGroup(SEntity* leader) {
    playerIndex = HighLvlAI::GetUnitOwnerPlayer(leader);
    party = leader ? leader->party : 0;
    if (playerIndex >= 0 && HighLvlAI::IsAiPlayerSlot(playerIndex))
        command = new AiCommandIdle(this);
    else
        command = new AiCommandNonControl(this);
    Register();
    if (leader) AddMember(leader);
}

void AiGroup::Register() {
    GroupLists& lists = Lists();
    if (playerIndex >= 0 && playerIndex < 8) lists.slots[static_cast<size_t>(playerIndex)].push_back(this);
    PartyList(party).push_back(this);
    lists.all.push_back(this);
    id = lists.nextId;
    lists.nextId = lists.nextId >= kMaxId ? 1 : lists.nextId + 1;
}

AiGroup::~AiGroup() {
    // Coordinators and attack commands aimed at the group let go of it first.
    if (cLinkHandle::Links().Count() > 0) GetLinkRegistry()->NotifyDeleted(this);
    GroupLists& lists = Lists();
    if (playerIndex >= 0 && playerIndex < 8) lists.slots[static_cast<size_t>(playerIndex)].remove(this);
    PartyList(party).remove(this);
    lists.all.remove(this);
    lists.pendingDeletion.remove(this);
    // A scene's teardown deletes its entities without notice: only members still linked are there.
    for (SEntity* unit : members) {
        if (!IsLinkedTo(unit)) continue;
        if (unit->aiGroup == this) unit->aiGroup = nullptr;
        GetLinkRegistry()->ReleaseIfLinked(unit, this);
    }
    members.clear();
    delete command;
}

bool AiGroup::IsLinkedTo(const SEntity* unit) const {
    const cLinkHandle* handle = unit;
    cLockGuard guard(GetLinkRegistry()->Lock());
    const cLinkArray& links = cLinkObserver::Links();
    for (int32_t i = 0; i < links.Count(); ++i)
        if (links[i]->Subject() == handle) return true;
    return false;
}

void AiGroup::DropVanishedMembers() {
    const size_t before = members.size();
    std::erase_if(members, [this](const SEntity* unit) { return !IsLinkedTo(unit); });
    if (before != members.size() && members.empty()) QueueForDeletion();
}

void AiGroup::OnSubjectDeleted(cLinkHandle* subject) {
    for (size_t i = 0; i < members.size(); ++i) {
        if (static_cast<cLinkHandle*>(members[i]) != subject) continue;
        TakeOut(i);
        if (members.empty()) QueueForDeletion();
        return;
    }
}

void AiGroup::OnNotify(cLinkHandle* subject, int32_t event, int32_t value) {
    if (event != 6 || value == party) return;
    for (SEntity* unit : members)
        if (static_cast<cLinkHandle*>(unit) == subject) {
            RemoveMember(unit, true);
            return;
        }
}

void AiGroup::AddMember(SEntity* unit) {
    if (!unit) return;
    unit->aiGroup = this;
    GetLinkRegistry()->Acquire(unit, this);
    const float weight = HighLvlAI::GetUnitSortWeight(unit);
    auto at = std::find_if(members.begin(), members.end(),
                           [weight](const SEntity* m) { return HighLvlAI::GetUnitSortWeight(m) < weight; });
    members.insert(at, unit);
}

void AiGroup::TakeOut(size_t index) {
    SEntity* unit = members[index];
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(index));
    if (unit->aiGroup == this) unit->aiGroup = nullptr;
    GetLinkRegistry()->ReleaseIfLinked(unit, this);
}

void AiGroup::RemoveMember(SEntity* unit, bool queueWhenEmpty) {
    const auto it = std::find(members.begin(), members.end(), unit);
    if (it == members.end()) return;
    TakeOut(static_cast<size_t>(it - members.begin()));
    if (members.empty() && queueWhenEmpty) QueueForDeletion();
}

void AiGroup::QueueForDeletion() {
    if (queued) return;
    queued = true;
    Lists().pendingDeletion.push_back(this);
}

bool AiGroup::HasMember(const SEntity* unit) const {
    return std::find(members.begin(), members.end(), unit) != members.end();
}

cVector3 AiGroup::GetLeaderPosition() const {
    SEntity* leader = GetLeader();
    if (!leader) return cVector3{};
    leader->UpdateWorldMatrix();
    return leader->GetWorldPosition();
}

AiGroup* AiGroup::FindById(int32_t id) {
    for (AiGroup* group : Lists().all)
        if (group->id == id) return group;
    return nullptr;
}

void AiGroup::Merge(AiGroup* other) {
    if (!other || other == this || other->members.empty()) return;
    for (AiGroup* group : Lists().all) {
        if (group->members.empty() || !group->IsAttacking(other)) continue;
        switch (group->command->GetType()) {
        case AiCommandType::kCautiousAttack:
            group->SetCommand(new AiCommandCautiousAttack(group, this));
            break;
        case AiCommandType::kCloseAttack:
            group->SetCommand(new AiCommandCloseAttack(group, this));
            break;
        default:
            group->SetCommand(new AiCommandMoveToAttack(group, this));
            break;
        }
    }
    while (!other->members.empty()) {
        SEntity* unit = other->members.front();
        other->TakeOut(0);
        if (other->members.empty()) other->QueueForDeletion();
        AddMember(unit);
    }
}

bool AiGroup::CanMerge(const AiGroup* other) const {
    if (!other || other == this || !autoGrouping || !other->autoGrouping) return false;
    if (members.empty() || other->members.empty()) return false;
    if ((HasShip() && other->HasAirUnit()) || (HasAirUnit() && other->HasShip())) return false;
    return other->command->CanMergeWith(this);
}

template <class Test> AiGroup* AiGroup::SplitOff(Test test) {
    std::vector<SEntity*> passing;
    for (SEntity* unit : members)
        if (test(unit)) passing.push_back(unit);
    if (passing.empty() || passing.size() == members.size()) return nullptr;
    for (SEntity* unit : passing)
        RemoveMember(unit, true);
    auto* group = new AiGroup(passing.front());
    for (size_t i = 1; i < passing.size(); ++i)
        group->AddMember(passing[i]);
    return group;
}

AiGroup* AiGroup::SplitOffCaptureUnits() {
    return SplitOff([](const SEntity* unit) { return HighLvlAI::IsCaptureUnit(unit); });
}

AiGroup* AiGroup::SplitOffAirUnits() {
    return SplitOff([](const SEntity* unit) { return HighLvlAI::IsAirUnit(unit); });
}

void AiGroup::DropIneligibleMembers() {
    DropVanishedMembers();
    for (;;) {
        const auto it = std::find_if(members.begin(), members.end(), [this](const SEntity* unit) {
            return !IsEligibleState(unit) || HighLvlAI::GetUnitOwnerPlayer(unit) != playerIndex || unit->party != party;
        });
        if (it == members.end()) return;
        RemoveMember(*it, true);
    }
}

void AiGroup::SetCommand(AiCommand* next) {
    if (!next || next == command) return;
    AiCommand* previous = command;
    command = next;
    if (!previous || previous->GetType() != next->GetType())
        DebugPrintf("AiGroup %d: command %s (%d members)", id, AiCommandTypeName(next->GetType()), MemberCount());
    delete previous;
}

void AiGroup::CopyCommandFrom(const AiGroup& other) {
    SetCommand(other.command->CloneForGroup(this));
}

void AiGroup::MoveTo(const cVector3& point, float ratio) {
    if (members.empty() || IsMovingTo(point)) return;
    const bool cautious = !HighLvlAI::IsShip(GetLeader()) && NeedsCaution(point) && RandomUnit(1) > ratio;
    if (cautious)
        SetCommand(new AiCommandCautiousMove(this, point));
    else
        SetCommand(new AiCommandMoveTo(this, point));
}

void AiGroup::Attack(AiGroup* target, float ratio) {
    if (members.empty() || !target || IsAttacking(target)) return;
    const bool cautious =
        !HighLvlAI::IsShip(GetLeader()) && NeedsCaution(target->GetLeaderPosition()) && RandomUnit(1) > ratio;
    if (cautious)
        SetCommand(new AiCommandCautiousAttack(this, target));
    else
        SetCommand(new AiCommandMoveToAttack(this, target));
}

void AiGroup::PatrolTo(const cVector3& point) {
    if (!IsPatrollingTo(point)) SetCommand(new AiCommandPatrolTo(this, point));
}

void AiGroup::DefendPosition() {
    if (!command->IsType(AiCommandType::kDefendPosition)) SetCommand(new AiCommandDefendPosition(this));
}

void AiGroup::OnMemberOrder(UnitOrderType* order, const OrderTarget& target) {
    lastOrder = order;
    lastTarget = target;
    ++memberOrders;
    command->OnMemberOrder(order, target);
}

void AiGroup::UpdateCommand() {
    if (members.empty()) return;
    for (SEntity* unit : members)
        if (MGameUnit* part = GetCommandComponent(unit))
            command->OnMemberOrder(part->GetCurrentOrder(), part->GetCurrentTarget());
    if (nextCommandTime > Now()) return;
    // Execute may replace the command (and so delete the object it runs on): the interval is
    // asked of the command in place afterwards.
    command->Execute();
    float minDelay = 2.0f;
    float maxDelay = 4.0f;
    command->GetUpdateInterval(minDelay, maxDelay);
    nextCommandTime = Now() + RandomFloat(1, minDelay, maxDelay);
}

bool AiGroup::IsBusy() const {
    if (command->IsType(AiCommandType::kAttack) || command->IsType(AiCommandType::kDefend)) return true;
    if (!command->IsType(AiCommandType::kMove)) return false;
    return FlatDistanceSquared(static_cast<const AiCommandMove*>(command)->targetPos, GetLeaderPosition()) > 10000.0f;
}

bool AiGroup::IsAttacking(const AiGroup* target) const {
    return command->IsType(AiCommandType::kAttack) && static_cast<const AiCommandAttack*>(command)->Target() == target;
}

bool AiGroup::IsSelling() const {
    return command->IsType(AiCommandType::kSelling);
}

namespace {

bool TargetsPoint(const AiCommand* command, int32_t kind, const cVector3& point) {
    if (command->GetType() != kind && !(kind == AiCommandType::kMove && command->IsType(kind))) return false;
    const cVector3* target = command->TargetPos();
    return target && FlatDistanceSquared(*target, point) < 1.0f;
}

} // namespace

bool AiGroup::IsMovingTo(const cVector3& point) const {
    return TargetsPoint(command, AiCommandType::kMove, point);
}

bool AiGroup::IsRegroupingTo(const cVector3& point) const {
    return TargetsPoint(command, AiCommandType::kRegroupingMove, point);
}

bool AiGroup::IsPatrollingTo(const cVector3& point) const {
    return TargetsPoint(command, AiCommandType::kPatrolTo, point);
}

bool AiGroup::HasCaptureUnit() const {
    return std::any_of(members.begin(), members.end(), [](const SEntity* u) { return HighLvlAI::IsCaptureUnit(u); });
}

bool AiGroup::HasFixedUnit() const {
    return std::any_of(members.begin(), members.end(),
                       [](const SEntity* u) { return HighLvlAI::IsGroundInstallation(u); });
}

bool AiGroup::HasAirUnit() const {
    return std::any_of(members.begin(), members.end(), [](const SEntity* u) { return HighLvlAI::IsAirUnit(u); });
}

bool AiGroup::HasShip() const {
    return std::any_of(members.begin(), members.end(), [](const SEntity* u) { return HighLvlAI::IsShip(u); });
}

namespace {

// The objectives are kept per player slot; a party's are those of its first slot.
bool IsObjectiveOfParty(const SEntity* unit, int32_t party) {
    return cTargetingRules::IsObjectiveEntity(unit, party == 1 ? 4 : 0);
}

} // namespace

bool AiGroup::IsPartyObjective(const SEntity* unit, int32_t p) {
    return IsObjectiveOfParty(unit, p);
}

bool AiGroup::HasObjectiveMember(int32_t p) const {
    return std::any_of(members.begin(), members.end(), [p](const SEntity* u) { return IsObjectiveOfParty(u, p); });
}

void AiGroup::CollectDefendedObjects(int32_t p, std::vector<SEntity*>& out) const {
    for (SEntity* unit : members)
        if (unit->IsType(EntityType::kCommandBuilding) || IsObjectiveOfParty(unit, p)) out.push_back(unit);
}

float AiGroup::GetStrength() const {
    float sum = 0.0f;
    for (const SEntity* unit : members)
        sum += UnitWeight(unit);
    return sum;
}

float AiGroup::GetCost() const {
    float sum = 0.0f;
    for (SEntity* unit : members)
        if (MNetEntity* net = unit->GetNetEntity()) sum += net->resourceUsage;
    return sum;
}

float AiGroup::GetReconRatio() const {
    if (party > 1 || members.empty()) return 0.0f;
    int32_t seen = 0;
    for (SEntity* unit : members)
        if (GetReconLevel(OtherSide(party), unit) > 0) ++seen;
    return static_cast<float>(seen) / static_cast<float>(members.size());
}

bool AiGroup::NeedsCaution(const cVector3& point) const {
    if (party >= 2) return false;
    const float range = HighLvlAI::GetParams().cautionMoveDist;
    const cVector3 leader = GetLeaderPosition();
    if (FlatDistanceSquared(leader, point) < range * range) return false;
    const cVector3 middle{(point.x + leader.x) / 2.0f, (point.y + leader.y) / 2.0f, (point.z + leader.z) / 2.0f};
    return GetPresenceBalance(middle, OtherSide(party)) > 0.0f;
}

void AiGroup::CountUnitTypes(std::map<int32_t, int32_t>& counts) const {
    for (SEntity* unit : members) {
        UnitCategory category = UnitCat::kOther;
        if (unit->IsType(EntityType::kVehicle)) {
            const MVehicleClass* vehicleClass = static_cast<const MVehicle*>(unit)->VehicleClass();
            if (vehicleClass) category = GetUnitCategoryByName(vehicleClass->TypeName().CStr());
        }
        counts[category] += HighLvlAI::GetUnitCount(unit);
    }
}

void AiGroup::WriteInfo(const cScriptValue& table) const {
    if (members.empty()) return;
    table.SetFieldValue("leader", GetLeader()->GetScriptTable());
    table.SetFieldNewTable("members");
    {
        const cScriptValue list = table.Field("members");
        for (size_t i = 0; i < members.size(); ++i)
            list.SetIndexValue(static_cast<int32_t>(i + 1), members[i]->GetScriptTable());
    }
    table.SetFieldBool("autoGrouping", autoGrouping);
    table.SetFieldInt("party", party);
    table.SetFieldInt("playerIndex", playerIndex);
    table.SetFieldFloat("reconRatio", GetReconRatio());
    table.SetFieldNewTable("objectiveMembers");
    {
        std::vector<SEntity*> defended;
        CollectDefendedObjects(party, defended);
        const cScriptValue list = table.Field("objectiveMembers");
        for (size_t i = 0; i < defended.size(); ++i)
            list.SetIndexValue(static_cast<int32_t>(i + 1), defended[i]->GetScriptTable());
    }
    table.SetFieldNewTable("unitTypes");
    {
        std::map<int32_t, int32_t> counts;
        CountUnitTypes(counts);
        const cScriptValue types = table.Field("unitTypes");
        for (const auto& [category, count] : counts)
            types.SetFieldInt(GetUnitCategoryName(category), count);
    }
    table.SetFieldNewTable("command");
    command->Save(table.Field("command"));
}

const std::list<AiGroup*>& AiGroup::All() {
    return Lists().all;
}

const std::list<AiGroup*>& AiGroup::OfSlot(int32_t slot) {
    return Lists().slots[static_cast<size_t>(std::clamp(slot, 0, 7))];
}

const std::list<AiGroup*>& AiGroup::OfParty(int32_t p) {
    return PartyList(p);
}

void AiGroup::DeleteAll() {
    while (!Lists().all.empty())
        delete Lists().all.front();
}

void AiGroup::DeleteAllForTests() {
    DeleteAll();
    Lists().nextId = 1;
}

namespace {

// Walks the list from its start for a pair that may merge, merges the first and starts over,
// until a whole walk merges nothing.
template <class MayMerge> void MergeWalk(const std::list<AiGroup*>& list, MayMerge mayMerge) {
    for (bool merged = true; merged;) {
        merged = false;
        for (AiGroup* a : list) {
            if (a->IsEmpty()) continue;
            for (AiGroup* b : list) {
                if (b->IsEmpty() || !mayMerge(a, b)) continue;
                a->Merge(b);
                merged = true;
                break;
            }
            if (merged) break;
        }
    }
}

void GroupNewUnits(WorldOperator& world) {
    static constexpr int32_t kTypes[] = {EntityType::kShip, EntityType::kPlaneSquadron, EntityType::kAirfield,
                                         EntityType::kShipyard, EntityType::kLandFort};
    for (const int32_t type : kTypes) {
        const bool fighting = type == EntityType::kShip || type == EntityType::kPlaneSquadron;
        // A new group adds no entity to the list, so the walk may go on over the list itself.
        for (SEntity* unit : world.TypeList(type)) {
            if (!IsEligibleState(unit) || unit->aiGroup) continue;
            if (fighting && unit->party != 0 && unit->party != 1) continue;
            new AiGroup(unit);
        }
    }
}

} // namespace

void AiGroup::UpdateAll() {
    GroupLists& lists = Lists();
    while (!lists.pendingDeletion.empty()) {
        AiGroup* group = lists.pendingDeletion.front();
        lists.pendingDeletion.pop_front();
        group->queued = false;
        delete group;
    }
    // Groups made by a split join the end of the list and are visited in the same walk.
    for (auto it = lists.all.begin(); it != lists.all.end(); ++it) {
        (*it)->DropIneligibleMembers();
        (*it)->SplitOffCaptureUnits();
    }
    if (g_World && g_World->worldObjects) GroupNewUnits(*g_World->worldObjects);
    for (const auto& slot : lists.slots)
        MergeWalk(slot, [](const AiGroup* a, const AiGroup* b) { return a->CanMerge(b); });
    const int32_t mode = g_World ? g_World->GetGameMode() : kGameModeSingle;
    if (mode >= kGameModeIslandCapture1v1 && mode <= kGameModeIslandCapture4v4) {
        const float range = HighLvlAI::GetParams().autoMergeMergeDist;
        MergeWalk(lists.parties[2], [range](const AiGroup* a, const AiGroup* b) {
            return a != b && UnitWeight(a->GetLeader()) <= UnitWeight(b->GetLeader()) &&
                   FlatDistanceSquared(a->GetLeaderPosition(), b->GetLeaderPosition()) < range * range;
        });
    }
    for (int32_t slot = 0; slot < 8; ++slot) {
        HighLvlAIPlayer::currentPlayerIndex = slot;
        // A command step may make or empty groups of the slot; the list itself only grows at its end.
        auto& list = lists.slots[static_cast<size_t>(slot)];
        for (auto it = list.begin(); it != list.end(); ++it)
            (*it)->UpdateCommand();
    }
    HighLvlAIPlayer::currentPlayerIndex = -1;
}
