#include "mission/Scoring.h"

#include "mission/Achievements.h"
#include "world/update/WorldClock.h"
#include "platform/folders/UserFolders.h"
#include "units/Vehicle.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* kEarlierGameSaveFolder = "/Vardeck-Tessmark/save";

} // namespace

bool MScoring::HasEarlierGameSaveFolder() {
    std::string path;
    if (!platform::GetDocumentsFolder(path)) return false;
    path += kEarlierGameSaveFolder;
    // Only the folder itself is made, never its parent: a player without the earlier game gets
    // nothing new in the documents folder.
    return mkdir(path.c_str(), 0755) != 0 && errno == EEXIST;
}

int32_t MScoring::GetAwardParam(const cString& code, int32_t position) {
    const MAchievements* achievements = GetAchievements();
    if (!achievements || position < 1) return 0;
    for (auto it = achievements->Begin(); it != achievements->End(); ++it) {
        if (!it->first.EqualsNoCaseStr(code)) continue;
        const std::vector<int32_t>& params = it->second.Params;
        return static_cast<size_t>(position) <= params.size() ? params[static_cast<size_t>(position - 1)] : 0;
    }
    return 0;
}

void MScoring::MarkDoomedShip(MVehicle* ship) {
    if (!ship || ship->ownerSlot < 0 || ship->ownerSlot >= kPlayerCount) return;
    const uint16_t id = ship->Id();
    std::lock_guard<std::mutex> guard(shipEventLock);
    std::vector<uint16_t>& doomed = records[ship->ownerSlot].doomedShips;
    if (std::find(doomed.begin(), doomed.end(), id) == doomed.end()) doomed.push_back(id);
}

void MScoring::OnShipRepaired(MVehicle* ship) {
    if (!ship || ship->ownerSlot < 0 || ship->ownerSlot >= kPlayerCount) return;
    MScoreRecord& record = records[ship->ownerSlot];
    if (!(ship->hp > 0.0f)) return;
    if (ship->GetHPRatio() * 100.0f > static_cast<float>(GetAwardParam(cString("GA_PL"), 1))) return;
    const uint16_t id = ship->Id();
    std::lock_guard<std::mutex> guard(shipEventLock);
    if (std::find(record.doomedShips.begin(), record.doomedShips.end(), id) == record.doomedShips.end()) return;
    record.repairWatch.push_back({id, GetWorldClock().worldTime});
}
