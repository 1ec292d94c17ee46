#pragma once
// The demo's raider sailing a steady course south without choosing targets of its own or turning
// away from torpedoes it sees coming, so that an attack on it goes the same way in every run. Call
// through ASSERT_NO_FATAL_FAILURE.
#include "ai/ship/ShipTargetSelector.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"

#include <gtest/gtest.h>

inline void SailRaiderSteadilySouth(MShip* raider) {
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(raider->gameUnit, nullptr);
    auto* selector = dynamic_cast<ShipTargetSelector*>(raider->gameUnit->aiHelper.get());
    ASSERT_NE(selector, nullptr);
    selector->autoTargeting = false;
    raider->gameUnit->torpedoAvoidance = false;
    raider->gameUnit->ClearCommands();
    raider->gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, -6000.0f}));
}
