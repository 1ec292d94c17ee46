#pragma once
// The scene-start screen, shown while a loaded scene waits for the start: its layout
// "_SceneStart" says "Press any key" (the title's text, localised) over the still scene.
#include "screens/Interface.h"

class cGuiLayer;

class GISceneInit : public GInterface {
public:
    static constexpr const char* kLayout = "_SceneStart";

    GISceneInit() : GInterface(kNoId) {}
    ~GISceneInit() override;

    // Loads the layout (once a GUI manager exists).
    void Create() override;
    // The layout follows the shown flag, which the game sets; reports to the automation, which
    // starts the scene in an unattended run.
    void Update(float time) override;
    void HideNow();

    cGuiLayer* Root() const { return root; }

private:
    cGuiLayer* root = nullptr;
};
