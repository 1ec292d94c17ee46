// The plane's late step, its attitude helpers and the effects that follow its height and controls.
#include "units/air/Plane.h"
#include "units/classes/VehicleClass.h"

#include "core/DebugLog.h"
#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "net/messages/PlaneMsgs.h"
#include "units/bases/AirBaseRunway.h"
#include "units/BulletClass.h"
#include "units/RepairZone.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/DamageSmoke.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneSession.h"
#include "units/air/PlaneWanderer.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/ScoringEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kPiF = 3.14159265f;

float WrapHeading(float a) {
    while (a > kPiF)
        a -= 2.0f * kPiF;
    while (a <= -kPiF)
        a += 2.0f * kPiF;
    return a;
}

float Heading2Pi(float x, float z) {
    float e = kPiF / 2.0f - std::atan2(z, x);
    if (e < 0.0f) e += 2.0f * kPiF;
    if (e >= 2.0f * kPiF) e -= 2.0f * kPiF;
    return e;
}

} // namespace

float MPlane::ContrailIntensity(float height) {
    if (height <= 598.0f) return 0.0f;
    return std::clamp((height - 598.0f) / 300.0f, 0.0f, 1.0f);
}

void MPlane::ParseControlSurfaces(const std::vector<const char*>& partNames) {
    for (auto& list : controlSurfaces)
        list.clear();
    for (const char* name : partNames) {
        if (!name) continue;
        const char* blank = std::strchr(name, ' ');
        const std::string word(name, blank ? static_cast<size_t>(blank - name) : std::strlen(name));
        int32_t kind = -1;
        if (word == "aileron_l")
            kind = 0;
        else if (word == "aileron_r")
            kind = 1;
        else if (word == "elevator" || word == "elevator_l" || word == "elevator_r")
            kind = 2;
        else if (word == "rudder")
            kind = 3;
        if (kind < 0) continue;
        std::vector<ControlSurface>& list = controlSurfaces[static_cast<size_t>(kind)];
        // Four of a kind fill the plane's slots; a model with more keeps the first four.
        if (list.size() >= kMaxControlSurfaces) {
            DebugPrintf("MPlane: more than %zu control surfaces of kind %d; \"%s\" is ignored", kMaxControlSurfaces,
                        kind, name);
            continue;
        }
        ControlSurface surface;
        surface.kind = kind;
        surface.maxAngle = kind < 2 ? 0.5235988f : 0.2617994f;
        if (blank) {
            char* end = nullptr;
            const float degrees = std::strtof(blank + 1, &end);
            if (end != blank + 1 && std::isfinite(degrees)) surface.maxAngle = degrees * (kPiF / 180.0f);
        }
        list.push_back(surface);
    }
}

bool MPlane::IsReleaseAttitudeOk() const {
    for (const MBombPlatformEntity* platform : PlatformEntities()) {
        if (!platform->CarriesKind(42)) continue;
        if (platform->CarriesKind(51) && platform->Guidance() <= 0.0f) return true;
        break;
    }
    const float m = std::max(0.0f, 1.3962635f - std::fabs(pitch));
    return !(pitch > -0.87266463f && std::fabs(roll) > m);
}

float MPlane::GetEffectiveHeading(float pitchFrom, float pitchTo) const {
    const float d = LerpClamped(pitchFrom, 0.0f, pitchTo, 1.0f, std::fabs(pitch));
    if (d == 0.0f) return heading;
    const cVector3 up = flight.matrix.Axis(1);
    const float e = Heading2Pi(up.x, up.z);
    return WrapHeading(heading + d * WrapHeading(e - heading));
}

float MPlane::SteerStrength(const cVector3& direction, float strength) const {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length <= 0.0f) return strength;
    const cVector3 d = direction * (1.0f / length);
    if (std::fabs(d.x) + std::fabs(d.z) <= 0.1f) return strength;
    const float e = Heading2Pi(d.x, d.z);
    return strength * LerpClamped(0.2617994f, 1.0f, 1.0471976f, 0.4f, std::fabs(WrapHeading(e - heading)));
}

bool MPlane::IsNearSurface() const {
    const float h = flight.heightAboveSurface;
    if (h < 10.0f) return true;
    const float vs = dynamics->V.y;
    if (vs >= 0.0f) return false;
    const float pitchSpd = planeClass ? planeClass->pitchSpd : 0.0f;
    const float t = (pitch < 0.0f && pitchSpd > 0.0f) ? 3.0f - 0.8f * pitch / pitchSpd : 3.0f;
    return h + vs * t < 10.0f;
}

