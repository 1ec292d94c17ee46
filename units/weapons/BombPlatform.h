#pragma once
// Minimal: a plane's weapon platform as a record of its ordnance and load that counts what it
// drops; no platform entity, device, projectile, release timing or reload time yet. The bomb-bay
// flag of the class's gun table and the ordnance descriptor's name stand on the record.
//
// A weapon platform under a plane's wing or in its bay: bombs, torpedoes, depth charges or rockets.
#include "core/String.h"

#include <cstdint>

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
};
