#include "ai/SupportManager.h"

#include "ai/HighLvlAI.h"
#include "ai/spawn/SpawnPlacement.h"
#include "core/DebugLog.h"
#include "core/SingletonRegistry.h"
#include "core/math/Matrix4.h"
#include "net/PlayerRecord.h"
#include "net/messages/MissionMsgs.h"
#include "script/ScriptValue.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/ScoringEvents.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

MSupportManager::~MSupportManager() {
    if (MPowerupManager::SupportSpawner() == this) MPowerupManager::SetSupportSpawner(nullptr);
}

MSupportManager* CreateSupportManager() {
    MSupportManager* manager = MSupportManager::GetOrCreate();
    if (manager) manager->Reset();
    MPowerupManager::SetSupportSpawner(manager);
    return manager;
}

void DeleteSupportManager() {
    MSupportManager* manager = MSupportManager::Instance();
    if (!manager) return;
    MPowerupManager::SetSupportSpawner(nullptr);
    manager->ClearRequests();
    if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(manager);
    delete manager;
}

namespace {

// Game-wide: the ids go on across scenes (the mission load does not reset them).
uint32_t nextRequestId = 1;

bool SameIdText(const cString& a, const char* b) {
    const char* text = b ? b : "";
    return a.Length() == static_cast<int32_t>(std::strlen(text)) && strcasecmp(a.CStr(), text) == 0;
}

float FloatOr(const cScriptValue& value, float fallback) {
    return value.IsNil() ? fallback : value.ToFloat();
}

} // namespace

uint32_t MSupportManager::TakeRequestId() {
    if (nextRequestId > kLastRequestId) nextRequestId = 1;
    return nextRequestId++;
}

void MSupportManager::SetNextRequestId(uint32_t id) {
    nextRequestId = id;
}

double MSupportManager::WorldTime() const {
    return g_World ? static_cast<double>(g_World->WorldTime()) : 0.0;
}

MSpawnRequest* MSupportManager::AddRequest(SpawnRequestRecord&& record) {
    queue.push_back(std::make_unique<MSpawnRequest>(std::move(record)));
    MSpawnRequest* request = queue.back().get();
    DebugPrintf("MSupportManager: request %u queued (%d members)", request->Id(),
                static_cast<int32_t>(request->Members().size()));
    return request;
}

void MSupportManager::RemoveRequest(uint32_t id) {
    const auto it = std::find_if(queue.begin(), queue.end(), [id](const auto& r) { return r->Id() == id; });
    if (it == queue.end()) return;
    queue.erase(it);
    powerupSquadrons.erase(id);
}

size_t MSupportManager::ChooseRequest() const {
    if (queue.size() < 2 || !g_World) return 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        const int32_t slot = queue[i]->Player();
        if (slot < 0 || slot >= kPlayerSlots) continue;
        const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
        if (record && record->used && !record->computer) return i;
    }
    return 0;
}

void MSupportManager::Update(float) {
    if (queue.empty() || !g_World || !g_World->flow) return;
    if (g_World->session.Mode() == MMultiPlayer::kModeClient) return;
    const MGlobals* globals = GetGlobals();
    const double delay = globals ? globals->spawnAttemptDelay : 0.8;
    const double now = WorldTime();
    if (lastProcessedTime + delay > now) return;
    const size_t index = ChooseRequest();
    std::unique_ptr<MSpawnRequest> request = std::move(queue[index]);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    lastProcessedTime = now;
    if (!request->TryPlace()) {
        queue.push_back(std::move(request));
        return;
    }
    DebugPrintf("MSupportManager: request %u spawned", request->Id());
    // The clients drop their copies of the island-capture purchases; a session being left tells
    // nobody.
    if (g_World->session.Mode() == MMultiPlayer::kModeHost && !g_World->session.deferredLeave &&
        g_World->GetGameMode() <= 3) {
        MSpawnFromResMsg notice;
        notice.first = request->Player();
        notice.word = request->Id();
        g_World->session.SendToAll(notice);
    }
    CountSpawnedRequest(*request);
    if (SpawnCallbackFn callback = request->Callback())
        for (SEntity* unit : request->SpawnedUnits())
            callback(request->Player(), unit, request->CallbackData());
    powerupSquadrons.erase(request->Id());
}

