#include "units/naval/ShipExplosionEvent.h"

#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "world/WarningManager.h"
#include "units/naval/Ship.h"

ShipExplosionEvent::ShipExplosionEvent(MShip* ship, const cVector3& localPoint, float reserved, float damage,
                                       cEffectDef* effectDef)
    : cPriorityListItem(ship ? ship->GetUpdateCallback() : nullptr), point(localPoint), reserved(reserved),
      damage(damage), ship(ship) {
    effect.Assign(effectDef);
}

void ShipExplosionEvent::Fire() {
    if (fired) return;
    fired = true;
    if (ship) {
        cVector3 world;
        TransformPoint(world, point, ship->GetWorldMatrix());
        if (effect) {
            cRefPtr<cEffect> started;
            started.Attach(CreateEffectAt(effect.Get(), world));
            if (started) started->autoRelease = true;
        }
        ship->TakeDamage(damage);
        if (WarningManager* warnings = WarningManager::Instance()) warnings->OnFailure(ship, "Explosion", 0.0f);
    }
    RequestRemove();
}
