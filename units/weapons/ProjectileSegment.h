#pragma once
// One straight flight segment of a projectile tested against the units, the water surface and the
// ground, and the resolution of an impact: the kind of impact, its effect, the kill message a host
// sends for dropped ordnance, and the end of the projectile's flight.
#include "core/math/Vector3.h"

#include <cstdint>

class MBullet;
class MBulletClass;
class HitRecord;
class MKillBulletMsg;
class SEntity;
class cEffectDef;
class cSpatialGrid;
class cWaterEnvironment;

namespace ProjectileImpactKind {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kUnit = 1;
inline constexpr int32_t kWater = 2;
// A unit of type 68 (a surface object: ground, buildings).
inline constexpr int32_t kSurfaceObject = 3;
inline constexpr int32_t kPlane = 4;
} // namespace ProjectileImpactKind

// What a segment test consults: the grid of hittable units, the water and the session's role. The
// default takes the game's.
struct ProjectileScene {
    static ProjectileScene FromGame();

    cSpatialGrid* grid = nullptr;
    const cWaterEnvironment* water = nullptr;
    // 0 single play, 1 host, 2 client.
    int32_t sessionMode = 0;
    // Kill messages the host posts go here when set (tests); else to the projectile's observers.
    void (*postKill)(MBullet& projectile, const MKillBulletMsg& message) = nullptr;
};

// The water height at (x, z): the environment's, or flat sea level without one.
float ProjectileWaterHeight(const cWaterEnvironment* water, float x, float z);
bool IsUnderWater(const cWaterEnvironment* water, const cVector3& point);
// Cuts the segment where it meets the water: with endAbove when the end point lies above the water
// (a projectile rising out of it), else when it lies below (one falling in). True when cut.
bool ClipSegmentToWater(const cWaterEnvironment* water, const cVector3& start, cVector3& end, bool endAbove);

// The effect of an impact kind for the class and the surface (0 above water, 1 under, 2 deep);
// null for none.
cEffectDef* ImpactEffectFor(int32_t kind, const MBulletClass* bulletClass, int32_t surface);
// Starts the effect at the point, its forward axis along the direction unless that is zero; the
// effect releases itself when done.
void SpawnImpactEffect(cEffectDef* effect, const cVector3& point, const cVector3& direction);

// The spread value of one segment test: drawn from the class's range (random stream 1); the
// range's low end when it is empty, 0 without a class.
float DrawSegmentSpread(const MBulletClass* bulletClass);

// Tests the projectile's segment from start to end; the impact kind it resolved, or 0. With notify
// a unit struck without blast is told of the hit: a record that deals nothing, with the projectile
// as its source, goes to the hit queue, whose pass offers it up the unit's parents until one
// accepts it (with blast the struck unit's own record makes that walk).
int32_t ProjectileSegmentTest(ProjectileScene& scene, bool notify, bool blast, const cVector3& start,
                              const cVector3& end, MBullet& projectile, SEntity* owner);
// The segment one of a body's contact points (a plane's) swept in a step, tested like a projectile
// of the body's strike class (a plane's kamikaze charge): the first unit along it that is neither
// the body nor the base it stands on (skip, and what is mounted on it) is struck, as a plane of the
// body's own squadron is not by a charge of kind 17; with blast the struck unit takes the class's
// hit from the body and the class's blast goes off round the point. A segment that reaches the
// water ends there with kind 2 (the body's own hit message decides what the water does to it). The
// kind (the strike kinds of ProjectileImpactKind), 0 for nothing; contact is where it struck.
int32_t BodySegmentTest(ProjectileScene& scene, bool blast, const cVector3& start, const cVector3& end, SEntity& body,
                        const MBulletClass* strikeClass, const SEntity* skip, cVector3& contact);
// Resolves an impact of the kind at the point on the unit of the segment test's record (null for
// water): the final kind, or 0 for a point that is not finite. With blast the struck unit's record,
// with the part the test found and the projectile as its source, goes to the hit queue, and the
// class's blast goes off; every record handed out carries the segment's spread value, the
// launcher, the point and the kind.
int32_t ProjectileImpact(ProjectileScene& scene, bool blast, MBullet& projectile, const HitRecord* hit, int32_t kind,
                         const cVector3& point, const cVector3& direction, float spread = 0.0f);
// The class's blast of an impact ("Blast"): it goes off 0.05 s of flight short of the point (so not
// inside the struck surface), credited to the projectile and sparing its launcher; the unit the
// projectile struck (if any) is pushed along the flight direction, the others straight up. Its
// records carry the spread value, the launcher, the impact point and the kind. The number of hits
// queued; 0 for a class without a blast.
int32_t ProjectileImpactBlast(MBullet& projectile, const cVector3& point, const SEntity* struck = nullptr,
                              const cVector3& flight = {}, int32_t kind = 0, float spread = 0.0f);
// A client's projectile ends where the host's kill message says, with the impact effect of its
// kind; a kind that is none of the four impacts (1 to 4) is ignored.
void ApplyKillBullet(MBullet& projectile, const MKillBulletMsg& message);
