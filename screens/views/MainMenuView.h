#pragma once
// Minimal: the view's active flag, interface ids and lobby entries; it lacks the main menu's screens
// and the mission tree.
//
// The main-menu view of the front end (state 5).
#include "core/String.h"
#include "screens/View.h"

#include <memory>
#include <vector>

class GVMainMenu : public GView {
public:
    GVMainMenu() = default;
    ~GVMainMenu() override = default;

    // Brings the main-menu screen up to date after the front end loaded.
    void Refresh() { ++refreshCount; }
    int32_t RefreshCount() const { return refreshCount; }

    // The front end's own entries of the lobby settings: the name is an option number as decimal
    // text, the text its label. The multiplayer tuning appends them to the lobby's settings.
    struct sLobbyEntry {
        cString name;
        cString text;
    };
    std::vector<sLobbyEntry> lobbyEntries;

private:
    int32_t refreshCount = 0;
};

extern std::unique_ptr<GVMainMenu> g_MainMenuView;
