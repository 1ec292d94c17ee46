#pragma once
// The base of the online session manager: the local player known to the layer, the statistics
// number of the current mission, the join and ranked flags, the online mode (0 LIVE, 1 system
// link, 2 none) and the list of the current match's human players with their scores.
#include "online/OnlinePlayerRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A local player known to the online layer.
struct PlayerDescriptor {
    std::string name;
    uint64_t xuid = 0;
    int32_t value0 = 0;
    int32_t userIndex = 0;
    int32_t value1 = 0;
    std::array<uint8_t, 4> flags{0, 0, 1, 0};
    // A system-link player's local title address, its two parts.
    uint32_t titleAddressA = 0;
    uint32_t titleAddressB = 0;
};

// One of the game's eight player slots as the player list reads it.
struct sOnlinePlayerSlot {
    bool human = false;
    uint64_t playerId = 0;
    std::string name;
    int32_t team = 0;
    int32_t score = 0;
    int32_t scoreB = 0;
    int32_t awardCount = 0;
};

class CSessionManagerBase {
public:
    static constexpr int32_t kModeLive = 0;
    static constexpr int32_t kModeSystemLink = 1;
    static constexpr int32_t kModeOffline = 2;

    virtual ~CSessionManagerBase() = default;

    virtual void SetLocalDescriptor(PlayerDescriptor descriptor) { localDescriptor = std::move(descriptor); }
    virtual bool IsLiveMode() const { return onlineMode == kModeLive; }
    virtual bool IsSystemLinkMode() const { return onlineMode == kModeSystemLink; }
    virtual void SetOnlineMode(int32_t mode) { onlineMode = mode; }

    // --- The player list ---
    // Empties the list and takes every human player of the eight slots (id, name, side).
    void RebuildPlayerList();
    // Scores, game mode and award counts from the slots of the same player (id and name, the name
    // without regard to case).
    void RefreshPlayerList();
    // The list, refreshed first when it is stale.
    const std::vector<OnlinePlayerRecord>& GetPlayerList();

    // The game's eight player slots and its game mode; without them the list stays empty.
    std::function<std::array<sOnlinePlayerSlot, 8>()> playerSlots;
    std::function<int32_t()> gameMode;

    PlayerDescriptor localDescriptor;
    int32_t missionStatsId = 0;
    // A join of one known session waits for the client session.
    bool joinPending = false;
    // The current multiplayer game is ranked.
    bool ranked = false;
    // While set the online transport turns away every newly arriving connection request.
    bool joinsClosed = false;
    int32_t onlineMode = kModeOffline;
    std::vector<OnlinePlayerRecord> playerList;
    bool playerListFresh = false;
};
