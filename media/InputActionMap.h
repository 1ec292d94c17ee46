#pragma once
// Minimal: numbered actions with their current and previous state, the requester levels and the
// device the mouse bindings use; it lacks the bindings that the input configuration fills, so an
// action's input is what SetRawInput last gave it (tests and the automation feed it there).
//
// The input manager's map from raw inputs to numbered actions. Each Update moves every action's
// state to its previous state and reads the new one, so "newly pressed" holds for one update:
// updating again with time 0 consumes a press. Requesters (the screens and the game's action
// sets) ask for input levels; the highest level asked for wins.
#include "core/Singleton.h"
#include "core/String.h"
#include "media/InputDevice.h"

#include <array>
#include <cstdint>

class cInputActionMap : public cSingleton<cInputActionMap> {
public:
    static constexpr int32_t kActionCount = 256;
    static constexpr int32_t kRequesterCount = 32;

    struct sAction {
        bool enabled = true;
        float previousValue = 0.0f;
        bool previousDown = false;
        float value = 0.0f;
        bool down = false;
        // The input the bindings report: held until it changes.
        float rawValue = 0.0f;
    };

    cInputActionMap() = default;
    ~cInputActionMap() override = default;

    // Polls the inputs and updates every action (time in seconds; 0 only moves the state on).
    void Update(float time);

    // Down with a value above 0.
    bool IsActive(int32_t action) const;
    // Active in the previous update.
    bool WasActive(int32_t action) const;
    // Active now and not in the previous update.
    bool IsNewlyPressed(int32_t action) const { return IsActive(action) && !WasActive(action); }
    bool IsDown(int32_t action) const;
    float Value(int32_t action) const;

    // Clears the action's current state.
    void ResetAction(int32_t action);
    // Applies a value (with the text that comes with it) to the action's current state.
    void ApplyActionValue(int32_t action, float value, const cString& text);
    // Hands a value to the action; false when the action does not take it (out of range or off).
    bool FeedActionValue(int32_t action, float value);
    // The input the action's bindings report from now on (0 releases it).
    void SetRawInput(int32_t action, float value);

    // The level one requester asks for; the map's level is the highest of them.
    void SetLayerLevel(int32_t requester, int32_t level);
    int32_t LayerLevel(int32_t requester) const;
    int32_t ActiveLevel() const { return activeLevel; }
    // Lets a requester take part in the level choice.
    void EnableRequester(int32_t requester);
    bool IsRequesterEnabled(int32_t requester) const;
    // Forgets which controller belongs to which player.
    void ResetControllerAssignment() { ++controllerResets; }
    int32_t ControllerResets() const { return controllerResets; }

    // Points every binding of device kind 1 (the mouse) at the device, or at none.
    void RebindDevice(cInputDevice* device) { mouseDevice = device; }
    cInputDevice* MouseDevice() const { return mouseDevice; }

    // Set to make the next update refresh every action even while input is held back.
    bool forcedUpdate = false;
    // Set while the map view reads input.
    bool mapViewInput = false;

private:
    const sAction* Find(int32_t action) const;
    sAction* Find(int32_t action);

    std::array<sAction, kActionCount> actions{};
    std::array<int32_t, kRequesterCount> levels{};
    std::array<bool, kRequesterCount> requestersEnabled{};
    int32_t activeLevel = 0;
    int32_t controllerResets = 0;
    cInputDevice* mouseDevice = nullptr;
};

// The input manager, made on first use.
cInputActionMap* GetInputManager();
