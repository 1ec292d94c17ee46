#include "screens/hud/FreeCamera.h"

#include "screens/views/InGameView.h"
#include "units/weapons/DamageInspector.h"

void GIFreeCamera::Update(float /*time*/) {
    if (isShown && g_InGameView) SetWatchedUnit(g_InGameView->ShownEntity());
}

void GIFreeCamera::SetWatchedUnit(SEntity* unit) {
    GetDamageInspector()->SetEntity(unit);
}
