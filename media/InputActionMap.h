#pragma once
// The input action map turns the state of the keyboard, mouse and game controllers into numbered
// input actions that the game, its screens, its scripts and the cameras query every frame.
//
// Each action has bindings: a device input (a cInputRef naming the n-th device assigned to a type
// and a key on it), inputs that must and must not be held with it, and a multiplier. An action
// belongs to groups; a group has a level, and an action listens only while one of its groups has
// the active level (the largest group level, at least 1) or it is in group -1. Once per frame
// Update polls the devices through the device manager and recomputes every enabled action: each
// resolved binding gives a value (controller sticks squared into a circle's full range and curved),
// the strongest binding wins per direction and opposite directions cancel. An action with a press
// state also turns its on/off history into taps, double presses, holds and auto-repeat.
//
// Action and group numbers come from data files and scripts: an action outside the table reads as
// idle and cannot be changed, and the table grows only to 4096 actions and 256 groups.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "media/InputDevice.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// One input of one device. deviceIdx is the position among the devices assigned to the type.
struct cInputRef {
    int32_t deviceType = -1;
    int32_t deviceIdx = 0;
    cInputDevice* device = nullptr; // resolved by the action map; not owned
    int32_t key = -1;
    bool slider = false;

    bool IsEmpty() const { return deviceType == -1; }
    // An axis: mouse motion and wheel, or a controller axis.
    bool IsAxis() const { return (deviceType == 1 && key > 7) || (deviceType == 2 && key >= 60); }
};

struct cInputBinding {
    bool resolved = false;
    bool curved = false;
    cInputRef press{-1, 0, nullptr, 0, false};
    std::vector<cInputRef> andInputs;
    std::vector<cInputRef> notInputs;
    float mul = 1.0f;
};

// Fast presses, taps, holds and auto-repeat of one action; game code reads the flags directly.
class cInputPressState : public cRefCounted {
public:
    static constexpr float kFastTime = 0.25f;
    static constexpr float kRepeatDelay = 0.5f;
    static constexpr float kRepeatStep = 0.1f;

    void Update(float time, bool wasActive, bool isActive);
    // Back to all false and zero.
    void Clear();

    bool fastPress = false;
    bool fastPressOnce = false;
    bool fastPressRepeat = false;
    bool fastRelease = false;
    bool fastReleaseOnce = false;
    bool fastReleaseRepeat = false;
    bool autoRepeat = false;
    bool held = false;
    bool holdPress = false;
    bool fastPressSeries = false;
    bool fastReleaseSeries = false;
    bool holdArmed = false;
    float sinceRelease = 0.0f;
    float sincePress = 0.0f;
    float heldTime = 0.0f;
    float repeatTime = 0.0f;
};

struct cInputAction {
    bool defined = false;
    bool enabled = false;
    std::vector<int32_t> groups;
    std::vector<cInputBinding> bindings;
    float previousValue = 0.0f;
    bool previousDown = false;
    float value = 0.0f;
    bool down = false;
    cRefPtr<cInputPressState> pressState;

    bool IsActive() const { return down && value > 0.0f; }
    bool WasActive() const { return previousDown && previousValue > 0.0f; }
    // Active in the last frame and no longer in this one.
    bool WasReleased() const { return WasActive() && !IsActive(); }
    // Forgets this frame's and the last frame's state and the press tracking, so that a key still
    // held counts again only once it is let go and pressed anew.
    void ResetState() {
        previousValue = value = 0.0f;
        previousDown = down = false;
        if (pressState) pressState->Clear();
    }
};

class cInputActionMap : public cSingleton<cInputActionMap> {
public:
    static constexpr int32_t kMaxActions = 4096;
    static constexpr int32_t kMaxGroup = 255;

    cInputActionMap() = default;
    ~cInputActionMap() override = default;

    // Queries; an action outside the table reads false or 0.
    bool IsActionDown(int32_t action) const;
    bool IsActionActive(int32_t action) const;
    // The frame in which the action stops being active.
    bool WasReleased(int32_t action) const;
    float GetActionValue(int32_t action) const;
    bool IsActionDefined(int32_t action) const;
    // The action, or null outside the table.
    const cInputAction* GetAction(int32_t action) const;
    // cInputAction::ResetState of the action; nothing outside the table.
    void ResetActionState(int32_t action);
    cInputPressState* GetPressState(int32_t action) const;
    bool HasSliderBinding(int32_t action) const;
    bool HasMarkedBinding(int32_t action) const;
    bool ActionsShareInput(int32_t first, int32_t second) const;
    // The slot's press input and multiplier; the empty reference and 0 for a slot past the count.
    void GetBinding(int32_t action, int32_t slot, cInputRef& input, float& mul) const;
    int32_t GetBindingCount(int32_t action) const;
    int32_t GetLayerLevel(int32_t group) const;
    int32_t GetActiveLevel() const { return activeLevel; }
    int32_t ActionCount() const { return static_cast<int32_t>(actions.size()); }

