// The shot of one barrel: which barrel, where it starts, how it is dispersed, the effects, which
// shots are tracers, how a delay group of slave guns shares its projectiles, and the projectiles
// themselves. Also the scripted hit-the-target shot.
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "environment/EffectWorld.h"
#include "net/messages/WeaponMsgs.h"
#include "units/Bullet.h"
#include "units/BulletBase.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/PlayerUnit.h"
#include "units/SessionRole.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/devices/GunnerThrow.h"
#include "units/devices/TurningGun.h"
#include "units/net/NetEntity.h"
#include "units/weapons/AmmunitionFired.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 9.81f;

cVector3 Scaled(const cVector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

cVector3 Unit(const cVector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 0.0f, 1.0f};
    return Scaled(v, 1.0f / length);
}

// v rotated by angle about the unit axis (Rodrigues).
cVector3 RotateAbout(const cVector3& v, const cVector3& axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    cVector3 cross;
    cVector3::Cross(cross, axis, v);
    const float dot = axis.x * v.x + axis.y * v.y + axis.z * v.z;
    return v * c + cross * s + axis * (dot * (1.0f - c));
}

using SessionRole::IsClient;
using SessionRole::IsHost;

// Kinds a client never makes itself: the host's creation messages bring them (the bomb kinds, with
// their own bodies, and the extrapolated shells).
// The four shell kinds whose spread the owner's throw factor scales.
bool IsArtilleryShell(int32_t kind) {
    return kind == ProjectileType::kArtillery || kind == ProjectileType::kLightArtillery ||
           kind == ProjectileType::kMediumArtillery || kind == ProjectileType::kHeavyArtillery;
}

bool HostCreatesOnly(const MBulletClass& cls) {
    return cls.IsBombKind() || cls.kind == ProjectileType::kExtrapolated;
}

// A torpedo leaves its tube (or a scripted shot's start) carried by nothing: it is released there
// and runs from its first step.
void LaunchTorpedo(MBulletBase& part) {
    const MBullet& projectile = part.Entity();
    if (projectile.bulletClass && projectile.bulletClass->kind == ProjectileType::kTorpedo && !projectile.parent &&
        !part.IsFlying())
        part.Release(cVector3{1.0f, 1.0f, 1.0f}, cVector3{});
}

// A one-shot effect at the muzzle, left to end by itself.
void PlayAt(cEffectDef* def, const cMatrix4& aim, const cVector3& muzzle, bool quiet) {
    if (!def) return;
    cMatrix4 place = aim;
    place.SetTranslation(muzzle);
    if (cEffect* effect = CreateEffect(def, place)) {
        effect->SetLevel(quiet ? 0.0f : 1.0f);
        effect->autoRelease = true;
        effect->Release();
    }
}

} // namespace

float TorpedoFanAngle(float throwAngle, int32_t barrel, int32_t muzzleCount) {
    if (muzzleCount < 2) return 0.0f;
    return throwAngle / static_cast<float>(muzzleCount - 1) * static_cast<float>(barrel) - throwAngle * 0.5f;
}

cVector3 MultiBulletDirection(const cVector3& d, float coneAngle, int32_t i, int32_t n) {
    if (n < 2) return d;
    cMatrix4 look;
    MatrixLookAt(look, cVector3(), d, cVector3{0.0f, 1.0f, 0.0f});
    // The view matrix's columns are the camera's right and up axes.
    const cVector3 right{look.m[0][0], look.m[1][0], look.m[2][0]};
    const cVector3 up{look.m[0][1], look.m[1][1], look.m[2][1]};
    const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
    return d + (right * std::cos(a) + up * std::sin(a)) * coneAngle;
}

