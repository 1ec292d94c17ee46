#include "units/naval/ShipPiece.h"

#include "core/math/BoundingBox.h"
#include "core/math/FloatToInt.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/EffectLetGo.h"
#include "units/naval/FloatingDebris.h"
#include "units/naval/PlayOutEffect.h"
#include "world/GameWorld.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

// The vector times the matrix's upper 3x3 (row vector, not normalised).
cVector3 RotateByMatrix3(const cVector3& v, const cMatrix4& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

using EffectLetGo::LetGo;

} // namespace

MShipPiece::MShipPiece() {
    SetTypeCode(kTypeCode);
    gridItem.AddShape(&hitPart);
    nextPiece = firstPiece;
    if (firstPiece) firstPiece->prevPiece = this;
    firstPiece = this;
}

MShipPiece::~MShipPiece() {
    for (cRefPtr<cEffect>& effect : effects)
        LetGo(effect);
    LeaveLists();
    if (body) {
        if (Dyn::Scene* scene = body->GetScene()) scene->RemoveBody(body);
        body = nullptr;
    }
    if (partner && partner->partner == this) partner->partner = nullptr;
    if (prevPiece) prevPiece->nextPiece = nextPiece;
    if (nextPiece) nextPiece->prevPiece = prevPiece;
    if (firstPiece == this) firstPiece = nextPiece;
}

void MShipPiece::AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) {
    const bool wasInWorld = inWorld;
    SEntity::AddToScene(newParent, newWorld, local);
    if (wasInWorld || !world || inTypeList) return;
    world->JoinTypeList(kTypeCode, this);
    inTypeList = true;
}

void MShipPiece::OnMarkedForDeletion() {
    if (!pieceDetached) Detach();
    SEntity::OnMarkedForDeletion();
}

void MShipPiece::LeaveLists() {
    GetSpatialGrid()->Remove(&gridItem);
    if (inTypeList && world) world->LeaveTypeList(kTypeCode, this);
    inTypeList = false;
}

void MShipPiece::Detach() {
    LeaveLists();
    if (body) {
        if (Dyn::Scene* scene = body->GetScene()) scene->RemoveBody(body);
        body = nullptr;
        bodyReady = false;
    }
    if (partner) {
        // The partner keeps the shared clone.
        if (partner->partner == this) partner->partner = nullptr;
        partner = nullptr;
    } else if (modelClone) {
        modelClone->Detach();
        modelClone = nullptr;
        node = nullptr;
    }
    SEntity::Remove(KillReason::kHarm);
    pieceDetached = true;
}

void MShipPiece::SetBody(Dyn::Body* newBody) {
    body = newBody;
    if (body) TakeBodyMatrix(Dyn::ToMatrix44(body->GetTransform()));
}

void MShipPiece::TakeBodyMatrix(const cMatrix4& pose) {
    bodyMatrix = pose;
    MatrixInverseAffine(inverseBodyMatrix, pose);
}

void MShipPiece::Interpolate(float t) {
    if (!body) return;
    cMatrix4 pose = Dyn::ToMatrix44(body->GetInterpolatedTransform(t / kStepLength));
    TakeBodyMatrix(pose);
    pose.SetTranslation(pose.Translation() - RotateByMatrix3(shapeCentre, pose));
    SetWorldMatrix(pose);
    // Each half moves its own node of the shared clone; the halves drift apart, and the worker
    // threads that interpolate them never write the same node.
    if (c3dNode* visual = node ? node : modelClone) visual->SetWorldMatrix(pose);
}

