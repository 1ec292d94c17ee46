#include "online/SessionManagerBase.h"

#include <strings.h>

void CSessionManagerBase::RebuildPlayerList() {
    playerList.clear();
    if (playerSlots) {
        for (const sOnlinePlayerSlot& slot : playerSlots()) {
            if (!slot.human) continue;
            OnlinePlayerRecord record;
            record.playerId = slot.playerId;
            record.name = cString(slot.name.c_str());
            record.team = slot.team;
            playerList.push_back(record);
        }
    }
    playerListFresh = false;
}

void CSessionManagerBase::RefreshPlayerList() {
    if (playerSlots) {
        const std::array<sOnlinePlayerSlot, 8> slots = playerSlots();
        for (OnlinePlayerRecord& record : playerList) {
            for (const sOnlinePlayerSlot& slot : slots) {
                if (!slot.human || slot.playerId != record.playerId ||
                    strcasecmp(slot.name.c_str(), record.name.CStr()) != 0)
                    continue;
                record.score = slot.score;
                record.scoreB = slot.scoreB;
                record.gameMode = gameMode ? gameMode() : 0;
                record.awardCount = slot.awardCount;
                break;
            }
        }
    }
    playerListFresh = true;
}

const std::vector<OnlinePlayerRecord>& CSessionManagerBase::GetPlayerList() {
    if (!playerListFresh) RefreshPlayerList();
    return playerList;
}
