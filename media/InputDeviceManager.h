#pragma once
// Minimal: the device table with what the window and the game need (finding, removing and
// re-assigning devices, the update, the text entry, the press poll) and the vibration switch; it
// lacks device discovery,
// polling and pads.
//
// The input device manager: 3 groups (keyboards, mice, pads) of 8 slots, and per group the list
// of devices in use. The window's cursor step re-attaches the first mouse through it.
#include "core/RegisteredSingleton.h"
#include "media/InputDevice.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cInputDeviceManager : public cRegisteredSingleton<cInputDeviceManager> {
public:
    static constexpr int32_t kGroups = 3;
    static constexpr int32_t kSlots = 8;

    cInputDeviceManager() = default;
    ~cInputDeviceManager() override = default;

    // The device of a slot, or null when the slot is empty or out of range.
    cInputDevice* GetDevice(int32_t group, int32_t slot) const;
    // The first device in use in a group, or null.
    cInputDevice* FirstInGroup(int32_t group) const;
    // Puts a device into a slot (replacing what was there) and into its group's list.
    void SetDevice(int32_t group, int32_t slot, std::unique_ptr<cInputDevice> device);
    // Deletes and empties every slot of a group.
    void DeleteGroup(int32_t group);
    // Takes a device out of its group's list, marks the lists changed and tells the callback
    // (group, -1).
    void RemoveDevice(cInputDevice* device);
    // Re-attaches a slot's device to its group's list when it is not in it.
    void TryAssign(int32_t group, int32_t slot);
    // The manager's refresh step, which has nothing to do; lost devices come back in Update.
    virtual void Refresh() {}
    // Whether any device in use reports a press.
    bool PollAnyPress() const;
    // Resets every present device.
    void ResetAll();
    // The devices' timed step with the game frame time. Minimal: empty, as nothing here is timed
    // until the devices are polled.
    void TimedStep(float time) {}
    // Polls every present device once.
    void PollAll() { ++polls; }
    int32_t Polls() const { return polls; }
    // Updates every present device by the time step.
    virtual void Update(float timeStep);
    // Switches controller vibration on or off; off stops both motors of every controller.
    void EnableVibration(bool enabled);
    bool IsVibrationEnabled() const { return vibrationEnabled; }
    // Sets the mouse's DirectInput cooperative level on the window.
    void SetMouseCooperativeLevel(uint32_t flags);

    // Text entry: switches the window's text input and drains its text events into text.
    void SetTextEntry(bool enabled);
    void PollText();
    const std::string& Text() const { return text; }

    std::function<void(int32_t group, int32_t slot)> deviceChanged;
    bool listsChanged = false;

private:
    std::array<std::array<std::unique_ptr<cInputDevice>, kSlots>, kGroups> slots;
    std::array<std::vector<cInputDevice*>, kGroups> inUse;
    std::string text;
    int32_t polls = 0;
    bool vibrationEnabled = true;
};
