#include "units/naval/ShipHull.h"

#include "core/math/MathHelpers.h"
#include "core/math/Scalar.h"
#include "environment/WaterEnvironment.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "world/GameWorld.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "world/scene/EntityModel.h"

#include <algorithm>
#include <cmath>

namespace {


Dyn::Vec3 ToDyn(const cVector3& v) {
    return {v.x, v.y, v.z};
}

cVector3 FromDyn(const Dyn::Vec3& v) {
    return {v.x, v.y, v.z};
}

float WrapHullAngle(float a) {
    a = std::fmod(a, 2.0f * kPi);
    if (a > kPi) a -= 2.0f * kPi;
    if (a <= -kPi) a += 2.0f * kPi;
    return a;
}

// The hull listening to the shape's body: only ships' bodies have one.
const MShipHull* HullOf(const Dyn::Shape* shape) {
    const Dyn::Body* body = shape ? shape->GetBody() : nullptr;
    const auto* listener = body ? dynamic_cast<const MShipHullContactListener*>(body->GetContactListener()) : nullptr;
    return listener ? listener->owner : nullptr;
}

// The model's collision hull attached to the node, or null.
const MConvexObject* ConvexAttachedTo(const MShip& ship, const c3dNode* node) {
    const MEntityModel* model = ship.EntityModel();
    const cSceneGeometryInstance* instance = model ? model->Resource() : nullptr;
    if (!instance || !node) return nullptr;
    for (const auto& pair : instance->ConvexObjects())
        if (pair.node == node && pair.object && pair.object->hull.hull) return pair.object;
    return nullptr;
}

// The model's collision hulls that make the ship's own body: those attached to the part
// "firstnode", to the model's root or to the two halves "front" and "back", in the model's order.
std::vector<const MConvexObject*> HullShapesOf(const MShip& ship, const c3dNode* front, const c3dNode* back) {
    std::vector<const MConvexObject*> found;
    const MEntityModel* model = ship.EntityModel();
    const cSceneGeometryInstance* instance = model ? model->Resource() : nullptr;
    c3dNode* root = ship.modelRoot;
    if (!instance || !root) return found;
    const c3dNode* first = root->FindChild(cString("firstnode"), true);
    for (const auto& pair : instance->ConvexObjects()) {
        if (!pair.object || !pair.object->hull.hull || !pair.node) continue;
        if (pair.node == root || pair.node == first || pair.node == front || pair.node == back)
            found.push_back(pair.object);
    }
    return found;
}

} // namespace

uint32_t HullCategoryBit(const MShip& ship) {
    switch (ship.TypeCode()) {
    case 7:
        return 64u;
    case 8:
        return 8192u;
    case 9:
        return 32u;
    case 10: {
        const auto* cruiser = dynamic_cast<const MCruiserClass*>(ship.ShipClass());
        return cruiser && cruiser->heavy ? 4096u : 2048u;
    }
    case 11:
        return 1024u;
    case 12: {
        const auto* landing = dynamic_cast<const MLandingShipClass*>(ship.ShipClass());
        return landing && landing->bigLandingShip ? 512u : 256u;
    }
    case 13:
        return 16u;
    case 14:
        return 128u;
    default:
        return 0u;
    }
}

float HullExponent(float e, float k) {
    if (k == 1.0f) return e;
    if (k == 2.0f) return e * e;
    if (k == 0.5f) return std::sqrt(e);
    if (k == 1.5f) return e * std::sqrt(e);
    return std::pow(e, k);
}

float LimitDrag(float along, float drag, float cap) {
    const float most = -along * cap;
    if (along > 0.0f) return drag < most ? most : drag;
    if (along < 0.0f) return drag > most ? most : drag;
    return drag;
}