void MPlane::SinkCheck() {
    if (!sunk) {
        const cMatrix4& world = GetWorldMatrix();
        for (const cVector3& point : collisionParts) {
            cVector3 at;
            TransformPoint(at, point, world);
            if (at.y < kSunkDepth) {
                sunk = true;
                break;
            }
        }
    }
    // What the racks still carry goes with the plane once it is under.
    for (MBombPlatformEntity* platform : PlatformEntities()) {
        for (SEntity* child = platform->firstChild; child;) {
            SEntity* next = child->nextSibling;
            if (!child->removalPending && child->GetWorldPosition().y < 0.0f) child->Remove(1);
            child = next;
        }
    }
}

void MPlane::LateStep(float dt) {
    if (!active || destroyed) return;
    launchTimer -= dt;
    const bool decides = PlaneDecides();
    const cVector3 p = GetWorldMatrix().Translation();
    if (deadMeat && p.y < kSinkCheckHeight) SinkCheck();
    if (!formationFlight) {
        if (PlaneSessionMode() == 0) {
            wanderer->Step(dt);
            flight.wanderVelocity = wanderer->drift;
            flight.extraRoll = wanderer->roll;
        }
        if (decides && planeClass && planeClass->minWaterSpd == 0.0f) {
            // A floatplane set down in a repair zone of its side is mended and rearmed once on
            // arrival; the zone is let go when it leaves the water.
            RepairZoneArea* zone =
                flight.planestate == PlaneState::kWater ? FindRepairZone(this, party, p) : nullptr;
            if (zone && !repairZone) {
                ResetDamage();
                ReloadAll();
            }
            repairZone = zone;
        }
        if (decides && !externallyDriven) {
            if (p.y < -30.0f) {
                Remove(1);
                return;
            }
            if (flight.planestate == PlaneState::kFlying && flight.heightAboveSurface < 30.0f &&
                GetSurfaceHeightAt(p.x, p.z) > p.y)
                pendingCrash = 2;
        }
        ordnanceSpeedMul = 1.0f;
        const sPlaneDynamicsTuning::sSpdMultipliers& spd = GetPlaneGlobals()->dynamics.spd;
        for (const MBombPlatformEntity* platform : PlatformEntities()) {
            if (!platform->CarriesKind(42)) continue;
            if (IsEntityType16Or22(this))
                ordnanceSpeedMul = spd.levelBombSlowMul;
            else if (platform->CarriesKind(43))
                ordnanceSpeedMul = spd.torpedoBombSlowMul;
            else if (platform->CarriesKind(44))
                ordnanceSpeedMul = spd.depthChargeSlowMul;
            else
                ordnanceSpeedMul = spd.diveBombSlowMul;
            break;
        }
    }
    if (decides && deadMeat && (flight.planestate < 4 || flight.planestate > 7)) pendingCrash = 2;
    if (decides && flight.planelanded && (flight.planestate == 6 || flight.planestate == 7)) flight.planelanded = false;
    // On the runway only a squadron's leader counts as landed: its wingmen roll in behind it.
    if (decides && flight.planelanded && flight.planestate == PlaneState::kRunway && squadronIndex != 0 && Squadron())
        ClearLanded();
    // Parked for good by its pilot: every machine sees it go into the base it stands on.
    if (!replayingSync && !formationFlight && parkedHidden) {
        parkedHidden = false;
        SEntity* base = baseEntity ? baseEntity->BaseEntity() : nullptr;
        MPlaneDisappearMsg message;
        message.entityId = Id();
        message.otherId = static_cast<uint16_t>(base ? base->Id() & 0xFFF : 0);
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers);
        if (destroyed) return;
    }
    if (!replayingSync && !formationFlight && pendingCrash != 0) {
        const uint8_t crash = pendingCrash;
        pendingCrash = 0;
        // A crash, a power loss or a collision is the pilot's loss, not a kill.
        if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr) scoring->OnUnitLost(this);
        SetFailure(crash == 1 ? "powerlost" : "explosion");
        if (destroyed) return;
    }
    // A frozen plane only keeps the HUD's record.
    if (frozen) {
        UpdateHudFlags();
        return;
    }
    if (!formationFlight) {
        if (decides && !replayingSync && !someFailure && !deadMeat && IsInMotionState()) BombingStep(dt);
        if (planeClass && planeClass->turboTime > 0.0f) {
            if (turboActive) {
                turboCharge -= dt / planeClass->turboTime;
                if (turboCharge <= 0.0f) {
                    turboCharge = 0.0f;
                    turboLocked = true;
                }
            } else if ((!IsType(kKamikazeTypeCode) || hasPilotGuns) && planeClass->turboRechargingTime > 0.0f) {
                turboCharge = std::min(1.0f, turboCharge + dt / planeClass->turboRechargingTime *
                                                           MPowerupManager::GetMultiplierChecked(kTurboPowerup, this));
            }
        }
        switch (flight.planestate) {
        case PlaneState::kFlying:
            FlightStep(dt);
            break;
        case PlaneState::kRunway:
        case PlaneState::kRunwayOnPath:
            RunwayStep(dt);
            break;
        case PlaneState::kWater:
            WaterStep(dt);
            break;
        default:
            break;
        }
        if (destroyed) return;
        ProjectileScene scene = ProjectileScene::FromGame();
        if (CollisionStep(scene, dt) != 0 && destroyed) return;
    }
    if (GetWorldMatrix().Translation().y >= 30.0f) reachedAltitude = true;
    damageSmoke->Update(dt);
    UpdateHudFlags();
}

