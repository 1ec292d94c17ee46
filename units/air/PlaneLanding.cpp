// The plane's landing sites and its three state steps: flight, runway and water; the late step.
#include "units/air/Plane.h"

#include "environment/WaterEnvironment.h"
#include "net/messages/PlaneMsgs.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneSession.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/UnitOrderType.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLocalOnly = 1;

float WaterHeightAt(float x, float z) {
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    return water ? water->GetWaterHeight(x, z) : 0.0f;
}

float WrapLandingAngle(float a) {
    constexpr float kPi = 3.14159265f;
    while (a > kPi)
        a -= 2.0f * kPi;
    while (a <= -kPi)
        a += 2.0f * kPi;
    return a;
}

cVector3 TransformPoint(const cMatrix4& m, const cVector3& p) {
    return m.Axis(0) * p.x + m.Axis(1) * p.y + m.Axis(2) * p.z + m.Translation();
}

} // namespace

float MPlane::GetSurfaceHeightAt(float x, float z) const {
    if (!world) return -1000.0f;
    for (SEntity* entity : world->TypeList(EntityType::kLandscape)) {
        const auto* landscape = dynamic_cast<const MLandscape*>(entity);
        if (!landscape) continue;
        const float h = landscape->GetWorldHeightAt(x, z);
        if (h > -1000.0f) return h;
    }
    return -1000.0f;
}

void MPlane::UpdateSurfaceContact() {
    const cVector3 p = flight.matrix.Translation();
    const AirBaseRunway* runway = baseEntity;
    float runwayHeight = 0.0f;
    const bool overStrip = runway && baseInRange && runway->ZoneTest(p, runwayHeight);
    flight.hasRunway = runway != nullptr;
    flight.onRunway = overStrip;
    flight.runwayHeading = runway ? runway->Direction() : 0.0f;
    flight.runwayLength = runway ? runway->Length() : 0.0f;
    flight.runwayAlong = runway ? runway->ToRunwayFrame(p).z : 0.0f;
    flight.runwayOnShip = runway && runway->IsCarrier();
    if (overStrip) {
        flight.heightAboveSurface = runwayHeight;
        return;
    }
    const float below = std::max(GetSurfaceHeightAt(p.x, p.z), WaterHeightAt(p.x, p.z));
    flight.heightAboveSurface = p.y - below;
}

bool MPlane::CanTakeContactDamage() const {
    if (externallyDriven) return movieCollision;
    const int32_t state = flight.planestate;
    if ((state != 4 && state != 6 && state != 7) || launchTimer > 0.0f) return false;
    if (invincible > 0) {
        const int32_t slot = MNetEntity::RoleOwnerSlot(*this, 0);
        if (slot >= 8 || MNetEntity::GetPlayerSlotFlag(slot)) return false;
    }
    return true;
}

// The traffic list of the base that owns the runway, while that runway still stands.
static MAirBaseTraffic* TrafficOf(AirBaseRunway* runway) {
    if (!runway) return nullptr;
    const auto& all = AirBaseRunway::All();
    if (std::find(all.begin(), all.end(), runway) == all.end()) return nullptr;
    MAirBase* base = runway->AirBase();
    return base ? base->Traffic() : nullptr;
}

void MPlane::SetBaseEntity(AirBaseRunway* runway) {
    if (runway == baseEntity) return;
    if (MAirBaseTraffic* old = TrafficOf(baseEntity)) {
        old->RemovePlane(this);
        old->RequestPurge();
    }
    baseEntity = runway;
    if (MAirBaseTraffic* traffic = TrafficOf(runway)) traffic->AddPlane(this);
}

void MPlane::UpdateLandingSite(float dt) {
    if (dt > 0.5f)
        landingCheckTimer -= 0.5f;
    else if (dt < 0.0f)
        landingCheckTimer = -1.0f;
    else
        landingCheckTimer -= dt;
    const cVector3 position = GetWorldMatrix().Translation();
    if (landingCheckTimer < 0.0f && active && !deadMeat && !removalPending && !frozen) {
        float distance = 0.0f;
        SetBaseEntity(AirBaseRunway::FindLandingStrip(party, this, distance, false, true));
        if (baseEntity) {
            baseInRange = distance < 1000.0f;
        } else {
            onRunway = false;
            baseInRange = false;
            runwayDistance = 999.0f;
        }
        const bool wheeled = planeClass && planeClass->minWaterSpd != 0.0f;
        if (wheeled && GetGameFlow() && GetGameFlow()->State() == cGameFlow::kStateInGame) {
            bool down = false;
            const int32_t state = flight.planestate;
            if (state == 6) {
                down = false;
            } else if (gearsCommand == 1 || gearsCommand == 2) {
                down = gearsCommand == 1;
            } else if (state != 7) {
                down = true;
            } else if (flight.planeflown <= planeClass->gearsPullTime) {
                down = true;
            } else if (SquadronAttacks()) {
                // A squadron on an attack run passes over its base with the gear up.
                down = false;
            } else if (baseEntity && baseInRange && baseEntity->Party() == party && baseEntity->IsUsable() &&
                       baseEntity->TakesPlane(this) && std::fabs(roll) < 1.0f) {
                down = IsOnApproach(*baseEntity, position);
            }
            gearsDownCommanded = down;
        }
        landingCheckTimer = (distance - 200.0f) * 0.004f;
    }
    if (baseInRange && baseEntity) {
        onRunway = baseEntity->ZoneTest(position, runwayDistance);
    } else {
        baseInRange = false;
        onRunway = false;
        runwayDistance = 1000.0f;
    }
}

