// The support manager's purchases: a player's or the computer's order of reinforcements, checked
// and turned into a spawn request on the host (or in single play), mirrored to the buyer's machine
// and, on that client, kept as a pending copy until the host reports it spawned.
#include "ai/SupportManager.h"

#include "ai/HighLvlAI.h"
#include "ai/spawn/SpawnPlacement.h"
#include "core/math/Matrix4.h"
#include "net/NetObjects.h"
#include "net/PlayerRecord.h"
#include "net/messages/MissionMsgs.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr float kDefaultSpawnAngle = 230.0f;
constexpr float kNearestSpawn = 200.0f;
constexpr float kFarthestSpawn = 2500.0f;

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : 0;
}

const PlayerRecord* Slot(int32_t slot) {
    if (!g_World || slot < 0 || slot >= GameWorld::kSlots) return nullptr;
    return g_World->players[static_cast<size_t>(slot)];
}

int32_t SlotParty(int32_t slot) {
    const PlayerRecord* record = Slot(slot);
    return record ? record->party : 0;
}

// The classes the message names, in order; false when one of them names no class.
bool ResolveClasses(const MSpawnFromResMsg& message, std::vector<MVehicleClass*>& classes) {
    for (const int16_t id : message.listA) {
        MVehicleClass* vehicleClass = GetVehicleClassIfDefined(id);
        if (!vehicleClass) return false;
        classes.push_back(vehicleClass);
    }
    return true;
}

// The slot owns a unit in play: anything but a plane, and a squadron only once its leader flies.
// Only network entities count (units and their mounts): a scene object that merely names the slot
// as its owner, such as a spawn point, does not.
bool OwnsLivingUnit(int32_t slot) {
    if (!g_World || !g_World->worldObjects) return false;
    for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kNetEntity)) {
        if (!entity->CheckStateFlags() || HighLvlAI::GetUnitOwnerPlayer(entity) != slot) continue;
        if (entity->IsType(EntityType::kPlane)) continue;
        if (auto* squadron = dynamic_cast<MPlaneSquadron*>(entity)) {
            const MPlane* leader = squadron->Leader();
            if (!leader || leader->State() != 7) continue;
        }
        return true;
    }
    return false;
}

// Where a squadron called in toward the point enters: the nearest border zone's inner edge,
// clamped to the point and moved on by the distance away from it, with the aim between twice the
// side's outward normal and the way to the zone's centre. False without a border zone.
bool FindBorderEntry(const cVector3& point, float distance, cVector3& entry, cVector3& aim) {
    if (!g_World) return false;
    cVector3 onEdge;
    cVector3 normal;
    const BorderZone* zone = FindClosestBorderZone(g_World->playfield, point, -1, &onEdge, &normal);
    if (!zone) return false;
    cVector3 away{onEdge.x - point.x, 0.0f, onEdge.z - point.z};
    const float awayLength = away.Length();
    // A point on the edge itself moves out along the side's normal.
    away = awayLength > 0.0f ? away * (1.0f / awayLength) : normal;
    entry = onEdge + away * distance;
    cVector3 centre{};
    for (const cVector3& corner : zone->corners)
        centre = centre + corner * 0.25f;
    cVector3 inward{centre.x - entry.x, 0.0f, centre.z - entry.z};
    const float inwardLength = inward.Length();
    if (inwardLength > 0.0f) inward = inward * (1.0f / inwardLength);
    aim = normal * 2.0f + inward;
    const float aimLength = aim.Length();
    if (aimLength > 0.0f) aim = aim * (1.0f / aimLength);
    return true;
}

} // namespace

MSpawnRequest* MSupportManager::SpawnSupportSquadron(int32_t player, MVehicleClass* vehicleClass, SEntity* target,
                                                     int32_t equipment, bool reloadEnabled, SEntity* autoAttackTarget,
                                                     const cString& callbackText, SpawnCallbackFn callback,
                                                     void* callbackData) {
    if (!vehicleClass || !target) return nullptr;
    return QueueSquadron(TakeRequestId(), player, vehicleClass, target, equipment, reloadEnabled, autoAttackTarget,
                         callbackText, callback, callbackData);
}