// --- The frame update and the wing effects ---

void MPlane::Update(float dt) {
    UpdateCockpitView();
    UpdateDamageLevels(dt);
    // The director hands the gunners their targets on the main thread, between the world steps
    // that turn and fire the guns; a dead plane let it go already.
    if (helperBot && !deadMeat) helperBot->Update(dt);
    const int32_t state = flight.planestate;
    if (!playerControllable && (state == PlaneState::kFlying || state == PlaneState::kWater)) playerControllable = true;
    // The vehicle's part of the frame update has run (MVehicle::UpdateFrame); the border zone
    // belongs to it.
    UpdateBorderZone(dt);
    if (formationFlight) return;
    if (partAnims) {
        // Kamikaze ordnance rides with the bay open; otherwise the doors follow the release.
        if (HasOrdnanceKind(47)) {
            partAnims->bayDoor.Jump(1);
        } else {
            const bool releasing = bayDoorTrgState || bombing || numBombsTriggered != 0;
            partAnims->bayDoor.SetTarget(releasing && ReadHudFlags().bayArmed ? 1 : 0);
        }
        const bool wheeled = planeClass && planeClass->minWaterSpd != 0.0f;
        if (state == PlaneState::kFlying || (state == PlaneState::kWater && wheeled)) {
            partAnims->gears.SetTarget(gearsDownCommanded ? 1 : 0);
        } else {
            gearsDownCommanded = true;
            partAnims->gears.Jump(1);
        }
    }
    UpdateWingEffects(dt);
    if (GetWorldMatrix().Translation().y >= 30.0f)
        reachedAltitude = true;
    else
        UpdateLowAltitudeEffects();
}

bool MPlane::WantsWingTipVapour() const {
    if (externallyDriven && wingTipEffectForced) return true;
    return dynamics->speed >= kWingTipVapourSpeed && std::fabs(pitchInput) >= 0.9f && !deadMeat;
}

void MPlane::StopEffect(cEffect*& effect) {
    if (!effect) return;
    effect->Stop();
    effect->Release();
    effect = nullptr;
}

void MPlane::UpdateWingEffects(float dt) {
    const cMatrix4& world = GetWorldMatrix();
    const float height = world.Translation().y;
    // The class's wing-tip effect, asked for only when one starts (the library hands a reference
    // that the started effect keeps its own of).
    auto start = [&](const cVector3& point) -> cEffect* {
        cEffectDef* def = planeClass ? GetEffectById(planeClass->wingTipEfx, false) : nullptr;
        if (!def) return nullptr;
        cEffect* effect = CreateEffect(def, PlacedAt(world, point));
        def->Release();
        return effect;
    };

    // Contrails above 598 m, thickening over the next 300 m.
    if (height > 598.0f) {
        const float intensity = ContrailIntensity(height);
        for (size_t i = 0; i < contrailCount; ++i) {
            cEffect*& effect = contrailEffects[i];
            if (!effect) effect = start(contrailPoints[i]);
            if (effect) effect->SetLevel(intensity);
        }
    } else {
        for (cEffect*& effect : contrailEffects)
            StopEffect(effect);
    }

    // Wing-tip vapour fades in to half strength while the plane pulls hard, and out again.
    if (wingTipEffects.size() != wingTipPoints.size()) wingTipEffects.resize(wingTipPoints.size(), nullptr);
    const bool wanted = WantsWingTipVapour();
    for (size_t i = 0; i < wingTipEffects.size(); ++i) {
        cEffect*& effect = wingTipEffects[i];
        if (wanted) {
            if (effect) {
                effect->SetLevel(ApproachLevel(effect->Level(), 0.5f, dt));
            } else if ((effect = start(wingTipPoints[i])) != nullptr) {
                effect->SetLevel(0.0f);
            }
        } else if (effect) {
            effect->SetLevel(ApproachLevel(effect->Level(), 0.0f, dt));
            if (effect->Level() <= 0.0f) StopEffect(effect);
        }
    }

    // The running ones follow their points.
    for (size_t i = 0; i < contrailCount; ++i)
        if (contrailEffects[i]) contrailEffects[i]->SetLocalMatrix(PlacedAt(world, contrailPoints[i]));
    for (size_t i = 0; i < wingTipEffects.size(); ++i)
        if (wingTipEffects[i]) wingTipEffects[i]->SetLocalMatrix(PlacedAt(world, wingTipPoints[i]));
}

