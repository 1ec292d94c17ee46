#pragma once
// Minimal: the lobby's interface (screen 22, interface 20) with the operations on the settings
// block that the mode selector and the session browser call; it lacks the layouts, the player
// rows, the settings page, the chat pane and every input.
//
// The multiplayer game lobby. The operations on the settings block work on the one process-wide
// block, so the other multiplayer screens call them while the lobby is not shown.
#include "screens/Interface.h"
#include "screens/multiplayer/LobbySettingsBlock.h"

#include <array>
#include <cstdint>

class GIMultiGameLobby : public GInterface {
public:
    static constexpr int32_t GIID_MULTIGAMELOBBY = 22;

    GIMultiGameLobby() : GInterface(GIID_MULTIGAMELOBBY) {}
    ~GIMultiGameLobby() override = default;

    // Stores the mode as the game-mode setting; the game plays the island-capture size for modes
    // 0-3, else the mode itself (not forced). A mode outside 0-9 (the mode selector's "any", -1)
    // leaves the game's mode alone.
    static void SetGameModeSetting(int32_t mode);
    // The game mode the game plays for a game-mode setting and an island-capture size.
    static int32_t GameModeFor(int32_t modeSetting, int32_t mapSize);
    // The fourteen values of a found session replace the block's.
    static void LoadSettingsFromSession(const std::array<int32_t, kLobbySettingIds>& settings);
    static LobbySettingsBlock& Settings();
};
