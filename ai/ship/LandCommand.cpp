#include "ai/ship/LandCommand.h"

#include "ai/map/AiMap.h"
#include "ai/ship/NavigatorCore.h"
#include "core/LockGuard.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/UnitOrderType.h"
#include "units/buildings/CommandBuilding.h"
#include "units/naval/LandingShip.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>

namespace {

// The landing ship's type code.
constexpr int32_t kLandingShipType = 12;
// A landing point is kept this far outside the land; the final run aims 100 m beyond the point.
constexpr float kPointMargin = 10.0f;
constexpr float kRunOn = 100.0f;
// Inside max(300, two turn radii) the ship counts as landed on a closer test.
constexpr float kNearTest = 300.0f;
constexpr float kNearSq = 12000.0f;

MCommandBuilding* BuildingOf(SEntity* entity) {
    return entity && entity->IsType(MCommandBuilding::kTypeCode) ? dynamic_cast<MCommandBuilding*>(entity) : nullptr;
}

} // namespace

LandingPoint* LandCommand::ChooseZoneAgain(MLandingShip& ship, LandingPoint* zone, SEntity* orderTarget) {
    MCommandBuilding* building = zone ? BuildingOf(zone->GetCommandBuilding()) : nullptr;
    if (!building) building = BuildingOf(orderTarget);
    if (!building) return zone;
    cLockGuard guard(building->Lock());
    LandingPoint* picked = building->FindLandingPoint(&ship, false);
    if (!picked) return zone;
    if (picked != zone) {
        building->MoveReservation(&ship, picked);
        ship.AssignLandingPoint(picked, building);
    }
    return picked;
}

const UnitOrderType* LandCommand::GetOrderType() const {
    return &g_orderKinds.land;
}

float LandCommand::BeachingThrottle(float headingError) {
    return LerpClamped(0.2617994f, 1.0f, kLandedHeadingError, 0.5f, std::fabs(headingError));
}

void LandCommand::OnEnter() {
    landed = false;
    retryTimer = 1.0f;
    throttleTimer = 0.0f;
    // Landing ships launched together hold back by their own delay so that they reach the beach
    // one after the other.
    if (core.ship && core.ship->IsType(kLandingShipType))
        if (const auto* lander = dynamic_cast<const MLandingShip*>(core.ship))
            throttleTimer = lander->GetLandingDelay();
    if (core.ship && core.ship->hull) core.ship->hull->SetLandingMode(0);
}

void LandCommand::Update(float dt) {
    MShip* ship = core.ship;
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    if (!unit) return;
    NavigatorSteering& steering = core.steering;
    const cVector3 target = unit->GetCurrentTarget().GetPosition();
    landingPoint = {target.x, target.z};
    const cVector3 at3 = ship->GetWorldPosition();
    const cVector2 at{at3.x, at3.z};
    const bool landingShip = ship->IsType(kLandingShipType);
    auto* lander = landingShip ? dynamic_cast<MLandingShip*>(ship) : nullptr;
    LandingPoint* zone = lander ? lander->GetLandingPoint() : nullptr;
    if (zone && zone->GetLandingShip() && zone->GetLandingShip() != ship) {
        // Another ship holds it now.
        lander->AssignLandingPoint(nullptr, nullptr);
        zone = nullptr;
    }
    if (!landed) {
        retryTimer -= dt;
        if (retryTimer < 0.0f || !zone) {
            retryTimer = RandomFloat(1, kRetryMin, kRetryMax);
            if (lander) {
                LandingPoint* chosen = ChooseZoneAgain(*lander, zone, unit->GetCurrentTarget().GetEntity());
                if (chosen != zone) headingFixed = false;
                zone = chosen;
            }
        }
    }
    if (zone) {
        cVector3 approach;
        const cVector3& point = zone->GetApproachPoint(approach, at3, steering.ship.classDepth, kZoneApproach);
        landingPoint = {point.x, point.z};
    }
    if (landingShip && !landed) {
        const cVector2 to = Sub2(landingPoint, at);
        if (LengthSq2(to) < kLandedRadiusSq &&
            std::fabs(AngleDiff(to.Heading(), ship->heading)) < kLandedHeadingError) {
            landed = true;
        } else {
            const AiMap* map = GetAiMap();
            const cVector2 point =
                map ? map->PushOut(landingPoint, kPointMargin, steering.ship.classDepth) : landingPoint;
            steering.landAvoidance = true;
            steering.MoveTo(point, false, false);
            steering.shipAvoidanceClass = NavigatorSteering::kAvoidEveryShip;
            const float turnRadius = ship->GetTurnRadiusAt(1.0f);
            const float near = std::max(kNearTest, 2.0f * (std::isfinite(turnRadius) ? turnRadius : 0.0f));
            const float pointXZ[2] = {point.x, point.y};
            if (LengthSq2(Sub2(point, at)) < near * near &&
                (IsNearRoutePoint(pointXZ) || steering.IsNearGoal(point) || LengthSq2(Sub2(point, at)) < kNearSq))
                landed = true;
            if (throttleTimer > -1.0f) {
                throttleTimer -= dt;
                core.speedFactor = LerpClamped(-1.0f, 1.0f, 0.0f, 0.0f, throttleTimer);
            } else {
                core.speedFactor = 1.0f;
            }
            return;
        }
    }
    retryTimer = 99.0f;
    steering.landAvoidance = false;
    steering.shipAvoidanceClass = NavigatorSteering::kNoShips;
    if (headingFixed) {
        landingPoint = Add2(landingPoint, Scale2({std::sin(landingHeading), std::cos(landingHeading)}, kRunOn));
    } else {
        landingHeading = Sub2(landingPoint, at).Heading();
        if (LengthSq2(Sub2(landingPoint, at)) < kRunOn * kRunOn) headingFixed = true;
    }
    steering.HoldHeading(landingHeading);
    steering.goal.active = false;
    steering.goal.direction = 0;
    const float throttle = BeachingThrottle(AngleDiff(landingHeading, ship->heading));
    steering.goal.throttle = throttle;
    core.speedFactor = throttle;
}

void LandCommand::DrawDebugText(int32_t, int32_t) {}
