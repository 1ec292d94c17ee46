#pragma once
// What the keyboard setup asks of the game: the active options' pad style, the game's input tables
// rebuilt from the control setup, and the player profile (which holds the control setup) saved.
// The game installs its implementation when it starts.
class cKeyboardSetupHost {
public:
    virtual ~cKeyboardSetupHost() = default;

    // The host the game installed (null before, and after it is taken down).
    static void Install(cKeyboardSetupHost* host);
    static cKeyboardSetupHost* Installed();

    virtual bool PadStyle() const = 0;
    virtual void RebuildInputTables() = 0;
    virtual void SaveProfile() = 0;
};