bool MShipPiece::TestSegment(const cVector3& start, const cVector3& end, HitRecord& hit) {
    if (!body) return false;
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    cVector3 localStart, localEnd, entry;
    TransformPoint(localStart, start, inverseBodyMatrix);
    TransformPoint(localEnd, end, inverseBodyMatrix);
    if (!SegmentBoxEntry(entry, {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, localStart, localEnd)) return false;
    TransformPoint(hit.hitPoint, entry, bodyMatrix);
    hit.SetHitEntity(this);
    hit.zone = 10;
    hit.value = -1;
    return true;
}

void MShipPiece::EnterGrid() {
    if (!body) return;
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    // The body's box in the piece's frame: the body sits at the shape centre.
    gridItem.SetLocalBox(cVector3{lo.x, lo.y, lo.z} + shapeCentre, cVector3{hi.x, hi.y, hi.z} + shapeCentre);
    hitPart.SetBox(cVector3{lo.x, lo.y, lo.z} + shapeCentre, cVector3{hi.x, hi.y, hi.z} + shapeCentre);
    GetSpatialGrid()->Insert(&gridItem, nullptr, false);
    bodyReady = true;
}

// --- The piece's life after the break ------------------------------------------------------------

void MShipPiece::SamplePoints(int32_t n, const cVector3& size, std::vector<cVector3>& out) {
    out.clear();
    if (n < 1) return;
    const int32_t h = std::max(n / 2, 1);
    const float length = size.z;
    const float z0 = length / (2.0f * static_cast<float>(h)) - length / 2.0f;
    for (int32_t i = 0; i < n; ++i)
        out.push_back({(i % 2 == 0 ? -1.0f : 1.0f) * size.x / 4.0f, 0.0f,
                       length * static_cast<float>(i / 2) / static_cast<float>(h) + z0});
}

bool MShipPiece::Setup(const SetupRecord& record, Dyn::Scene* scene) {
    active = true;
    node = record.node;
    modelClone = record.clone;
    floodWeight = 0.0f;
    if (node) TransformPoint(floodPoint, record.explosionPoint, node->GetInvWorldMatrix());
    MShip* ship = record.ship;
    shipClass = ship ? ship->ShipClass() : nullptr;
    shipType = ship ? ship->TypeCode() : 0;
    debrisSpilled = false;
    // A half without a collision shape has nothing to float on: it goes at once.
    if (!record.hasShape || !scene || !shipClass) {
        Detach();
        return false;
    }
    shapeCentre = (record.shapeMin + record.shapeMax) * 0.5f;
    const cVector3 half = (record.shapeMax - record.shapeMin) * 0.5f;
    Dyn::ShapeDesc box = Dyn::ShapeDesc::Box({half.x, half.y, half.z});
    box.friction = 1.0f;
    box.groupBits = 13;
    const Dyn::ShapeDesc* shapes[1] = {&box};
    const cMatrix4& pose = GetWorldMatrix();
    cVector3 bodyCentre;
    TransformPoint(bodyCentre, shapeCentre, pose);
    cMatrix4 bodyPose = pose;
    bodyPose.SetTranslation(bodyCentre);
    cVector3 velocity;
    if (ship) ship->GetVelocity(velocity);
    const cVector3 r = RotateByMatrix3(shapeCentre, pose);
    const float reach = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    const cVector3 d = reach > 0.0f ? r * (2.0f / reach) : cVector3{};
    const MShipGlobals* globals = GetShipGlobals();
    const float spin = (globals ? globals->sinking.startAngularVelocity : 0.0f) * record.speedFactor;
    Dyn::BodyDesc desc;
    desc.transform = Dyn::FromMatrix44(bodyPose);
    desc.linearVelocity = {velocity.x, velocity.y, velocity.z};
    desc.angularVelocity = {-d.z * spin, 0.0f, d.x * spin};
    desc.shapes = shapes;
    desc.shapeCount = 1;
    Dyn::Body* made = scene->CreateBody(desc);
    if (!made) {
        Detach();
        return false;
    }
    Dyn::Vec3 lo, hi;
    made->GetBounds(lo, hi);
    size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    mass = shipClass->mass * 0.5f;
    made->SetMass(mass);
    made->SetInertia({mass / 5.0f * (size.z * size.z + size.y * size.y),
                      mass / 5.0f * (size.z * size.z + size.x * size.x),
                      mass / 5.0f * (size.y * size.y + size.x * size.x)});
    SetBody(made);
    EnterGrid();
    return true;
}

void MShipPiece::ApplyWaterForces(float dt) {
    if (!body || !shipClass) return;
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals) return;
    const float m = body->GetMass();
    const cMatrix4 pose = Dyn::ToMatrix44(body->GetTransform());
    // The water spreads from the break through the half.
    floodWeight += m * dt * globals->sinking.leakSize;
    const cVector3 towards = shapeCentre - floodPoint;
    const float gap = std::sqrt(towards.x * towards.x + towards.y * towards.y + towards.z * towards.z);
    if (gap > 0.0f) floodPoint = floodPoint + towards * (std::min(dt * shipClass->length / 300.0f, gap) / gap);
    cVector3 floodWorld;
    TransformPoint(floodWorld, floodPoint - shapeCentre, pose);
    body->AddForceAtPosition({0.0f, -floodWeight, 0.0f}, {floodWorld.x, floodWorld.y, floodWorld.z});

    // A single section would put its points nowhere: the tuning's 1 reads as 2.
    const int32_t n = std::max(globals->sinking.sectionNum, 2);
    std::vector<cVector3> points;
    SamplePoints(n, size, points);
    const Dyn::Vec3 v0 = body->GetLinearVelocity();
    const Dyn::Vec3 w = body->GetAngularVelocity();
    const cVector3 forward = pose.Axis(2);
    const cVector3 centre = pose.Translation();
    for (const cVector3& local : points) {
        cVector3 p;
        TransformPoint(p, local, pose);
        float e = p.y - size.y / 2.0f;
        if (!(e < 0.0f) || !(size.y > 0.0f)) continue;
        e = std::max(e, -size.y);
        const float f = -e / size.y;
        body->AddForceAtPosition({0.0f, f * 4.0f * m * 10.0f / static_cast<float>(n), 0.0f}, {p.x, p.y, p.z});
        const cVector3 arm = p - centre;
        const cVector3 v{v0.x + w.y * arm.z - w.z * arm.y, v0.y + w.z * arm.x - w.x * arm.z,
                         v0.z + w.x * arm.y - w.y * arm.x};
        const cVector3 vz = forward * cVector3::Dot(v, forward);
        const cVector3 vs = v - vz;
        const float g = f > 0.0f ? std::pow(f, globals->sinking.dragPower) : 0.0f;
        const cVector3 drag = (vz * globals->sinking.dragMultiplierZ + vs * globals->sinking.dragMultiplier) * (-g * m);
        body->AddForceAtPosition({drag.x, drag.y, drag.z}, {p.x, p.y, p.z});
    }
}

