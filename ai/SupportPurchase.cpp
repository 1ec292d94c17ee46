// The support manager's purchases: a player's or the computer's order of reinforcements, checked
// and turned into a spawn request on the host (or in single play), mirrored to the buyer's machine
// and, on that client, kept as a pending copy until the host reports it spawned.
#include "ai/SupportManager.h"

#include "ai/HighLvlAI.h"
#include "ai/spawn/SpawnPlacement.h"
#include "net/NetObjects.h"
#include "net/PlayerRecord.h"
#include "net/messages/MissionMsgs.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>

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
bool OwnsLivingUnit(int32_t slot) {
    if (!g_World || !g_World->worldObjects) return false;
    for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kGameEntity)) {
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

} // namespace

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
    if (mode == MMultiPlayer::kModeHost)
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
