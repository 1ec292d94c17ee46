#pragma once
// Minimal: index, name, range and kind only; lacks the projectile values and kinds, the reference count and
// GetBulletClass.
//
// The class of one kind of projectile, built from its entry of the script table "Bullets".
#include "core/String.h"

#include <cstdint>

class MAmmoModelClass;

class MBulletClass {
public:
    MBulletClass(int32_t tableIndex, const cString& name) : tableIndex(tableIndex), name(name) {}
    virtual ~MBulletClass() = default;
    MBulletClass(const MBulletClass&) = delete;
    MBulletClass& operator=(const MBulletClass&) = delete;

    // The class of the model that shows this projectile on its launcher, built on the first
    // request from this class's "Bullets" entry and the same object afterwards; never null.
    MAmmoModelClass* GetAmmoModelClass();

    int32_t TableIndex() const { return tableIndex; }
    const cString& Name() const { return name; }

    // The farthest the projectile reaches, and its kind (the gunner that aims it follows from it).
    float maxRange = 0.0f;
    int32_t kind = 0;

private:
    int32_t tableIndex;
    cString name;
};

// After the mission's precache hook: drops the "Bullets" entries no projectile class was built
// from.
void ReleaseUnusedBulletClasses();