MSpawnRequest* MSupportManager::QueueSquadron(uint32_t id, int32_t player, MVehicleClass* vehicleClass, SEntity* target,
                                              int32_t equipment, bool reloadEnabled, SEntity* autoAttackTarget,
                                              const cString& callbackText, SpawnCallbackFn callback,
                                              void* callbackData) {
    const int32_t party = SlotParty(player);
    target->UpdateWorldMatrix();
    const cVector3 at = target->GetWorldMatrix().Translation();
    cMatrix4 reference = cMatrix4::Identity();
    cVector3 entry;
    cVector3 aim;
    if (FindBorderEntry(at, 500.0f, entry, aim)) {
        reference.SetTranslation(entry);
        // The aim less the entry point, as the squadron has always faced: into the playfield.
        reference.SetAxis(2, aim - entry);
        MatrixOrthonormalizeForward(reference);
    } else {
        // A playfield without border zones: the squadron enters above its target.
        reference.SetTranslation(at);
    }
    reference.m[3][1] = 1000.0f;

    SpawnRequestRecord record;
    SpawnMember member(party, vehicleClass);
    CPropTree& properties = member.Properties();
    properties.SetInt("OwnerPlayer", 8);
    if (IsPlaneClass(vehicleClass)) {
        properties.SetInt("WingCount", 3);
        const auto* planeClass = dynamic_cast<const MPlaneClass*>(vehicleClass);
        properties.SetFloat("VelocitySI", planeClass ? planeClass->travelSpeed : 0.0f);
        properties.SetInt("Equipment", equipment);
        properties.SetBool("ReloadEnabled", reloadEnabled);
    }
    if (autoAttackTarget) properties.SetInt("AutoAttackTarget", autoAttackTarget->Id());
    record.members.push_back(std::move(member));
    record.id = id;
    record.reference = cEntityOrPosition(reference);
    record.angleMin = -3.1415927f;
    record.angleMax = 3.1415927f;
    record.distanceMin = kNearestSpawn;
    record.distanceMax = kFarthestSpawn;
    record.party = party;
    record.player = player;
    record.callbackText = callbackText;
    record.callback = callback;
    record.callbackData = callbackData;
    return AddRequest(std::move(record));
}

void MSupportManager::SpawnSupportSquadron(int32_t player, int32_t unitClassIndex, SEntity* target,
                                           int32_t equipmentIndex, const MPowerupSupportContext& context) {
    MVehicleClass* vehicleClass = GetVehicleClassIfDefined(unitClassIndex);
    if (!vehicleClass || !target) return;
    // The callback finds the use by the request's id.
    const uint32_t id = TakeRequestId();
    if (QueueSquadron(id, player, vehicleClass, target, equipmentIndex, false, target, cString(),
                      &MSupportManager::OnPowerupSquadronSpawned, reinterpret_cast<void*>(static_cast<uintptr_t>(id))))
        powerupSquadrons[id] = {player, context};
}

void MSupportManager::OnPowerupSquadronSpawned(int32_t player, SEntity* unit, void* data) {
    MSupportManager* support = Instance();
    if (!support) return;
    const auto found = support->powerupSquadrons.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)));
    if (found == support->powerupSquadrons.end()) return;
    const MPowerupSupportContext context = found->second.second;
    support->powerupSquadrons.erase(found);
    if (MPowerupManager* powerups = MPowerupManager::Instance()) powerups->OnSupportUnitSpawned(player, unit, context);
}

void MSupportManager::PurchaseOne(int32_t player, MVehicleClass* vehicleClass, SEntity* reference, int32_t skill,
                                  int32_t equipment, int32_t wingCount, SEntity* target, const cString& callbackText) {
    Purchase(player, {vehicleClass}, reference, skill, {equipment}, {wingCount}, target, callbackText);
}

void MSupportManager::Purchase(int32_t player, const std::vector<MVehicleClass*>& classes, SEntity* reference,
                               int32_t skill, const std::vector<int32_t>& equipment,
                               const std::vector<int32_t>& wingCounts, SEntity* target, const cString& callbackText) {
    MSpawnFromResMsg message;
    message.first = player;
    for (const MVehicleClass* vehicleClass : classes)
        message.listA.push_back(static_cast<int16_t>(GetVehicleClassSavedId(vehicleClass)));
    message.third = skill;
    message.second = reference ? reference->Id() : 0u;
    for (const int32_t value : equipment)
        message.listB.push_back(static_cast<int16_t>(value));
    for (const int32_t value : wingCounts)
        message.listC.push_back(static_cast<int16_t>(value));
    message.hasEntity = target != nullptr;
    message.entityId = target ? target->Id() : uint16_t{0};
    message.word = 0;
    if (SessionMode() == MMultiPlayer::kModeClient) {
        g_World->session.SendToServer(message);
        return;
    }
    HandleSpawnFromRes(message, callbackText, player);
}

