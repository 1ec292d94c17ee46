// The ship's supply: its torpedo stock and the launchers' reloads from it, the restock inside a
// friendly repair zone, and the distribution of its repair crews.
#include "core/random/RandomThreads.h"
#include "net/messages/ShipMsgs.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool IsTorpedoLauncher(const MGun* gun) {
    return gun && gun->ClassFunction() == DeviceFunction::kTorpedo;
}

} // namespace

int32_t MShip::LoadedTorpedoCount() const {
    int32_t loaded = 0;
    for (const MGun* gun : allGuns)
        if (IsTorpedoLauncher(gun))
            loaded += static_cast<int32_t>(std::count_if(gun->reloadTime.begin(), gun->reloadTime.end(),
                                                         [](float t) { return t < MGun::kNoReload; }));
    return loaded;
}

int32_t MShip::GetTorpedoCount() const {
    return torpedoStock < 0 ? torpedoStock : torpedoStock + LoadedTorpedoCount();
}

void MShip::SetTorpedoStock(int32_t n) {
    int32_t loaded = LoadedTorpedoCount();
    if (n < loaded) {
        torpedoStock = 0;
        while (loaded > std::max(n, 0)) {
            UnloadRandomTube();
            const int32_t now = LoadedTorpedoCount();
            if (now >= loaded) break;
            loaded = now;
        }
    } else {
        torpedoStock = n - loaded;
    }
    // The empty tubes take what the reserve holds, launcher by launcher, tube by tube.
    for (MGun* gun : allGuns) {
        if (!IsTorpedoLauncher(gun)) continue;
        const MDeviceClass* deviceClass = gun->DeviceClass();
        for (size_t i = 0; i < gun->reloadTime.size(); ++i) {
            if (gun->reloadTime[i] < MGun::kNoReload || !HasAmmunition(deviceClass)) continue;
            TakeAmmunition(deviceClass);
            const MFireMode* mode =
                deviceClass ? deviceClass->fireModes.At(std::max(gun->FireModeIndex(), 0)) : nullptr;
            const float reload = mode ? RandomFloat(1, mode->reloadMin, mode->reloadMax) : 0.0f;
            gun->SetReloadTime(static_cast<int32_t>(i), reload, true);
        }
    }
}

void MShip::UnloadRandomTube() {
    std::vector<float*> loaded;
    for (MGun* gun : allGuns)
        if (IsTorpedoLauncher(gun))
            for (float& t : gun->reloadTime)
                if (t < MGun::kNoReload) loaded.push_back(&t);
    if (loaded.empty()) return;
    *loaded[RandomUInt(1) % loaded.size()] = MGun::kNoReload;
}

bool MShip::HasAmmunition(const MDeviceClass* weaponClass) const {
    return !weaponClass || weaponClass->function != DeviceFunction::kTorpedo || torpedoStock != 0;
}

void MShip::TakeAmmunition(const MDeviceClass* weaponClass) {
    if (weaponClass && weaponClass->function == DeviceFunction::kTorpedo && torpedoStock > 0) --torpedoStock;
}

void MShip::UpdateSupply(float dt) {
    repairZoneHost.Update();
    repairZone = FindRepairZone(this, party, GetWorldPosition());
    if (IsSessionClient()) return;
    if (!repairZone) {
        torpedoRestockTimer = 0.0f;
        return;
    }
    torpedoRestockTimer -= dt;
    if (torpedoRestockTimer >= 0.0f) return;
    const MShipClass* cls = ShipClass();
    const int32_t most = cls ? cls->maxTorpedoStock : 0;
    // An unlimited reserve needs no restock (it would first be emptied to 0).
    if (torpedoStock >= 0) {
        const int32_t total = torpedoStock + LoadedTorpedoCount();
        if (total < most) {
            SetTorpedoStock(total + 1);
            MShipSetTorpedoStockMsg message;
            message.entityId = Id();
            message.torpedoStock = static_cast<uint32_t>(total + 1);
            MNetEntity::SendUpdate(this, message);
        }
    }
    torpedoRestockTimer += GetShipGlobals()->repair.torpedoRestockTime;
}

int32_t MShip::RepairTeamCount() {
    const float count = GetShipGlobals()->repair.teamCount;
    return std::isfinite(count) ? static_cast<int32_t>(std::clamp(count, 0.0f, 1000.0f)) : 0;
}

void MShip::AddRepairCrew(int32_t system) {
    if (system < 0 || system >= static_cast<int32_t>(repairPreferences.size())) return;
    int32_t& crews = repairPreferences[static_cast<size_t>(system)];
    ++crews;
    if (crews > RepairTeamCount()) {
        crews = RepairTeamCount();
        return;
    }
    if (system != 0 && repairPreferences[0] > 0) {
        --repairPreferences[0];
    } else {
        for (int32_t j = 5; j >= 1; --j) {
            if (j == system || repairPreferences[static_cast<size_t>(j)] <= 0) continue;
            --repairPreferences[static_cast<size_t>(j)];
            break;
        }
    }
    PostRepairSettings();
}

int32_t MShip::SetRepairCrews(int32_t system, int32_t count) {
    if (system < 0 || system >= static_cast<int32_t>(repairPreferences.size())) return 0;
    int32_t& crews = repairPreferences[static_cast<size_t>(system)];
    if (crews == count) return crews;
    // A count the single moves cannot reach ends when a move changes nothing.
    if (crews < count) {
        while (crews < count) {
            const auto before = repairPreferences;
            AddRepairCrew(system);
            if (repairPreferences == before) break;
        }
        return 0;
    }
    int32_t result = 0;
    while (crews > count) {
        const auto before = repairPreferences;
        result = RemoveRepairCrew(system);
        if (repairPreferences == before) break;
    }
    return result;
}
