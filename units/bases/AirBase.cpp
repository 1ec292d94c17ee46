#include "units/bases/AirBase.h"

#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "net/NetObjects.h"
#include "net/messages/CreateMsg.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

namespace {

constexpr int32_t kMothershipType = 9;
constexpr int32_t kAirfieldType = 69;
constexpr int32_t kPlaneFamily = 15;

bool IsIdle(int32_t state) {
    return state == kSlotInHangar || state == kSlotKilled;
}

int32_t DefaultEquipmentOf(const MVehicleClass* cls) {
    return cls ? cls->defaultEquipment : 0;
}

// The plane class a saved or sent class id names; none for 0 and for an id that names no plane
// class (a peer or a file may send anything).
MVehicleClass* PlaneClassOfId(int32_t classId) {
    if (classId <= 0) return nullptr;
    MVehicleClass* cls = GetVehicleClass(classId, false);
    return cls && cls->IsKindOf(kPlaneFamily) ? cls : nullptr;
}

MPlaneSquadron* SquadronOf(SEntity* entity) {
    return MPlaneSquadron::FromEntity(entity);
}

uint16_t NetIdOf(const SEntity* entity) {
    return entity ? static_cast<uint16_t>(entity->Id() & 0xFFF) : 0;
}

} // namespace

const char* SlotStateName(int32_t state) {
    switch (state) {
    case kSlotInHangar:
        return "in_hangar";
    case kSlotQueued:
        return "queued";
    case kSlotSent:
        return "sent";
    case kSlotReturning:
        return "returning";
    case kSlotKilled:
        return "killed";
    case kSlotFakeAir:
        return "fakeair";
    default:
        return "invalid";
    }
}

void AirBaseEntityRef::Set(SEntity* entity) {
    if (Get() == entity) return;
    link = entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
}

void AirBaseSlot::SetClass(MVehicleClass* cls, int32_t n) {
    if (cls != planeClass) equipment = DefaultEquipmentOf(cls);
    planeClass = cls;
    count = n;
}

int32_t AirBaseSlot::Planes() const {
    if (MPlaneSquadron* wing = SquadronOf(Squadron())) return wing->Count();
    return count;
}

// --- Part ----------------------------------------------------------------------------------------

MAirBase::MAirBase(SEntity* owner) : owner(owner) {}

MAirBase::~MAirBase() = default;

MAirBase* MAirBase::FromEntity(SEntity* entity, bool requireOwnerAlive) {
    if (!entity || !(entity->IsType(kMothershipType) || entity->IsType(kAirfieldType))) return nullptr;
    auto* carrier = dynamic_cast<MAirBaseCarrier*>(entity);
    if (!carrier) return nullptr;
    MAirBase* part = &carrier->AirBasePart();
    if (requireOwnerAlive && part->IsOwnerGone()) return nullptr;
    return part;
}

bool MAirBase::IsOwnerGone() const {
    return !owner || owner->deadMeat;
}

int32_t MAirBase::GetStatus() {
    if (IsClosed()) return -1;
    std::lock_guard lock(squadronLock);
    return !landingSquadrons.empty() || LaunchingSquadron() ? 1 : 0;
}

bool MAirBase::AcceptsSquadron(const SEntity* squadron) const {
    if (!squadron) return false;
    return std::find(unsupportedSquadrons.begin(), unsupportedSquadrons.end(), squadron->Id()) ==
           unsupportedSquadrons.end();
}

void MAirBase::AddUnsupportedSquadron(const SEntity* squadron) {
    if (squadron) unsupportedSquadrons.push_back(squadron->Id());
}

void MAirBase::SetTraffic(std::unique_ptr<MAirBaseTraffic> station) {
    traffic = std::move(station);
}

void MAirBase::CreateRunway(const cVector3& localPos, float width, float length) {
    runway = std::make_unique<AirBaseRunway>(this, localPos, width, length);
}

bool MAirBase::CanTakeSquadron(SEntity* squadron) const {
    if (!AcceptsSquadron(squadron)) return false;
    MPlaneSquadron* wing = SquadronOf(squadron);
    MPlane* first = wing ? wing->PlaneAt(0) : nullptr;
    if (!first) return false;
    const bool big = IsEntityType16Or22(first);
    return (suppplanetypes & (big ? 2 : 1)) != 0;
}

bool MAirBase::CanTakePlane(MPlane* plane) const {
    return plane && CanTakeSquadron(plane->Squadron());
}

bool MAirBase::AcceptsOrder(const char* name) {
    return name && std::string(name) == "launchairstrike";
}

