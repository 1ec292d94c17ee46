#include "world/entity/GameEntity.h"

#include "core/LockGuard.h"
#include "core/MemoryPolicy.h"
#include "core/link/LinkRegistry.h"
#include "core/properties/PropertySink.h"
#include "core/text/TextHelpers.h"
#include "net/messages/EntityControlMsgs.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"
#include "script/ScriptLock.h"
#include "script/ScriptValueArray.h"
#include "world/GameWorld.h"
#include "world/NetEntityServices.h"
#include "world/ScoringEvents.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/IdAllocator.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The think pass's lists (main thread). Entities leaving during a pass leave a null behind, which
// the pass compacts, so a think call may change the lists without breaking the walk.
struct ThinkLists {
    std::vector<SGameEntity*> thinking;
    std::vector<SGameEntity*> pending;
    float timer = 0.0f;
};

ThinkLists& Thinkers() {
    static ThinkLists lists;
    return lists;
}

void Forget(std::vector<SGameEntity*>& list, SGameEntity* entity) {
    for (SGameEntity*& slot : list)
        if (slot == entity) slot = nullptr;
}

float SimulatedTime() {
    return GetWorldClock().worldTime;
}

bool IsPlayerSlot(int32_t value) {
    return value >= 0 && value < GameWorld::kSlots;
}

} // namespace

SGameEntity::SGameEntity(bool lowRange, int32_t wantedId) {
    cLockGuard guard(GetGameEntityLock());
    type = EntityType::kGameEntity;
    id = GetEntityIdAllocator(lowRange).Allocate(wantedId, this);
    owner = kRoleOpen;
    ownerFlag = false;
    SetRoleAvailability(kAllRoles, kRoleOpen);
    for (int32_t& roleHolder : roleOwner)
        roleHolder = kNoOwner;
    ownerSince = SimulatedTime();
    QueueForInit();
    derivedFlag = false;
}

SGameEntity::~SGameEntity() {
    LeaveThinkLists();
    if (inWorldList && world) LeaveWorldList();
    {
        cLockGuard guard(GetGameEntityLock());
        if (id != 0) GetEntityIdAllocatorOf(id).Release(id);
    }
    key.Release();
}

void SGameEntity::SetPartyAndRace(int32_t newParty, int32_t newRace, const int32_t* skipCode) {
    SEntity::SetPartyAndRace(newParty, newRace, skipCode);
    if (key.Length() == 0) return;
    cScriptValue entry = Entry();
    entry.SetFieldInt("Race", newRace);
    entry.SetFieldInt("Party", newParty);
}

void SGameEntity::OnDeath() {
    StampOwnerTime();
    WriteScriptFields();
    WriteDeath();
    // Only units are booked: their parts and weapons die without a score.
    cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr;
    if (scoring && IsType(EntityType::kVehicle)) scoring->OnUnitDestroyed(this);
}

void SGameEntity::OnRemoved() {
    if (key.Length() != 0) {
        cLockGuard guard(GetScriptLock());
        const cScriptValue entry = Entry();
        entry.SetFieldNil("Ptr");
        entry.SetFieldNewTable("LastPosition");
        const cScriptValue last = entry.Field("LastPosition");
        const cVector3 position = GetWorldPosition();
        last.SetFieldFloat("x", position.x);
        last.SetFieldFloat("y", position.y);
        last.SetFieldFloat("z", position.z);
    }
    if (world) LeaveWorldList();
    SEntity::OnRemoved();
}

void SGameEntity::AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) {
    cLockGuard guard(GetGameEntityLock());
    WorldOperator* former = world;
    if (newWorld != world && world) LeaveWorldList();
    SEntity::AddToScene(newParent, newWorld, local);
    if (newWorld != former && world) JoinWorldList();
}

void SGameEntity::Save(cPropertySink& visitor) const {
    SEntity::Save(visitor);
    visitor.BeginTable("_gameEntity");
    if (thinkFunction) visitor.WriteField("thinkFunction", cTypedValue::Text(thinkFunction.get()));
    if (hasTiming) visitor.WriteField("timing", cTypedValue::Float(timing));
    visitor.BeginTable("roleAvailable");
    for (int32_t i = 0; i < kRoleCount; ++i)
        if (roleAvailable[i] != kRoleOpen)
            visitor.WriteField(cPropertyKey::Index(i), cTypedValue::Int(roleAvailable[i]));
    visitor.EndTable();
    visitor.EndTable();
}

