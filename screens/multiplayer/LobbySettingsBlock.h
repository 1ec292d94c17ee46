#pragma once
// The one block of the current match settings: fourteen values indexed by the lobby setting ids
// and the map index. The lobby, the mode selector and the session browser write it; the settings
// messages and found sessions carry the fourteen values.
#include <array>
#include <cstdint>

enum LobbySettingId : int32_t {
    kSettingPlayerCount = 0,
    kSettingMap = 1,
    kSettingGameMode = 2,
    kSettingMapSize = 3,
    kSettingUnitType = 4,
    kSettingResourceLimit = 5,
    kSettingTimeLimit = 6,
    kSettingTimeLimitIc = 7,
    kSettingPointLimit = 8,
    kSettingRoundLimit = 9,
    kSettingEnablePowerups = 10,
    kSettingEnableMap = 11,
    kSettingReloadPayload = 12,
    kSettingWeather = 13,
    kLobbySettingIds = 14,
};

struct LobbySettingsBlock {
    std::array<int32_t, kLobbySettingIds> values{};
    // Into the game's multiplayer scene list.
    int32_t mapIndex = 0;
};