void MShipHullContactListener::OnContact(const Dyn::ShapeContactReport& report) {
    if (!owner || !owner->ship || !report.otherShape) return;
    if (report.ownShape && (report.ownShape->GetGroupBits() & MShipHull::kPeriscopeShapeKind)) {
        const MShipHull* other = HullOf(report.otherShape);
        if (other && other != owner && other->ship) owner->periscopeStruck = true;
    }
    if (report.otherShape->GetKind() == Dyn::kShapeTerrain) owner->terrainTouched = true;
    if (report.otherShape->GetGroupBits() == MShipHull::kHitMarkShapeKind) {
        owner->ship->hitThisFrame = true;
        return;
    }
    // Two ships touching, or a kamikaze boat touching anything: the faster of the two hands the
    // contact on, so that a kamikaze boat among them goes off.
    const MShipHull* other = HullOf(report.otherShape);
    if (other == owner) return;
    MShip* otherShip = other ? other->ship : nullptr;
    if (!otherShip && !owner->ship->IsKamikazeBoat()) return;
    if (owner->IsFreshFromYard() || (other && other->IsFreshFromYard())) return;
    const Dyn::Body* a = report.ownShape ? report.ownShape->GetBody() : nullptr;
    if (!a) return;
    const Dyn::Body* b = report.otherShape->GetBody();
    const Dyn::Vec3 at = report.points[0];
    const Dyn::Vec3 va = a->GetLinearVelocity() + Dyn::Cross(a->GetAngularVelocity(), at - a->GetPosition());
    const Dyn::Vec3 vb =
        b ? b->GetLinearVelocity() + Dyn::Cross(b->GetAngularVelocity(), at - b->GetPosition()) : Dyn::Vec3{};
    if (Dyn::Dot(va, va) < Dyn::Dot(vb, vb)) return;
    owner->ship->SendKamikazeContact(cVector3{at.x, at.y, at.z}, otherShip);
}

bool MShipHull::IsFreshFromYard() const {
    return ship && ship->dummyObjectId != -1 && static_cast<float>(stepsAlive) * 0.05f < kYardContactDelay;
}

MShipHull::MShipHull(MShip* owner, Dyn::Scene* scene) : ship(owner) {
    if (owner) sections.Build(owner, owner->modelRoot, owner->maxHP);
    BuildBody(scene);
    // Until its first publication a hull made inside a batch reads as at rest, with the ship's hit
    // points as it was made.
    published.hitPoints = owner ? owner->hp : 0.0f;
    published.Register();
}

void MShipHull::DisableCollision() {
    if (!body) return;
    for (Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next()) {
        shape->AssignGroup(0);
        shape->AssignMask(0);
    }
}

MShipHull::~MShipHull() {
    RemoveBody();
}

const MShipClass* MShipHull::Class() const {
    return ship ? ship->ShipClass() : nullptr;
}

int32_t MShipHull::PhysicsSetIndex() const {
    const MShipClass* cls = Class();
    if (ship && ship->IsType(8)) return 2;
    return cls && cls->mass < 100.0f ? 1 : 0;
}

void MShipHull::BuildBody(Dyn::Scene* scene) {
    const MShipClass* cls = Class();
    if (!cls || !scene) return;
    const MShipGlobals* tuning = GetShipGlobals();
    const bool sub = ship->IsType(8);
    const int32_t buoyancySet = cls->mass < 100.0f ? 1 : (sub ? 2 : 0);
    const sHullPhysicsSet& rb = tuning->physics.sets[static_cast<size_t>(buoyancySet)];
    float sum = 0.0f;
    for (const ShipBuoyancyPoint& p : cls->buoyancyPoints) {
        const float e = std::fabs((p.keel - p.deck) / (p.waterline - p.keel));
        sum += p.weight * HullExponent(e, rb.kitevo) * rb.gravitacio / 10.0f * std::fabs(p.waterline - p.keel);
    }
    reserveBuoyancy = cls->buoyancyPoints.empty() ? 0.0f : sum - rb.gravitacio * cls->mass;

    BuildWaterPoints(*cls);

    const sHullPhysicsSet& set = tuning->physics.sets[static_cast<size_t>(PhysicsSetIndex())];
    Dyn::BodyDesc desc;
    desc.yawOnly = cls->mass < 100.0f ? 1u : 0u;
    desc.mass = cls->mass;
    desc.transform = Dyn::FromMatrix44(ship->GetWorldMatrix());
    desc.SetUserData(ship, &contactListener);

    // The hull's own shapes, unturned, where the model has them: they meet other ships and the
    // ground (the terrain's tiles are of group 8), which is how a landing ship knows it lies on
    // the beach.
    hullShapes = HullShapesOf(*ship, sections.frontNode, sections.backNode);
    std::vector<Dyn::ShapeDesc> descs(hullShapes.size() + 1);
    for (size_t i = 0; i < hullShapes.size(); ++i) {
        Dyn::ShapeDesc& shape = descs[i];
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &hullShapes[i]->hull;
        shape.groupBits = kHullShapeKind;
        shape.maskBits = HullCollisionFlags(*ship);
        shape.friction = set.friction;
        shape.restitution = 0.0f;
        shape.localPose.translation = ToDyn(hullShapes[i]->centre);
    }
    // The periscope's hull, turned as its part and placed where the model has it. A kamikaze
    // boat has no periscope to break.
    Dyn::ShapeDesc& periscope = descs.back();
    std::vector<const Dyn::ShapeDesc*> shapes;
    for (size_t i = 0; i < hullShapes.size(); ++i)
        shapes.push_back(&descs[i]);
    c3dNode* periscopeNode = ship->modelRoot ? ship->modelRoot->FindChild(cString("periszkop"), true) : nullptr;
    if (!cls->HasKamikazeDamage()) periscopeShape = ConvexAttachedTo(*ship, periscopeNode);
    if (periscopeShape) {
        periscope.kind = Dyn::kShapeConvexMesh;
        periscope.hull = &periscopeShape->hull;
        periscope.groupBits = kPeriscopeShapeKind;
        periscope.maskBits = kPeriscopeCollisionFlags;
        periscope.localPose = Dyn::FromMatrix44(periscopeNode->GetLocalMatrix());
        periscope.localPose.translation = ToDyn(periscopeShape->centre);
        periscopeHeight = periscopeShape->centre.y;
        shapes.push_back(&periscope);
    }
    desc.shapes = shapes.data();
    desc.shapeCount = static_cast<int32_t>(shapes.size());
    body = scene->CreateBody(desc);
    FitBounds();
    // The inertia of a solid box the size of the body's box (the class box and every shape),
    // scaled per axis by the tuning.
    if (body) {
        const Dyn::Bounds box = body->GetLocalBounds();
        const Dyn::Vec3 d = box.max - box.min;
        const float m = cls->mass;
        body->SetInertia({m / 12.0f * (d.y * d.y + d.z * d.z) * set.nyomatekSzorzo[0],
                          m / 12.0f * (d.x * d.x + d.z * d.z) * set.nyomatekSzorzo[1],
                          m / 12.0f * (d.x * d.x + d.y * d.y) * set.nyomatekSzorzo[2]});
    }
}

