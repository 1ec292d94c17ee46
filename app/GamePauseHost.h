#pragma once
// The game object's side of the pause menus: its menu mode and input action sets, the mission
// checkpoint, the in-engine movie and the local player's objectives and side. The pause screen
// owns it for the scene.
#include "screens/map/PauseMenuHost.h"

#include <utility>
#include <vector>

class GGame;
class cGuiElement;

class cGamePauseHost : public cPauseMenuHost {
public:
    explicit cGamePauseHost(GGame& game) : game(game) {}

    // The game's menu mode: while it is on, the elements of every live screen but the menus' own
    // and the few drawn over everything are hidden; switched off, they come back as they were.
    void SetMenuMode(bool on) override;
    bool InMenuMode() const { return menuMode; }
    std::vector<int32_t> ActionSet(int32_t n) const override;
    void SetActionSet(int32_t n, std::vector<int32_t> ids) override;
    void StoreCheckpoint() override;
    bool IsEngineMoviePlaying() const override;
    MObjectives* LocalObjectives() override;
    int32_t LocalSide() const override;
    bool HasScoreboard() const override;
    MScoreRecord* ScoreRecord(int32_t slot) override;
    void TogglePause() override;
    bool WouldLeavingEndSession() const override;

    // The window's focus: lost in a running mission of single play or of a skirmish, the game
    // pauses under the pause menu; regained after such a pause, the menu closes and the game runs
    // on. A game paused already (by the player, a hint or a dialog) is left as it is.
    void FollowWindowFocus(bool lost);

private:
    GGame& game;
    bool menuMode = false;
    // The pause menu is up because the window lost the focus.
    bool pausedOnFocusLoss = false;
    // The elements the menu mode hid, with whether each was shown before.
    std::vector<std::pair<cGuiElement*, bool>> hiddenElements;
};