void MShipPiece::UpdateFrame(float frameTime) {
    if (frameTime == 0.0f || !body || pieceDetached) return;
    // A death effect goes out once its own point is under water, wherever the node was when it
    // started.
    if (node) {
        const float nodeY = node->GetWorldMatrix().Translation().y;
        for (size_t i = 0; i < effects.size() && i < effectPoints.size(); ++i)
            if (effects[i] && nodeY + effectPoints[i].y < -0.5f) LetGo(effects[i]);
    }
    age += frameTime;
    if (age < kSinkEffectTime) {
        SpawnSinkEffect();
        SpawnBurningOil();
    }
    collideTime -= frameTime;
    const cMatrix4 pose = Dyn::ToMatrix44(body->GetTransform());
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    cVector3 front, back;
    TransformPoint(front, {0.0f, 0.0f, hi.z}, pose);
    TransformPoint(back, {0.0f, 0.0f, lo.z}, pose);
    const float frontY = front.y + lo.y / 2.0f;
    const float backY = back.y + lo.y / 2.0f;
    const MShipGlobals* globals = GetShipGlobals();
    if (globals && globals->debrisEnabled && !debrisSpilled && frontY < -5.0f && backY < -5.0f) {
        debrisSpilled = true;
        SpawnFloatingDebris(shipType, pose, size);
    }
    if (collideTime < 0.0f)
        for (Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next())
            if (shape->GetGroupBits() & 8u) shape->ClearGroupBits(8u);
    const float killDepth = globals ? globals->water.killDepth : -40.0f;
    if (frontY < killDepth && backY < killDepth) Detach();
}

void MShipPiece::AttachDeathEffects(c3dNode* halfNode) {
    node = halfNode;
    if (!node || !shipClass || !shipClass->deathEffect || !g_World || !g_World->camera) return;
    const float c = shipClass->length * 0.2f;
    const int32_t k = FloatToInt(c / 10.0f, 1, 2);
    for (int32_t i = 0; i < k; ++i) {
        const cVector3 offset{0.0f, shipClass->height * 0.6f, RandomFloat(1, -c, c)};
        cRefPtr<cEffect> effect;
        effect.Attach(AttachEffectAt(node, shipClass->deathEffect.Get(), offset, true, false, 0));
        effectPoints.push_back(offset);
        effects.push_back(effect);
    }
}

int32_t MShipPiece::SpawnSinkEffect() {
    if (!body || RandomUInt(1) % 10 != 0) return 0;
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    cVector3 world;
    TransformPoint(world, {RandomFloat(1, lo.x, hi.x), 0.0f, RandomFloat(1, lo.z, hi.z)},
                   Dyn::ToMatrix44(body->GetTransform()));
    if (!(world.y < 0.0f)) return 0;
    const MShipGlobals* globals = GetShipGlobals();
    return PlayOutEffectAt(globals ? globals->sinkEffect : nullptr, {world.x, 0.0f, world.z}) ? 1 : 0;
}

int32_t MShipPiece::SpawnBurningOil() {
    if (!body || RandomUInt(1) % 100 != 0) return 0;
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    // The oil burns beside one side of the half, whatever its height.
    const float side = RandomFloat(1, -1.0f, 1.0f) < 0.0f ? -1.0f : 1.0f;
    cVector3 world;
    TransformPoint(world, {side * (hi.x - lo.x) / 2.0f, 0.0f, RandomFloat(1, lo.z, hi.z)},
                   Dyn::ToMatrix44(body->GetTransform()));
    const MShipGlobals* globals = GetShipGlobals();
    return PlayOutEffectAt(globals ? globals->burningOilEffect : nullptr, {world.x, 0.0f, world.z}) ? 1 : 0;
}
