#pragma once
// The class family of weapon mounts. Every gun turret, fixed gun, bomb platform, depth-charge
// launcher and catapult of a unit is described by an entry of the script table "DeviceClass"; the
// first request for an index builds one class from it (CreateDeviceClass), chosen by the entry's
// "Type" text, and every mount of that kind shares it by reference counting. The registry lists
// the class under its index without a reference; the class clears its slot when its last reference
// goes.
//
// Layers: MDeviceBaseClass (type id 30: the registry index and the explosion effect),
// MDeviceClass (32: the weapon values and fire modes), then the seven kinds of DeviceKinds.h.
#include "core/math/Vector3.h"
#include "units/FragileClass.h"
#include "units/devices/FireMode.h"

#include <cstdint>
#include <memory>
#include <vector>

class MBulletClass;
class cEffectDef;
class cScriptValue;
class SEntity;

// What a mount is for: the values of the key "Function".
namespace DeviceFunction {
constexpr int32_t kPlaneGun = 0;
constexpr int32_t kAaMachineGun = 1;
constexpr int32_t kLightArtillery = 2;
constexpr int32_t kMediumArtillery = 3;
constexpr int32_t kHeavyArtillery = 4;
constexpr int32_t kFlak = 5;
constexpr int32_t kLightArtilleryFlak = 6;
constexpr int32_t kTorpedo = 7;
constexpr int32_t kDepthCharge = 8;
constexpr int32_t kDepthChargeLauncher = 9;
constexpr int32_t kBombPlatform = 10;
constexpr int32_t kCatapult = 11;
constexpr int32_t kCount = 12;
// The function of a name compared without case; -1 for none.
int32_t FromName(const char* name);
bool IsArtillery(int32_t function);
bool IsAntiAircraft(int32_t function);
} // namespace DeviceFunction

class MDeviceBaseClass : public MFragileClass {
public:
    static constexpr int32_t kTypeId = 30;

    MDeviceBaseClass() = default;
    // Clears the class's registry slot (growing the registry first when a clear step emptied it)
    // and releases the explosion effect.
    ~MDeviceBaseClass() override;

    // The damageable class's keys, then "ExplosionEfx": nil gives none, a number names the effect.
    void LoadClass(const cScriptValue& entry) override;
    // The damageable class's preparation, unless the class is prepared already.
    void Prepare(bool enemyVariant) override;
    bool IsKindOf(int32_t typeId) const override { return typeId == 4 || typeId == kTypeId; }
    int32_t GetTypeId() const override { return kTypeId; }
    // A new mount of the class (with a reference to it) on the owner's platform slot, under the
    // network id wantedId (0: the first free one); none for the abstract layers.
    virtual std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0);

    // The "DeviceClass" index the class was built from; -1 before it is registered.
    int32_t RegistryIndex() const { return registryIndex; }
    void SetRegistryIndex(int32_t index) { registryIndex = index; }
    bool HasExplosionEffect() const { return explosionEffect != nullptr; }
    // Borrowed; null without one.
    cEffectDef* ExplosionEffect() const { return explosionEffect; }

private:
    int32_t registryIndex = -1;
    // Counted.
    cEffectDef* explosionEffect = nullptr;
};

class MDeviceClass : public MDeviceBaseClass {
public:
    static constexpr int32_t kTypeId = 32;
    // The most projectiles one shot creates.
    static constexpr int32_t kMaxBulletsPerShot = 64;

    MDeviceClass() = default;
    // Releases the loaded-shell model.
    ~MDeviceClass() override;

    // The base step, then the device keys: "Function", the model flags, the turret rates,
    // "LoadedBulletMesh", the fire modes of "Bullet", "BarrelRecoil" and "OverHeat".
    void LoadClass(const cScriptValue& entry) override;
    // Once: the base's preparation (model and its points), then the projectile class of every fire
    // mode with its derived values; a class the projectile registry refuses leaves the mode
    // without one, so its guns never fire it.
    void Prepare(bool enemyVariant) override;
    // The class model (never its enemy variant) when it names one that is not loaded yet; always
    // true.
    bool Validate() override { return LoadResources(); }
    bool LoadResources();
    // The base's points, then the muzzles: every point of "fire" 0 when the model has it, else the
    // first point of "fire" 1, 2, ... up to the first missing number.
    void InitModelPoints() override;
    bool IsKindOf(int32_t typeId) const override { return typeId == kTypeId || MDeviceBaseClass::IsKindOf(typeId); }
    int32_t GetTypeId() const override { return kTypeId; }

    // Fire mode 0, or null without fire modes.
    const MFireMode* GetDefaultFireMode() const { return fireModes.At(0); }
    // Fire mode 0's projectile class, or null.
    MBulletClass* GetDefaultBulletClass() const;
    // Its maximum range; 1 for a class without fire modes (0 for a mode without a class).
    float GetDefaultBulletMaxRange() const;
    // The number of barrels: the muzzle points, at least 1.
    int32_t BarrelCount() const { return muzzlePoints.empty() ? 1 : static_cast<int32_t>(muzzlePoints.size()); }
    int32_t MuzzlePointCount() const { return static_cast<int32_t>(muzzlePoints.size()); }

    // Set by the kinds that have a preset before Load; Load replaces it from "Function".
    int32_t function = -1;
    bool reflectionEnable = false;
    bool shadowCastEnable = true;
    float horzRotSpeed = 0.0f;
    float vertRotSpeed = 0.0f;
    float slowRotLimit = 0.0f;
    // 1 .. kMaxBulletsPerShot.
    int32_t oneTimeBulletAmount = 1;
    float multiBulletConeAngle = 0.0f;
    // "FirePower": the mount's weight in its ship's weapon-group totals (a ship's artillery or AA
    // fire-power ratio); 0 or more.
    int32_t firePower = 1;
    bool aimFeedback = false;
    bool addsSpeed = false;
    // "LoadedBulletMesh": the model of the round that shows at each muzzle while its barrel is
    // loaded (a charge on its thrower, a rocket on its rail); null for none. Counted.
    cSceneGeometryResource* loadedBulletMesh = nullptr;
    MFireModeArray fireModes;
    // Barrel recoil; distMax 0 means none. Backwards speeds and distMax are negative.
    float backSpeedStart = 0.0f;
    float backSpeedFact = 0.0f;
    float distMax = 0.0f;
    float frontSpeedStart = 0.0f;
    float heatUpRate = 0.0f;
    float coolDownRate = 0.0f;
    std::vector<cVector3> muzzlePoints;
    std::vector<cVector3> barrelFrontRest;
};

// The class of "DeviceClass"[index]. The first request builds it from the entry's "Type" (any
// case), marks the entry "Got" (also for an unknown type, which builds nothing), loads it and lists
// it with its initial reference, which the caller takes over. A later request answers the listed
// class, with a reference more for the caller when addReference is set. Null, with nothing built,
// for an index outside the registry's range, an entry that is not a table or an unknown type.
MDeviceClass* CreateDeviceClass(int32_t index, bool addReference);
// CreateDeviceClass, then, the first time only, Prepare(false) and Validate() on the class.
MDeviceClass* GetDeviceClass(int32_t index, bool addReference);
