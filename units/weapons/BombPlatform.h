#pragma once
// Minimal: a plane's weapon platform as a record of its ordnance and load that counts what it
// drops; no platform entity, device, release timing or reload time yet. Of the projectiles only
// rockets are made (by the plane, from the platform's rocket class); the rest are counted. The
// bomb-bay flag of the class's gun table and the ordnance descriptor's name stand on the record.
//
// A weapon platform under a plane's wing or in its bay: bombs, torpedoes, depth charges or rockets.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class MRocketClass;
class SEntity;

class MBombPlatform {
public:
    // The ordnance kind codes the queries ask for.
    static constexpr int32_t kAnyDropped = 42;
    static constexpr int32_t kTorpedo = 43;
    static constexpr int32_t kDepthCharge = 44;
    static constexpr int32_t kRocket = 51;

    // kind: the ordnance's own code (a plain bomb answers only 42).
    MBombPlatform(int32_t kind, int32_t capacity, float guidance = 0.0f)
        : kind(kind), capacity(capacity), ammo(capacity), guidance(guidance) {}

    // Any carried ordnance answers 42, and its own code.
    bool HasKind(int32_t code) const { return ammo > 0 && (code == kAnyDropped || code == kind); }
    int32_t Kind() const { return kind; }
    int32_t Ammo() const { return ammo; }
    int32_t Capacity() const { return capacity; }
    float Guidance() const { return guidance; }
    // The load carried, 0 .. 1.
    float Load() const { return capacity > 0 ? static_cast<float>(ammo) / static_cast<float>(capacity) : 0.0f; }
    bool IsReloading() const { return reloading; }
    // Drops one after the delay (counted; the ordnance does not fly yet).
    void Fire(float delay) {
        if (ammo <= 0) return;
        --ammo;
        ++drops;
        lastDelay = delay;
    }
    void Reload() { ammo = capacity; }

    // The class of the rockets the platform carries: with one the plane makes a flying rocket at
    // each release. An anti-air class aims at planes, the rest at ships and ground.
    void SetRocketClass(MRocketClass* cls) { rocketClass = cls; }
    MRocketClass* RocketClass() const { return rocketClass; }
    bool AimsAtAir() const;
    // What the next rocket steers for: the pilot aims before the release, the release fires later
    // in the plane's step, so the target is held by a link that lets go when it is deleted.
    void AimNext(SEntity* target, const cVector3& offset, float strength);
    SEntity* NextTarget() const { return nextTarget ? nextTarget->Target() : nullptr; }
    const cVector3& NextOffset() const { return nextOffset; }
    float NextStrength() const { return nextStrength; }

    bool reloading = false;
    // The platform hangs in the bomb bay: the bay doors open for its ordnance.
    bool bombBay = false;
    // The name of its ordnance descriptor (slot 0); empty when it has none.
    cString name;
    int32_t drops = 0;
    float lastDelay = 0.0f;

private:
    int32_t kind;
    int32_t capacity;
    int32_t ammo;
    float guidance;
    MRocketClass* rocketClass = nullptr;
    std::unique_ptr<cClearingEntityLink> nextTarget;
    cVector3 nextOffset;
    float nextStrength = 0.0f;
};