bool MSupportManager::IsSupportPurchase(const MSpawnRequest& request) {
    if (strcasecmp(request.CallbackText().CStr(), "[supportmanager]") == 0) return true;
    // A purchase that arrived from another machine: a human slot in use that is not this one.
    const int32_t slot = request.Player();
    if (!g_World || slot < 0 || slot >= kPlayerSlots || slot == g_World->LocalPosition()) return false;
    const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
    return record && record->used && !record->computer;
}

void MSupportManager::CountSpawnedRequest(const MSpawnRequest& request) {
    cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr;
    if (!scoring) return;
    const bool purchase = IsSupportPurchase(request);
    // The purchase award counter goes by the first member's class: planes 15, ships 6.
    const MVehicleClass* first = request.Members().empty() ? nullptr : request.Members().front().Class();
    if (purchase && IsPlaneClass(first))
        scoring->OnSupportDelivered(request.Player(), 15);
    else if (purchase && IsShipClass(first))
        scoring->OnSupportDelivered(request.Player(), 6);
    if (!request.SpawnedUnits().empty())
        scoring->CountGeneratedUnit(request.Player(), request.SpawnedUnits().front(), !purchase);
}

float MSupportManager::GetQueuedResource(int32_t slot) const {
    float sum = 0.0f;
    for (const auto& request : queue)
        sum += request->GetPlayerResourceUsage(slot);
    return sum;
}

namespace {

// The entity whose usage a live vehicle stands for: a plane's squadron when the plane leads it,
// nothing for the other planes, the vehicle itself otherwise.
SEntity* UsageHolder(SEntity* vehicle) {
    if (!vehicle->IsType(EntityType::kPlane)) return vehicle;
    const auto* plane = static_cast<const MPlane*>(vehicle);
    SEntity* squadronEntity = plane->Squadron();
    const MPlaneSquadron* squadron = squadronEntity ? MPlaneSquadron::FromEntity(squadronEntity) : nullptr;
    return squadron && squadron->Leader() == plane ? squadronEntity : nullptr;
}

float UsageOf(const SEntity* unit) {
    const MNetEntity* net = const_cast<SEntity*>(unit)->GetNetEntity();
    return net ? net->resourceUsage : 0.0f;
}

} // namespace

float MSupportManager::GetPlayerResourceShare(int32_t slot) const {
    if (!g_World || slot < 0 || slot >= kPlayerSlots) return 0.0f;
    const PlayerRecord* own = g_World->players[static_cast<size_t>(slot)];
    if (!own) return 0.0f;
    int32_t players = 0;
    for (const PlayerRecord* record : g_World->players)
        if (record && record->used && record->party == own->party && (!record->computer || record->computerOn))
            ++players;
    return players == 0 ? 0.0f : supportPointTotal * 0.5f / static_cast<float>(players);
}

float MSupportManager::GetFreeResource(int32_t slot) const {
    if (slot < 0 || slot >= kPlayerSlots) return 0.0f;
    float free = GetPlayerResourceShare(slot);
    if (const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr)
        for (SEntity* vehicle : world->TypeList(EntityType::kVehicle)) {
            if (!vehicle->CheckStateFlags()) continue;
            const SEntity* holder = UsageHolder(vehicle);
            if (!holder || HighLvlAI::GetUnitOwnerPlayer(holder) != slot) continue;
            // Only what the player paid for counts against him.
            const float usage = UsageOf(holder);
            if (usage > 0.0f) free -= usage;
        }
    return free - GetQueuedResource(slot);
}