void MShipHull::FitBounds() {
    const MShipClass* cls = Class();
    if (!body || !cls) return;
    const float dx = cls->width, dy = cls->height, dz = cls->length;
    Dyn::Bounds box = Dyn::Bounds::FromCorners({-dx / 2.0f, -dy / 2.0f, -dz / 2.0f}, {dx / 2.0f, dy / 2.0f, dz / 2.0f});
    for (const Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next())
        box.Include(shape->GetLocalBounds());
    body->SetLocalBounds(box.min, box.max);
}

void MShipHull::BuildWaterPoints(const MShipClass& cls) {
    const std::vector<ShipBuoyancyPoint>& points = cls.buoyancyPoints;
    waterPoints.clear();
    waterPoints.reserve(points.size());
    classPointCount = points.size();
    lastPointKept = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const ShipBuoyancyPoint& p = points[i];
        const float S = p.deck - p.keel;
        const float T = p.waterline - p.keel;
        if (!(S > 0.0f) || !(T > 0.0f)) continue;
        waterPoints.push_back({p.x, p.y, p.z, p.weight, S, 1.0f / S, 0.5f / T});
        lastPointKept = i + 1 == points.size();
    }
}

void MShipHull::RemoveBody() {
    if (!body) return;
    if (Dyn::Scene* scene = body->GetScene()) scene->RemoveBody(body);
    body = nullptr;
}

cVector3 MShipHull::GetVelocity() const {
    return body ? FromDyn(body->GetLinearVelocity()) : cVector3();
}

cVector3 MShipHull::GetAngularVelocity() const {
    return body ? FromDyn(body->GetAngularVelocity()) : cVector3();
}

void MShipHull::SetVelocity(const cVector3& v) {
    if (body) body->SetLinearVelocity(ToDyn(v));
}

void MShipHull::SetAngularVelocity(const cVector3& w) {
    if (body) body->SetAngularVelocity(ToDyn(w));
}

cVector3 MShipHull::GetPosition() const {
    return body ? FromDyn(body->GetPosition()) : cVector3();
}

void MShipHull::SetTransform(const cMatrix4& m) {
    if (body) body->SetTransform(Dyn::FromMatrix44(m));
}

void MShipHull::SetPositionXZ(float x, float z) {
    if (!body) return;
    Dyn::Matrix34 t = body->GetTransform();
    t.translation.x = x;
    t.translation.z = z;
    body->SetTransform(t);
}

