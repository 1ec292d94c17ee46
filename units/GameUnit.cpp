#include "units/GameUnit.h"

#include "ai/AiGroup.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Vector3Checks.h"
#include "net/NetEntity.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MessageTypes.h"
#include "units/Formation.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconLevels.h"
#include "units/UnitOrderType.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
#include "units/paths/PathIntf.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/WarningManager.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"

#include <cmath>

namespace {

// Messages about a unit are handled locally, sent to the server and to the observers.
constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;
// Entity types the order rules look at.
constexpr int32_t kShipType = 6;
constexpr int32_t kPlaneType = 15;
constexpr int32_t kCommandBuildingType = 28;
// The game state from which a scene runs.
constexpr int32_t kSceneRunningState = 12;

// The entity whose AI group hears of a unit's orders: a plane's squadron, else the unit itself.
SEntity* GroupEntityOf(SEntity* unit) {
    if (MPlane* plane = MPlane::FromEntity(unit))
        if (SEntity* squadron = plane->Squadron()) return squadron;
    return unit;
}

bool IsDead(const SEntity* entity) {
    return entity->deadMeat || entity->killed;
}

float DistanceSquared(const cVector3& a, const cVector3& b) {
    const cVector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The empty target handed out by reference where no order has one; callers may not keep changes.
// Units ask for it from the world step's workers at once: each thread clears a copy of its own.
OrderTarget& EmptyTarget() {
    thread_local OrderTarget empty;
    empty.Clear();
    return empty;
}

// The target made a point target where its entity stands (no entity, id 0, value 0).
void ToPointTarget(OrderTarget& target, SEntity* entity) {
    target.SetPoint(entity ? entity->GetWorldPosition() : cVector3{});
}

} // namespace

bool IsSessionClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

MGameUnit* GetCommandComponent(SEntity* unit) {
    SGameEntity* game = unit ? unit->AsGameEntity() : nullptr;
    // The command object of a game entity is its command component.
    return game ? static_cast<MGameUnit*>(game->GetCommandObject()) : nullptr;
}

bool IsPlayerCommandEnabled(int32_t bit, SEntity* unit) {
    const MGameUnit* component = GetCommandComponent(unit);
    return !component || (component->playerCommandMask & bit) != 0;
}

// --- Construction ------------------------------------------------------------------------------

MGameUnit::MGameUnit(SEntity* unit, cPriorityList* host) : cPriorityListItem(host), unit(unit) {
    SetPriority(1);
    for (auto& executor : executors)
        executor = std::make_unique<MOrderExecutor>(this);
}

MGameUnit::~MGameUnit() {
    for (auto& executor : executors)
        executor.reset();
    aiHelper.reset();
    DisconnectAll();
}

// --- Queries -----------------------------------------------------------------------------------

UnitOrderType* MGameUnit::GetCurrentOrder() const {
    if (commandMode == 1) return orders[0].type;
    if (commandMode == 2) return internalCommand.type;
    return nullptr;
}

const char* MGameUnit::CurrentCommandName() const {
    const UnitOrderType* order = GetCurrentOrder();
    return order ? order->GetName() : nullptr;
}

OrderTarget& MGameUnit::GetCurrentTarget() {
    if (commandMode == 1) return orders[0].target;
    if (commandMode == 2) return internalCommand.target;
    return EmptyTarget();
}

int32_t MGameUnit::GetOrderCount() const {
    int32_t count = 0;
    while (count < kQueueSize && orders[static_cast<size_t>(count)].type)
        ++count;
    return count;
}

MOrderExecutor* MGameUnit::GetExecutor(int32_t i) const {
    if (i < 0 || i >= kQueueSize) return nullptr;
    return executors[static_cast<size_t>(i)].get();
}

PathCursor& MGameUnit::GetPathCursor(int32_t i) {
    MOrderExecutor* executor = GetExecutor(i);
    if (!executor) executor = executors[0].get();
    return executor->pathCursor;
}

MOrderExecutor* MGameUnit::GetPathExecutor(int32_t i) {
    MOrderExecutor* executor = GetExecutor(i);
    if (!executor || orders[static_cast<size_t>(i)].type != &g_orderKinds.moveonpath || !executor->IsValid())
        return nullptr;
    return executor;
}

OrderTarget& MGameUnit::GetAttackTarget() {
    if (commandMode == 1) {
        for (int32_t i = kQueueSize - 1; i >= 0; --i) {
            OrderEntry& entry = orders[static_cast<size_t>(i)];
            if (entry.type && entry.type->IsAttack()) return entry.target;
        }
    } else if (commandMode == 2) {
        return internalCommand.target;
    }
    return EmptyTarget();
}

bool MGameUnit::GetDestination(cVector3& out) {
    OrderEntry& head = orders[0];
    if (head.type == &g_orderKinds.moveonpath) {
        const std::optional<cVector3> final = executors[0]->pathCursor.GetFinalPoint();
        if (final) out = *final;
        return final.has_value();
    }
    if (!head.target.hasEntity && !head.target.hasPoint) return false;
    out = head.target.GetPosition();
    return true;
}

SEntity* MGameUnit::GetKnownTargetEntity() {
    if (commandMode == 0) return nullptr;
    return GetVisibleForParty(unit ? unit->party : 0, GetCurrentTarget().GetEntity());
}

bool MGameUnit::IsIdle() const {
    if (holdTime > 0.0f) return false;
    for (const OrderEntry& entry : orders)
        if (entry.type && entry.type->IsAttack()) return false;
    return true;
}

// --- Posting -----------------------------------------------------------------------------------

void MGameUnit::Post(MNetEntMsg& message) {
    message.entityId = unit ? unit->Id() : 0;
    MNetEntity::PostMessage(unit, message, kPostEverywhere);
}

void MGameUnit::PostAttributeValue(int32_t id, int32_t value) {
    MGameUnitAttrMsg message;
    message.attribute = static_cast<uint32_t>(id);
    message.value = static_cast<uint32_t>(value);
    Post(message);
}

void MGameUnit::PostSetCommand(bool queued, UnitOrderType* type, const OrderTarget& target) {
    MGameUnitSetCmdMsg message;
    message.flag = queued;
    message.orderId = static_cast<uint32_t>(type ? type->Id() : UnitOrderType::kNoOrderId);
    message.target = target;
    message.value = target.Value();
    Post(message);
}

void MGameUnit::PostClear(bool hasIndex, int32_t index) {
    MGameUnitClearCmdMsg message;
    message.flag = hasIndex;
    message.value = index;
    Post(message);
}

void MGameUnit::SetCommand(UnitOrderType* type, const OrderTarget& target) {
    // The group's AI hears of the order first, unless the unit only follows a formation's leader.
    SEntity* group = GroupEntityOf(unit);
    if (group && group->IsType(EntityType::kNetEntity) && group->aiGroup && !IsFormationFollower(group))
        group->aiGroup->OnMemberOrder(type, target);
    ReplaceLastAttackOrder(type, target);
    PostSetCommand(true, type, target);
}

void MGameUnit::PostInternalCommand(UnitOrderType* type, const OrderTarget& target) {
    if (holdTime < 0.0f) PostSetCommand(false, type, target);
}

void MGameUnit::ClearCommands() {
    PostClear(true, -1);
}

void MGameUnit::PostClearOrder(int32_t index) {
    PostClear(true, index);
}

void MGameUnit::RaiseCommandState2(int32_t state) {
    if (state <= primaryState) return;
    primaryState = state;
    if (state == kStateDone && !IsSessionClient()) PostClear(true, 0);
}

void MGameUnit::RaiseCommandState(int32_t state) {
    if (state <= internalState) return;
    internalState = state;
    if (state == kStateDone && !IsSessionClient()) PostClear(false, 0);
}

void MGameUnit::ReportCommandDone(UnitOrderType* type, bool done) {
    const int32_t state = done ? kStateDone : kStatePartlyDone;
    if ((type && !type->IsAttack()) || commandMode == 1) {
        RaiseCommandState2(state);
    } else if (commandMode == 2) {
        RaiseCommandState(state);
    } else if (commandMode == 0 && GetOrderCount() > 0) {
        commandMode = 1;
        ResetCommandState(true);
    }
}

void MGameUnit::PostFreeFire(bool on) {
    PostAttribute(kAttrFreeFire, on);
}

void MGameUnit::PostFreeAttack(bool on) {
    PostAttribute(kAttrFreeAttack, on);
}

void MGameUnit::SetFireStance(int32_t stance) {
    PostFreeFire(StanceAllowsFire(stance));
    PostFreeAttack(StanceAllowsAttack(stance));
}

void MGameUnit::PostPlayerCommandMask(int32_t mask) {
    PostAttributeValue(kAttrPlayerCommandMask, mask & 511);
}

void MGameUnit::PostAddUserPathPoint(const cVector3& point) {
    executors[0]->PostAddPathPoint(point);
}

void MGameUnit::PostRemoveUserPathPoint() {
    executors[0]->PostRemovePathPoint();
}

// --- Messages ----------------------------------------------------------------------------------

bool MGameUnit::HandleMessage(const MNetEntMsg& message) {
    if (message.type < MT_GAMEUNITMSG || message.type > MT_GAMEUNIT_SETCURPATHINDEX ||
        message.type == MT_GAMEUNIT_SETFIRETARGET)
        return false;
    if (unit && unit->frozen) return true;
    switch (message.type) {
    case MT_GAMEUNIT_ATTR:
        if (const auto* attr = dynamic_cast<const MGameUnitAttrMsg*>(&message))
            ApplyAttribute(static_cast<int32_t>(attr->attribute), static_cast<int32_t>(attr->value));
        break;
    case MT_GAMEUNIT_MOVEONPATH:
        if (const auto* move = dynamic_cast<const MGameUnitMoveOnPathMsg*>(&message)) {
            OrderTarget target;
            target.hasEntity = true;
            target.entityId = move->pathId;
            AddOrder(&g_orderKinds.moveonpath, target);
            SetLastPathParams(static_cast<int32_t>(move->followMode), static_cast<int32_t>(move->startMode));
        }
        break;
    case MT_GAMEUNIT_SETCMD:
        if (const auto* set = dynamic_cast<const MGameUnitSetCmdMsg*>(&message)) {
            OrderTarget target(set->target);
            if (IsSessionClient() && target.hasEntity && !target.GetEntity()) break;
            // An unknown kind has no properties to check the order against; a value or point that
            // is not a number would poison every distance test.
            UnitOrderType* type = UnitOrderType::FindById(static_cast<int32_t>(set->orderId));
            if (!type || !std::isfinite(set->value) || (target.hasPoint && !IsFinite(target.point))) break;
            target.SetValue(set->value);
            if (set->flag)
                AddOrder(type, target);
            else
                SetInternalCommand(type, target);
        }
        break;
    case MT_GAMEUNIT_CLEARCMD:
        if (const auto* clear = dynamic_cast<const MGameUnitClearCmdMsg*>(&message)) {
            if (!clear->flag)
                ClearInternalCommand();
            else if (clear->value < 0)
                ClearAllOrders();
            else if (clear->value < kQueueSize)
                InternalClearPrimaryCommand(clear->value);
        }
        break;
    case MT_GAMEUNIT_ADDUSERPATHPOINT:
        if (const auto* add = dynamic_cast<const MGameUnitAddUserPathPointMsg*>(&message)) {
            if (!add->hasPoint)
                RemoveLastUserPathPoint();
            else if (IsFinite(add->point))
                AddUserPathPoint(add->point);
        }
        break;
    case MT_GAMEUNIT_SETCURPATHINDEX:
        if (const auto* index = dynamic_cast<const MGameUnitSetCurPathIndexMsg*>(&message))
            SetPathIndex(static_cast<int32_t>(index->pathIndex));
        break;
    default:
        break;
    }
    return true;
}

// --- Checks ------------------------------------------------------------------------------------

bool MGameUnit::ValidateOrder(UnitOrderType* type, OrderTarget& target) {
    if (!type) return false;
    SEntity* entity = target.GetEntity();
    if (type->NeedsTarget() && (!target.hasPoint || type->IsAttack())) {
        if (!entity || IsDead(entity)) return false;
    }
    if (type == &g_orderKinds.torpedo && !SEntity::IsOfKind(entity, kShipType)) return false;
    if (type == &g_orderKinds.moveonpath && target.hasEntity && !GetEntityPath(entity)) return false;
    return true;
}

bool MGameUnit::SameTarget(OrderTarget& a, OrderTarget& b) {
    return a.IsSamePlace(b);
}

int32_t MGameUnit::GetQueueLoad() const {
    int32_t load = 0;
    for (int32_t i = 0; i < kQueueSize; ++i) {
        const OrderEntry& entry = orders[static_cast<size_t>(i)];
        if (!entry.type) continue;
        int32_t weight = 1;
        const MOrderExecutor* executor = executors[static_cast<size_t>(i)].get();
        if (entry.type == &g_orderKinds.moveonpath && executor && executor->IsValid())
            weight = std::max(weight, static_cast<int32_t>(executor->userPath.size()));
        load += weight;
    }
    return load;
}

bool MGameUnit::HasRoom(UnitOrderType* type) const {
    return type && GetOrderCount() < kQueueSize;
}

bool MGameUnit::ReplaceLastAttackOrder(UnitOrderType* type, const OrderTarget&) {
    const int32_t n = GetOrderCount();
    if (!type || !type->IsAttack() || n == 0 || !orders[static_cast<size_t>(n - 1)].type->IsAttack()) return false;
    PostClearOrder(n - 1);
    return true;
}

// --- Queue operations --------------------------------------------------------------------------

void MGameUnit::Link(OrderTarget& target) {
    if (SEntity* entity = target.GetEntity()) GetLinkRegistry()->Acquire(entity, this);
}

void MGameUnit::Unlink(OrderTarget& target) {
    if (SEntity* entity = target.GetEntity()) GetLinkRegistry()->Release(entity, this);
}

int32_t MGameUnit::ResetCommandState(bool primary) {
    if (primary) {
        primaryStarted = false;
        primaryState = kStateRunning;
    } else {
        internalStarted = false;
        internalState = kStateRunning;
    }
    return 0;
}

bool MGameUnit::AddOrder(UnitOrderType* type, const OrderTarget& given) {
    if (!type || GetQueueLoad() >= kQueueSize) return false;
    const int32_t n = GetOrderCount();
    if (n >= kQueueSize) return false;
    OrderTarget target = given;
    if (n >= 1) {
        OrderEntry& last = orders[static_cast<size_t>(n - 1)];
        if (last.type == type && SameTarget(last.target, target)) return false;
    }
    if (!ValidateOrder(type, target)) return false;
    if (n >= 1 && RejectsFurtherOrder(type, target)) return false;
    OrderEntry& entry = orders[static_cast<size_t>(n)];
    entry = {type, target};
    Link(entry.target);
    if (commandMode == 0) commandMode = 1;
    if (type->IsAttack() && internalCommand.type && !IsSessionClient()) FinishInternalCommand();
    return true;
}

void MGameUnit::SetInternalCommand(UnitOrderType* type, const OrderTarget& given) {
    OrderTarget target = given;
    if (commandMode == 2 && type == internalCommand.type && SameTarget(target, internalCommand.target)) return;
    if (!ValidateOrder(type, target)) return;
    OrderEntry& head = orders[0];
    if (head.type == &g_orderKinds.attackmove) {
        if (head.target.GetEntity() != target.GetEntity()) return;
    } else if (head.type && head.type->IsAttack()) {
        return;
    }
    Unlink(internalCommand.target);
    internalCommand = {type, target};
    Link(internalCommand.target);
    commandMode = 2;
    ResetCommandState(false);
}

void MGameUnit::ClearInternalCommand() {
    if (commandMode != 2 && !internalCommand.target.hasEntity && !internalCommand.type) return;
    commandMode = 1;
    if (SEntity* entity = internalCommand.target.GetEntity()) {
        GetLinkRegistry()->Release(entity, this);
        ToPointTarget(internalCommand.target, entity);
    }
    internalCommand.type = nullptr;
    ResetCommandState(false);
}

void MGameUnit::InternalClearPrimaryCommand(int32_t index) {
    if (index < 0 || index >= kQueueSize) return;
    if (commandMode == 0) {
        if (internalCommand.type)
            commandMode = 2;
        else if (!orders[0].type)
            return;
        else
            commandMode = 1;
    }
    if (index > 0) {
        Unlink(orders[static_cast<size_t>(index)].target);
        for (int32_t i = index; i + 1 < kQueueSize; ++i) {
            orders[static_cast<size_t>(i)] = orders[static_cast<size_t>(i + 1)];
            executors[static_cast<size_t>(i)] = std::move(executors[static_cast<size_t>(i + 1)]);
        }
        orders[kQueueSize - 1] = {};
        executors[kQueueSize - 1] = std::make_unique<MOrderExecutor>(this);
        return;
    }
    if (commandMode == 2) ClearInternalCommand();
    commandMode = 1;
    const int32_t n = GetOrderCount();
    OrderEntry& head = orders[0];
    SEntity* headEntity = head.target.GetEntity();
    if (headEntity) GetLinkRegistry()->Release(headEntity, this);
    lastPrimary = head;
    if (n > 1) {
        for (int32_t i = 0; i + 1 < n; ++i)
            orders[static_cast<size_t>(i)] = orders[static_cast<size_t>(i + 1)];
        orders[static_cast<size_t>(n - 1)] = {};
    } else {
        if (headEntity) ToPointTarget(head.target, headEntity);
        head.type = nullptr;
        commandMode = 0;
    }
    if (n > 0) {
        for (int32_t i = 0; i + 1 < kQueueSize; ++i)
            executors[static_cast<size_t>(i)] = std::move(executors[static_cast<size_t>(i + 1)]);
        executors[kQueueSize - 1] = std::make_unique<MOrderExecutor>(this);
    }
    ResetCommandState(true);
}

void MGameUnit::ClearAllOrders() {
    for (int32_t i = kQueueSize - 1; i >= 0; --i)
        if (orders[static_cast<size_t>(i)].type) InternalClearPrimaryCommand(i);
}

void MGameUnit::ApplyAttribute(int32_t id, int32_t value) {
    switch (id) {
    case kAttrFreeFire:
        SetFreeFire(value != 0);
        break;
    case kAttrFreeAttack:
        SetFreeAttack(value != 0);
        break;
    case kAttrPlayerCommandMask:
        playerCommandMask = value;
        break;
    case kAttrArtillery:
        artilleryEnabled = value != 0;
        break;
    case kAttrAa:
        aaEnabled = value != 0;
        break;
    case kAttrTorpedo:
        torpedoEnabled = value != 0;
        break;
    case kAttrDepthCharge:
        depthChargeEnabled = value != 0;
        break;
    default:
        break;
    }
}

void MGameUnit::SetWeaponEnables(bool artillery, bool aa, bool torpedo, bool depthCharge) {
    artilleryEnabled = artillery;
    aaEnabled = aa;
    torpedoEnabled = torpedo;
    depthChargeEnabled = depthCharge;
}

// --- User paths --------------------------------------------------------------------------------

bool MGameUnit::StartsNewPathOrder() {
    const int32_t n = GetOrderCount();
    if (n == 0) return true;
    OrderEntry& last = orders[static_cast<size_t>(n - 1)];
    if (last.type != &g_orderKinds.moveonpath) return true;
    SEntity* entity = last.target.GetEntity();
    if (!entity) return false;
    // Any path entity is a path target: "EntityPath" has no unit category to ask.
    return GetEntityPath(entity) != nullptr;
}

void MGameUnit::AddUserPathPoint(const cVector3& point) {
    if (StartsNewPathOrder()) {
        if (!HasRoom(&g_orderKinds.moveonpath)) return;
        const int32_t position = GetOrderCount();
        executors[static_cast<size_t>(position)]->AddUserPathPoint(point, true, position);
        return;
    }
    const int32_t last = GetOrderCount() - 1;
    executors[static_cast<size_t>(last)]->AddUserPathPoint(point, false, last);
}

void MGameUnit::RemoveLastUserPathPoint() {
    const int32_t n = GetOrderCount();
    if (n > 0) executors[static_cast<size_t>(n - 1)]->RemoveLastUserPathPoint();
}

void MGameUnit::SetPathIndex(int32_t index) {
    executors[0]->pathCursor.SetIndexDirect(index);
}

void MGameUnit::SetLastPathParams(int32_t followMode, int32_t startMode) {
    const int32_t n = GetOrderCount();
    if (n == 0) return;
    MOrderExecutor& executor = *executors[static_cast<size_t>(n - 1)];
    executor.followMode = followMode;
    executor.startMode = startMode;
}

// --- Update and target tracking ----------------------------------------------------------------

void MGameUnit::Update(float dt) {
    if (!unit || !unit->CheckStateFlags() || unit->removalPending || unit->frozen) return;
    executors[0]->pathCursor.offset = cVector3{};
    if (holdTime >= 0.0f) holdTime -= dt;
    if (commandMode == 0 && orders[0].type) commandMode = 1;
    if (!internalStarted && internalCommand.type && !StartCommand(false)) RaiseCommandState(kStateDone);
    if (!primaryStarted && orders[0].type && !StartCommand(true)) RaiseCommandState2(kStateDone);
    if (IsSessionClient()) return;
    if (aiHelper) aiHelper->Step(dt);
    StepKind();
}

bool MGameUnit::StartCommand(bool primary) {
    if (!primary) {
        if (!internalCommand.type) {
            internalStarted = false;
            return true;
        }
        internalStarted = ValidateOrder(internalCommand.type, internalCommand.target);
        if (internalStarted) ReportStart(internalCommand);
        return internalStarted;
    }
    OrderEntry& head = orders[0];
    if (!head.type) {
        primaryStarted = false;
        return true;
    }
    SEntity* entity = head.target.GetEntity();
    if (entity && unit && entity->IsType(kCommandBuildingType) && entity->party == unit->party && head.type->IsAttack())
        head.type = &g_orderKinds.moveto;
    primaryStarted = ValidateOrder(head.type, head.target);
    if (!primaryStarted) return false;
    if (head.type == &g_orderKinds.moveonpath) {
        MOrderExecutor& executor = *executors[0];
        const cVector3 position = unit ? unit->GetWorldPosition() : cVector3{};
        cRefPtr<PathIntf> source;
        if (entity) {
            source.Attach(MakeEntityPathIntf(GetEntityPath(entity)));
            executor.pathCursor.Start(source.Get(), executor.followMode, executor.startMode, position);
        } else {
            source.Attach(MakeSimplePathRefIntf(&executor.userPath));
            executor.pathCursor.Start(source.Get(), PathCursor::kOneWay, PathCursor::kStartNearest, position);
        }
    }
    ReportStart(head);
    return true;
}

void MGameUnit::ReportStart(OrderEntry& entry) {
    WarningManager* warnings = WarningManager::Instance();
    if (!warnings) return;
    SEntity* entity = entry.target.GetEntity();
    warnings->OnCommand(unit, entity, entry.type ? entry.type->GetName() : nullptr, "start");
    if (entity) warnings->OnTarget(unit, entity);
}

void MGameUnit::OnSubjectFinished(cLinkHandle* subject) {
    OnLinkedEntityEvent(dynamic_cast<SEntity*>(subject));
}

void MGameUnit::OnSubjectDeleted(cLinkHandle* subject) {
    OnSubjectFinished(subject);
}

void MGameUnit::OnLinkedEntityEvent(SEntity* entity) {
    if (!entity || (GetGameFlow() && GetGameFlow()->State() < kSceneRunningState)) return;
    const bool authority = !IsSessionClient();
    if (internalCommand.target.GetEntity() == entity && RetargetLostTarget(internalCommand.target, false) && authority)
        RaiseCommandState(kStateDone);
    for (int32_t i = 0; i < kQueueSize; ++i) {
        OrderEntry& entry = orders[static_cast<size_t>(i)];
        if (!entry.type || entry.target.GetEntity() != entity) continue;
        if (!RetargetLostTarget(entry.target, true) || !authority) continue;
        if (i == 0)
            RaiseCommandState2(kStateDone);
        else if (DropOnTargetLoss(entry.type, i))
            PostClearOrder(i);
    }
}

bool MGameUnit::RetargetLostTarget(OrderTarget& target, bool) {
    if (!target.hasEntity) return true;
    SEntity* entity = target.GetEntity();
    SEntity* candidate = nullptr;
    if (entity && entity->IsType(kPlaneType) && unit) {
        const auto* plane = dynamic_cast<const MPlane*>(entity);
        MPlaneSquadron* squadron =
            plane ? MPlaneSquadron::FromEntity(GetObjectById(static_cast<uint16_t>(plane->SquadronId()))) : nullptr;
        float best = 0.0f;
        const cVector3 here = unit->GetWorldPosition();
        for (int32_t place = 0; squadron && place < MPlaneSquadron::kPlaces; ++place) {
            SEntity* member = squadron->Plane(place);
            if (!member || member == entity || IsDead(member)) continue;
            const float d2 = DistanceSquared(member->GetWorldPosition(), here);
            if (!candidate || d2 < best) {
                candidate = member;
                best = d2;
            }
        }
    }
    if (entity) GetLinkRegistry()->Release(entity, this);
    if (candidate) {
        GetLinkRegistry()->Acquire(candidate, this);
        target.SetEntity(candidate, 0);
        return false;
    }
    ToPointTarget(target, entity);
    return true;
}

bool MGameUnit::DropOnTargetLoss(UnitOrderType* type, int32_t index) const {
    return type && type->IsAttack() && index >= 1;
}

SEntity* MGameUnit::NearestCommandBuilding(const cVector3& point) const {
    if (!unit || !unit->world) return nullptr;
    SEntity* best = nullptr;
    float bestDistance = 0.0f;
    for (SEntity* building : unit->world->TypeList(kCommandBuildingType)) {
        const cVector3 p = building->GetWorldPosition();
        const float d2 = (p.x - point.x) * (p.x - point.x) + (p.z - point.z) * (p.z - point.z);
        if (!best || d2 < bestDistance) {
            best = building;
            bestDistance = d2;
        }
    }
    return best;
}

void MGameUnit::CopyCommandsFrom(MGameUnit& other) {
    if (&other == this) return;
    freeFire = other.freeFire;
    freeAttack = other.freeAttack;
    lastPrimary = other.lastPrimary;
    commandMode = other.commandMode;
    ClearInternalCommand();
    const bool ship = unit && unit->IsType(kShipType);
    for (int32_t i = 0; i < kQueueSize; ++i) {
        OrderEntry& entry = orders[static_cast<size_t>(i)];
        Unlink(entry.target);
        entry = other.orders[static_cast<size_t>(i)];
        if (ship && entry.type == &g_orderKinds.land) {
            entry.type = &g_orderKinds.attackmove;
            SEntity* building = NearestCommandBuilding(entry.target.GetPosition());
            entry.target.SetEntity(building, 0);
        }
        Link(entry.target);
        executors[static_cast<size_t>(i)]->Assign(*other.executors[static_cast<size_t>(i)]);
    }
    Unlink(internalCommand.target);
    internalCommand = {};
    ResetCommandState(true);
    ResetCommandState(false);
}

void MGameUnit::ShareCommandsWith(SEntity* otherUnit) {
    // Only a formation leader passes its orders on.
    auto* vehicle = dynamic_cast<MVehicle*>(unit);
    if (!otherUnit || !vehicle || !vehicle->formation || vehicle->formation->Leader() != vehicle) return;
    if (MGameUnit* other = GetCommandComponent(otherUnit)) other->CopyCommandsFrom(*this);
}

void MGameUnit::FollowEntity(SEntity* entity) {
    for (int32_t i = kQueueSize - 1; i >= 0; --i)
        if (orders[static_cast<size_t>(i)].type) InternalClearPrimaryCommand(i);
    AddOrder(&g_orderKinds.follow, OrderTarget(entity));
}