float MSupportManager::GetFreePartyResource(int32_t party) const {
    float free = supportPointTotal * 0.5f;
    if (const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr)
        for (SEntity* vehicle : world->TypeList(EntityType::kVehicle)) {
            if (!vehicle->CheckStateFlags()) continue;
            const SEntity* holder = UsageHolder(vehicle);
            if (holder && holder->party == party) free -= UsageOf(holder);
        }
    return free - GetQueuedPartyResource(party);
}

float MSupportManager::GetQueuedPartyResource(int32_t party) const {
    float sum = 0.0f;
    for (const auto& request : queue)
        if (request->Party() == party) sum += request->GetResourceUsage();
    return sum;
}

bool MSupportManager::IsIdRequested(const char* idText) const {
    return std::any_of(queue.begin(), queue.end(), [idText](const auto& r) { return SameIdText(r->IdText(), idText); });
}

void MSupportManager::RemoveById(const char* idText) {
    std::erase_if(queue, [this, idText](const auto& r) {
        if (!SameIdText(r->IdText(), idText)) return false;
        powerupSquadrons.erase(r->Id());
        return true;
    });
}

bool MSupportManager::SpawnNew(const cScriptValue& table, SEntity* referenceEntity, cString& error) {
    if (!table.IsTable()) {
        error = "no table";
        return false;
    }
    const cScriptValue area = table.Field("area");
    const cScriptValue refPos = area.IsTable() ? area.Field("refPos") : cScriptValue();
    const cScriptValue angles = area.IsTable() ? area.Field("angleRange") : cScriptValue();
    const cScriptValue group = table.Field("groupMembers");
    if (!area.IsTable() || !refPos.IsTable() || !angles.IsTable()) {
        error = "\"area\" needs \"refPos\" and \"angleRange\"";
        return false;
    }
    if (!group.IsTable()) {
        error = "no \"groupMembers\"";
        return false;
    }
    SpawnRequestRecord record;
    record.party = static_cast<int32_t>(FloatOr(table.Field("party"), 0.0f));
    record.player = static_cast<int32_t>(FloatOr(table.Field("player"), -1.0f));
    table.Field("callback").ToStringOr(record.callbackText, "");
    record.clearance.Read(table.Field("excludeRadiusOverride"));
    table.Field("id").ToStringOr(record.idText, "");
    bool complete = true;
    cScriptValue key;
    cScriptValue value;
    for (bool more = group.First(key, value); more; more = group.Next(key, value)) {
        SpawnMember member(record.party, value);
        if (!member.Valid()) complete = false;
        member.Properties().SetInt("CamoColor", 1);
        record.members.push_back(std::move(member));
    }
    if (!complete) {
        error = "a group member without \"Type\" or \"Name\"";
        return false;
    }
    if (referenceEntity) {
        record.reference = cEntityOrPosition(referenceEntity);
    } else {
        cMatrix4 fixed = cMatrix4::Identity();
        fixed.SetTranslation({refPos.Field("x").ToFloat(), refPos.Field("y").ToFloat(), refPos.Field("z").ToFloat()});
        record.reference = cEntityOrPosition(fixed);
    }
    record.angleMin = angles.Index(1).ToFloat();
    record.angleMax = angles.Index(2).ToFloat();
    const cScriptValue distances = area.Field("distRange");
    if (distances.IsTable()) {
        record.distanceMin = distances.Index(1).ToFloat();
        record.distanceMax = distances.Index(2).ToFloat();
    }
    record.distanceMin = std::max(record.distanceMin, 10.0f);
    const cScriptValue lookAt = area.Field("lookAt");
    if (lookAt.IsTable()) {
        cMatrix4 matrix = record.reference.GetMatrix();
        const cVector3 target{lookAt.Field("x").ToFloat(), lookAt.Field("y").ToFloat(), lookAt.Field("z").ToFloat()};
        matrix.SetAxis(2, target - matrix.Translation());
        MatrixOrthonormalizeForward(matrix);
        record.reference = cEntityOrPosition(matrix);
    }
    record.id = TakeRequestId();
    AddRequest(std::move(record));
    return true;
}
