#pragma once
// The projectile part: what every projectile entity (bullets, shells, bombs, torpedoes, rockets)
// carries and what the hit code, the damage code and the weapons see of a projectile. It holds
// the velocity, the unit that fired it with that unit's category, party and player, the flight
// time in class time, the penetration the hit code keeps, the damage scaling of the weapon, the
// water state and the two trail effects (one above the water, one below it).
//
// The firing unit is held by two clearing links: the owner (credited with the hits) and the
// collision owner (the unit the projectile cannot hit while the link is set). A destroyed owner
// simply becomes none.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "world/entity/EntityLink4.h"

#include <cstdint>

class MBullet;
class MBulletClass;
class SEntity;
class cEffect;
class cEffectDef;
class cPropertySink;
class cScriptValue;

class MBulletBase {
public:
    // A bomb-type projectile cannot hit the unit that dropped it for this long (class time).
    static constexpr float kOwnerTime = 3.0f;
    static constexpr int32_t kDefaultOwnerType = 19;

    explicit MBulletBase(MBullet& entity);
    // Lets both trails play out where they are.
    virtual ~MBulletBase();
    MBulletBase(const MBulletBase&) = delete;
    MBulletBase& operator=(const MBulletBase&) = delete;

    MBullet& Entity() const { return entity; }
    // The entity's class (null before it has one).
    const MBulletClass* Class() const;

    void GetVelocity(cVector3& out) const { out = velocity; }
    // 0 for a velocity too small to have a direction.
    float GetSpeed() const;
    // A draw in the class's [DamageMin, DamageMax] (random stream 1); 0 without a class.
    float GetDamage() const;
    float GetWaterDamage() const;
    float GetFireDamage() const;
    float GetFireChance() const;
    float GetHitDamageMul() const { return hitDamageMul; }
    void SetHitDamageMul(float value) { hitDamageMul = value; }

    // The projectile comes out of the water: the trail shows again and the water trail stops.
    // Nothing when it is not under water.
    void LeaveWater();
    // The projectile goes under: the trail stops and the water trail shows. Nothing when it is
    // under water already.
    void EnterWater();
    bool IsUnderWater() const { return underWater; }
    // The class asks for hits against the water surface.
    bool GetExplWaterHit() const;
    // The moment a carried projectile leaves its carrier; the kind decides (nothing for bullets).
    void Release(const cVector3& spread, const cVector3& deviation);
    // Bullets always fly; bomb-type projectiles while they are not carried.
    bool IsFlying() const;
    // Starts the trails as the entity's kind makes them (StartBulletTrail for bullets).
    void StartTrail();
    // The trails of a light projectile: TravelEfx (TravelEfx2 for a shot near the local player)
    // stopped while under water, WaterTravelEfx stopped while above it, each run once for no time.
    void StartBulletTrail();
    // The trails of a released bomb-type projectile: TravelEfx and WaterTravelEfx (at the given
    // rate) at the entity, both running, each run once for no time. Call SetMedium after.
    void StartReleaseTrails(float waterRate);
    // Takes the medium the projectile is in: the trail of the other one stops, its own starts.
    void SetMedium(bool inWater);
    // Stops both trails, letting them play out, and lets them go; the trail first moves to the
    // point.
    void ReleaseTrails(const cVector3& at);

    // The unit that fired: it is credited with the hits and, as collision owner, cannot be hit
    // for kOwnerTime. Nothing for no unit or a projectile that is dead already. With the debug
    // log on the launch is logged.
    void SetOwner(SEntity* unit);
    SEntity* Owner() const { return owner.Target(); }
    uint16_t OwnerNetId() const { return owner.NetId(); }
    SEntity* CollisionOwner() const { return collisionOwner.Target(); }
    void ClearCollisionOwner() { collisionOwner.SetTarget(nullptr); }
    // Writes "Projectile <class> from <launcher>" to the debug log (when one is set).
    void LogLaunch(const SEntity* launcher) const;

    // The section "_bulletBase".
    void Save(cPropertySink& sink) const;
    // Reads a "_bulletBase" section as Save wrote it; absent values keep theirs, values of the
    // wrong kind or not finite are ignored. A saved trail is started again.
    void Load(const cScriptValue& section);

    cEffect* Trail() const { return trail.Get(); }
    cEffect* WaterTrail() const { return waterTrail.Get(); }

    cVector3 velocity;
    int32_t ownerType = kDefaultOwnerType;
    int32_t partyIndex = -1;
    int32_t playerIndex = -1;
    bool hitAnything = false;
    // The water trail's place in the projectile's own axes.
    cVector3 waterTrailOffset;
    // The deviation applied when the projectile left its carrier.
    cVector3 releaseError;
    // Cleared by a bomb platform for a bomb that follows the previous one too closely.
    bool releaseCue = true;
    // Age in class time (s).
    float flyTime = 0.0f;
    float penetration = 0.0f;
    // A shot fired near the local player (its trail is TravelEfx2).
    bool nearPlayer = false;
    // Where the next move starts, and where the last one started: the segment the hit test takes.
    cVector3 lastPosition;
    cVector3 previousPosition;
    // Time left until the collision owner is let go (bomb-type projectiles count it down).
    float ownerTime = 0.0f;
    float hitDamageMul = 1.0f;

private:
    // A trail effect of the definition at the entity, stopped when asked, run once for no time.
    cEffect* MakeTrail(cEffectDef* def, bool startStopped) const;

    MBullet& entity;
    bool underWater = false;
    cRefPtr<cEffect> trail;
    cRefPtr<cEffect> waterTrail;
    cOwnerLink owner;
    cEntityLink4 collisionOwner{true};
};
