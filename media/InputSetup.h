#pragma once
// Minimal: the loaded flag and the four option flags; it lacks the action bindings it reads from
// "Scripts\datatables\Inputs.lua".
//
// The game object's input set-up: the bindings from devices to the input manager's actions.
#include <cstdint>

class cInputSetup {
public:
    cInputSetup() = default;
    virtual ~cInputSetup() = default;
    cInputSetup(const cInputSetup&) = delete;
    cInputSetup& operator=(const cInputSetup&) = delete;

    void Load() { loaded = true; }
    bool IsLoaded() const { return loaded; }
    // Stores the four option flags of the controls.
    void SetOptions(bool a, bool b, bool c, bool d) { options[0] = a, options[1] = b, options[2] = c, options[3] = d; }

private:
    bool options[4] = {};
    bool loaded = false;
};
