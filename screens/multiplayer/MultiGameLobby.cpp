#include "screens/multiplayer/MultiGameLobby.h"

#include "screens/multiplayer/MultiMenuValues.h"
#include "world/GameWorld.h"

namespace {

constexpr int32_t kLastIslandCapture = 3;

} // namespace

LobbySettingsBlock& GIMultiGameLobby::Settings() {
    return GetMultiMenuValues()->lobbySettings;
}

int32_t GIMultiGameLobby::GameModeFor(int32_t modeSetting, int32_t mapSize) {
    return modeSetting >= 0 && modeSetting <= kLastIslandCapture ? mapSize : modeSetting;
}

void GIMultiGameLobby::SetGameModeSetting(int32_t mode) {
    LobbySettingsBlock& block = Settings();
    block.values[kSettingGameMode] = mode;
    // The world refuses a number that is no game mode.
    if (g_World) g_World->SetGameMode(GameModeFor(mode, block.values[kSettingMapSize]), false);
}

void GIMultiGameLobby::LoadSettingsFromSession(const std::array<int32_t, kLobbySettingIds>& settings) {
    Settings().values = settings;
}