void MAirBase::SetOrders(bool first, bool second, int32_t value) {
    if (first == ordersFlag1 && second == ordersFlag2 && value == ordersValue) return;
    ordersFlag1 = first;
    ordersFlag2 = second;
    ordersValue = value;
    if (!owner) return;
    MAirbaseSetOrdersMsg message;
    message.entityId = owner->Id();
    message.first = first;
    message.second = second;
    message.value = static_cast<uint32_t>(value);
    MNetEntity::PostMessage(owner, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

// --- Slots ---------------------------------------------------------------------------------------

int32_t MAirBase::SlotCount() {
    std::lock_guard lock(slotLock);
    return static_cast<int32_t>(slots.size());
}

AirBaseSlot* MAirBase::Slot(int32_t index) {
    std::lock_guard lock(slotLock);
    if (index < 0 || index >= static_cast<int32_t>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(index)].get();
}

bool MAirBase::ValidSlot(int32_t index) {
    return Slot(index) != nullptr;
}

void MAirBase::EnterSlotState(int32_t index, int32_t state, bool timerRule) {
    AirBaseSlot* slot = Slot(index);
    if (!slot) return;
    if (slot->state != state)
        DebugPrintLine("MAirBase %s: slot %d %s -> %s", owner ? owner->GetName() : "", index + 1,
                       SlotStateName(slot->state), SlotStateName(state));
    slot->state = state;
    if (!timerRule) return;
    slot->stateTimer = slot->launchNow ? 5.0f : 0.0f;
    slot->launchNow = false;
}

void MAirBase::SetSlotCount(int32_t n) {
    std::lock_guard lock(slotLock);
    n = std::clamp(n, 0, kMaxSlots);
    while (static_cast<int32_t>(slots.size()) < n)
        slots.push_back(std::make_unique<AirBaseSlot>(this));
    while (static_cast<int32_t>(slots.size()) > n) {
        RemoveFromReady(static_cast<int32_t>(slots.size()) - 1);
        slots.pop_back();
    }
}

void MAirBase::ClearSlots() {
    std::lock_guard lock(slotLock);
    slots.clear();
    readySlots.clear();
}

int32_t MAirBase::FindOrAddFreeSlot() {
    std::lock_guard lock(slotLock);
    for (size_t i = 0; i < slots.size(); ++i)
        if (IsIdle(slots[i]->state)) return static_cast<int32_t>(i);
    if (static_cast<int32_t>(slots.size()) >= kMaxSlots) return -1;
    slots.push_back(std::make_unique<AirBaseSlot>(this));
    return static_cast<int32_t>(slots.size()) - 1;
}

int32_t MAirBase::CountFreeSlots() {
    std::lock_guard lock(slotLock);
    return static_cast<int32_t>(
        std::count_if(slots.begin(), slots.end(), [](const auto& slot) { return IsIdle(slot->state); }));
}

void MAirBase::ResetAllSlots() {
    std::lock_guard lock(slotLock);
    for (size_t i = 0; i < slots.size(); ++i) {
        EnterSlotState(static_cast<int32_t>(i), kSlotInHangar);
        slots[i]->SetClass(nullptr, 0);
    }
}

void MAirBase::RemoveFromReady(int32_t index) {
    std::erase(readySlots, index);
}

bool MAirBase::CanSetSlot(int32_t index, MVehicleClass* cls, int32_t n) {
    AirBaseSlot* slot = Slot(index);
    if (!slot || !IsIdle(slot->state)) return false;
    if (!cls) return true;
    return GetSquadLimit(cls) >= n && GetStockTotal(cls) >= n && GetFreeCapacityExcept(index) >= n;
}

void MAirBase::SetSlot(int32_t index, MVehicleClass* cls, int32_t n) {
    std::lock_guard lock(slotLock);
    AirBaseSlot* slot = Slot(index);
    if (!slot) return;
    n = std::min(n, GetStockTotal(cls));
    n = std::min(n, GetFreeCapacityExcept(index));
    n = std::max(n, 0);
    int32_t have = GetStockAvailable(cls) + (slot->planeClass == cls ? slot->count : 0);
    for (int32_t j = static_cast<int32_t>(slots.size()) - 1; j >= 0 && have < n; --j) {
        AirBaseSlot& other = *slots[static_cast<size_t>(j)];
        if (j == index || !IsIdle(other.state) || other.planeClass != cls) continue;
        const int32_t take = std::min(other.count, n - have);
        other.count -= take;
        have += take;
    }
    int32_t room = maxInAirPlanes + slot->count - GetPlanesAssigned();
    for (int32_t j = static_cast<int32_t>(slots.size()) - 1; j >= 0 && room < n; --j) {
        AirBaseSlot& other = *slots[static_cast<size_t>(j)];
        if (j == index || !IsIdle(other.state)) continue;
        const int32_t take = std::min(other.count, n - room);
        other.count -= take;
        room += take;
    }
    const bool changed = slot->planeClass != cls;
    slot->SetClass(cls, n);
    if (changed) SendSlotStatus(index);
}

void MAirBase::ScriptSetSlot(int32_t index, MVehicleClass* cls, int32_t n, int32_t equipment) {
    std::lock_guard lock(slotLock);
    AirBaseSlot* slot = Slot(index);
    if (!slot) {
        DebugPrintLine("MAirBase %s: no slot %d to set", owner ? owner->GetName() : "", index + 1);
        return;
    }
    if (slot->state == kSlotKilled) SlotCommand(index, 2, nullptr, 9, true);
    SetSlot(index, cls, n);
    if (equipment >= 0) slot->equipment = equipment;
    if (!owner) return;
    MAirbaseSetSlotMsg message;
    message.entityId = owner->Id();
    message.slotIndex = static_cast<uint32_t>(index);
    message.classId = static_cast<uint32_t>(GetVehicleClassSavedId(slot->planeClass));
    message.planeCount = static_cast<uint32_t>(slot->count);
    message.word = static_cast<uint32_t>(slot->equipment);
    MNetEntity::PostMessage(owner, message, 0);
}

void MAirBase::QueueSlot(int32_t index) {
    AirBaseSlot* slot = Slot(index);
    if (!slot || !IsIdle(slot->state)) return;
    EnterSlotState(index, kSlotQueued);
    if (std::find(readySlots.begin(), readySlots.end(), index) == readySlots.end())
        TakeFromStock(slot->planeClass, slot->count);
    else
        RemoveFromReady(index);
    readySlots.push_back(index);
    SendSlotStatus(index);
}

void MAirBase::UnqueueSlot(int32_t index) {
    std::lock_guard lock(slotLock);
    AirBaseSlot* slot = Slot(index);
    if (!slot || slot->state != kSlotQueued) return;
    EnterSlotState(index, kSlotInHangar);
    AddStock(slot->planeClass, slot->count);
    RemoveFromReady(index);
    SendSlotStatus(index);
}

int32_t MAirBase::SlotCommand(int32_t index, int32_t command, SEntity* target, int32_t player, bool execute) {
    AirBaseSlot* slot = Slot(index);
    if (!slot) {
        DebugPrintLine("MAirBase %s: slot command for slot %d of %d refused", owner ? owner->GetName() : "", index + 1,
                       SlotCount());
        return 0;
    }
    if (!slot->planeClass) {
        if (execute) SendSlotStatus(index);
        return 0;
    }
    if (command == 3 && !target) return 0;
    auto queue = [&] {
        if (!execute) return 1;
        slot->SetTarget(command == 3 ? target : nullptr);
        slot->ownerPlayer = player;
        QueueSlot(index);
        return 1;
    };
    MPlaneSquadron* wing = SquadronOf(slot->Squadron());
    // Every order the base gives its squadron replaces what the squadron was doing.
    auto order = [&](UnitOrderType& kind, const OrderTarget& aim) {
        if (wing) MNetEntity::PostCommand(wing, &kind, aim, 1);
    };
    switch (slot->state) {
    case kSlotInHangar:
        if (command == 2) return 2;
        return queue();
    case kSlotQueued: {
        if (command == 2) {
            if (execute) UnqueueSlot(index);
            return 1;
        }
        const bool hadTarget = slot->Target() != nullptr;
        const SEntity* given = command == 3 ? target : nullptr;
        if (execute) {
            slot->SetTarget(command == 3 ? target : nullptr);
            slot->ownerPlayer = player;
        }
        return (given != nullptr) != hadTarget ? 1 : 2;
    }
    case kSlotSent: {
        if (command == 2) {
            if (execute) {
                // Called back: the landing takes the place of whatever the squadron was doing.
                order(g_orderKinds.land, OrderTarget(owner, 1));
                EnterSlotState(index, kSlotReturning);
                SendSlotStatus(index);
            }
            return 1;
        }
        bool holding = false;
        if (wing && wing->GameUnit() && wing->GameUnit()->GetCurrentOrder() == &g_orderKinds.moveto) {
            const cVector3 aim = wing->GameUnit()->GetCurrentTarget().GetPosition();
            const float radius = wing->PlaneClass() ? wing->PlaneClass()->turnCircleRadius : 0.0f;
            holding = (wing->GetWorldPosition() - aim).Length() < 1.2f * radius;
        }
        const int32_t taken = holding ? 3 : 1;
        if (command != taken) return 2;
        if (execute) {
            if (holding)
                order(g_orderKinds.settarget, OrderTarget(target, 1));
            else if (wing)
                order(g_orderKinds.moveto, OrderTarget(wing->GetWorldPosition(), 1));
            SendSlotStatus(index);
        }
        return 1;
    }
    case kSlotReturning:
        if (command == 2) return 2;
        if (execute) {
            if (command == 3)
                order(g_orderKinds.settarget, OrderTarget(target, 1));
            else if (wing)
                order(g_orderKinds.moveto, OrderTarget(wing->GetWorldPosition(), 1));
            slot->count = wing ? wing->Count() : 0;
            EnterSlotState(index, slot->count > 0 ? kSlotSent : kSlotInHangar, slot->count > 0);
            SendSlotStatus(index);
        }
        return 1;
    case kSlotKilled:
        if (command != 2) return queue();
        if (execute) {
            const int32_t k = std::min(
                {GetStockAvailable(slot->planeClass), maxInAirPlanes - GetPlanesAssigned(), slot->refillCount});
            EnterSlotState(index, kSlotInHangar);
            if (k <= 0)
                slot->SetClass(nullptr, 0);
            else
                slot->count = k;
            SendSlotStatus(index);
        }
        return 1;
    default:
        return 0;
    }
}

void MAirBase::ReleaseSquadron(SEntity* squadron) {
    if (!squadron) return;
    std::lock_guard lock(slotLock);
    for (size_t i = 0; i < slots.size(); ++i) {
        AirBaseSlot& slot = *slots[i];
        if (slot.Squadron() != squadron) continue;
        slot.SetSquadron(nullptr);
        slot.count = 0;
        EnterSlotState(static_cast<int32_t>(i), kSlotInHangar, false);
        slot.stateTimer = 5.0f;
        slot.launchNow = false;
    }
}

void MAirBase::SendSlotStatus(int32_t index) {
    AirBaseSlot* slot = Slot(index);
    if (!slot || !owner) return;
    // The base's panels and counters that follow the owner refresh on this.
    NotifyLinkedObservers(owner, kBaseChangedNotice, 0);
    MAirbaseSlotStatusSyncMsg message;
    message.entityId = owner->Id();
    message.slotIndex = static_cast<uint32_t>(index);
    message.status = static_cast<uint32_t>(slot->state);
    message.classId = static_cast<uint32_t>(GetVehicleClassSavedId(slot->planeClass));
    message.planeCount = static_cast<uint32_t>(std::max(slot->count, 0));
    message.word = static_cast<uint32_t>(std::max(slot->equipment, 0));
    message.squadronId = NetIdOf(slot->Squadron());
    MNetEntity::PostMessage(owner, message, MNetEntity::kDeliverToObservers);
}

void MAirBase::PostLaunchRequest(int32_t index, bool forPlayer) {
    if (!owner || !ValidSlot(index)) return;
    MAirbaseLaunchSlotMsg message(index, forPlayer);
    message.entityId = owner->Id();
    MNetEntity::PostMessage(owner, message, 0);
}

void MAirBase::OnLaunchRequest(int32_t index, bool forPlayer) {
    std::lock_guard lock(slotLock);
    AirBaseSlot* slot = Slot(index);
    if (!slot) {
        DebugPrintLine("MAirBase %s: launch of slot %d of %d refused", owner ? owner->GetName() : "", index + 1,
                       SlotCount());
        return;
    }
    if (forPlayer) {
        LaunchSlot(index, true);
    } else {
        EnterSlotState(index, kSlotQueued);
        RemoveFromReady(index);
        readySlots.push_back(index);
        SendSlotStatus(index);
    }
    TakeFromStock(slot->planeClass, slot->count);
}

SEntity* MAirBase::LaunchSlot(int32_t index, bool airStart) {
    std::lock_guard lock(slotLock);
    AirBaseSlot* slot = Slot(index);
    const char* name = owner ? owner->GetName() : "";
    if (!slot) {
        DebugPrintLine("MAirBase %s: launch of slot %d of %d refused", name, index + 1, SlotCount());
        return nullptr;
    }
    SEntity* squadron = CreateSquadron(airStart, GetVehicleClassSavedId(slot->planeClass), slot->count, slot->equipment,
                                       slot->Target(), slot->ownerPlayer);
    // A second launch delivered in the step of the first finds a squadron taking off: the slot
    // waits as it is rather than going out without planes.
    if (!squadron) {
        DebugPrintLine("MAirBase %s: slot %d made no squadron; it stays %s", name, index + 1,
                       SlotStateName(slot->state));
        return nullptr;
    }
    if (slot->state == kSlotQueued) slot->refillCount = slot->count;
    EnterSlotState(index, kSlotSent);
    slot->SetSquadron(squadron);
    squadron->ActivateTree(false);
    SendSlotStatus(index);
    return squadron;
}

namespace {

// The world's own squadron: named, given its properties for its initialisation phases and placed.
SEntity* MakeWorldSquadron(const char* name, const cMatrix4& frame, const CPropTree& properties) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    auto* squadron = new MPlaneSquadron();
    squadron->SetName(name);
    squadron->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
    squadron->AddToScene(nullptr, world, frame);
    return squadron;
}

} // namespace

MAirBase::SquadronMaker& MAirBase::Maker() {
    static SquadronMaker maker = MakeWorldSquadron;
    return maker;
}

SEntity* MAirBase::CreateSquadron(bool airStart, int32_t classIndex, int32_t wingCount, int32_t equipment,
                                  SEntity* target, int32_t ownerPlayer) {
    if (!owner || (!airStart && LaunchingSquadron())) return nullptr;
    auto* planeClass = dynamic_cast<MPlaneClass*>(PlaneClassOfId(classIndex));
    if (!planeClass) return nullptr;
    const auto* game = owner->AsGameEntity();
    const auto* unit = dynamic_cast<const MVehicle*>(owner);
    CPropTree properties;
    properties.SetInt("Type", classIndex);
    properties.SetInt("WingCount", wingCount);
    properties.SetInt("Skill", unit ? unit->GetSkillLevel() : 0);
    properties.SetInt("Race", owner->race);
    properties.SetInt("Party", owner->party);
    properties.SetInt("OwnerPlayer",
                      ownerPlayer == 9 ? (game ? MNetEntity::RoleOwnerSlot(*owner, 0) : 8) : ownerPlayer);
    const cString home = owner->GetPathName();
    properties.SetRef("HomeBase", home.CStr(), owner, 0);
    properties.SetInt("State", airStart ? PlaneState::kFlying : PlaneState::kInside);
    properties.SetFloat("VelocitySI", airStart ? planeClass->travelSpeed : 0.0f);
    properties.SetFloat("Invincible", 0.0f);
    if (equipment > 0) properties.SetInt("Equipment", equipment);
    // The full id: a local entity (4096 and up) has no network id, and its low bits would name another.
    if (target) properties.SetInt("AutoAttackTarget", target->Id());
    cMatrix4 frame = owner->GetWorldMatrix();
    if (airStart) {
        cVector3 at = frame.Translation();
        at.y = PlaneDynamicsMirror().ceiling + RandomFloat(1, 100.0f, 300.0f);
        frame.SetTranslation(at);
    }
    SEntity* squadron = Maker() ? Maker()(planeClass->shortName.CStr(), frame, properties) : nullptr;
    if (squadron && !airStart) launchingSquadron.Set(squadron);
    return squadron;
}

int32_t MAirBase::LaunchSquadron(MVehicleClass* cls, int32_t count, int32_t equipment) {
    if (!cls) return -1;
    std::lock_guard lock(slotLock);
    const int32_t index = FindOrAddFreeSlot();
    AirBaseSlot* slot = Slot(index);
    if (!slot) return -1;
    slot->SetClass(cls, count);
    slot->equipment = equipment;
    if (LaunchingSquadron()) {
        AddStock(cls, count);
        QueueSlot(index);
    } else {
        LaunchSlot(index, false);
    }
    return index;
}

void MAirBase::EnqueueTakeOff(SEntity* squadron) {
    if (!squadron) return;
    takeOffQueue.emplace_back().Set(squadron);
}

void MAirBase::TakeOffQueueStep() {
    if (LaunchingSquadron()) return;
    while (!takeOffQueue.empty()) {
        SEntity* squadron = takeOffQueue.front().Get();
        takeOffQueue.pop_front();
        // A squadron destroyed while it waited left an empty link.
        if (!squadron) continue;
        launchingSquadron.Set(squadron);
        squadron->ActivateTree(false);
        return;
    }
}

void MAirBase::EndOfTakeOffCheck() {
    MPlaneSquadron* wing = SquadronOf(LaunchingSquadron());
    if (!wing || !wing->AllPlanesOut()) return;
    {
        std::lock_guard lock(slotLock);
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i]->Squadron() == wing) SendSlotStatus(static_cast<int32_t>(i));
    }
    launchingSquadron.Set(nullptr);
}