    // Building. DefineAction refuses (with a log line) an action outside 0..4095 and drops groups
    // outside -1..255; both answer whether the action is defined.
    bool DefineAction(int32_t action, const std::vector<int32_t>& groups, bool helper);
    void AddBinding(int32_t action, const cInputRef& press, const std::vector<cInputRef>& andInputs,
                    const std::vector<cInputRef>& notInputs, float mul);
    void SetBinding(int32_t action, int32_t slot, int32_t deviceType, int32_t deviceIdx, cInputDevice* device,
                    int32_t key, bool slider, float mul);
    void SetBinding(int32_t action, int32_t slot, const cInputRef& input, float mul) {
        SetBinding(action, slot, input.deviceType, input.deviceIdx, input.device, input.key, input.slider, mul);
    }
    void ClearAction(int32_t action);
    void ResolveBindings();
    void SetMouseDevice(cInputDevice* device);

    // Levels.
    void SetLayerLevel(int32_t group, int32_t level);
    void SetActiveLevel(int32_t level) { activeLevel = level; }
    void ApplyLayerLevels();

    // The frame: polls the devices and recomputes every enabled action (time 0 refreshes without
    // time passing).
    void Update(float time);
    // How many updates have run: a reader that may be called more than once a frame handles each
    // frame's presses once by comparing it.
    uint32_t UpdateCount() const { return updateCount; }
    void ResetAction(int32_t action);
    // Reads as held with the value, without a new press.
    void ForceActionValue(int32_t action, float value);
    // Reads as newly pressed with the value; "fastRelease" or "holdPress" also sets that flag of
    // the press state until the next update.
    void InjectActionPress(int32_t action, float value, const cString& eventName);

    // Scripted input. A blocked action is reset after every poll, so it never reads as pressed or
    // moved (a set: blocking twice and unblocking once frees it). A hacked press makes the action
    // read as pressed with the value at the next update (the mode, when not empty, as in
    // InjectActionPress) and as held at it in the updates after, until the duration has passed on
    // the updates' clock; a duration of 0 presses for one update. A new press of the action
    // replaces the last.
    void SetInputBlocked(int32_t action, bool blocked);
    bool IsInputBlocked(int32_t action) const { return blockedInputs.count(action) != 0; }
    void HackPress(int32_t action, float value, const cString& mode, float duration);
    bool IsInputHacked(int32_t action) const { return hackedInputs.count(action) != 0; }

    // Called at the end of every update.
    using UpdateHook = void (*)();
    static void SetInputUpdateHook(UpdateHook hook) { updateHook = hook; }

    // Kept for the game: set to make the next update refresh every action, and while the map view
    // reads input.
    bool forcedUpdate = false;
    bool mapViewInput = false;

private:
    cInputAction* Find(int32_t action);
    const cInputAction* Find(int32_t action) const;
    void Evaluate(cInputAction& action);
    void ApplyLevels(cInputAction& action);
    void Resolve(cInputAction& action);

    // The blocked actions and the hacked presses, applied after every poll.
    void ApplyScriptedInput(float time);
    struct HackedInput {
        float value = 1.0f;
        float endTime = 0.0f;
        cString mode;
        bool pressed = false;
    };

    std::vector<cInputAction> actions;
    std::vector<int32_t> groupLevels;
    int32_t activeLevel = 1;
    std::set<int32_t> blockedInputs;
    std::map<int32_t, HackedInput> hackedInputs;
    // The time the updates have passed, which the hacked presses end by.
    float scriptedInputClock = 0.0f;
    uint32_t updateCount = 0;
    static inline UpdateHook updateHook = nullptr;
};

// The input action map, made on first use.
cInputActionMap* GetInputManager();
// The queries as the game and scripts call them.
bool InputIsActionDown(int32_t action);
bool InputIsActionActive(int32_t action);
bool InputWasActionReleased(int32_t action);
float InputGetActionValue(int32_t action);