float MShipHull::GetForwardSpeed() const {
    if (!body) return 0.0f;
    return Dyn::Dot(body->GetLinearVelocity(), body->GetTransform().rotation.r2);
}

cVector3 MShipHull::CurrentVelocity() const {
    return ship ? ship->GetWorldMatrix().Axis(2) * GetForwardSpeed() : cVector3{};
}

void MShipHull::cMotionPublisher::Publish() {
    velocity = hull.CurrentVelocity();
    hitPoints = hull.ship ? hull.ship->hp : 0.0f;
}

cVector3 MShipHull::SharedVelocity() const {
    return InStepBatch() ? published.velocity : CurrentVelocity();
}

float MShipHull::SharedHitPoints() const {
    if (InStepBatch()) return published.hitPoints;
    return ship ? ship->hp : 0.0f;
}

void MShipHull::SetForwardSpeed(float speed) {
    if (!body) return;
    const Dyn::Vec3 f = body->GetTransform().rotation.r2;
    const Dyn::Vec3 v = body->GetLinearVelocity();
    body->SetLinearVelocity(v - f * Dyn::Dot(v, f) + f * speed);
}

void MShipHull::AddTorque(const cVector3& torque) {
    if (body) body->AddTorque(ToDyn(torque));
}

void MShipHull::Step(float dt) {
    ++stepsAlive;
    const MShipClass* cls = Class();
    if (!body || !cls) return;
    if (frozen) {
        body->SetLinearVelocity({});
        body->SetAngularVelocity({});
        body->SetAsleep();
        forceSum = torqueSum = {};
        return;
    }
    const int32_t setIndex = PhysicsSetIndex();
    const sHullPhysicsSet& set = GetShipGlobals()->physics.sets[static_cast<size_t>(setIndex)];
    const float k = setIndex == 1 ? 2.0f : set.kitevo;
    const float water = ship->leakManager.GetTotalWater();
    const float totalMass = std::max(cls->mass + water, 1.0f);
    const float n = static_cast<float>(std::max<size_t>(classPointCount, 1));
    const Dyn::Matrix34& M = body->GetTransform();
    const Dyn::Vec3& side = M.rotation.r0;
    const Dyn::Vec3& up = M.rotation.r1;
    const Dyn::Vec3& fwd = M.rotation.r2;
    const Dyn::Vec3 V = body->GetLinearVelocity();
    const Dyn::Vec3 W = body->GetAngularVelocity();
    const bool sub = ship->IsType(8);
    const cWaterEnvironment* sea = g_World ? g_World->waterEnvironment.Get() : nullptr;
    const float pointMass = cls->mass / n;
    // The drag of one point takes at most 1/n of the point's velocity along an axis in one step:
    // at most the velocity times totalMass / (n dt) as a force.
    const float cap = totalMass / (n * dt);

    // The drag is worked out along the body's own axes, where the velocity of a point at (x, 0, z)
    // is the body's velocity plus the spin times (x, 0, z); its force and torque are summed there
    // and turned into the world once. The buoyancy acts straight up in the world: its sum and its
    // moments about the origin are kept apart.
    const Dyn::Vec3 localV = M.rotation.TransformTransposed(V);
    const Dyn::Vec3 localW = M.rotation.TransformTransposed(W);
    Dyn::Vec3 dragForce;
    Dyn::Vec3 dragTorque;
    float lift = 0.0f, liftX = 0.0f, liftZ = 0.0f;
    // The immersed share (d / S) of the point in hand; after the loop, of the last one.
    float share = 0.0f;

    for (const WaterPoint& p : waterPoints) {
        // The deck point's height in the world; its place on the sea only where there is a sea.
        float h = side.y * p.x + up.y * p.y + fwd.y * p.z + M.translation.y;
        if (sea) {
            const Dyn::Vec3 P = M.TransformPoint({p.x, p.y, p.z});
            h = P.y - sea->GetWaterHeight(P.x, P.z);
        }
        const float S = p.depth;
        const float d = S - std::clamp(h, 0.0f, S);
        share = d * p.inverseDepth;
        const float v = sub ? d : d * (d * p.halfInverseDraught + 0.5f);
        const float B = p.weight * v;
        lift += B;
        liftX += B * p.x;
        liftZ += B * p.z;
        if (d > 0.0f) {
            const Dyn::Vec3 pv{localV.x + localW.y * p.z, localV.y + localW.z * p.x - localW.x * p.z,
                               localV.z - localW.y * p.x};
            const float w2 = pv.LengthSquared();
            if (w2 > 0.0f) {
                // The drag along an axis is the velocity's share u = pv / w of the speed w times
                // a coefficient of w (quadratic and linear, or linear only forward): written per
                // unit of velocity along the axis, one power of w drops out of each.
                const float w = std::sqrt(w2);
                const float scale = pointMass * HullExponent(share, k) * 10.0f;
                // Down or up is the world's: a heeled or pitched hull's point may move down in the
                // world while it moves up along the hull's own up axis.
                const float worldRise = side.y * pv.x + up.y * pv.y + fwd.y * pv.z;
                const float cu = worldRise < 0.0f ? w * set.n + set.l : w * set.nFel + set.lFel;
                const float cs = w * set.nOldalra + set.lOldalra;
                const float cf = set.lElore;
                const Dyn::Vec3 D{LimitDrag(pv.x, -scale * cs * pv.x, cap), LimitDrag(pv.y, -scale * cu * pv.y, cap),
                                  LimitDrag(pv.z, -scale * cf * pv.z, cap)};
                dragForce += D;
                dragTorque += Dyn::Vec3{-p.z * D.y, p.z * D.x - p.x * D.z, p.x * D.y};
            }
        }
    }
    // A fast torpedo boat's bow planes up: a torque from the last point's immersion.
    if (!ship->deadMeat && lastPointKept && setIndex == 1) {
        const float forward = Dyn::Dot(V, fwd);
        if (forward > 0.0f) {
            const float U = cls->width * cls->length * share * forward;
            torqueSum += Dyn::Cross(fwd * (cls->length / 2.0f), up * U);
        }
    }
    // The lift's moment about the origin: its weighted lever arm in the world crossed with up.
    const Dyn::Vec3 liftArm = side * liftX + fwd * liftZ;
    forceSum += M.rotation.Transform(dragForce) + Dyn::Vec3{0.0f, lift, 0.0f};
    torqueSum += M.rotation.Transform(dragTorque) + Dyn::Vec3{-liftArm.z, 0.0f, liftArm.x};

    ship->leakManager.Update(dt);
    extraForce = {0.0f, -10.0f * water, 0.0f};
    waterTorque = ToDyn(ship->leakManager.GetWaterTorque());
    forceSum += extraForce;
    torqueSum += waterTorque;
    body->AddForce(forceSum);
    body->AddTorque(torqueSum);
    forceSum = torqueSum = {};
}