void MAirBase::SetLaunchNow(int32_t index) {
    if (AirBaseSlot* slot = Slot(index)) slot->launchNow = true;
}

// --- Counting ------------------------------------------------------------------------------------

int32_t MAirBase::GetPlanesAssigned() {
    std::lock_guard lock(slotLock);
    int32_t sum = 0;
    for (const auto& slot : slots)
        sum += slot->Planes();
    return sum;
}

int32_t MAirBase::GetFreeCapacityExcept(int32_t index) {
    std::lock_guard lock(slotLock);
    int32_t free = maxInAirPlanes;
    for (size_t j = 0; j < slots.size(); ++j) {
        if (static_cast<int32_t>(j) == index) continue;
        const AirBaseSlot& slot = *slots[j];
        if (MPlaneSquadron* wing = SquadronOf(slot.Squadron()))
            free -= wing->Count();
        else if (!IsIdle(slot.state))
            free -= slot.count;
    }
    return free;
}

AirBaseStockEntry* MAirBase::FindStock(const MVehicleClass* cls) {
    for (AirBaseStockEntry& entry : stock)
        if (entry.planeClass == cls) return &entry;
    return nullptr;
}

int32_t MAirBase::GetStockTotal(const MVehicleClass* cls) const {
    for (const AirBaseStockEntry& entry : stock)
        if (entry.planeClass == cls) return entry.count;
    return 0;
}

