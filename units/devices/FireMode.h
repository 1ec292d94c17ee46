#pragma once
// One fire mode of a weapon-mount class (an entry of the class's "Bullet" list) and the growable
// array that holds a class's fire modes. A fire mode is shared read-only by every mount of its
// class, except the continuous-fire rumble that its mounts share while they fire.
#include <cstdint>
#include <set>
#include <vector>

class MBulletClass;
class cEffect;
class cEffectDef;
class SEntity;
class cScriptValue;
struct cMatrix4;

class MFireMode {
public:
    MFireMode() = default;
    // Copies the values and takes references of its own to the effects and the shared rumble.
    MFireMode(const MFireMode& other);
    MFireMode& operator=(const MFireMode& other);
    // Stops the shared rumble, keeps it alive for its last frames and releases it and the effects.
    ~MFireMode();

    // Reads one entry of "Bullet" with the defaults of every key.
    void Read(const cScriptValue& entry);
    // Makes a gun a user of the shared continuous-fire rumble; the first user starts it at place.
    void AddContRumbleUser(SEntity* gun, const cMatrix4& place);
    // Takes a gun out of the users of the shared rumble; the last one out stops it.
    void RemoveContRumbleUser(SEntity* gun);

    float throwAngle = 0.0f;
    float wind = 0.1f;
    // Effect definitions, counted; null for none.
    cEffectDef* fireEffect = nullptr;
    cEffectDef* contFireEffect = nullptr;
    cEffectDef* fireRumble = nullptr;
    cEffectDef* contFireRumble = nullptr;
    float playerCameraShake = 0.0f;
    int32_t ammo = 0;
    int32_t tracerRatio = 0;
    float reloadMin = 0.0f;
    float reloadMax = 0.0f;
    float barrelDelayTime = 0.0f;
    // The "Bullets" index of the projectile class; -1 without one.
    int32_t bulletIndex = -1;
    MBulletClass* bulletClass = nullptr;
    // The continuous-fire rumble shared by the guns that fire in this mode, held by one reference.
    cEffect* contRumbleInstance = nullptr;
    std::set<SEntity*> contRumbleUsers;

private:
    void ReleaseRumble();
    void ReleaseEffects();
};

// Reserve takes storage for exactly the count asked for (at least 1); Append doubles the storage
// when it is full; Resize adds default fire modes at the end or destroys them from the end.
class MFireModeArray {
public:
    void Reserve(int32_t count);
    void Resize(int32_t count);
    void Clear() { Resize(0); }
    void Append(const MFireMode& mode);

    int32_t Count() const { return static_cast<int32_t>(modes.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(modes.capacity()); }
    // Null outside 0 .. Count() - 1.
    MFireMode* At(int32_t index);
    const MFireMode* At(int32_t index) const;

private:
    std::vector<MFireMode> modes;
};
