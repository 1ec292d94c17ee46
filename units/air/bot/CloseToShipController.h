#pragma once
// What every plane of a squadron sent close to a ship steers by: the ship, the drop order its
// squadron gave, the attack altitude it circles at (the squadron's, read at every step) and the
// distance its approach starts climbing from (1500 m, scaled for faster classes).
#include "units/air/bot/PilotSteeringHelper.h"

#include "world/entity/ClearingEntityLink.h"

#include <memory>

class SEntity;
class cPropertySink;
class cPropertyVisitor;

class CloseToShipController : public PilotSteeringHelper {
public:
    static constexpr float kBeginDistance = 1500.0f;

    CloseToShipController(MPlane* plane, SEntity* ship);

    SEntity* Ship() const { return ship ? ship->Target() : nullptr; }
    void SetShip(SEntity* entity);
    // The ship's position; the plane's own without a ship.
    cVector3 TargetPosition() const;

    // "shipName", "dropOrdnance", "beginDist".
    void Save(cPropertySink& writer) const;
    void Load(cPropertyVisitor& reader);

    bool dropOrdnance = false;
    float altitude = 0.0f;
    float beginDist = 0.0f;

private:
    std::unique_ptr<cClearingEntityLink> ship;
};
