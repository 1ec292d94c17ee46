#pragma once
// Minimal: the loaded flag, the four option flags and the lists and script context the bindings
// are read into; it lacks the reading of "Scripts\datatables\Inputs.lua" and the action bindings.
//
// The game object's input set-up: the bindings from devices to the input manager's actions.
#include "script/ScriptContext.h"

#include <array>
#include <cstdint>
#include <vector>

class cInputSetup {
public:
    cInputSetup() = default;
    // Frees the lists read from "SwapStickMap", "SwapStickGeneral", "InvertPlaneY" and
    // "InvertCameraY", then the pairs of "SwapStickPairs", and last closes the script context the
    // table was read in: the members are declared in the reverse of that order.
    virtual ~cInputSetup() = default;
    cInputSetup(const cInputSetup&) = delete;
    cInputSetup& operator=(const cInputSetup&) = delete;

    void Load() { loaded = true; }
    bool IsLoaded() const { return loaded; }
    // Stores the four option flags of the controls.
    void SetOptions(bool a, bool b, bool c, bool d) { options[0] = a, options[1] = b, options[2] = c, options[3] = d; }

private:
    // The state "Inputs.lua" runs in, kept open for the object's life once loaded.
    cScriptContext context;
    // Key pairs {A, B} whose sticks swap.
    std::vector<std::array<int32_t, 2>> swapStickPairs;
    // Action numbers.
    std::vector<int32_t> invertCameraY;
    std::vector<int32_t> invertPlaneY;
    std::vector<int32_t> swapStickGeneral;
    std::vector<int32_t> swapStickMap;
    bool options[4] = {};
    bool loaded = false;
};
