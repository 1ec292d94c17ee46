#pragma once
// An explosion in a hull section, queued on the ship's own component list by the explosion
// failure message: at the list's next pass it shows its effect at the section's point, deals its
// damage to the ship and goes.
#include "world/update/PriorityListItem.h"
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

class MShip;
class cEffectDef;

class ShipExplosionEvent : public cPriorityListItem {
public:
    // Joins the ship's component list.
    ShipExplosionEvent(MShip* ship, const cVector3& localPoint, float reserved, float damage, cEffectDef* effect);

    void Update(float dt) override { Fire(); }
    void Fire();

    cVector3 point;
    float reserved = 0.0f;
    float damage = 0.0f;

private:
    MShip* ship;
    cRefPtr<cEffectDef> effect;
    bool fired = false;
};
