#include "ai/SpawnBan.h"

#include "ai/HighLvlAI.h"
#include "ai/SupportManager.h"
#include "net/PlayerRecord.h"
#include "net/messages/GroundMsgs.h"
#include "units/buildings/SpawnPointStock.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <array>
#include <vector>

namespace {

constexpr int32_t kDuelMode = 4;
constexpr int32_t kDuelSkill = 3;
// The stock's slot value of a class no list names: the squad size, a squadron's wing count.
constexpr int32_t kDuelSlotValue = 3;

// The first spawn point of the party the slot may use.
SpawnPoint* FirstBase(int32_t party, int32_t slot) {
    for (SEntity* entity : g_World->worldObjects->TypeList(SpawnPoint::kTypeCode)) {
        auto* point = dynamic_cast<SpawnPoint*>(entity);
        if (point && point->party == party && point->IsAvailableFor(slot)) return point;
    }
    return nullptr;
}

} // namespace

bool ReceiveSpawnBan(const MHighLvlAISpawnBannMsg& message) {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeClient) return false;
    HighLvlAI::HandleSpawnBan(message.banned);
    return true;
}

int32_t SupplyDuelPlayers() {
    if (!g_World || !g_World->worldObjects) return 0;
    if (g_World->session.Mode() == MMultiPlayer::kModeClient || g_World->GetGameMode() != kDuelMode) return 0;
    MSupportManager* support = MSupportManager::Instance();
    if (!support) return 0;
    std::array<bool, GameWorld::kSlots> supplied{};
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot)
        supplied[static_cast<size_t>(slot)] = support->GetQueuedResource(slot) > 0.0f;
    for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kNetEntity)) {
        const int32_t owner = HighLvlAI::GetUnitOwnerPlayer(entity);
        if (owner >= 0 && owner < GameWorld::kSlots) supplied[static_cast<size_t>(owner)] = true;
    }
    int32_t purchases = 0;
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
        const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
        // Humans, and of the computer players the one that runs its side's AI.
        if (supplied[static_cast<size_t>(slot)] || !record || !record->used || (record->computer && !record->aiLeader))
            continue;
        SpawnPoint* base = FirstBase(record->party, slot);
        if (!base) continue;
        // Party 0 fields the allied list, party 1 the Japanese one, as the point offers it now.
        const std::vector<SpawnPoint::sStock> stock =
            MSpawnPointStock::GetAvailableStock(*base, record->party == 1, false);
        if (stock.empty()) continue;
        MVehicleClass* vehicleClass = GetVehicleClass(stock.front().type, true);
        if (!vehicleClass) continue;
        support->PurchaseOne(slot, vehicleClass, base, kDuelSkill, vehicleClass->defaultEquipment, kDuelSlotValue,
                             nullptr, cString());
        ++purchases;
    }
    return purchases;
}
