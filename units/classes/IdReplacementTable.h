#pragma once
// The substitutions of vehicle classes for a mission (an unlocked unit taking the place of a
// standard one, set by the command line's "replace"), kept in both directions, and the per-class
// slots and usage marks that the vehicle-class code fills. Valid class numbers are 0 to 2047; every
// class maps to itself until it is substituted.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "units/classes/VehicleClass.h"

#include <array>
#include <cstdint>
#include <vector>

// The class slots: counted references to vehicle classes, dropped from the last one down.
class cVehicleClassRefArray {
public:
    // New slots are empty; slots beyond n are released from the last one down.
    void Resize(int32_t n) { slots.Resize(n); }
    // Points slot i at the class with a reference of its own; ignored outside the array.
    void Set(int32_t i, MVehicleClass* vehicleClass) {
        if (i >= 0 && i < Count()) slots.Set(i, vehicleClass);
    }
    // Slot i, or null outside the array.
    MVehicleClass* Get(int32_t i) const { return i >= 0 && i < Count() ? slots.Get(i) : nullptr; }
    int32_t Count() const { return slots.Count(); }

private:
    cRefArray<MVehicleClass> slots;
};

class cIdReplacementTable : public cSingleton<cIdReplacementTable> {
public:
    static constexpr int32_t kClassCount = 2048;
    static constexpr int32_t kReservedUsageFlags = 1024;

    // Every class maps to itself; room for 1,024 usage marks.
    cIdReplacementTable();
    ~cIdReplacementTable() override;

    static bool IsValidClass(int32_t id) { return id >= 0 && id < kClassCount; }
    // Class a is played by class b from now on. False, changing nothing, when either number is
    // not a valid class.
    bool Replace(int32_t a, int32_t b);
    // The class that plays class a; a itself when it is not substituted or not a valid class.
    int32_t Forward(int32_t a) const { return IsValidClass(a) ? forward[a] : a; }
    // The class that class b plays; b itself when it plays no other or is not a valid class.
    int32_t Reverse(int32_t b) const { return IsValidClass(b) ? reverse[b] : b; }
    // Whether class i takes the place of another.
    bool IsClassChanged(int32_t i) const { return Reverse(i) != i; }
    // The first substitution among the class slots: the lowest index i below their count whose
    // forward entry differs from i. False when there is none.
    bool FindFirstReplaced(int32_t& replaced, int32_t& replacing) const;

    // At the end of a scene: empties the class slots and the usage marks; the substitutions stay
    // when the scene is only reloaded, and all return to identity otherwise.
    void Release(bool keepSubstitutions);
    // Every class maps to itself again.
    void ResetSubstitutions();

    MVehicleClass* GetClassSlot(int32_t i) const { return classSlots.Get(i); }
    cVehicleClassRefArray& ClassSlots() { return classSlots; }
    // The usage marks, three bytes per class.
    std::vector<std::array<uint8_t, 3>>& UsageFlags() { return usageFlags; }

    // What the vehicle-class code keeps while classes load: the classes being built (outermost
    // first), the depth of the loads that reached their file block, and the flag that gives a
    // class's file block its trace ("novehiclelog" clears it).
    struct LoadState {
        std::vector<int32_t> building;
        int32_t nesting = 0;
        bool vehicleLog = true;
    };
    LoadState& ClassLoads() { return classLoads; }
    // The classes a mission preloads: the scene loader's requests and the list they expand to.
    std::vector<int32_t>& PreloadRequests() { return preloadRequests; }
    std::vector<int32_t>& PreloadList() { return preloadList; }

private:
    cVehicleClassRefArray classSlots;
    std::array<int32_t, kClassCount> forward{};
    std::array<int32_t, kClassCount> reverse{};
    std::vector<std::array<uint8_t, 3>> usageFlags;
    LoadState classLoads;
    std::vector<int32_t> preloadRequests;
    std::vector<int32_t> preloadList;
};

// The one table, created on first use.
cIdReplacementTable* GetIdReplacementTable();
