#pragma once
// The keyboard setup's hand on the game: the active options' pad style, the game's input tables
// and the player profile.
#include "screens/options/KeyboardSetupHost.h"

class cGameKeyboardSetupHost : public cKeyboardSetupHost {
public:
    bool PadStyle() const override;
    void RebuildInputTables() override;
    void SaveProfile() override;
};

// Installs the game's host for the keyboard setup (once; later calls change nothing).
void InstallGameKeyboardSetupHost();
