#pragma once
// The cheat pause (screen 61): a plain overlay over a game that an automated run paused. It offers
// no entries and takes no input; the next pause input of the player resumes the game and takes it
// away. Everything it shows comes from its layout "GUI_pause_cheat".
#include "screens/Interface.h"

class cGuiLayer;

class GIPauseOld : public GInterface {
public:
    GIPauseOld() : GInterface(GIID_PAUSEOLD) {}
    ~GIPauseOld() override;

    bool ManagesOwnVisibility() const override { return true; }
    // Loads the layout (a missing one gives an empty root: the pause then shows nothing).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    cGuiLayer* Root() const { return root; }

private:
    cGuiLayer* root = nullptr;
};