int32_t MAirBase::GetStockAvailable(const MVehicleClass* cls) {
    std::lock_guard lock(slotLock);
    int32_t available = GetStockTotal(cls);
    for (const auto& slot : slots)
        if (slot->planeClass == cls && IsIdle(slot->state)) available -= slot->Planes();
    return available;
}

int32_t MAirBase::GetSquadLimit(const MVehicleClass* cls) const {
    for (const AirBaseStockEntry& entry : stock)
        if (entry.planeClass == cls) return entry.squadLimit;
    return 0;
}

void MAirBase::SetSquadLimit(const MVehicleClass* cls, int32_t n) {
    if (AirBaseStockEntry* entry = FindStock(cls)) entry->squadLimit = n;
}

int32_t MAirBase::GetStockOfClassIndex(int32_t classIndex) const {
    int32_t sum = 0;
    for (const AirBaseStockEntry& entry : stock)
        if (entry.planeClass && entry.planeClass->ClassIndex() == classIndex) sum += entry.count;
    return sum;
}

// --- Stock ---------------------------------------------------------------------------------------

void MAirBase::SendStockItem(const AirBaseStockEntry& entry) {
    if (!owner) return;
    NotifyLinkedObservers(owner, kBaseChangedNotice, 0);
    MAirbaseStockItemMsg message;
    message.entityId = owner->Id();
    message.classId = static_cast<uint32_t>(GetVehicleClassSavedId(entry.planeClass));
    message.amount = static_cast<uint32_t>(std::max(entry.count, 0));
    MNetEntity::PostMessage(owner, message, MNetEntity::kDeliverToObservers);
}

void MAirBase::ReportStock(const MVehicleClass* cls) {
    if (!cls) return;
    if (WarningManager* warnings = GetWarningManager())
        warnings->OnStock(owner, cls->ClassIndex(), GetStockOfClassIndex(cls->ClassIndex()));
}

void MAirBase::AddStock(MVehicleClass* cls, int32_t n) {
    if (!cls) return;
    AirBaseStockEntry* entry = FindStock(cls);
    if (entry)
        entry->count += n;
    else
        entry = &stock.emplace_back(AirBaseStockEntry{cls, n, 5});
    SendStockItem(*entry);
    ReportStock(cls);
}

void MAirBase::TakeFromStock(MVehicleClass* cls, int32_t n) {
    if (AirBaseStockEntry* entry = FindStock(cls)) {
        entry->count = std::max(entry->count - n, 0);
        SendStockItem(*entry);
    }
    ReportStock(cls);
}

void MAirBase::RemovePlanes(MVehicleClass* cls, int32_t n) {
    if (AirBaseStockEntry* entry = FindStock(cls)) entry->count = std::max(entry->count - n, 0);
    {
        std::lock_guard lock(slotLock);
        while (GetStockAvailable(cls) < 0) {
            int32_t last = -1;
            for (size_t j = 0; j < slots.size(); ++j)
                if (slots[j]->planeClass == cls && IsIdle(slots[j]->state) && slots[j]->count > 0)
                    last = static_cast<int32_t>(j);
            if (last < 0) break;
            AirBaseSlot& slot = *slots[static_cast<size_t>(last)];
            slot.SetClass(nullptr, 0);
            EnterSlotState(last, kSlotInHangar);
            RemoveFromReady(last);
            SendSlotStatus(last);
        }
    }
    ReportStock(cls);
}

void MAirBase::RemoveAllPlanes() {
    const std::vector<AirBaseStockEntry> entries = stock;
    for (const AirBaseStockEntry& entry : entries)
        RemovePlanes(entry.planeClass, entry.count);
    stock.clear();
}

void MAirBase::MarkStockClasses(const CPropTree& properties) {
    const int32_t party = PropRead::Int(properties, "Party");
    for (int32_t i = 1; i <= 12; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "PlaneStock %d", i);
        const CPropTree* entry = PropRead::Table(properties, key);
        if (!entry) continue;
        const int32_t type = PropRead::Int(*entry, "Type");
        // A stock of none yet still names a class the scripts may add later: it loads with the mission.
        if (type == 0 || !cIdReplacementTable::IsValidClass(type)) continue;
        MarkVehicleClassUsed(type, party);
        if (MSceneLoader* loader = GetSceneLoader()) loader->AddUsedClass(type);
    }
}

void MAirBase::WriteStatus(const cScriptValue& result, const char* key) {
    if (!key) return;
    std::lock_guard lock(slotLock);
    const std::string name = key;
    if (name == "planes" || name == "stock") {
        int32_t n = 1;
        for (const AirBaseStockEntry& entry : stock) {
            result.SetIndexNewTable(n);
            const cScriptValue row = result.Index(n++);
            row.SetFieldInt("classid", entry.planeClass ? entry.planeClass->ClassIndex() : 0);
            row.SetFieldInt("count", entry.count);
        }
    } else if (name == "slots") {
        int32_t n = 1;
        for (const auto& slot : slots) {
            result.SetIndexNewTable(n);
            const cScriptValue row = result.Index(n++);
            row.SetFieldInt("state", slot->state);
            if (slot->planeClass) {
                row.SetFieldInt("classid", slot->planeClass->ClassIndex());
                row.SetFieldInt("count", slot->count);
                row.SetFieldInt("equipment", slot->equipment);
            }
            if (SEntity* wing = slot->Squadron())
                row.SetFieldString("squadron", cString(std::to_string(wing->Id()).c_str()));
        }
    } else if (name == "numSlots") {
        result.SetFieldInt("numSlots", static_cast<int32_t>(slots.size()));
    }
}

// --- Launching -----------------------------------------------------------------------------------

void MAirBase::EnqueueAssign(SEntity* squadron) {
    if (!squadron) return;
    assignQueue.emplace_back().Set(squadron);
}

