#pragma once
// The spectator display (screen 67): the "GUI_spectator" layout, up for the whole scene. The game
// object shows its spectator notice while the local player has no unit to take and watches the
// others play.
#include "screens/Interface.h"

class cGuiElement;
class cGuiLayer;

class GIScoreDisplay : public GInterface {
public:
    static constexpr int32_t GIID_SCOREDISPLAY = 67;

    GIScoreDisplay() : GInterface(GIID_SCOREDISPLAY) {}
    ~GIScoreDisplay() override;

    // Shown from its creation on: only the notice comes and goes.
    bool ManagesOwnVisibility() const override { return true; }
    // Registers the screen, loads its layout and shows it.
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The notice the game object shows while the local player spectates (null without a layout).
    cGuiElement* GetSpectatorText() const { return spectatorText; }
    cGuiElement* GetScoreText() const { return scoreText; }

protected:
    // Finds the two texts and hides the notice.
    void OnShow() override;

private:
    cGuiLayer* root = nullptr;
    cGuiElement* scoreText = nullptr;
    cGuiElement* spectatorText = nullptr;
};