float GunnerThrowMul(const MGun& gun, int32_t projectileKind) {
    MVehicle* owner = gun.Owner();
    if (!owner) return 1.0f;
    const MDeviceClass* deviceClass = gun.DeviceClass();
    const auto computerSeat = [owner](int32_t seat) {
        return MNetEntity::IsSlotFreeOrFlagged(*owner, MNetEntity::kRoleControllerBase + seat);
    };
    const auto gunner = [&gun](int32_t group) { return gun.gunners[static_cast<size_t>(group - 1)].get(); };
    if (deviceClass && deviceClass->function == DeviceFunction::kPlaneGun && owner->IsType(EntityType::kPlane)) {
        const MPlane* plane = MPlane::FromEntity(owner);
        const MPilotBot* pilot = plane ? plane->PilotBot() : nullptr;
        return pilot && computerSeat(MPilotBot::kPilotSeat) ? pilot->GetBulletThrowMul() : 1.0f;
    }
    int32_t seat = 2;
    const MBot* bot = nullptr;
    switch (projectileKind) {
    case ProjectileType::kTorpedo:
        seat = 5;
        bot = gunner(4);
        break;
    case ProjectileType::kDepthCharge:
        seat = 7;
        bot = gunner(6) ? gunner(6) : gunner(5);
        break;
    case ProjectileType::kFlak:
        seat = 3;
        bot = gunner(2);
        break;
    case ProjectileType::kArtillery:
    case ProjectileType::kLightArtillery:
    case ProjectileType::kMediumArtillery:
    case ProjectileType::kHeavyArtillery:
        seat = 4;
        bot = gunner(3);
        break;
    default:
        // The anti-aircraft gunner stands for both machine-gun seats: a human in either aims himself.
        if (!computerSeat(3)) return 1.0f;
        bot = gunner(1);
        break;
    }
    return bot && computerSeat(seat) ? bot->GetBulletThrowMul() : 1.0f;
}

int32_t MGun::FireBarrel(bool useGiven, float givenAzimuth, float givenRadius) {
    const MDeviceClass* deviceClass = DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(FireModeIndex()) : nullptr;
    if (frozen || !deviceClass || !mode || barrelCount <= 0) return 0;
    if (damagedGFXLevel > 0 && !IsClient()) return 0;
    const cMatrix4 m = AimMatrix();
    cVector3 d = m.Axis(2);
    const cVector3 right = m.Axis(0);
    const cVector3 up = m.Axis(1);
    const int32_t muzzleCount = deviceClass->MuzzlePointCount();
    auto* single = dynamic_cast<MSTGunEntity*>(this);
    int32_t b = 0;
    if (single && IsClient())
        b = std::clamp(messageBarrel, 0, std::max(muzzleCount - 1, 0));
    else
        b = NextReadyBarrel(nextFireBarrel);
    b = std::clamp(b, 0, barrelCount - 1);
    if (single) single->lastFiredBarrel = b;
    d = BarrelDirection(d, b);

    const int32_t function = deviceClass->function;
    float throwAngle = mode->throwAngle;
    if (DeviceFunction::IsAntiAircraft(function))
        if (const MShipGlobals* globals = GetShipGlobals(); globals && globals->aaGunnerErrorModifier.turnOffAAGunThrow)
            throwAngle = 0.0f;
    const int32_t kind = mode->bulletClass ? mode->bulletClass->kind : ProjectileType::kNone;
    throwAngle *= GunnerThrowMul(*this, kind);
    if (kind == ProjectileType::kTorpedo) {
        // A fan of tubes: each tube has its own turn, no random dispersion.
        d = RotateAbout(d, Unit(up), TorpedoFanAngle(throwAngle, b, muzzleCount));
    } else if (throwAngle > 0.0f) {
        if (useGiven) {
            throwAzimuth = givenAzimuth;
            throwRadius = givenRadius;
        } else {
            throwAzimuth = RandomFloat(1, 0.0f, kTwoPi);
            throwRadius = std::tan(throwAngle) * RandomFloat(1, 0.0f, 1.0f);
            // Shells spread by the owner's throw factor: the local player's sustained fire grows it
            // up to 1 and a pause lets it settle; every other unit's stays at 1.
            if (const MVehicle* owner = Owner(); owner && IsArtilleryShell(kind)) throwRadius *= owner->throwFactor;
            throwRadius *= MPowerupManager::GetMultiplierChecked(7, Owner());
        }
        d = d + (up * std::cos(throwAzimuth) + right * std::sin(throwAzimuth)) * throwRadius;
    }

    cVector3 muzzleOffset;
    cVector3 muzzle;
    bool tracer = false;
    MGunFireModeState* state = FireModeIndex() < static_cast<int32_t>(fireModeStates.size())
                                   ? &fireModeStates[static_cast<size_t>(FireModeIndex())]
                                   : nullptr;
    if (muzzleCount > 0) {
        muzzleOffset = deviceClass->muzzlePoints[static_cast<size_t>(std::min(b, muzzleCount - 1))];
        muzzle = {muzzleOffset.x * m.m[0][0] + muzzleOffset.y * m.m[1][0] + muzzleOffset.z * m.m[2][0] + m.m[3][0],
                  muzzleOffset.x * m.m[0][1] + muzzleOffset.y * m.m[1][1] + muzzleOffset.z * m.m[2][1] + m.m[3][1],
                  muzzleOffset.x * m.m[0][2] + muzzleOffset.y * m.m[1][2] + muzzleOffset.z * m.m[2][2] + m.m[3][2]};
        if (state && static_cast<size_t>(b) < state->tracerCounters.size()) {
            int32_t& counter = state->tracerCounters[static_cast<size_t>(b)];
            if (--counter <= 0) {
                tracer = true;
                counter = state->tracerInterval;
            }
        }
    } else {
        muzzle = m.Translation();
        if (state && !state->tracerCounters.empty()) {
            int32_t& counter = state->tracerCounters.front();
            if (--counter < 1) {
                tracer = true;
                counter = state->tracerInterval;
            }
        }
    }
    FireShot(muzzle, muzzleOffset, d, tracer);

    if (deviceClass->distMax != 0.0f && static_cast<size_t>(b) < recoil.size() &&
        recoil[static_cast<size_t>(b)].speed == 0.0f)
        recoil[static_cast<size_t>(b)].speed = deviceClass->backSpeedStart;
    StartReload(b, true);
    barrelDelay = mode->barrelDelayTime;
    nextFireBarrel = (b + 1) % barrelCount;
    ++shotsFired;
    return (b + 1) / barrelCount;
}

