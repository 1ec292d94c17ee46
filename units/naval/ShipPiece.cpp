#include "units/naval/ShipPiece.h"

#include "core/math/BoundingBox.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "scene/3dNode.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

namespace {

// The vector times the matrix's upper 3x3 (row vector, not normalised).
cVector3 RotateByMatrix3(const cVector3& v, const cMatrix4& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

} // namespace

MShipPiece::MShipPiece() {
    SetTypeCode(kTypeCode);
    gridItem.AddShape(&hitPart);
    nextPiece = firstPiece;
    if (firstPiece) firstPiece->prevPiece = this;
    firstPiece = this;
}

MShipPiece::~MShipPiece() {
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
