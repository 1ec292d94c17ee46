#include "units/naval/SubmarineHull.h"

#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Submarine.h"

#include <algorithm>
#include <cmath>

namespace {

// x mapped linearly from [a, b] onto [0, 1] and clamped.
float Map01(float x, float a, float b) {
    return b != a ? std::clamp((x - a) / (b - a), 0.0f, 1.0f) : (x >= b ? 1.0f : 0.0f);
}

cVector3 Row(const Dyn::Vec3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

MSubmarineHull::MSubmarineHull(MSubmarine* owner, Dyn::Scene* scene) : MShipHull(owner, scene), submarine(owner) {
    if (!body || !periscopeShape) return;
    for (Dyn::Shape* shape = body->GetShape(); shape && !periscopeShapeBody; shape = shape->Next())
        if (shape->GetGroupBits() & kPeriscopeShapeKind) periscopeShapeBody = shape;
}

bool MSubmarineHull::IsPeriscopeBroken() const {
    return submarine && submarine->periscopeState == MSubmarine::kPeriscopeBroken;
}

void MSubmarineHull::BreakPeriscope() {
    if (!periscopeShapeBody || !submarine || IsPeriscopeBroken()) return;
    if (submarine->periscopeNode) submarine->periscopeNode->SetDissolve(0.0f, false);
    submarine->BreakPeriscope();
    periscopeShapeBody->ClearGroupBits(kPeriscopeShapeKind);
}

void MSubmarineHull::RestorePeriscope() {
    if (!periscopeShapeBody || !submarine) return;
    if (submarine->periscopeNode) submarine->periscopeNode->SetDissolve(1.0f, false);
    if (IsPeriscopeBroken()) submarine->periscopeState = MSubmarine::kPeriscopeDown;
    periscopeShapeBody->SetGroupBits(kPeriscopeShapeKind);
}

void MSubmarineHull::RaisePeriscopeShape(float rise) {
    if (!periscopeShapeBody) return;
    Dyn::Vec3 at = periscopeShapeBody->GetLocalPose().translation;
    if (at.y == periscopeHeight + rise) return;
    at.y = periscopeHeight + rise;
    periscopeShapeBody->SetLocalPosition(at);
    FitBounds();
}

void MSubmarineHull::Step(float dt) {
    if (periscopeStruck) {
        periscopeStruck = false;
        BreakPeriscope();
    }
    const MSubmarineClass* cls = submarine ? submarine->SubmarineClass() : nullptr;
    if (!body || !cls) {
        MShipHull::Step(dt);
        return;
    }
    const cVector3 V = GetVelocity();
    cVector3 W0 = GetAngularVelocity();
    const cVector3 side = Row(body->GetTransform().rotation.r0);
    const cVector3 fwd = Row(body->GetTransform().rotation.r2);
    MShipHull::Step(dt);

    HelmCommand& entry = ship->helm.Current();
    entry.thrustMax = 2.0f;
    entry.thrustMin = -1.0f;
    float factor = 1.0f;

    int32_t c = submarine->depthLevel;
    if ((submarine->needAir || submarine->IsCatapultBusy()) && !submarine->IsKamikaze()) c = 0;
    if (ship->deadMeat) c = 3;
    if (submarine->surfaceHold && c != 0) submarine->surfaceHold = false;
    c = std::clamp(c, 0, MSubmarine::kLevels - 1);

    float target = submarine->depthHeights[static_cast<size_t>(c)];
    if (ship->navigator && !ship->playerControl && submarine->floorLimit > target) {
        target = std::min(0.0f, submarine->floorLimit);
        factor = 1.5f;
    }
    const float vy = V.y;
    const float up = vy - cls->upSpeed;
    const float down = vy + cls->downSpeed;
    const float h = target - ship->GetWorldPosition().y;

    float W = 0.0f;
    if (!(c == 0 && h > 1.0f)) {
        submarine->surfaceHold = c == 0;
        const float l = h >= 0.0f ? std::max(vy, 0.05f) : std::min(vy, -0.05f);
        const float m = h * factor / l;
        const float o = Map01(m, 0.5f, cls->upDownStopTime);
        W = vy + ((h >= 0.0f ? up : down) - vy) * o;
    }
    if (factor > 1.0f) {
        entry.thrustMax = 1.0f - Map01(submarine->climbDemandFront, 0.5f, 3.0f);
        entry.thrustMin = -(1.0f - Map01(submarine->climbDemandRear, 0.5f, 3.0f));
    }
    if (submarine->depthReset) {
        W = -vy;
        submarine->sullyesztoEro = -vy;
        submarine->depthReset = false;
    }
    const float s = std::fabs(h) < 2.0f ? 0.0f : (h < 0.0f ? -1.0f : 1.0f);
    const float maxSpeed = ship->GetMaxSpeed();
    const float q = (maxSpeed != 0.0f ? GetForwardSpeed() / maxSpeed : 0.0f) / 10.0f * s;
    submarine->depthPitch = ApproachValue(submarine->depthPitch, -1.5f * q, 0.5f * dt);
    W0 = W0 + side * (2.0f * dt * (fwd.y + submarine->depthPitch));
    W0 = W0 + fwd * (-2.0f * dt * side.y);

    W = std::max(W, 0.0f);
    const float previous = submarine->sullyesztoEro;
    W = std::clamp(W, previous - cls->upDownAccel * dt * factor, previous + cls->upDownAccel * dt);
    submarine->sullyesztoEro = W;
    SetVelocity({V.x, vy - W, V.z});
    SetAngularVelocity(W0);
}