void SGameEntity::SetLocalHeading(float angle) {
    const cVector3 position = localMatrix.Translation();
    MatrixRotationY(localMatrix, -angle);
    localMatrix.SetTranslation(position);
}

void SGameEntity::JoinWorldList() {
    if (!world || inWorldList) return;
    world->JoinTypeList(EntityType::kGameEntity, this);
    inWorldList = true;
}

void SGameEntity::LeaveWorldList() {
    if (!world || !inWorldList) return;
    world->LeaveTypeList(EntityType::kGameEntity, this);
    inWorldList = false;
}

void SGameEntity::GetPropertyText(cString& out, const cString& propertyKey) {
    const cCommandObject* command = GetCommandObject();
    if (!command || !propertyKey.EqualsNoCase("unitcommand")) return;
    const char* name = command->CurrentCommandName();
    out = name ? name : "nocommand";
}

void SGameEntity::SetOwner(int32_t value) {
    owner = value;
    SetRoleAvailability(kAllRoles, value);
}

// Tells the unit's peers that the owner lost the role of the bit.
void SGameEntity::PostRoleLost(int32_t roleBit, int32_t owner) {
    MRoleOwnerMsg message;
    message.entityId = Id();
    message.roleMask = static_cast<uint32_t>(roleBit);
    message.playerIndex = static_cast<uint32_t>(owner);
    if (cNetEntityServices* net = cNetEntityServices::Current())
        net->PostMessage(this, message,
                         cNetEntityServices::kDeliverLocal | cNetEntityServices::kDeliverToServer |
                             cNetEntityServices::kDeliverToObservers);
}

void SGameEntity::SetRoleAvailability(int32_t mask, int32_t value) {
    for (int32_t i = 0; i < kRoleCount; ++i) {
        const int32_t bit = 1 << i;
        if (!(mask & bit)) continue;
        roleAvailable[i] = value;
        if (IsType(EntityType::kNetEntity) && roleOwner[i] != kNoOwner && value == kRoleClosed)
            PostRoleLost(bit, roleOwner[i]);
    }
    // Only a player slot takes that player's party; any other value leaves the party alone.
    if (IsPlayerSlot(value) && g_World && g_World->players[static_cast<size_t>(value)]) {
        const int32_t skip = 0;
        SetPartyAndRace(g_World->players[static_cast<size_t>(value)]->party, race, &skip);
    }
    NotifyLinkedObservers(this, 5, 0);
}

void SGameEntity::ReplaceRoleAvailability(int32_t mask, int32_t oldValue, int32_t newValue) {
    for (int32_t i = 0; i < kRoleCount; ++i) {
        const int32_t bit = 1 << i;
        if (!(mask & bit) || roleAvailable[i] != oldValue) continue;
        roleAvailable[i] = newValue;
        if (IsType(EntityType::kNetEntity) && roleOwner[i] != kNoOwner && newValue == kRoleClosed)
            PostRoleLost(bit, roleOwner[i]);
    }
    NotifyLinkedObservers(this, 5, 0);
}

void SGameEntity::SetRoleOwners(int32_t mask, int32_t newOwner) {
    for (int32_t i = 0; i < kRoleCount; ++i)
        if (mask & (1 << i)) SetRoleOwner(i, newOwner);
}

void SGameEntity::SetRoleOwner(int32_t role, int32_t newOwner) {
    // Only the nine roles exist.
    if (role < 0 || role >= kRoleCount) return;
    if (role == 0) {
        if (newOwner == kNoOwner) ownerFlag = false;
        StampOwnerTime();
    }
    roleOwner[role] = newOwner;
}

cScriptValue SGameEntity::Entry() const {
    cScriptContext* context = GetGameScriptContext();
    if (!context || key.Length() == 0) return cScriptValue();
    return context->Globals().Field("thisTable").Field(key);
}

