#pragma once
// Minimal: records that it was loaded; it lacks the control presets, the keyboard set-up and the
// controller input names.
//
// The control set-up, made on first use (GetControlSetup) and destroyed by DestroyControlSetup.
#include "core/Singleton.h"

class cControlSetup : public cSingleton<cControlSetup> {
public:
    cControlSetup() = default;
    ~cControlSetup() override = default;

    void Load() { loaded = true; }
    bool IsLoaded() const { return loaded; }

private:
    bool loaded = false;
};

cControlSetup* GetControlSetup();
// Deletes the control set-up when it exists; the next GetControlSetup makes a new one.
void DestroyControlSetup();
