#include "units/naval/CargoShip.h"

#include "net/MultiPlayer.h"
#include "units/UnitOrderType.h"
#include "units/buildings/CommandBuilding.h"
#include "world/CaptureWarnings.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"

#include <cmath>

void MCargoShip::Step(float dt) {
    MShip::Step(dt);
    if (!active || deadMeat || removalPending) return;
    StepBuildingCheck(dt);
}

bool MCargoShip::NavigatorIdle() const {
    if (!navigator) return false;
    const UnitOrderType* order = GetActiveOrder();
    if (order && order->NeedsTarget()) return false;
    return std::fabs(GetForwardSpeed()) < kStillSpeed;
}

bool MCargoShip::StepBuildingCheck(float dt) {
    bool warned = false;
    if (checkTimer > 1.0f && NavigatorIdle()) {
        int32_t error = 0;
        const MCommandBuilding* building =
            world ? MCommandBuilding::FindInRange(*world, GetWorldPosition(), party, MCommandBuilding::kLandingRange,
                                                  error)
                  : nullptr;
        if (building) {
            if (WarningManager* warnings = GetWarningManager()) {
                CaptureRange range;
                range.unit = this;
                range.unitOfLocalPlayer = g_World && owner == g_World->LocalPosition();
                OnCapture(*warnings, range, g_World && g_World->session.Mode() != MMultiPlayer::kModeNone);
            }
            checkTimer = 0.0f;
            warned = true;
        } else {
            checkTimer += dt;
        }
    } else {
        checkTimer += dt;
    }
    if (checkTimer > 2.0f) checkTimer = 0.0f;
    return warned;
}
