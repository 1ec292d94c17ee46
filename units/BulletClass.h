#pragma once
// The class of one kind of projectile, built from its entry of the script table "Bullets".
//
// The registry owns every class until the scene's clean-up clears it, after the world and its
// projectiles are gone, so the classes carry no reference count of their own. The projectile's
// model is its ammunition model class's (GetAmmoModelClass reads the entry's "Mesh"); the payload
// icon names are kept as read, since the panels show the payload by their own icon frames.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cfloat>
#include <cstdint>
#include <vector>

class MAmmoModelClass;
class MBulletBase;
class SEntity;
class MBulletGenParam;
struct cVector3;
class cEffectDef;
class cScriptValue;

// The projectile type of a class (also the vocabulary of the script function HasFired).
namespace ProjectileType {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kBullet = 1;
inline constexpr int32_t kMachineGun = 2;
inline constexpr int32_t kAAMachineGun = 3;
inline constexpr int32_t kArtillery = 4;
inline constexpr int32_t kLightArtillery = 5;
inline constexpr int32_t kMediumArtillery = 6;
inline constexpr int32_t kHeavyArtillery = 7;
inline constexpr int32_t kExtrapolated = 8;
inline constexpr int32_t kBomb = 9;
inline constexpr int32_t kTorpedo = 10;
inline constexpr int32_t kDepthCharge = 11;
inline constexpr int32_t kDummyTarget = 12;
inline constexpr int32_t kDummyKamikazePlane = 13;
inline constexpr int32_t kDummySubmarine = 14;
inline constexpr int32_t kParatrooper = 15;
inline constexpr int32_t kFlak = 16;
inline constexpr int32_t kKamikaze = 17;
inline constexpr int32_t kRocket = 18;
inline constexpr int32_t kWaterMine = 19;
inline constexpr int32_t kCount = 20;
} // namespace ProjectileType

// The type of the name (case-insensitive, "NONE" to "WATERMINE"); 0 for an unknown or null name.
int32_t GetProjectileTypeByName(const char* name);
// The name of the type; null outside 0..19.
const char* GetProjectileTypeName(int32_t type);

// Reference counted: the registry holds one reference from the class's first request to the
// scene's clean-up, and every projectile in flight holds one (MBullet::SetBulletClass), so a class
// lives on while a projectile of it flies. A class made by its creator alone starts with that
// creator's reference.
class MBulletClass : public cRefCounted {
public:
    MBulletClass(int32_t tableIndex, const cString& name, int32_t type = ProjectileType::kNone);
    // A class that goes while projectiles of it are still in the world (one destroyed by its sole
    // owner, not by its last release) takes them out of play: none is left pointing at it.
    ~MBulletClass() override;
    MBulletClass(const MBulletClass&) = delete;
    MBulletClass& operator=(const MBulletClass&) = delete;

    // The class of the model that shows this projectile on its launcher, built on the first
    // request from this class's "Bullets" entry and the same object afterwards; never null.
    MAmmoModelClass* GetAmmoModelClass();

    int32_t TableIndex() const { return tableIndex; }
    const cString& Name() const { return name; }