bool MPlane::SquadronAttacks() const {
    const MPlaneSquadron* wing = MPlaneSquadron::FromEntity(Squadron());
    const MSquadronGameUnit* unit = wing ? wing->GameUnit() : nullptr;
    const UnitOrderType* order = unit ? unit->GetCurrentOrder() : nullptr;
    return order && order->IsAttack();
}

bool MPlane::IsOfPlayersSquadron() const {
    const MPlaneSquadron* wing = MPlaneSquadron::FromEntity(Squadron());
    return wing && wing->ownerSlot < 8 && !MNetEntity::GetPlayerSlotFlag(wing->ownerSlot);
}

bool MPlane::IsOnApproach(const AirBaseRunway& runway, const cVector3& position) const {
    const float L = runway.Length();
    const float W = runway.Width();
    const cVector3 p = runway.ToRunwayFrame(position);
    const float u = 2.5f * GetPlaneGlobals()->pilot.landing.approachDist + 0.5f * L;
    const float v = 0.5f * L - p.z;
    if (!(v > 0.0f && v <= u && p.y <= 5.0f + 0.2f * v)) return false;
    if (std::max(0.0f, std::fabs(p.x) - 0.8f * W) / v > 0.8f) return false;
    const float t = std::clamp((v / u - 0.3f) / 0.5f, 0.0f, 1.0f);
    const float limit = 0.34906587f + t * (0.87266463f - 0.34906587f);
    return std::fabs(WrapLandingAngle(heading - runway.Direction())) < limit;
}

void MPlane::FlightStep(float dt) {
    DeadStep(dt);
    if (flight.planestate != PlaneState::kFlying) return;
    if (frozen) latchedGunFire = false;
    if (latchedGunFire != shootingListIn) {
        if (latchedGunFire)
            AddToShootingList();
        else
            RemoveFromShootingList();
    }
    const cVector3 p = GetWorldMatrix().Translation();
    // The lowest point of the model is under the surface.
    const float swim = planeClass ? planeClass->swimHeight + planeClass->floatOffset : 0.0f;
    const bool inWater = p.y < WaterHeightAt(p.x, p.z) + swim;
    if (deadMeat) {
        if (PlaneDecides() && !splashed && p.y < 3.0f) {
            SetFailure("splash");
            splashed = true;
        }
        if (inWater) StartWaterImpactEffect();
        return;
    }
    UpdateLandingSite(dt);
    const bool gearsReady = !partAnims || !partAnims->gears.moving || partAnims->gears.currentState >= 1.0f;
    if (onRunway && planeClass && runwayDistance <= planeClass->wheelHeight && flight.planeflown > 10.0f &&
        gearsReady && dynamics->V.y > -6.0f) {
        MPlaneTouchdownMsg touchdown;
        touchdown.entityId = Id();
        MNetEntity::PostMessage(this, touchdown, kLocalOnly);
        return;
    }
    if (inWater) OnWaterContact();
}

void MPlane::RunwayStep(float dt) {
    UpdateLandingSite(dt);
    if (!flight.planelanded && partAnims) partAnims->wings.SetTarget(1);
    if (deadMeat) {
        runwayDeathTimer -= dt;
        if (!playerControllable) runwayDeathTimer = std::min(runwayDeathTimer, 5.0f);
        if (runwayDeathTimer <= 0.0f && PlaneDecides()) {
            SetFailure("explosion");
            return;
        }
    }
    // A player may take over a plane that rolls for take-off, not one that has landed or taxis on
    // its path; a plane of another's squadron only once it rolls fast enough to be flown.
    playerControllable = !flight.planelanded && flight.planestate != PlaneState::kRunwayOnPath;
    if (playerControllable && !IsOfPlayersSquadron())
        playerControllable = GetSpeed() > GetPlaneGlobals()->airField.playerControlSpd;
    DeadStep(dt);
    if (destroyed) return;
    if (flight.planestate == 5) return;
    if (PlaneDecides() && planeClass && runwayDistance > planeClass->wheelHeight + 0.8f && dynamics->V.y > 0.1f) {
        MPlaneTakeoffMsg takeoff;
        takeoff.entityId = Id();
        MNetEntity::PostMessage(this, takeoff, kLocalOnly);
        return;
    }
    if (onRunway) return;
    if (baseEntity && baseEntity->IsCarrier()) {
        MPlaneTakeoffMsg takeoff;
        takeoff.entityId = Id();
        MNetEntity::PostMessage(this, takeoff, kLocalOnly);
    } else if (PlaneDecides()) {
        pendingCrash = 2;
    }
}

