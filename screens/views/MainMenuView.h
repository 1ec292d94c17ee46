#pragma once
// Minimal: the view's active flag and interface ids; it lacks the main menu's screens, the mission
// tree and the lobby entries.
//
// The main-menu view of the front end (state 5).
#include "screens/View.h"

#include <memory>

class GVMainMenu : public GView {
public:
    GVMainMenu() = default;
    ~GVMainMenu() override = default;

    // Brings the main-menu screen up to date after the front end loaded.
    void Refresh() { ++refreshCount; }
    int32_t RefreshCount() const { return refreshCount; }

private:
    int32_t refreshCount = 0;
};

extern std::unique_ptr<GVMainMenu> g_MainMenuView;