void MGun::FireShot(const cVector3& muzzle, const cVector3& muzzleOffset, const cVector3& direction, bool tracer) {
    MDeviceClass* deviceClass = DeviceClass();
    // Shared by the class's guns: its continuous-fire rumble and users change here.
    MFireMode* mode = deviceClass ? deviceClass->fireModes.At(FireModeIndex()) : nullptr;
    if (!mode) return;
    MVehicle* owner = Owner();
    const cMatrix4 aim = AimMatrix();
    (void)muzzleOffset;
    cMatrix4 place = aim;
    place.SetTranslation(muzzle);
    const auto* controlled = dynamic_cast<const SGameEntity*>(owner);
    const bool local = controlled && controlled->IsOwnedByLocalPlayer(0);
    if (continuousFire) {
        if (mode->contFireEffect && !firingEffect) firingEffect = CreateEffect(mode->contFireEffect, place);
        // The local player's guns share one rumble per fire mode.
        const bool holds = mode->contRumbleUsers.count(this) != 0;
        if (mode->contFireRumble && local && !holds) mode->AddContRumbleUser(this, place);
        if (holds && !local) mode->RemoveContRumbleUser(this);
    }
    PlayAt(mode->fireEffect, aim, muzzle, false);
    // The player feels his own shots: the rumble plays where the camera stands, and the camera
    // jolts when the gun is on the unit he commands.
    if (cEffectWorld* effects = local ? cEffectWorld::Current() : nullptr) {
        cVector3 camera;
        if (mode->fireRumble && effects->CameraPosition(camera)) PlayAt(mode->fireRumble, aim, camera, false);
        if (mode->playerCameraShake != 0.0f && owner && GetPlayerUnit() == owner)
            effects->AddCameraShake(mode->playerCameraShake);
    }

    const int32_t function = deviceClass->function;
    if (owner) {
        if (function == DeviceFunction::kLightArtillery || function == DeviceFunction::kMediumArtillery ||
            function == DeviceFunction::kHeavyArtillery || function == DeviceFunction::kLightArtilleryFlak)
            owner->artilleryPause = RandomFloat(1, 0.075f, 0.225f);
        else if (function == DeviceFunction::kTorpedo)
            if (const MShipGlobals* globals = GetShipGlobals()) owner->torpedoPause = globals->GetTorpedoDelay(owner);
    }

    bool create = true;
    if (delayGroupIndex != -1) {
        MGunFireModeState* state = FireModeIndex() < static_cast<int32_t>(fireModeStates.size())
                                       ? &fireModeStates[static_cast<size_t>(FireModeIndex())]
                                       : nullptr;
        // A group whose patterns are not built yet leaves every slot empty.
        const int32_t cycle = state ? state->tracerInterval * std::max(delayGroupSize, 1) : 1;
        const int32_t value =
            state && delayGroupCounter >= 0 && delayGroupCounter < static_cast<int32_t>(state->groupPattern.size())
                ? state->groupPattern[static_cast<size_t>(delayGroupCounter)]
                : 0;
        create = value != 0;
        tracer = (value & 2) != 0;
        delayGroupCounter = cycle > 0 ? (delayGroupCounter + 1) % cycle : 0;
    }
    if (!mode->bulletClass || !create) return;
    if (IsClient() && HostCreatesOnly(*mode->bulletClass)) return;
    const int32_t amount = deviceClass->oneTimeBulletAmount;
    if (amount < 2) {
        CreateProjectile(muzzle, direction, tracer);
    } else {
        for (int32_t i = 0; i < amount; ++i)
            CreateProjectile(muzzle, MultiBulletDirection(direction, deviceClass->multiBulletConeAngle, i, amount),
                             tracer);
    }
    if (auto* single = dynamic_cast<MSTGunEntity*>(this); single && IsHost()) {
        MSTGunFireMsg message;
        message.entityId = static_cast<uint16_t>(Id());
        message.firstAngle = WrapAngle(horizontalAngle);
        message.secondAngle = WrapAngle(verticalAngle);
        message.value = static_cast<uint32_t>(single->lastFiredBarrel) & 31u;
        message.word = FireModeIndex() < static_cast<int32_t>(fireModeStates.size())
                           ? fireModeStates[static_cast<size_t>(FireModeIndex())].ammo
                           : 0;
        message.hasPair = true;
        message.pair = {throwAzimuth, throwRadius};
        const auto* flak = dynamic_cast<const MFlakGenParam*>(genParam.get());
        message.hasSingle = flak && (function == DeviceFunction::kFlak ||
                                     (function == DeviceFunction::kLightArtilleryFlak && FireModeIndex() == 1));
        if (message.hasSingle) message.single = flak->distErr;
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    }
}

