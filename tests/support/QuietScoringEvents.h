#pragma once
// The world's scoring events heard and dropped: a test's own scoring overrides the few it records.
#include "world/ScoringEvents.h"

class cQuietScoringEvents : public cScoringEvents {
public:
    void AddUnitUsage(int32_t, SEntity*, float) override {}
    void MarkDoomedShip(MVehicle*) override {}
    void OnShipRepaired(MVehicle*) override {}
    void OnUnitDestroyed(SGameEntity*) override {}
    void OnUnitHit(SEntity*, HitRecord&) override {}
    void OnShipHit(MVehicle*, HitRecord&, int32_t) override {}
    void OnUnitLost(SEntity*) override {}
    void CountSoldUnit(SEntity*) override {}
    void CountGeneratedUnit(int32_t, SEntity*, bool) override {}
    void OnSupportDelivered(int32_t, int32_t) override {}
    void OnCommandBuildingCaptured(int32_t, int32_t, int32_t) override {}
    void OnPowerupUsed(int32_t) override {}
    void OnPlaneEvent(uint16_t, int32_t, int32_t) override {}
};