void MAirBase::SetLaunchingSquadron(SEntity* squadron) {
    launchingSquadron.Set(squadron);
}

void MAirBase::TakeNextPlane(MPlane* plane) {
    if (!plane) return;
    // An airfield's apron brings the plane out of its hangar onto the ground, where its pilot takes
    // it up; one plane at a time, the next waits for the next step.
    if (traffic && owner && owner->IsType(kAirfieldType)) {
        if (!traffic->IsReadyPlaneSlotFree()) return;
        plane->active = true;
        traffic->SetReadyPlane(plane);
        launchedIds.push_back(plane->Id());
        return;
    }
    plane->active = true;
    // Without its deck stations the base sends the plane up from where it stands.
    plane->StartAirborne();
    launchedIds.push_back(plane->Id());
}

void MAirBase::AttachLauncher(std::unique_ptr<MPlaneSquadronLauncher> launcher) {
    if (launcher) launchers.push_back(std::move(launcher));
}

void MAirBase::StepLaunchers(float dt) {
    // A watcher that ends leaves the list; it may not be stepped again.
    std::erase_if(launchers,
                  [&](const std::unique_ptr<MPlaneSquadronLauncher>& launcher) { return !launcher->Step(dt); });
}

void MAirBase::BindSquadron(MPlaneSquadron* squadron) {
    if (!squadron) return;
    std::lock_guard lock(slotLock);
    const int32_t planes = squadron->Count();
    int32_t chosen = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        AirBaseSlot& slot = *slots[i];
        if (slot.Squadron() == squadron) break;
        if ((slot.state == kSlotFakeAir || slot.state == kSlotInHangar) && slot.planeClass &&
            slot.planeClass == squadron->PlaneClass() && slot.count == planes) {
            chosen = static_cast<int32_t>(i);
            break;
        }
    }
    if (chosen < 0) return;
    EnterSlotState(chosen, kSlotInHangar);
    SetSlot(chosen, slots[static_cast<size_t>(chosen)]->planeClass, planes);
    EnterSlotState(chosen, kSlotSent);
    slots[static_cast<size_t>(chosen)]->SetSquadron(squadron);
    SendSlotStatus(chosen);
}

bool MAirBase::StepSlot(int32_t index, float dt) {
    AirBaseSlot& slot = *slots[static_cast<size_t>(index)];
    slot.stateTimer += dt;
    if (slot.launchNow) {
        slot.stateTimer = std::max(slot.stateTimer, 5.0f);
        slot.launchNow = false;
    }
    MPlaneSquadron* wing = SquadronOf(slot.Squadron());
    if (!wing) {
        if (slot.state != kSlotSent && slot.state != kSlotReturning) return false;
        slot.count = 0;
        slot.count = std::max(
            0, std::min({slot.refillCount, GetStockAvailable(slot.planeClass), maxInAirPlanes - GetPlanesAssigned()}));
        EnterSlotState(index, kSlotKilled, false);
        return true;
    }
    if (wing->Count() == slot.count) return false;
    slot.count = wing->Count();
    return true;
}

void MAirBase::LaunchQueueStep() {
    if (readySlots.empty()) return;
    const int32_t index = readySlots.front();
    AirBaseSlot* slot = Slot(index);
    if (!slot || slot->state != kSlotQueued) {
        readySlots.pop_front();
        return;
    }
    if (slot->stateTimer > 1.0f && !LaunchingSquadron() && CanOperate()) {
        readySlots.pop_front();
        MAirbaseDoLaunchSlotMsg message;
        message.entityId = owner->Id();
        message.slotIndex = static_cast<uint32_t>(index);
        MNetEntity::PostMessage(owner, message, MNetEntity::kDeliverLocal);
    }
}

void MAirBase::Update(float dt) {
    while (!assignQueue.empty()) {
        SEntity* squadron = assignQueue.front().Get();
        assignQueue.pop_front();
        BindSquadron(SquadronOf(squadron));
    }
    {
        std::lock_guard lock(slotLock);
        for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i)
            if (StepSlot(i, dt)) SendSlotStatus(i);
    }
    {
        std::lock_guard lock(planeLock);
        std::erase_if(landingPlanes, [](const LandingPlaneEntry& entry) {
            SEntity* plane = entry.planeId ? EntityFromGameId(entry.planeId) : nullptr;
            return !plane || !plane->CheckStateFlags();
        });
    }
    if (IsSessionClient()) return;
    if (traffic) traffic->Step(dt);
    StepLaunchers(dt);
    LaunchQueueStep();
    TakeOffQueueStep();
    PollLandingSquadrons(dt);
    if (CanOperate()) EndOfTakeOffCheck();
}

// --- Messages ------------------------------------------------------------------------------------

bool MAirBase::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_AIRBASE_SETSLOT:
        ApplySetSlot(message);
        return true;
    case MT_AIRBASE_CHANGESLOTSTATUS: {
        const auto& m = static_cast<const MAirbaseChangeSlotStatusMsg&>(message);
        SEntity* target = m.squadronId ? FindNetObject(m.squadronId) : nullptr;
        SlotCommand(static_cast<int32_t>(m.slotIndex), static_cast<int32_t>(m.status), target,
                    static_cast<int32_t>(m.value), true);
        return true;
    }
    case MT_AIRBASE_LAUNCHSLOT: {
        const auto& m = static_cast<const MAirbaseLaunchSlotMsg&>(message);
        OnLaunchRequest(m.slotIndex, m.forPlayer);
        return true;
    }
    case MT_AIRBASE_SLOTSTATUSSYNC:
        ApplySlotStatus(message);
        return true;
    case MT_AIRBASE_STOCKITEM: {
        const auto& m = static_cast<const MAirbaseStockItemMsg&>(message);
        if (MVehicleClass* cls = PlaneClassOfId(static_cast<int32_t>(m.classId)))
            if (AirBaseStockEntry* entry = FindStock(cls)) {
                entry->count = static_cast<int32_t>(m.amount);
                if (owner) NotifyLinkedObservers(owner, kBaseChangedNotice, 0);
            }
        return true;
    }
    case MT_AIRBASE_APPEARREADYPLANE: {
        const auto& m = static_cast<const MAirbaseAppearReadyPlaneMsg&>(message);
        if (traffic) traffic->AppearReadyPlane(dynamic_cast<MPlane*>(FindNetObject(m.planeId)));
        return true;
    }
    case MT_AIRBASE_SETORDERS: {
        const auto& m = static_cast<const MAirbaseSetOrdersMsg&>(message);
        ordersFlag1 = m.first;
        ordersFlag2 = m.second;
        ordersValue = static_cast<int32_t>(m.value);
        return true;
    }
    case MT_AIRBASE_DOLAUNCHSLOT: {
        const auto& m = static_cast<const MAirbaseDoLaunchSlotMsg&>(message);
        LaunchSlot(static_cast<int32_t>(m.slotIndex), false);
        return true;
    }
    default:
        return false;
    }
}

namespace {

// 0 for "RunwayFailure", 1 for "HangarFailure", -1 for any other name.
int32_t FailureKind(const char* name) {
    if (!name) return -1;
    if (strcasecmp(name, "RunwayFailure") == 0) return 0;
    if (strcasecmp(name, "HangarFailure") == 0) return 1;
    return -1;
}

constexpr int32_t kDeliverEverywhere = 7;

} // namespace

