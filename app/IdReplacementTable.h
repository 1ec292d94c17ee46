#pragma once
// The substitutions of vehicle classes: a mission may be played with one class (an index of the
// script table "VehicleClass") standing in for another, set by the command-line word "replace".
// Each substitution is kept in both directions, forward (which class replaces a) and reverse
// (which class b replaces); a class without a substitution maps to itself. The table also holds
// the per-class slots and usage marks that the vehicle-class code fills. The scene's end drops
// the slots and marks and, unless the scene is about to be reloaded, every substitution, so
// substitutions survive a reload from a checkpoint and end with the return to the front end.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "units/VehicleClass.h"

#include <cstdint>
#include <vector>

using cVehicleClassRefArray = cRefArray<MVehicleClass>;

// The usage marks of one class, set by the vehicle-class code.
struct sClassUsage {
    uint8_t marks[3] = {0, 0, 0};
};

class cIdReplacementTable : public cSingleton<cIdReplacementTable> {
public:
    // Class numbers run from 0 below this.
    static constexpr int32_t kClassCount = 2048;
    static constexpr int32_t kInitialUsageCapacity = 1024;

    // Every class maps to itself.
    cIdReplacementTable();
    // Releases the class slots and the usage marks.
    ~cIdReplacementTable() override;

    // Class a is played by class b: forward[a] = b and reverse[b] = a; other entries stay. False,
    // with nothing changed, when a or b lies outside 0 to kClassCount - 1.
    bool Replace(int32_t a, int32_t b);
    // The class that replaces classId; a class outside the table maps to itself.
    int32_t Forward(int32_t classId) const;
    // The class that classId replaces; a class outside the table maps to itself.
    int32_t Reverse(int32_t classId) const;
    // classId stands in for another class.
    bool IsClassChanged(int32_t classId) const { return Reverse(classId) != classId; }
    // Every substitution is undone.
    void ResetToIdentity();
    // The scene's end: the class slots (each reference released) and the usage marks are emptied;
    // the substitutions are undone unless reloading (the next state request reloads the scene).
    void ReleaseSceneClasses(bool reloading);

    cVehicleClassRefArray& ClassSlots() { return classSlots; }
    std::vector<sClassUsage>& UsageFlags() { return usageFlags; }

private:
    cVehicleClassRefArray classSlots;
    int32_t forward[kClassCount];
    int32_t reverse[kClassCount];
    std::vector<sClassUsage> usageFlags;
};

// The table, created on first use and destroyed by the singleton registry at the process's end.
cIdReplacementTable* GetIdReplacementTable();
