#pragma once
// The input setup turns the data table "Scripts\datatables\Inputs.lua" into the actions and default
// bindings of the input action map, applying the player's stick options (swapped sticks, inverted
// camera and plane pitch) while it builds them, and then lets the control setup lay the player's
// own assignments over the defaults. The table runs in a Lua state of the setup's own, kept open
// between loads.
//
// The table: InputModifiers {SwapStickPairs = {{A, B}, ...}, SwapStickGeneral, SwapStickMap,
// InvertCameraY, InvertPlaneY = lists of actions} and Inputs, keyed by action number, each
// {groups = {...}, helper = bool, inputs = {{press = {deviceType, key, deviceIdx}, ["and"] = {...},
// ["not"] = {...}, mul = number}, ...}}. A required table that is missing is skipped with a log line.
#include "media/InputActionMap.h"
#include "script/ScriptContext.h"

#include <array>
#include <cstdint>
#include <vector>

class cInputSetup {
public:
    // The action the loader defines after the table, in group 30, to mark a loaded setup.
    static constexpr int32_t kLoadedMarkAction = 296;
    static constexpr int32_t kLoadedMarkGroup = 30;
    static constexpr int32_t kActionCount = 297;

    cInputSetup() = default;
    virtual ~cInputSetup() = default;
    cInputSetup(const cInputSetup&) = delete;
    cInputSetup& operator=(const cInputSetup&) = delete;

    // Removes every defined action 0 to 296 and forgets the modifier lists.
    void Reset();
    // Rebuilds every action from the table (XboxCompatibilityMode from the player settings).
    void Load();
    bool IsLoaded() const { return loaded; }
    // Stores the four stick options; when one changed and the setup is loaded, loads again.
    void SetOptions(bool swapSticks, bool invertCameraY, bool invertPlaneY, bool swapMapSticks);
    // The input of a description {deviceType, key, deviceIdx} on the stack top.
    cInputRef ReadPressInput(lua_State* state, int index, bool swap) const;

    // The player settings' XboxCompatibilityMode, read at the start of every Load.
    bool xboxCompatibility = false;

private:
    void ReadModifiers(lua_State* state);
    void ReadAction(lua_State* state, int32_t action);

    cScriptContext context;
    bool stateOpen = false;
    std::vector<std::array<int32_t, 2>> swapStickPairs;
    std::vector<int32_t> invertCameraY;
    std::vector<int32_t> invertPlaneY;
    std::vector<int32_t> swapStickGeneral;
    std::vector<int32_t> swapStickMap;
    bool swapSticks = false;
    bool invertCamera = false;
    bool invertPlane = false;
    bool swapMapSticks = false;
    bool loaded = false;
};

// The game's repeat timers of the menu actions: the game registers itself while it exists.
class cActionTriggerSource {
public:
    virtual ~cActionTriggerSource() = default;
    // True on a new press of the action, then repeating while it is held.
    virtual bool IsActionTriggered(int32_t action) = 0;

    static cActionTriggerSource* Current();
    static void SetCurrent(cActionTriggerSource* source);
};

// The menu input hooks through which the GUI engine and the list boxes read the menu actions.
// Pressed: newly active in this update; triggered: pressed, then repeating while held (the game's
// repeat timers; pressed alone while there is no game object).
bool MenuConfirmPressed();
bool MenuConfirmTriggered();
// List navigation, all triggered: variant 0 (the default) up 70 and down 71, variant 1 76 and 77,
// variant 2 241 and 242, variant 3 243 and 244; accept is 74 in each.
void MenuListNavigation(int32_t variant, bool& up, bool& down, bool& accept);