bool MAirBase::SetFailure(const char* name) {
    const int32_t kind = FailureKind(name);
    if (kind < 0 || !owner) return false;
    if (kind == 0) {
        MAirbaseSetRunwayFailureMsg message;
        message.entityId = owner->Id();
        MNetEntity::PostMessage(owner, message, kDeliverEverywhere);
    } else {
        MAirbaseSetHangarFailureMsg message;
        message.entityId = owner->Id();
        MNetEntity::PostMessage(owner, message, kDeliverEverywhere);
    }
    return true;
}

bool MAirBase::ClearFailure(const char* name) {
    const int32_t kind = FailureKind(name);
    if (kind < 0 || !owner) return false;
    if (kind == 0) {
        MAirbaseClearRunwayFailureMsg message;
        message.entityId = owner->Id();
        MNetEntity::PostMessage(owner, message, kDeliverEverywhere);
    } else {
        MAirbaseClearHangarFailureMsg message;
        message.entityId = owner->Id();
        MNetEntity::PostMessage(owner, message, kDeliverEverywhere);
    }
    return true;
}

bool MAirBase::GetFailure(const char* name, bool& out) const {
    const int32_t kind = FailureKind(name);
    if (kind < 0) return false;
    out = kind == 0 ? runwayFailure : hangarFailure;
    return true;
}

bool MAirBase::HandleFailureMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_AIRBASE_SET_RUNWAYFAILURE:
        runwayFailure = true;
        return true;
    case MT_AIRBASE_CLEAR_RUNWAYFAILURE:
        runwayFailure = false;
        return true;
    case MT_AIRBASE_SET_HANGARFAILURE:
        hangarFailure = true;
        return true;
    case MT_AIRBASE_CLEAR_HANGARFAILURE:
        hangarFailure = false;
        return true;
    default:
        return false;
    }
}

void MAirBase::ApplySetSlot(const MNetEntMsg& message) {
    const auto& m = static_cast<const MAirbaseSetSlotMsg&>(message);
    const int32_t index = static_cast<int32_t>(m.slotIndex);
    if (!ValidSlot(index)) {
        DebugPrintLine("MAirBase %s: setting of slot %d of %d refused", owner ? owner->GetName() : "", index + 1,
                       SlotCount());
        return;
    }
    MVehicleClass* cls = PlaneClassOfId(static_cast<int32_t>(m.classId));
    const int32_t n = static_cast<int32_t>(m.planeCount);
    std::lock_guard lock(slotLock);
    if (!CanSetSlot(index, cls, n)) {
        ReplySlotValues(index, message);
        return;
    }
    SetSlot(index, cls, n);
    Slot(index)->equipment = static_cast<int32_t>(m.word);
    if (!owner) return;
    // The host passes an accepted setting on to the other observers (a control message never goes
    // back to the player who sent it); one the sender asked to be relayed has gone on already.
    if (!m.relay) MNetEntity::SendToObservers(owner, m, nullptr);
    NotifyLinkedObservers(owner, kBaseChangedNotice, 0);
}

void MAirBase::ReplySlotValues(int32_t index, const MNetEntMsg& request) {
    // Only the host answers, and only the player who asked.
    const MMultiPlayer* session = MNetEntity::Session();
    if (!owner || !session || session->Mode() != MMultiPlayer::kModeHost) return;
    const PlayerRecord* player = MNetEntity::PlayerRecordOf(MNetEntity::SenderPlayer(request));
    const AirBaseSlot* slot = Slot(index);
    if (!player || !slot) return;
    MAirbaseSetSlotMsg reply;
    reply.entityId = owner->Id();
    reply.slotIndex = static_cast<uint32_t>(index);
    reply.classId = static_cast<uint32_t>(GetVehicleClassSavedId(slot->planeClass));
    reply.planeCount = static_cast<uint32_t>(std::max(slot->count, 0));
    reply.word = static_cast<uint32_t>(std::max(slot->equipment, 0));
    MNetEntity::SendToPlayer(owner, player, reply);
    ++refusalReplies;
}

void MAirBase::ApplySlotStatus(const MNetEntMsg& message) {
    const auto& m = static_cast<const MAirbaseSlotStatusSyncMsg&>(message);
    const int32_t index = static_cast<int32_t>(m.slotIndex);
    std::lock_guard lock(slotLock);
    if (index >= kMaxSlots) return;
    if (index >= SlotCount()) SetSlotCount(index + 1);
    AirBaseSlot& slot = *Slot(index);
    slot.SetClass(PlaneClassOfId(static_cast<int32_t>(m.classId)), static_cast<int32_t>(m.planeCount));
    slot.equipment = static_cast<int32_t>(m.word);
    const int32_t state = static_cast<int32_t>(m.status);
    if (slot.state == kSlotQueued && state == kSlotSent) slot.refillCount = slot.count;
    EnterSlotState(index, state);
    SEntity* wing = m.squadronId ? FindNetObject(m.squadronId) : nullptr;
    slot.SetSquadron(wing && !wing->deadMeat ? wing : nullptr);
    SendSlotStatus(index);
}

// --- Setup and saves -----------------------------------------------------------------------------

void MAirBase::InitFromScene(const CPropTree& properties) {
    MarkStockClasses(properties);
    std::lock_guard lock(slotLock);
    const char* name = owner ? owner->GetName() : "";
    int32_t numSlots = 0;
    if (!PropRead::Has(properties, "NumSlots"))
        DebugPrintLine("MAirBase %s: no \"NumSlots\"; the base has no slots", name);
    else
        numSlots = PropRead::Int(properties, "NumSlots");
    if (numSlots < 0 || numSlots > kMaxSlots) {
        DebugPrintLine("MAirBase %s: \"NumSlots\" %d outside 0..%d", name, numSlots, kMaxSlots);
        numSlots = std::clamp(numSlots, 0, kMaxSlots);
    }
    ClearSlots();
    SetSlotCount(numSlots);
    if (PropRead::Has(properties, "MaxInAirPlanes"))
        maxInAirPlanes = PropRead::Int(properties, "MaxInAirPlanes");
    else
        DebugPrintLine("MAirBase %s: no \"MaxInAirPlanes\"; 12 are allowed", name);
    char key[32];
    for (int32_t n = 1; n <= 12; ++n) {
        std::snprintf(key, sizeof key, "PlaneStock %d", n);
        const CPropTree* entry = PropRead::Table(properties, key);
        if (!entry || PropRead::Int(*entry, "Count") == 0) continue;
        MVehicleClass* cls = PlaneClassOfId(PropRead::Int(*entry, "Type"));
        if (!cls) {
            DebugPrintLine("MAirBase %s: \"%s\" names no plane class", name, key);
            continue;
        }
        AddStock(cls, PropRead::Int(*entry, "Count"));
        SetSquadLimit(cls, PropRead::Int(*entry, "SquadLimit"));
    }
    for (int32_t i = 0; i < SlotCount(); ++i) {
        std::snprintf(key, sizeof key, "Slot %d", i + 1);
        const CPropTree* entry = PropRead::Table(properties, key);
        if (!entry || PropRead::Int(*entry, "Count") == 0) continue;
        SetSlot(i, PlaneClassOfId(PropRead::Int(*entry, "Type")), PropRead::Int(*entry, "Count"));
        Slot(i)->equipment = PropRead::Int(*entry, "Arm");
        if (PropRead::IsType(*entry, "FakeAllocated", kPropBool) && PropRead::Bool(*entry, "FakeAllocated"))
            EnterSlotState(i, kSlotFakeAir);
    }
}