bool MSupportManager::HandleSpawnFromRes(MSpawnFromResMsg& message, const cString& callbackText, int32_t buyer) {
    const int32_t mode = SessionMode();
    if (mode == MMultiPlayer::kModeClient) {
        if (message.listA.empty()) {
            RemoveRequest(message.word);
            return true;
        }
        std::vector<MVehicleClass*> classes;
        if (!ResolveClasses(message, classes) || message.first < 0 || message.first >= kPlayerSlots) return false;
        SpawnRequestRecord record;
        record.party = SlotParty(message.first);
        for (size_t i = 0; i < classes.size(); ++i) {
            SpawnMember member(record.party, classes[i]);
            // A copy without an equipment entry leaves the member's choice unset.
            if (i < message.listB.size()) member.Properties().SetInt("Equipment", message.listB[i]);
            record.members.push_back(std::move(member));
        }
        return QueuePurchase(message, std::move(record), callbackText, message.first, classes);
    }

    // The host decides for the buyer's own slot, whatever slot the message names.
    const int32_t slot = buyer;
    if (slot < 0 || slot >= kPlayerSlots) return false;
    message.first = slot;
    std::vector<MVehicleClass*> classes;
    if (!ResolveClasses(message, classes) || classes.empty()) return false;
    for (size_t i = 0; i < classes.size(); ++i)
        if (IsPlaneClass(classes[i]) && i >= message.listC.size()) return false;
    message.word = TakeRequestId();
    const int32_t gameMode = g_World ? g_World->GetGameMode() : 8;
    if (mode == 0 || gameMode <= 3) {
        float cost = 0.0f;
        for (const MVehicleClass* vehicleClass : classes)
            cost += static_cast<float>(vehicleClass->cost);
        if (GetFreeResource(slot) < cost) return false;
    } else if (GetQueuedResource(slot) > 0.0f || OwnsLivingUnit(slot)) {
        return false;
    }
    if (!FindNetObject(static_cast<uint16_t>(message.second))) return false;
    if (mode == MMultiPlayer::kModeHost && !g_World->session.deferredLeave)
        if (const PlayerRecord* record = Slot(slot); record && record->peer)
            g_World->session.SendToPeer(record->peer, message);

    SpawnRequestRecord record;
    record.party = SlotParty(slot);
    for (size_t i = 0; i < classes.size(); ++i) {
        MVehicleClass* vehicleClass = classes[i];
        SpawnMember member(record.party, vehicleClass);
        CPropTree& properties = member.Properties();
        properties.SetInt("OwnerPlayer", slot);
        if (message.third >= 0) properties.SetInt("Skill", message.third);
        if (IsPlaneClass(vehicleClass)) {
            properties.SetInt("WingCount", message.listC[i]);
            const auto* planeClass = dynamic_cast<const MPlaneClass*>(vehicleClass);
            properties.SetFloat("VelocitySI", planeClass ? planeClass->travelSpeed : 0.0f);
            if (!message.listB.empty())
                properties.SetInt("Equipment", i < message.listB.size() ? message.listB[i] : 0);
            else
                properties.SetInt("Equipment", vehicleClass->GetEquipmentCount() > 0 ? 1 : 0);
        } else if (IsShipClass(vehicleClass)) {
            properties.SetBool("TorpedoDirector", true);
            properties.SetInt("CamoColor", 1);
        }
        properties.SetFloat("ResourceUsage", static_cast<float>(vehicleClass->cost));
        if (message.hasEntity) properties.SetInt("AutoAttackTarget", message.entityId);
        record.members.push_back(std::move(member));
    }
    float longest = 0.0f;
    for (const MVehicleClass* vehicleClass : classes)
        longest = std::max(longest, vehicleClass->length);
    const float spacing = 1.5f * longest;
    record.clearance.ownHorizontal = spacing;
    record.clearance.enemyHorizontal = spacing;
    record.clearance.ownVertical = std::max(spacing, 50.0f);
    record.clearance.enemyVertical = std::max(spacing, 50.0f);
    record.clearance.formationHorizontal = 0.0f;
    record.clearance.UpdateSquares();
    return QueuePurchase(message, std::move(record), callbackText, slot, classes);
}

bool MSupportManager::ReceiveSpawnFromRes(MSpawnFromResMsg& message) {
    int32_t buyer = -1;
    if (SessionMode() == MMultiPlayer::kModeHost)
        for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
            if (const PlayerRecord* record = Slot(slot); record && message.sender && record->peer == message.sender)
                buyer = slot;
    return HandleSpawnFromRes(message, cString(), buyer);
}

bool MSupportManager::QueuePurchase(const MSpawnFromResMsg& message, SpawnRequestRecord&& record,
                                    const cString& callbackText, int32_t slot, const std::vector<MVehicleClass*>&) {
    SEntity* reference = FindNetObject(static_cast<uint16_t>(message.second));
    // A copy whose spawn point this machine does not know has nowhere to wait for.
    if (!reference) return false;
    const auto* point = dynamic_cast<const SpawnPoint*>(reference);
    const float angle = point ? static_cast<float>(point->angle) : kDefaultSpawnAngle;
    record.id = message.word;
    record.reference = cEntityOrPosition(reference);
    record.angleMin = -angle / 114.6f;
    record.angleMax = angle / 114.6f;
    record.distanceMin = kNearestSpawn;
    record.distanceMax = kFarthestSpawn;
    record.player = slot;
    record.callbackText = callbackText;
    AddRequest(std::move(record));
    return true;
}
