#pragma once
// The device class registry: the weapon-mount classes that exist, listed by their "DeviceClass"
// index. It holds plain pointers, no references: the mounts that share a class own it, and a
// class clears its own slot when it is destroyed. Growing the list fills the new slots with null;
// shrinking it only forgets the dropped pointers.
#include "core/Singleton.h"

#include <cstdint>
#include <vector>

class MDeviceClass;

class MDeviceClassRegistry : public cSingleton<MDeviceClassRegistry> {
public:
    // Data names device classes by small indices; a larger one is a damaged table, refused
    // rather than allowed to size the list.
    static constexpr int32_t kMaxClasses = 65536;

    MDeviceClassRegistry() = default;
    ~MDeviceClassRegistry() override = default;

    int32_t Count() const { return static_cast<int32_t>(classes.size()); }
    // The class in slot index; null for an empty slot or an index outside the list.
    MDeviceClass* At(int32_t index) const;
    // Sets slot index, growing the list to index + 1 first when it is shorter. Indices outside
    // 0 to kMaxClasses - 1 are ignored.
    void Set(int32_t index, MDeviceClass* deviceClass);
    // Sets the count; new slots are null.
    void Resize(int32_t count);

    static bool IsValidIndex(int32_t index) { return index >= 0 && index < kMaxClasses; }

private:
    std::vector<MDeviceClass*> classes;
};

// The registry, created on first use.
MDeviceClassRegistry* GetDeviceClassRegistry();
// Forgets every listed class (the count becomes 0); the classes themselves are not touched.
void ClearDeviceClasses();
// After the mission's precache hook: drops the "DeviceClass" entries no device class was built
// from.
void ReleaseUnusedDeviceClasses();