    // The kind's class name ("MBullet", "MArtilleryBullet", "MBomb" ...), by its first type.
    virtual const char* GetClassName() const;
    // The first type of the kind (before Prepare settles bullets and shells).
    int32_t InitialType() const { return initialType; }
    // Whether the projectiles may be aimed at planes, and at ships and ground: both for every kind
    // but the rocket, whose class decides.
    virtual bool CanHitAir() const { return true; }
    virtual bool CanHitGround() const { return true; }
    // The kind of the "Type" text ("Bullet", "Artillery", "Bomb", "Rocket" ...; any case) and its
    // first type; false for a text that names no kind.
    static bool TypeOfKindName(const char* text, int32_t& type);
    // Reads the class from its entry (the keys of every projectile, then "TimeOutEfx" for the
    // bomb-type kinds); absent keys and values of the wrong Lua type take their defaults.
    virtual void Load(const cScriptValue& entry);
    // Derives the maximum range, the artillery speed and time ratio, and the final type of bullets
    // and shells; once. False (with a log line) for a class whose values would make its flight
    // time, ratio or range infinite: a bullet or flak class with a Range but no positive V0, a
    // shell class without a positive Range. Such a class is never handed out prepared.
    virtual bool Prepare();
    bool Prepared() const { return prepared; }
    bool Refused() const { return refused; }
    // The entity type codes the class answers: 41 always, 42 for the bomb-type kinds and the code
    // of its own kind.
    bool IsKindOf(int32_t code) const;
    // A drop limit of the kind (a torpedo's highest entry speed, 0, and its highest fall, 1); the
    // largest float for a kind without one.
    virtual float GetDropLimit(int32_t which) const { return FLT_MAX; }
    // Scales the water trail of the class's projectiles (its rate is the reciprocal).
    virtual float GetTrailScale() const { return 1.0f; }
    // Makes a projectile of this class: a bullet or shell for the light kinds; none for the
    // kamikaze charge; the bomb-type kinds' classes (MBomb and those derived) make their own
    // bodies, and a bomb-type kind without such a class makes none. The entity joins the game's world at
    // the position, flying along the direction (a unit vector) at V0, for the party; the weapon
    // then sets its owner (MBulletBase::SetOwner). The network id and the generation parameter are
    // for the kinds that use them.
    virtual MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                          const cVector3& direction, bool tracer, bool nearPlayer,
                                          const MBulletGenParam* genParam);
    // A bomb-type kind: carried ordnance with a body of its own (bombs, torpedoes, rockets ...).
    bool IsBombKind() const;

    // The farthest the projectile reaches, and its kind, a ProjectileType (the gunner that aims it
    // follows from it).
    float maxRange = 0.0f;
    int32_t kind = 0;
    cString comment;
    cString mesh;
    bool noGravity = false;
    // The flight time after which the projectile times out (s).
    float flyTime = FLT_MAX;
    float mass = 0.0f;
    // "Range" as given (m); maxRange is derived from it.
    float range = 0.0f;
    // "MinRange": flak fuses only beyond it, so a flak gun leaves planes closer than it alone (m).
    float minRange = 0.0f;
    // The projectile tests for hits against the water surface.
    bool explWaterHit = false;
    // The "Blast" table: a blast of this range and damage goes off where the projectile bursts.
    bool hasBlast = false;
    float blastRange = 0.0f;
    cString smallPayloadIcon;
    cString bigPayloadIcon;
    // The decal class names of "Decals" (landscape and other hits); empty for none. Their classes
    // in the decal manager, -1 for none (no "Decals", no manager, or a name it does not know).
    cString landscapeDecal;
    cString otherDecal;
    int32_t landscapeDecalClass = -1;
    int32_t otherDecalClass = -1;
    // The flight effects: the trail, the trail of shots near the local player, the trail under
    // water; the burst in the air and a bomb-type projectile's time-out. Null shows nothing.
    cEffectDef* travelEffect = nullptr;
    cEffectDef* travelEffect2 = nullptr;
    cEffectDef* waterTravelEffect = nullptr;
    cEffectDef* airEffect = nullptr;
    cEffectDef* timeOutEffect = nullptr;
    // "V0", the muzzle velocity, and the factor of the lead computation's speed.
    float v0 = 0.0f;
    float speedFactor = 1.0f;
    float damageMin = 0.0f;
    float damageMax = 0.0f;
    float blastDamageMin = 0.0f;
    float blastDamageMax = 0.0f;
    float waterDamage = 0.0f;
    // A fraction (the table gives percent).
    float fireChance = 0.0f;
    float fireDamage = 0.0f;
    // The impact effects by what was hit ("ExplWaterEfx", "ExplArmorEfx", "ExplUnderWaterArmorEfx",
    // "ExplDeepUnderWaterArmorEfx", "ExplGroundEfx", "ExplLightArmorEfx"); null shows nothing.
    struct ImpactEffects {
        cEffectDef* water = nullptr;
        cEffectDef* armor = nullptr;
        cEffectDef* underWaterArmor = nullptr;
        cEffectDef* deepUnderWaterArmor = nullptr;
        cEffectDef* ground = nullptr;
        cEffectDef* lightArmor = nullptr;
    } impactEffects;
    // Impacts show their effect.
    bool showsImpactEffect = true;
    // The projectile runs under the water (a torpedo) rather than ending at the surface.
    bool travelsUnderWater = false;
    // The range the per-segment spread value is drawn from.
    float spreadMin = 0.0f;
    float spreadMax = 0.0f;
    // The chance that one shot at the distance hits a target of the size: 0 at and beyond the range, else
    // the ship tuning's accuracy of the kind's accuracy class at the distance's share of the range.
    float HitChance(float distance, float targetSize) const;
    // The accuracy class of a projectile kind: 1 bullets and flak, 3 shells, 7 torpedoes, 8 depth
    // charges and mines; 0 (always on target) for the rest.
    static int32_t AccuracyClassOfKind(int32_t kind);

protected:
    // The effect of the id at key (null for 0, a missing key or a non-number), held by the class.
    cEffectDef* ReadEffect(const cScriptValue& entry, const char* key);
    // A kind whose own keys make the class unusable marks it while loading: Prepare then refuses
    // it, so it is never handed out prepared.
    void RefuseAtLoad() {
        prepared = true;
        refused = true;
    }

private:
    int32_t tableIndex;
    int32_t initialType;
    cString name;
    bool prepared = false;
    bool refused = false;
    // The references behind the effect pointers above.
    std::vector<cRefPtr<cEffectDef>> heldEffects;
};

// An artillery shell class ("Artillery"): its shells fly on the class clock (Prepare).
class MArtilleryBullet : public MBulletClass {
public:
    MArtilleryBullet(int32_t tableIndex, const cString& name)
        : MBulletClass(tableIndex, name, ProjectileType::kArtillery) {}
    const char* GetClassName() const override { return "MArtilleryBullet"; }
};

// The kamikaze plane's own charge ("Kamikaze"): the plane is the projectile, so the class makes no
// projectile and no entity of its own.
class MKamikazePlane : public MBulletClass {
public:
    MKamikazePlane(int32_t tableIndex, const cString& name) : MBulletClass(tableIndex, name, ProjectileType::kKamikaze) {}
    const char* GetClassName() const override { return "MKamikazePlane"; }
    MBulletBase* CreateProjectile(int32_t, int32_t, const cVector3&, const cVector3&, bool, bool,
                                  const MBulletGenParam*) override {
        return nullptr;
    }
    // The bare entity of the kind: none.
    SEntity* CreateEntity(int32_t netId) { return nullptr; }
};

// After the mission's precache hook: drops the "Bullets" entries no projectile class was built
// from.
void ReleaseUnusedBulletClasses();