void AirBaseCreateState::Fill(const MAirBase& part) {
    MAirBase& base = const_cast<MAirBase&>(part);
    std::lock_guard lock(base.slotLock);
    maxInAirPlanes = part.maxInAirPlanes;
    stock.clear();
    slots.clear();
    for (const AirBaseStockEntry& entry : part.stock) {
        if (static_cast<int32_t>(stock.size()) >= kMaxEntries) break;
        stock.push_back({GetVehicleClassSavedId(entry.planeClass), entry.count, entry.squadLimit});
    }
    for (const auto& slot : part.slots) {
        if (static_cast<int32_t>(slots.size()) >= kMaxEntries) break;
        slots.push_back({GetVehicleClassSavedId(slot->planeClass), slot->count, slot->equipment,
                         NetIdOf(slot->Squadron()), slot->state});
    }
}

namespace {

uint32_t Bits(int32_t value, int32_t bits) {
    return static_cast<uint32_t>(std::clamp(value, 0, (1 << bits) - 1));
}

} // namespace

void AirBaseCreateState::ToRecord(MAirBaseRecord& record) const {
    record.word = Bits(maxInAirPlanes, 6);
    record.stock.clear();
    for (const Stock& entry : stock)
        record.stock.push_back({Bits(entry.classId, 10), Bits(entry.count, 8), Bits(entry.squadLimit, 3)});
    record.slots.clear();
    for (const Slot& slot : slots)
        record.slots.push_back({Bits(slot.classId, 10), Bits(slot.count, 6), Bits(slot.equipment, 4),
                                static_cast<uint16_t>(slot.squadronNetId & 0xFFF), Bits(slot.state, 3)});
}

void AirBaseCreateState::FromRecord(const MAirBaseRecord& record) {
    // A record read from the wire holds what its bits hold; one built in memory may hold more.
    const auto take = [](uint32_t value, int32_t bits) { return static_cast<int32_t>(value & ((1u << bits) - 1)); };
    maxInAirPlanes = take(record.word, 6);
    stock.clear();
    for (size_t i = 0; i < record.stock.size() && i < static_cast<size_t>(kMaxEntries); ++i) {
        const MAirBaseRecord::StockEntry& entry = record.stock[i];
        stock.push_back({take(entry.classId, 10), take(entry.amount, 8), take(entry.value, 3)});
    }
    slots.clear();
    for (size_t i = 0; i < record.slots.size() && i < static_cast<size_t>(kMaxEntries); ++i) {
        const MAirBaseRecord::SlotEntry& entry = record.slots[i];
        slots.push_back({take(entry.classId, 10), take(entry.planeCount, 6), take(entry.word, 4),
                         static_cast<uint16_t>(entry.squadronId & 0xFFF), take(entry.status, 3)});
    }
}

void AirBaseCreateState::Write(cBitWriter& writer) const {
    writer.WriteInt32(maxInAirPlanes, 6);
    const int32_t stockCount = std::min(static_cast<int32_t>(stock.size()), kMaxEntries);
    writer.WriteInt32(stockCount, 6);
    for (int32_t i = 0; i < stockCount; ++i) {
        const Stock& entry = stock[static_cast<size_t>(i)];
        writer.WriteInt32(entry.classId, 10);
        writer.WriteInt32(entry.count, 8);
        writer.WriteInt32(entry.squadLimit, 3);
    }
    const int32_t slotCount = std::min(static_cast<int32_t>(slots.size()), kMaxEntries);
    writer.WriteInt32(slotCount, 6);
    for (int32_t i = 0; i < slotCount; ++i) {
        const Slot& slot = slots[static_cast<size_t>(i)];
        writer.WriteInt32(slot.classId, 10);
        writer.WriteInt32(slot.count, 6);
        writer.WriteInt32(slot.equipment, 4);
        writer.WriteUInt16(slot.squadronNetId, 12);
        writer.WriteInt32(slot.state, 3);
    }
}

bool AirBaseCreateState::Read(cBitReader& reader) {
    uint32_t value = 0;
    auto take = [&](int32_t bits) {
        reader.ReadUInt32(value, bits);
        return static_cast<int32_t>(value);
    };
    maxInAirPlanes = take(6);
    stock.resize(static_cast<size_t>(take(6)));
    for (Stock& entry : stock) {
        entry.classId = take(10);
        entry.count = take(8);
        entry.squadLimit = take(3);
        if (reader.HasReadPastEnd()) return false;
    }
    slots.resize(static_cast<size_t>(take(6)));
    for (Slot& slot : slots) {
        slot.classId = take(10);
        slot.count = take(6);
        slot.equipment = take(4);
        slot.squadronNetId = static_cast<uint16_t>(take(12));
        slot.state = take(3);
        if (reader.HasReadPastEnd()) return false;
    }
    return !reader.HasReadPastEnd();
}

void MAirBase::InitFromCreateState(const AirBaseCreateState& state) {
    std::lock_guard lock(slotLock);
    maxInAirPlanes = state.maxInAirPlanes;
    for (const AirBaseCreateState::Stock& entry : state.stock) {
        MVehicleClass* cls = PlaneClassOfId(entry.classId);
        if (!cls) continue;
        AddStock(cls, entry.count);
        SetSquadLimit(cls, entry.squadLimit);
    }
    ClearSlots();
    SetSlotCount(static_cast<int32_t>(state.slots.size()));
    for (int32_t i = 0; i < SlotCount(); ++i) {
        const AirBaseCreateState::Slot& record = state.slots[static_cast<size_t>(i)];
        SetSlot(i, PlaneClassOfId(record.classId), record.count);
        AirBaseSlot& slot = *Slot(i);
        slot.equipment = record.equipment;
        slot.SetSquadron(record.squadronNetId ? FindNetObject(record.squadronNetId) : nullptr);
        if (slot.state == kSlotQueued && record.state == kSlotSent) slot.refillCount = slot.count;
        EnterSlotState(i, record.state);
    }
}