void SGameEntity::InitScriptTable() {
    SEntity::ReadProperties();
    key = cString::FromInt(id);
    cScriptContext* context = GetGameScriptContext();
    if (!context) return;
    const cScriptValue thisTable = context->Globals().Field("thisTable");
    cScriptValue entry = thisTable.Field(key);
    const SEntityPropertySource* source = PropertySource();
    if (!source || source->Kind() != SEntityPropertySource::kKindSaved) {
        // A stale table under the key belongs to an entity gone before: start afresh.
        if (!entry.IsNil()) thisTable.SetFieldNil(key);
        thisTable.SetFieldNewTable(key);
        entry = thisTable.Field(key);
        entry.SetFieldString("ID", key);
        entry.SetFieldBool("Dead", false);
    }
    entry.SetFieldPointer("Ptr", static_cast<SEntity*>(this));
}

void SGameEntity::LoadState() {
    SEntity::Load();
    const SEntityPropertySource* source = PropertySource();
    if (!source || source->Kind() != SEntityPropertySource::kKindSaved) {
        WriteScriptFields();
        return;
    }
    const cScriptValue saved = GetSaveTable().Field("_gameEntity");
    const cScriptValue function = saved.Field("thinkFunction");
    if (function.IsString()) SetThinkFunction(this, function.ToString());
    const float savedTiming = saved.Field("timing").ToFloatOr(0.0f);
    if (savedTiming != 0.0f) {
        timing = savedTiming;
        hasTiming = true;
    }
    SetRoleAvailability(kAllRoles, kRoleOpen);
    const cScriptValue roles = saved.Field("roleAvailable");
    for (int32_t i = 0; i < kRoleCount; ++i) {
        const cScriptValue value = roles.Index(i);
        if (value.IsNumber()) roleAvailable[i] = value.ToInt();
    }
}

void SGameEntity::WriteScriptFields() {
    if (key.Length() == 0) return;
    const cScriptValue entry = Entry();
    entry.SetFieldInt("Race", race);
    entry.SetFieldInt("Party", party);
    const char* ownName = GetName();
    if (ownName && ownName[0]) entry.SetFieldText("Name", ownName);
    entry.SetFieldText("Type", GetTypeName());
}

void SGameEntity::SetScriptClass(int32_t classId, const char* className) {
    cScriptContext* context = GetGameScriptContext();
    if (!context || key.Length() == 0) return;
    const cScriptValue entry = Entry();
    entry.SetFieldInt("ClassID", classId);
    entry.SetFieldText("Name", className);
    entry.SetFieldValue("Class", context->Globals().Field("VehicleClass").Index(classId));
}

void SGameEntity::PushScriptTable(lua_State* state) const {
    if (!state) return;
    lua_getfield(state, LUA_GLOBALSINDEX, "thisTable");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, key.CStr());
        lua_remove(state, -2);
    }
}

void SGameEntity::Call(const cString& path, const cScriptValueArray* arguments, int32_t start, int32_t end) {
    MScriptHost* host = GetGameFlow() ? GetGameFlow()->ScriptHost() : nullptr;
    if (host) host->Call(&key, path, arguments, start, end);
}

void SGameEntity::Think() {
    if (thinkFunction) Call(cString(thinkFunction.get()), nullptr, 0, -1);
}

void SGameEntity::CallThink(const cScriptValueArray& arguments) {
    if (thinkFunction) Call(cString(thinkFunction.get()), &arguments, 0, -1);
}

void SGameEntity::WriteDeath() {
    if (key.Length() == 0) return;
    cLockGuard guard(GetScriptLock());
    {
        const cScriptValue entry = Entry();
        entry.SetFieldBool("Dead", true);
        entry.SetFieldText("KillReason", KillReasonName(killReason));
    }
    if (thinkFunction) {
        cScriptMap message;
        message[cScriptKey::FromString(cString("Message"))] = cScriptArg::FromNumber(0);
        message[cScriptKey::FromString(cString("ID"))] = cScriptArg::FromString(key);
        cScriptValueArray arguments;
        arguments.Add(cScriptArg::FromMap(message));
        CallThink(arguments);
    }
    LeaveThinkLists();
    thinkFunction.reset();
}

bool SGameEntity::IsRoleAvailableTo(int32_t slot) const {
    for (int32_t value : roleAvailable)
        if (value == kRoleOpen || value == slot) return true;
    return false;
}