SEntity* MGun::CreateProjectile(const cVector3& position, const cVector3& direction, bool tracer) {
    const MDeviceClass* deviceClass = DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(FireModeIndex()) : nullptr;
    if (!mode || !mode->bulletClass) return nullptr;
    ++projectilesCreated;
    lastProjectileTracer = tracer;
    lastShotTime = g_World ? g_World->WorldTime() : 0.0f;
    // A projectile outside every world would belong to nobody.
    if (!g_World || !g_World->worldObjects) return nullptr;
    MVehicle* owner = Owner();
    const int32_t shooterParty = owner ? owner->party : party;
    MBulletBase* part =
        mode->bulletClass->CreateProjectile(0, shooterParty, position, direction, tracer, false, genParam.get());
    if (!part) return nullptr;
    LaunchTorpedo(*part);
    SEntity& projectile = part->Entity();
    projectile.race = race;
    OnProjectileCreated(&projectile);
    if (deviceClass->addsSpeed && owner) {
        cVector3 carrier;
        owner->GetVelocity(carrier);
        part->velocity = part->velocity + carrier;
    }
    // One projectile stands for the whole delay group.
    if (delayGroupSize != 1) part->SetHitDamageMul(static_cast<float>(delayGroupSize));
    part->partyIndex = shooterParty;
    if (owner) {
        part->SetOwner(owner);
        NoteAmmunitionFired(owner, mode->bulletClass->kind);
    }
    return &projectile;
}

