#include "screens/hud/PlaneSpawn.h"

#include "screens/Warnings.h"

GIPlaneSpawn::~GIPlaneSpawn() = default;

void GIPlaneSpawn::SetOfferedPlane(SEntity* plane) {
    offered = plane ? std::make_unique<cClearingEntityLink>(plane) : nullptr;
}

void GIPlaneSpawn::OnShow() {
    if (warnings) warnings->ShowWait();
}

void GIPlaneSpawn::OnHide() {
    if (warnings) warnings->HideWait();
}