bool SGameEntity::IsRoleOpen(int32_t role) const {
    if (role < 0 || role >= kRoleCount) return false;
    return roleAvailable[role] == kRoleOpen || IsPlayerSlot(roleAvailable[role]);
}

int32_t SGameEntity::RoleMaskFor(int32_t slot) const {
    int32_t mask = 0;
    for (int32_t i = 0; i < kRoleCount; ++i)
        if (roleAvailable[i] == kRoleOpen || roleAvailable[i] == slot) mask |= 1 << i;
    return mask;
}

bool SGameEntity::HasRoleOwner(int32_t slot) const {
    return std::find(std::begin(roleOwner), std::end(roleOwner), slot) != std::end(roleOwner);
}

bool SGameEntity::IsOwnedByLocalPlayer(int32_t role) const {
    if (!g_World || role < 0 || role >= kRoleCount) return false;
    const int32_t local = g_World->localPlayer;
    return IsPlayerSlot(local) && roleOwner[role] == local;
}

void SGameEntity::StampOwnerTime() {
    const float now = SimulatedTime();
    const float previous = ownerSince;
    ownerSince = now;
    // The scoring decides whether a plane's time counts (only within its player's squadron).
    cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr;
    if (IsPlayerSlot(roleOwner[0]) && IsType(EntityType::kVehicle) && scoring)
        scoring->AddUnitUsage(roleOwner[0], this, now - previous);
}

const char* SGameEntity::SetThinkFunction(SGameEntity* entity, const char* functionName) {
    if (!entity) return nullptr;
    ThinkLists& lists = Thinkers();
    if (!entity->thinkFunction && functionName && !entity->inThinkList) {
        lists.pending.push_back(entity);
        entity->inThinkList = true;
    }
    entity->thinkFunction.reset();
    if (functionName) entity->thinkFunction = StrDup(functionName);
    entity->hasTiming = false;
    return entity->thinkFunction.get();
}

void SGameEntity::LeaveThinkLists() {
    if (!inThinkList) return;
    ThinkLists& lists = Thinkers();
    Forget(lists.thinking, this);
    Forget(lists.pending, this);
    inThinkList = false;
}

void SGameEntity::UpdateThinkers(float seconds) {
    thinkPasses.Record();
    ThinkLists& lists = Thinkers();
    lists.timer -= seconds;
    // Entities joining during the pass go to the pending list, so the walk sees a fixed length.
    const size_t n = lists.thinking.size();
    for (size_t i = 0; i < n; ++i) {
        SGameEntity* e = lists.thinking[i];
        if (!e) continue;
        if (!e->active || e->deadMeat || e->killed || e->detached || !e->thinkFunction) {
            lists.thinking[i] = nullptr;
            e->inThinkList = false;
            continue;
        }
        if (e->hasTiming && e->timing > 0.0f) {
            e->timing -= seconds;
            if (e->timing <= 0.0f) e->Think();
        } else if (lists.timer < 0.0f) {
            e->Think();
        }
    }
    lists.thinking.erase(std::remove(lists.thinking.begin(), lists.thinking.end(), nullptr), lists.thinking.end());
    if (lists.timer < 0.0f) {
        lists.timer += kThinkInterval;
        if (GetMemoryPolicy()->WantsFullScriptCollection())
            if (cScriptContext* context = GetGameScriptContext()) {
                const int32_t top = context->GetTop();
                context->DoString("collectgarbage()");
                lua_settop(context->State(), top);
            }
    }
    for (SGameEntity* e : lists.pending)
        if (e) lists.thinking.push_back(e);
    lists.pending.clear();
}

void SGameEntity::SetThinkTimer(float seconds) {
    Thinkers().timer = seconds;
}

float SGameEntity::ThinkTimer() {
    return Thinkers().timer;
}

int32_t SGameEntity::ThinkListSize() {
    int32_t size = 0;
    for (SGameEntity* e : Thinkers().thinking)
        if (e) ++size;
    return size;
}

cScriptValue SEntity::GetScriptTable() const {
    const SGameEntity* game = AsGameEntity();
    return game ? game->Entry() : cScriptValue();
}
