#include "units/traffic/ShipTrafficGroup.h"

#include "core/math/BoundingBox.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficView.h"
#include "world/paths/PathBase.h"

#include <algorithm>

namespace {

cVector3 TransformHomogeneous(const cVector3& p, const cMatrix4& m) {
    const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return w != 0.0f ? cVector3{x / w, y / w, z / w} : cVector3{x, y, z};
}

} // namespace

ShipTrafficGroup::ShipTrafficGroup(TrafficItem* parent, MShip* ship, const TrafficParams& record,
                                   TrafficManager* manager)
    : TrafficGroup(parent, record, manager, ship ? ship->GetName() : ""), ship(ship) {
    PathBase* path = params.path;
    if (path && path->GetPointCount() > 0) {
        const int32_t last = path->GetPointCount() - 1;
        const int32_t from = std::clamp(std::min(params.startPt, params.endPt), 0, last);
        const int32_t to = std::clamp(std::max(params.startPt, params.endPt), 0, last);
        cBoundingBox bounds;
        for (int32_t i = from; i <= to; ++i)
            bounds.AddPoint(path->GetPointRecord(i)->position);
        const cVector3& lo = bounds.min;
        const cVector3& hi = bounds.max;
        corners = {cVector3{lo.x, lo.y, lo.z}, cVector3{lo.x, lo.y, hi.z}, cVector3{hi.x, lo.y, hi.z},
                   cVector3{hi.x, lo.y, lo.z}};
    }
    progress = SeedToUnit(ship ? ship->Id() : 0u) * 60.0f;
}

ShipTrafficGroup::~ShipTrafficGroup() {
    if (manager) manager->RemoveShipGroup(ship, this);
}

bool ShipTrafficGroup::ShipBoxVisible() const {
    const MShipClass* cls = ship->ShipClass();
    const cVector3 half = cls ? cVector3{cls->width * 0.5f, cls->height * 0.5f, cls->length * 0.5f} : cVector3{};
    return View().IsBoxVisible(BoxAround(ship->GetWorldPosition(), half));
}

bool ShipTrafficGroup::IsActive() {
    const cTrafficView& view = View();
    if (!ship || !view.HasCamera()) return false;
    const float range = view.ActivationRange();
    const cVector3 eye = view.CameraPosition();
    const bool broken = ship->deadMeat || ship->killed;
    if (broken || (ship->GetWorldPosition() - eye).LengthSquared() > range * range) {
        opacity = std::max(opacity - frameTime * kFadeRate, 0.0f);
        if (opacity <= 0.0f) return false;
    } else {
        opacity = std::min(opacity + frameTime * kFadeRate, 1.0f);
    }
    if (!ShipBoxVisible()) return false;
    const cMatrix4& matrix = ship->GetWorldMatrix();
    for (const cVector3& corner : corners)
        if ((TransformHomogeneous(corner, matrix) - eye).LengthSquared() < range * range) return true;
    return false;
}