MTargetShot SolveTargetShot(const cVector3& start, const cVector3& aim, const cVector3& targetVelocity, float speed,
                            float speedRatio) {
    MTargetShot shot;
    const float ratio = speedRatio > 0.0f && std::isfinite(speedRatio) ? speedRatio : 1.0f;
    const cVector3 delta = aim - start;
    const bool moving = speed > 0.0f && std::isfinite(speed);
    cVector3 dir = Unit(delta);
    // Seconds of the projectile's own clock, which runs at the class's ratio.
    double classTime = 0.0;
    const double x = std::sqrt(static_cast<double>(delta.x) * delta.x + static_cast<double>(delta.z) * delta.z);
    if (start.y > aim.y && moving && x > 1e-3) {
        // Falling to the aim: the low arc through it. A shot aimed straight at the aim and then
        // moved out by its horizontal miss still comes down short of it when flat (from 10 m up,
        // 700 m off at 790 m/s, by over 100 m), and can never rise above the line to the aim, so
        // the elevation is solved outright; out of reach it is 45 degrees, the farthest.
        const double g = kGravity;
        const double v2 = static_cast<double>(speed) * speed;
        const double y = delta.y;
        const double disc = v2 * v2 - g * (g * x * x + 2.0 * y * v2);
        const double tanElevation = disc >= 0.0 ? (v2 - std::sqrt(disc)) / (g * x) : 1.0;
        dir = Unit(cVector3{static_cast<float>(delta.x / x), static_cast<float>(tanElevation),
                            static_cast<float>(delta.z / x)});
        classTime = x * std::sqrt(1.0 + tanElevation * tanElevation) / speed;
    } else if (moving) {
        // Rising to the aim (or straight down on it): a straight shot, whose only correction is
        // the target's motion.
        classTime = std::sqrt(static_cast<double>(delta.LengthSquared())) / speed;
    }
    const float t = static_cast<float>(classTime / ratio);
    const cVector3 moved = targetVelocity * t;
    // The whole shot moves with the target over the flight.
    shot.start = start + moved;
    shot.direction = dir;
    shot.flightTime = t;
    return shot;
}

SEntity* FireProjectileAtTarget(SEntity* shooter, int32_t deviceClassId, SEntity* target, const cVector3& startOffset,
                                const cVector3& aimOffset, float speed, int32_t flags) {
    if (!shooter || !target) return nullptr;
    MDeviceClass* deviceClass = GetDeviceClass(deviceClassId, false);
    MBulletClass* bulletClass = deviceClass ? deviceClass->GetDefaultBulletClass() : nullptr;
    if (!bulletClass) return nullptr;
    const cMatrix4& world = target->GetWorldMatrix();
    auto transform = [&world](const cVector3& p) {
        return cVector3{p.x * world.m[0][0] + p.y * world.m[1][0] + p.z * world.m[2][0] + world.m[3][0],
                        p.x * world.m[0][1] + p.y * world.m[1][1] + p.z * world.m[2][1] + world.m[3][1],
                        p.x * world.m[0][2] + p.y * world.m[1][2] + p.z * world.m[2][2] + world.m[3][2]};
    };
    cVector3 velocity;
    target->GetVelocity(velocity);
    const MTargetShot shot =
        SolveTargetShot(transform(startOffset), transform(aimOffset), velocity, speed, bulletClass->speedFactor);
    if (!g_World || !g_World->worldObjects) return nullptr;
    MBulletBase* part =
        bulletClass->CreateProjectile(0, shooter->party, shot.start, shot.direction, flags != 0, false, nullptr);
    if (!part) return nullptr;
    part->velocity = shot.direction * speed;
    LaunchTorpedo(*part);
    part->Entity().race = shooter->race;
    part->partyIndex = shooter->party;
    // The shooter owns its shot, a ship or a submarine as much as a plane: the hit and a kill are
    // credited to it and its hit line names it (with no owner the mission's scripted torpedo struck
    // for nobody), its own hull is clear of the shot for the owner time, and a script can take the
    // shooter's torpedoes back out of the water.
    part->SetOwner(shooter);
    return &part->Entity();
}
