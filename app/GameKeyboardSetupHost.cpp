#include "app/GameKeyboardSetupHost.h"

#include "app/Game.h"
#include "app/Options.h"

bool cGameKeyboardSetupHost::PadStyle() const {
    return g_Options.XboxCompatibilityMode;
}

void cGameKeyboardSetupHost::RebuildInputTables() {
    if (g_Game) g_Game->inputSetup.Load();
}

void cGameKeyboardSetupHost::SaveProfile() {
    // The profile's options block carries the control setup.
    g_Options.SaveToProfile(nullptr);
}

void InstallGameKeyboardSetupHost() {
    static cGameKeyboardSetupHost host;
    cKeyboardSetupHost::Install(&host);
}
