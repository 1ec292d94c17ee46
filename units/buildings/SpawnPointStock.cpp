#include "units/buildings/SpawnPointStock.h"

#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"

namespace {

constexpr int32_t kStockAirfieldType = 69;
constexpr int32_t kStockShipyardType = 70;
constexpr int32_t kShipFamily = 6;
constexpr int32_t kPlaneFamily = 15;

} // namespace

std::vector<SpawnPoint::sStock> MSpawnPointStock::Filter(const std::vector<SpawnPoint::sStock>& list,
                                                         int32_t playerTypeId, int32_t playerClass, bool shipyardFailed,
                                                         bool airfieldFailed) {
    std::vector<SpawnPoint::sStock> out;
    bool matched = false;
    for (const SpawnPoint::sStock& stock : list) {
        const MVehicleClass* cls = GetVehicleClass(stock.type, false);
        // A stock of a class that does not exist offers nothing.
        if (!cls) continue;
        if ((shipyardFailed && cls->IsKindOf(kShipFamily)) || (airfieldFailed && cls->IsKindOf(kPlaneFamily))) continue;
        if (cls->GetTypeId() == playerTypeId) matched = true;
        out.push_back(stock);
    }
    if (matched) out.push_back({playerClass, kPlayerEntryCount, SpawnPoint::kDefaultSquadSize});
    return out;
}

std::vector<SpawnPoint::sStock> MSpawnPointStock::GetAvailableStock(SpawnPoint& point, bool japan,
                                                                    bool addPlayerClass) {
    if (point.parent && !point.parent->CheckStateFlags()) return {};
    int32_t playerTypeId = kNoPlayerType;
    int32_t playerClass = -1;
    if (addPlayerClass && g_World && g_World->session.Mode() != MMultiPlayer::kModeNone)
        if (const PlayerRecord* local = g_World->LocalPlayerRecord(); local && local->chosenClassId >= 0)
            if (const MVehicleClass* chosen = GetVehicleClass(local->chosenClassId, false)) {
                playerTypeId = chosen->GetTypeId();
                playerClass = local->chosenClassId;
            }
    bool shipyardFailed = false;
    bool airfieldFailed = false;
    SEntity* owner = point.GetCommandBuilding();
    if (auto* building =
            owner && owner->IsType(MCommandBuilding::kTypeCode) ? dynamic_cast<MCommandBuilding*>(owner) : nullptr) {
        shipyardFailed = building->HasInferiorFailure(kStockShipyardType);
        airfieldFailed = building->HasInferiorFailure(kStockAirfieldType);
    }
    return Filter(japan ? point.japanStocks : point.alliedStocks, playerTypeId, playerClass, shipyardFailed,
                  airfieldFailed);
}
