#pragma once
// The projectile classes of the game, by their index in the script table "Bullets": each is built
// from its entry on the first request and the same object answers every later one, until the
// scene's clean-up clears them. Weapons, plane classes and scene data name projectile classes
// only by that index. The registry holds one reference to each class; a class whose projectiles
// still fly when the registry lets go lives on until the last of them is gone.
#include "core/RefCounted.h"
#include "core/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>

class MBulletClass;

class MBulletClassRegistry : public cSingleton<MBulletClassRegistry> {
public:
    MBulletClassRegistry() = default;
    ~MBulletClassRegistry() override;
    MBulletClassRegistry(const MBulletClassRegistry&) = delete;
    MBulletClassRegistry& operator=(const MBulletClassRegistry&) = delete;

    // The class of "Bullets"[index], built on a miss: the entry's "Got" is set (before its kind is
    // known) and its "Type" chooses the kind. Null for a negative index, a missing entry, an entry
    // that is no table or a "Type" that names no kind (the slot then stays empty).
    MBulletClass* Get(int32_t index);
    // The class, with its derived values made on first use; null as Get, and for a class that
    // Prepare refuses.
    MBulletClass* GetPrepared(int32_t index);
    // Releases every class (each goes with its last reference); the next request reads the table
    // again and builds a new class.
    void Clear() { classes.clear(); }
    int32_t Count() const { return static_cast<int32_t>(classes.size()); }

private:
    // Sparse: a stray large index from a scene costs one slot, not an array up to it.
    std::map<int32_t, cRefPtr<MBulletClass>> classes;
};

MBulletClass* GetBulletClass(int32_t index);
MBulletClass* GetPreparedBulletClass(int32_t index);
// Run when the game releases its class registries at the end of a scene.
void ClearBulletClasses();