void MPlane::StopWingEffects() {
    for (cEffect*& effect : contrailEffects)
        StopEffect(effect);
    for (cEffect*& effect : wingTipEffects)
        StopEffect(effect);
}

void MPlane::StartWaterImpactEffect() {
    if (waterImpactStarted) return;
    waterImpactStarted = true;
    if (!kamikazeBullet || !kamikazeBullet->impactEffects.water) return;
    waterImpactEffect = CreateEffectAt(kamikazeBullet->impactEffects.water, GetWorldMatrix().Translation());
    if (!waterImpactEffect) return;
    // The burst carries the plane's speed; the plane sets it, the effect does not measure it.
    waterImpactEffect->trackVelocity = 0;
    waterImpactEffect->velocity = dynamics->V;
}

void MPlane::ReleaseWaterImpactEffect() {
    if (!waterImpactEffect) return;
    // A one-shot burst: let go, it plays out and the effect registry drops it.
    waterImpactEffect->autoRelease = true;
    waterImpactEffect->Release();
    waterImpactEffect = nullptr;
}

void MPlane::UpdateLowAltitudeEffects() {
    const cMatrix4& world = GetWorldMatrix();
    const float height = world.Translation().y;
    if (waterImpactEffect) {
        if (height > -5.0f && !waterImpactEffect->stopped && !waterImpactEffect->IsFinished())
            waterImpactEffect->SetPosition(world.Translation());
        else
            ReleaseWaterImpactEffect();
    }
    // From 20 m up nothing is touched: the effects were stopped on the way up through 14 to 20 m.
    if (!(height < 20.0f)) return;
    if (!(height < 14.0f)) {
        for (LowAltitudeEffect& entry : lowAltitudeEffects)
            if (entry.effect && !entry.effect->stopped) entry.effect->Stop();
        return;
    }
    for (LowAltitudeEffect& entry : lowAltitudeEffects) {
        const cVector3 p = world.Translation() + PlaneToWorld(entry.point, world);
        const float ground = GetSurfaceHeightAt(p.x, p.z);
        const float above = p.y - ground;
        // Only a point just over the ground (or a little into it) raises dust or spray.
        if (above < 0.1f && above > -4.0f) {
            if (!entry.effect) {
                cEffectDef* def = GetEffectById(entry.effectId, false);
                if (!def) continue;
                entry.effect = CreateEffect(def, PlacedAt(world, entry.point));
                def->Release();
                if (!entry.effect) continue;
            } else if (entry.effect->stopped) {
                entry.effect->Start();
            }
        } else if (entry.effect && !entry.effect->stopped) {
            entry.effect->Stop();
        }
        if (!entry.effect) continue;
        entry.effect->SetPosition({p.x, ground + 0.1f, p.z});
        entry.effect->strength = dynamics->speed;
    }
}

void MPlane::StopLowAltitudeEffects() {
    for (LowAltitudeEffect& entry : lowAltitudeEffects)
        StopEffect(entry.effect);
    ReleaseWaterImpactEffect();
}

float MPlane::ApproachLevel(float level, float target, float step) {
    if (std::fabs(target - level) <= step) return target;
    return level + (target > level ? step : -step);
}

cMatrix4 MPlane::PlacedAt(const cMatrix4& world, const cVector3& point) {
    cMatrix4 at = world;
    at.SetTranslation(world.Translation() + PlaneToWorld(point, world));
    return at;
}
