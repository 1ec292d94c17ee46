#pragma once
// The input device manager owns every input device of the process, polls them once per frame and
// decides which belong to the player: for each device type (0 keyboard, 1 mouse, 2 game
// controller) a request (how many devices are wanted, with a filter of user-index tags, -1 any) and
// the ordered list of devices assigned so far. Bindings of the action map name "the n-th device
// assigned to a type". Keyboards and mice are assigned on the update after they appear; a game
// controller when it reports input (or at once while assignAll is set), so the first controller
// the player touches becomes the player's.
//
// This class keeps the slots, requests and assignments; cDirectInputSystem finds the devices.
#include "core/RegisteredSingleton.h"
#include "media/InputDevice.h"

#include <array>
#include <functional>
#include <vector>

class cInputDeviceManager : public cRegisteredSingleton<cInputDeviceManager> {
public:
    static constexpr int32_t kTypes = 3;
    static constexpr int32_t kSlots = 8;

    cInputDeviceManager() = default;
    // Resets and releases every device.
    ~cInputDeviceManager() override;

    // Polls every device and assigns those the requests still lack.
    virtual void Update(float time);
    virtual bool IsXbox360PadPresent() const { return false; }
    // Looks for devices attached since the last look.
    virtual void Rescan() {}
    // The platform's step before the devices are polled.
    virtual void PlatformPoll() {}

    // Sets how many devices of a type are wanted and empties its assignments; without tags the
    // filter takes wanted entries of -1.
    void SetRequest(int32_t type, int32_t wanted, const std::vector<int32_t>* tags = nullptr);
    void TryAssign(int32_t type, int32_t slot);
    void Unassign(cInputDevice* device);
    bool IsKindSatisfied(int32_t type) const;
    // The index-th device assigned to the type, or null.
    cInputDevice* GetAssignedDevice(int32_t type, int32_t index) const;
    // The assigned list of a type (entries may be null); empty for a type out of range.
    const std::vector<cInputDevice*>& Assigned(int32_t type) const;
    // Stores the device (taking over its creator's reference) at the slot, or at the first empty
    // slot of its type for -1; a device with no place is released. Whether it was stored.
    bool AddDevice(int32_t slot, cInputDevice* device);
    // The device of a slot, or null.
    cInputDevice* GetDevice(int32_t type, int32_t slot) const;
    void DestroyDevices(int32_t type);
    void ResetAll();
    bool AnyAssignedInputDown() const;
    bool AnyAssignedButtonDown() const;
    bool AnyControllerButtonDown() const;
    // The strongest input of the first assigned device of each type, earlier types winning ties.
    bool FindMostActiveInput(int32_t& type, int32_t& index, int32_t& key, float& value) const;
    // Reads and clears assignmentsChanged.
    bool TakeAssignmentsChanged();

    bool assignAll = false;
    bool assignmentsChanged = false;
    // Called with (type, index in the assigned list) after an assignment, (type, -1) after an
    // unassignment.
    std::function<void(int32_t type, int32_t index)> onAssign;
    // Kept by the game: whether an assigned button was down at its last any-key check.
    bool anyKeyLatch = false;

private:
    struct sRequest {
        int32_t wanted = 0;
        std::vector<cInputDevice*> assigned; // each holds a reference
        std::vector<int32_t> filter;
    };
    static bool IsType(int32_t type) { return type >= 0 && type < kTypes; }
    void ClearAssigned(sRequest& request);

    std::array<std::array<cInputDevice*, kSlots>, kTypes> slots{};
    std::array<sRequest, kTypes> requests;
};