void MShipHull::ApplyThrust(float a, float dt) {
    const MShipClass* cls = Class();
    if (!body || !cls) return;
    const Dyn::Vec3 V = body->GetLinearVelocity();
    const Dyn::Vec3 f = body->GetTransform().rotation.r2;
    Dyn::Vec3 h{f.x, 0.0f, f.z};
    const float hl = h.Length();
    if (!(hl > 0.0f)) return;
    h /= hl;
    float s = Dyn::Dot(V, h);
    const Dyn::Vec3 rest = V - h * s;
    const float target = (1.0f - std::fabs(f.y)) * a;
    const float braking = ship->GetRetardation();
    float accel;
    if (s > target)
        accel = std::fabs(s) < 3.0f ? 2.0f * cls->maxAccel : (s > 0.0f ? braking : cls->maxAccel);
    else
        accel = s < 0.0f ? braking : cls->maxAccel;
    const float step = accel * dt;
    s = std::fabs(target - s) <= step ? target : (s < target ? s + step : s - step);
    body->SetLinearVelocity(rest + h * s);
}

void MShipHull::ApplySteering(float order, float dt) {
    if (!body) return;
    rudder =
        std::fabs(order - rudder) <= 0.5f * dt ? order : (rudder < order ? rudder + 0.5f * dt : rudder - 0.5f * dt);
    const float Y = ship->ApplyTurnBoost(-ship->GetTurnRate(rudder));
    const Dyn::Matrix33& R = body->GetTransform().rotation;
    const Dyn::Vec3 W = body->GetAngularVelocity();
    float yaw = Dyn::Dot(W, R.r1);
    float pitch = Dyn::Dot(W, R.r0);
    const float roll = Dyn::Dot(W, R.r2);
    if (ship->IsType(14)) {
        const float theta = std::asin(std::clamp(R.r2.y, -1.0f, 1.0f));
        constexpr float kLimit = 0.2617994f;
        if (std::fabs(theta) > kLimit) pitch -= ((theta > 0.0f ? kLimit : -kLimit) - theta) * 10.0f * dt;
    }
    yaw = std::fabs(Y - yaw) <= 2.0f * dt ? Y : (yaw < Y ? yaw + 2.0f * dt : yaw - 2.0f * dt);
    body->SetAngularVelocity(R.r0 * pitch + R.r2 * roll + R.r1 * yaw);
}

