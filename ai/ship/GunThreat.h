#pragma once
// An enemy gun platform near a manoeuvring ship: how strongly its guns bear on the ship (its
// factor, re-evaluated every 2 to 3 s) and the direction from it to the ship, which together push
// the ship's escape heading away from it.
#include "ai/map/PlanarGeometry.h"
#include "core/math/Vector3.h"
#include "world/entity/ClearingEntityLink.h"

#include <functional>

class SEntity;
struct EngagementRecord;

class GunThreat {
public:
    // The enemy's firing evaluation of our record: its value (the factor is at least 1).
    using Evaluation = std::function<float(SEntity* enemy, const EngagementRecord& record)>;

    explicit GunThreat(SEntity* enemy) : link(enemy) {}

    SEntity* Enemy() const { return link.Target(); }
    // The enemy is live and the point lies (horizontally) within its reach plus the margin.
    bool InRange(const cVector3& point, float reach, float margin) const;
    // Counts the timer down; when it runs out the direction to the point goes into the record
    // (elevation and distance) and the evaluation gives the new factor.
    void Update(float dt, const cVector3& point, EngagementRecord& record, const Evaluation& evaluate);
    // The direction from the enemy to the point, scaled by its length.
    cVector2 Push() const { return Scale2(direction, length); }

    float timer = -1.0f;
    float factor = 1.0f;
    cVector2 direction{0.0f, 0.0f};
    float elevation = 0.0f;
    float length = 0.0f;

private:
    cClearingEntityLink link;
};