void MPlane::OnWaterContact() {
    const bool wheeled = planeClass && planeClass->minWaterSpd != 0.0f;
    if (wheeled && !CanTakeContactDamage()) return;
    // A recon plane set down gently on the water by its player, engines idle, after it had flown.
    constexpr int32_t kReconType = 20;
    constexpr int32_t kReconOnWater = 3;
    if (IsType(kReconType) && active && !deadMeat && !removalPending && !frozen && ownerSlot != 8 &&
        GetSpeed() < 8.0f && pwrInput < 0.1f && reachedAltitude)
        ReportToScoring(kReconOnWater);
    const bool upright = GetWorldMatrix().Axis(1).y > 0.8f;
    if (!(!wheeled && upright) && PlaneDecides()) SetFailure("powerlost");
    if (destroyed || flight.planestate == PlaneState::kWater) return;
    if (PlaneSessionMode() == 2) {
        const int32_t s = flight.planestate;
        if (s == 4 || s == 5 || s == 7) SetStateLocal(PlaneState::kWater);
    } else {
        PostChangeState(PlaneState::kWater);
    }
}

void MPlane::WaterStep(float dt) {
    DeadStep(dt);
    if (destroyed) return;
    const sPlaneDynamicsTuning::sWater& water = GetPlaneGlobals()->dynamics.water;
    const float y = GetWorldMatrix().Translation().y;
    if (deadMeat && PlaneDecides() && !splashed && y < 3.0f && planeClass) {
        if (dynamics->speed > planeClass->maxWaterSpd || dynamics->V.y < -water.maxVSpd ||
            pitch < -water.maxDownPitch || pitch > water.maxUpPitch || std::fabs(roll) > water.maxRoll) {
            SetFailure("splash");
            splashed = true;
        }
    }
    if (deadMeat && !sunk) {
        dynamics->StartFalling(true);
        explosionDelay = 99.0f;
    }
    const float depth = dynamics->WaterStep(dt, flight.planewaterfill);
    const float floatOffset = planeClass ? planeClass->floatOffset : 0.0f;
    bool touching = floatOffset + 1.5f > -depth;
    if (!touching && planeClass) {
        const cMatrix4& m = GetWorldMatrix();
        for (const cVector3& point : collisionParts) {
            const cVector3 w = TransformPoint(m, point);
            if (w.y < GetSurfaceHeightAt(w.x, w.z)) {
                touching = true;
                break;
            }
        }
    }
    if (planeClass) {
        const float speed = dynamics->speed;
        const float fast = GetPlaneGlobals()->dynamics.spd.levelFlight * planeClass->stallSpd;
        const float slow = water.normalYawControlSpd;
        const float t = fast != slow ? std::clamp((speed - slow) / (fast - slow), 0.0f, 1.0f) : 0.0f;
        const float limit = water.maxDepth * (1.0f - 0.5f * t);
        if (depth > limit && PlaneDecides()) {
            SetFailure("powerlost");
            return;
        }
        const bool wheeled = planeClass->minWaterSpd != 0.0f;
        if (wheeled && depth + 0.5f > 0.0f && speed < planeClass->minWaterSpd)
            flight.planewaterfill += (depth + 0.5f) * (1.0f - speed / planeClass->minWaterSpd);
    }
    if (touching || flight.planestate == PlaneState::kFlying) return;
    if (PlaneSessionMode() == 2) {
        SetStateLocal(PlaneState::kFlying);
    } else {
        MPlaneChangeStateMsg change;
        change.entityId = Id();
        change.oldState = 6;
        change.newState = 7;
        MNetEntity::PostMessage(this, change, 7);
    }
}

void MPlane::StartAirborne() {
    if (flight.planestate == PlaneState::kLifting) {
        InvalidateWorldMatrix();
        dynamics->SetForwardSpeed(0.0f);
        UpdateActivation();
        return;
    }
    cMatrix4 placed = GetWorldMatrix();
    cVector3 p = placed.Translation();
    const bool floatplane = planeClass && planeClass->minWaterSpd == 0.0f;
    const bool onWater = floatplane && p.y < planeClass->height - 0.5f;
    flight.planelanded = false;
    landingRollDone = false;
    flight.planewaterfill = 0.0f;
    flight.planestate = onWater ? PlaneState::kWater : PlaneState::kFlying;
    // Airborne from the start: the gear is up at once.
    flight.planeflown = onWater ? 0.0f : 3600.0f;
    ApplyStateEffects(true);
    if (onWater) {
        p.y = WaterHeightAt(p.x, p.z) + planeClass->swimHeight;
        placed.SetTranslation(p);
        PlaceInWorld(placed);
    }
    flight.matrix = flight.previousMatrix = GetWorldMatrix();
    dynamics->SetForwardSpeed(onWater || !planeClass ? 0.0f : planeClass->travelSpeed);
    UpdateActivation();
}