void MShipHull::SetNetSync(const std::array<float, 8>& record) {
    netSync = record;
    netSyncActive = true;
    ApplyNetSync(true);
}

void MShipHull::ApplyNetSync(bool fresh) {
    if (!netSyncActive || !body) return;
    const Dyn::Vec3 V = body->GetLinearVelocity();
    const Dyn::Vec3 p = body->GetPosition();
    const Dyn::Vec3 fwd = body->GetTransform().rotation.r2;
    const float theta = std::atan2(fwd.x, fwd.z);
    const Dyn::Vec3 omega = body->GetAngularVelocity();
    float ux = V.x, uz = V.z;
    if (fresh) {
        ux -= netSync[6];
        uz -= netSync[7];
    } else {
        netSync[2] += netSync[0] * 0.05f;
        netSync[3] += netSync[1] * 0.05f;
        netSync[4] = WrapHullAngle(netSync[4] + netSync[5] * 0.05f);
    }
    const float ox = p.x + ux, oz = p.z + uz;
    const float headingOwn = WrapHullAngle(theta + omega.y);
    const float tx = netSync[2] + netSync[0], tz = netSync[3] + netSync[1];
    const float headingSync = WrapHullAngle(netSync[4] + netSync[5]);
    netSync[6] = (tx - ox) * 0.8f;
    netSync[7] = (tz - oz) * 0.8f;
    body->SetLinearVelocity(V + Dyn::Vec3{netSync[6], 0.0f, netSync[7]});
    body->SetAngularVelocity({omega.x, omega.y + WrapHullAngle(headingSync - headingOwn) / 2.0f, omega.z});
}

void MShipHull::UpdateEntityTransform(float t) {
    if (!ship) return;
    cMatrix4 m;
    if (frozen || !body)
        m = ship->GetWorldMatrix();
    else
        m = Dyn::ToMatrix44(body->GetInterpolatedTransform(std::clamp(t / 0.05f, 0.0f, 1.0f)));
    // Placed from outside (a film), the ship shows where and whither it was last placed; the body
    // keeps only its pitch, roll and height in the water.
    const ShipControlEstimator& observed = ship->controlEstimator;
    if (ship->externallyDriven && observed.lastTime >= 0.0f) {
        float pitch = 0.0f, heading = 0.0f, bank = 0.0f;
        MatrixToEulerAngles(m, pitch, heading, bank);
        MatrixFromEulerAngles(m, pitch, observed.lastHeading, bank);
        m.SetTranslation({observed.lastPosition.x, m.Translation().y, observed.lastPosition.z});
    }
    ship->SetLocalMatrix(m);
}

void MTorpedoBoatHull::Step(float dt) {
    const MShipClass* cls = Class();
    if (body && cls && !ship->deadMeat) {
        const cMatrix4& world = ship->GetWorldMatrix();
        const float maxSpeed = ship->GetMaxSpeed();
        const float c = maxSpeed != 0.0f ? std::fabs(GetForwardSpeed() / maxSpeed) : 0.0f;
        float amount = (1.0f - std::fabs(world.Axis(0).y)) * c * ship->helm.toTurn *
                       GetShipGlobals()->physics.tBoatNyomatekSzorzo * cls->mass * cls->mass / 10000.0f;
        // The law grows with the square of the mass: it is the light boats' (the "TBoat" set),
        // whose bodies turn about their up axis only. On a boat heavy enough to roll it gave
        // thousands of radians a second in one step, the water's drag on the spinning hull
        // overflowed and the boat's position became NaN. Held to the moment of a tenth of its
        // weight at its beam, a boat leans a few degrees into a full turn at full speed.
        if (PhysicsSetIndex() != 1) {
            const float most = cls->mass * 10.0f * cls->width * 0.1f;
            amount = std::clamp(amount, -most, most);
        }
        body->AddTorque(ToDyn(world.Axis(2) * amount));
    }
    MShipHull::Step(dt);
}

void MLandingShipHull::Step(float dt) {
    if ((haltRequest || anchored) && body) {
        body->SetLinearVelocity({});
        body->SetAngularVelocity({});
        haltRequest = false;
        return;
    }
    MShipHull::Step(dt);
}