void MAirBase::Save(cPropertySink& sink) {
    if (!readySlots.empty()) {
        sink.BeginTable("readySlots");
        int32_t n = 0;
        for (int32_t index : readySlots)
            sink.WriteField(cPropertyKey::Index(n++), cTypedValue::Int(index));
        sink.EndTable();
    }
    {
        std::lock_guard lock(squadronLock);
        if (!landingSquadrons.empty()) {
            sink.BeginTable("landingSquadrons");
            int32_t n = 0;
            for (const auto& entry : landingSquadrons) {
                sink.BeginTable(cPropertyKey::Index(n++));
                sink.WriteField("squadronID", cTypedValue::Entity(entry->squadron.Get()));
                sink.WriteField("waitingPos", cTypedValue::Int(entry->waitingPos));
                sink.EndTable();
            }
            sink.EndTable();
        }
    }
    {
        std::lock_guard lock(planeLock);
        if (!landingPlanes.empty()) {
            sink.BeginTable("landingPlanes");
            int32_t n = 0;
            for (const LandingPlaneEntry& entry : landingPlanes) {
                sink.BeginTable(cPropertyKey::Index(n++));
                sink.WriteField("planeID",
                                cTypedValue::Entity(entry.planeId ? EntityFromGameId(entry.planeId) : nullptr));
                sink.WriteField("distance", cTypedValue::Float(entry.distance));
                sink.WriteField("speedmul", cTypedValue::Float(entry.speedmul));
                sink.WriteField("leftside", cTypedValue::Bool(entry.leftside));
                sink.WriteField("abort", cTypedValue::Bool(entry.abort));
                sink.WriteField("state", cTypedValue::Int(entry.state));
                sink.EndTable();
            }
            sink.EndTable();
        }
    }
    sink.WriteField("launchingSquadronID", cTypedValue::Entity(LaunchingSquadron()));
    sink.WriteField("maxInAirPlanes", cTypedValue::Int(maxInAirPlanes));
    if (runwayFailure) sink.WriteField("runwayFailure", cTypedValue::Bool(true));
    if (hangarFailure) sink.WriteField("hangarFailure", cTypedValue::Bool(true));
    sink.WriteField("suppplanetypes", cTypedValue::Int(suppplanetypes));
    {
        std::lock_guard lock(slotLock);
        if (!slots.empty()) {
            sink.BeginTable("slots");
            int32_t n = 0;
            for (const auto& slot : slots) {
                sink.BeginTable(cPropertyKey::Index(n++));
                sink.WriteField("classID", cTypedValue::Int(GetVehicleClassSavedId(slot->planeClass)));
                sink.WriteField("count", cTypedValue::Int(slot->count));
                sink.WriteField("equipment", cTypedValue::Int(slot->equipment));
                sink.WriteField("squadronID", cTypedValue::Entity(slot->Squadron()));
                sink.WriteField("targetID", cTypedValue::Entity(slot->Target()));
                sink.WriteField("state", cTypedValue::Int(slot->state));
                sink.EndTable();
            }
            sink.EndTable();
        }
    }
    if (!stock.empty()) {
        sink.BeginTable("stock");
        int32_t n = 0;
        for (const AirBaseStockEntry& entry : stock) {
            sink.BeginTable(cPropertyKey::Index(n++));
            sink.WriteField("classID", cTypedValue::Int(GetVehicleClassSavedId(entry.planeClass)));
            sink.WriteField("count", cTypedValue::Int(entry.count));
            sink.WriteField("squadLimit", cTypedValue::Int(entry.squadLimit));
            sink.EndTable();
        }
        sink.EndTable();
    }
    sink.BeginTable("traffic");
    if (traffic) traffic->Save(sink);
    sink.EndTable();
}

void MAirBase::Load(cPropertyVisitor& visitor) {
    const char* name = owner ? owner->GetName() : "";
    auto entityOf = [&](const char* key) {
        void* entity = nullptr;
        visitor.ReadOr(key, cTypedRef::Entity(&entity), cTypedValue::Entity(nullptr));
        return static_cast<SEntity*>(entity);
    };
    auto intOf = [&](const char* key, int32_t fallback) {
        int32_t value = fallback;
        visitor.ReadOr(key, cTypedRef::Int(&value), cTypedValue::Int(fallback));
        return value;
    };
    std::vector<int32_t> ready;
    if (visitor.HasField("readySlots")) {
        visitor.EnterTable("readySlots");
        for (int32_t i = 0; visitor.HasField(cPropertyKey::Index(i)); ++i) {
            int32_t index = 0;
            visitor.Read(cPropertyKey::Index(i), cTypedRef::Int(&index));
            ready.push_back(index);
        }
        visitor.LeaveTable();
    }
    if (visitor.HasField("landingSquadrons")) {
        std::lock_guard lock(squadronLock);
        visitor.EnterTable("landingSquadrons");
        for (int32_t i = 0; visitor.HasField(cPropertyKey::Index(i)); ++i) {
            visitor.EnterTable(cPropertyKey::Index(i));
            auto entry = std::make_unique<LandingSquadronEntry>();
            entry->squadron.Set(entityOf("squadronID"));
            entry->waitingPos = intOf("waitingPos", 0);
            landingSquadrons.push_back(std::move(entry));
            visitor.LeaveTable();
        }
        visitor.LeaveTable();
    }
    if (visitor.HasField("landingPlanes")) {
        std::lock_guard lock(planeLock);
        visitor.EnterTable("landingPlanes");
        for (int32_t i = 0; visitor.HasField(cPropertyKey::Index(i)); ++i) {
            visitor.EnterTable(cPropertyKey::Index(i));
            LandingPlaneEntry entry;
            SEntity* plane = entityOf("planeID");
            entry.planeId = plane ? plane->Id() : 0;
            visitor.ReadOr("distance", cTypedRef::Float(&entry.distance), cTypedValue::Float(0.0f));
            visitor.ReadOr("speedmul", cTypedRef::Float(&entry.speedmul), cTypedValue::Float(1.0f));
            visitor.ReadOr("leftside", cTypedRef::Bool(&entry.leftside), cTypedValue::Bool(false));
            visitor.ReadOr("abort", cTypedRef::Bool(&entry.abort), cTypedValue::Bool(false));
            entry.state = intOf("state", 1);
            landingPlanes.push_back(entry);
            visitor.LeaveTable();
        }
        visitor.LeaveTable();
    }
    launchingSquadron.Set(entityOf("launchingSquadronID"));
    maxInAirPlanes = intOf("maxInAirPlanes", 12);
    visitor.ReadOr("runwayFailure", cTypedRef::Bool(&runwayFailure), cTypedValue::Bool(false));
    visitor.ReadOr("hangarFailure", cTypedRef::Bool(&hangarFailure), cTypedValue::Bool(false));
    suppplanetypes = intOf("suppplanetypes", 3);
    if (visitor.HasField("slots")) {
        std::lock_guard lock(slotLock);
        visitor.EnterTable("slots");
        for (int32_t i = 0; i < kMaxSlots && visitor.HasField(cPropertyKey::Index(i)); ++i) {
            if (i >= SlotCount()) SetSlotCount(i + 1);
            visitor.EnterTable(cPropertyKey::Index(i));
            AirBaseSlot& slot = *Slot(i);
            slot.SetClass(PlaneClassOfId(intOf("classID", 0)), intOf("count", 0));
            slot.equipment = intOf("equipment", slot.equipment);
            if (SEntity* wing = entityOf("squadronID")) slot.SetSquadron(wing);
            slot.SetTarget(entityOf("targetID"));
            const int32_t state = intOf("state", kSlotInHangar);
            if (slot.state == kSlotQueued && state == kSlotSent) slot.refillCount = slot.count;
            EnterSlotState(i, state);
            visitor.LeaveTable();
        }
        if (visitor.HasField(cPropertyKey::Index(kMaxSlots)))
            DebugPrintLine("MAirBase %s: saved with more than %d slots; the rest are left out", name, kMaxSlots);
        visitor.LeaveTable();
    }
    // The queue names slots; one the base does not have would launch nothing but stay forever.
    for (int32_t index : ready) {
        if (ValidSlot(index))
            readySlots.push_back(index);
        else
            DebugPrintLine("MAirBase %s: saved launch queue names slot %d of %d; dropped", name, index + 1,
                           SlotCount());
    }
    if (visitor.HasField("stock")) {
        visitor.EnterTable("stock");
        for (int32_t i = 0; visitor.HasField(cPropertyKey::Index(i)); ++i) {
            visitor.EnterTable(cPropertyKey::Index(i));
            AirBaseStockEntry entry;
            entry.planeClass = PlaneClassOfId(intOf("classID", 0));
            entry.count = intOf("count", 0);
            entry.squadLimit = intOf("squadLimit", 5);
            if (entry.planeClass) stock.push_back(entry);
            visitor.LeaveTable();
        }
        visitor.LeaveTable();
    }
    if (traffic && visitor.HasField("traffic")) {
        visitor.EnterTable("traffic");
        traffic->Load(visitor);
        visitor.LeaveTable();
    }
}
