#include "units/air/bot/CloseToShipController.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "world/entity/Entity.h"

CloseToShipController::CloseToShipController(MPlane* plane, SEntity* entity)
    : PilotSteeringHelper(plane, GetPlaneGlobals()->pilot.closeToShip.referenceSpeed) {
    SetShip(entity);
    beginDist = speedFactor * kBeginDistance;
}

void CloseToShipController::SetShip(SEntity* entity) {
    if (entity == Ship()) return;
    ship.reset();
    if (entity) ship = std::make_unique<cClearingEntityLink>(entity);
}

cVector3 CloseToShipController::TargetPosition() const {
    if (SEntity* entity = Ship()) return entity->GetWorldPosition();
    return plane ? plane->GetWorldPosition() : cVector3{};
}

void CloseToShipController::Save(cPropertySink& writer) const {
    writer.WriteField("shipName", cTypedValue::Entity(Ship()));
    writer.WriteField("dropOrdnance", cTypedValue::Bool(dropOrdnance));
    writer.WriteField("beginDist", cTypedValue::Float(beginDist));
}

void CloseToShipController::Load(cPropertyVisitor& reader) {
    void* entity = nullptr;
    reader.ReadOr("shipName", cTypedRef::Entity(&entity), cTypedValue::Entity(nullptr));
    SetShip(static_cast<SEntity*>(entity));
    reader.ReadOr("dropOrdnance", cTypedRef::Bool(&dropOrdnance), cTypedValue::Bool(false));
    reader.ReadOr("beginDist", cTypedRef::Float(&beginDist), cTypedValue::Float(beginDist));
}
