#include "world/entity/Entity.h"

#include "core/properties/PropertySink.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <array>

namespace {

std::array<std::vector<SEntity*>, SEntity::kTypeCodeCount>& TypeLists() {
    static std::array<std::vector<SEntity*>, SEntity::kTypeCodeCount> lists;
    return lists;
}

} // namespace

SEntity::~SEntity() {
    // Each child's destructor takes it off this list, so the loop ends when the list is empty,
    // whatever the child count says.
    while (SEntity* child = firstChild) {
        child->UnlinkFromParent();
        delete child;
    }
    if (world) world->Unlink(this);
    UnlinkFromParent();
    LeaveTypeList();
}

void SEntity::SetLocalMatrix(const cMatrix4& matrix) {
    localMatrix = matrix;
    InvalidateWorldMatrix();
}

void SEntity::AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) {
    if (inWorld) return;
    world = newWorld;
    if (world) world->Append(this);
    LinkAsChild(newParent);
    SetLocalMatrix(local);
    inWorld = true;
}

void SEntity::SetParent(SEntity* newParent) {
    if (newParent == parent) return;
    UnlinkFromParent();
    LinkAsChild(newParent);
}

void SEntity::Activate() {
    active = true;
    initialised = true;
}

void SEntity::MarkRemovedTree() {
    detached = true;
    deadMeat = true;
    active = false;
    deletionCountdown = 1;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->deletionCountdown == 0) child->MarkRemovedTree();
    OnMarkedForDeletion();
}

void SEntity::UpdateWorldMatrix() {
    if (worldValid) return;
    if (parent) {
        parent->UpdateWorldMatrix();
        localMatrix.Multiply(parent->worldMatrix, worldMatrix);
    } else {
        worldMatrix = localMatrix;
    }
    worldValid = true;
    inverseValid = false;
}

const cMatrix4& SEntity::GetWorldMatrix() {
    UpdateWorldMatrix();
    return worldMatrix;
}

const cMatrix4& SEntity::GetInverseWorldMatrix() {
    if (!inverseValid) {
        UpdateWorldMatrix();
        MatrixInverseRotation(inverseWorldMatrix, worldMatrix);
        inverseValid = true;
    }
    return inverseWorldMatrix;
}

void SEntity::InvalidateWorldMatrix() {
    worldValid = false;
    inverseValid = false;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->InvalidateWorldMatrix();
}

void SEntity::DeliverQueuedHits() {
    hitDeliveries.Record();
}

void SEntity::ProcessRemovals() {
    removalPasses.Record();
}

void SEntity::InitAll(bool refreshRecon) {
    initPasses.Record();
}

void SEntity::LinkAsChild(SEntity* newParent) {
    parent = newParent;
    if (!parent) return;
    prevSibling = parent->lastChild;
    nextSibling = nullptr;
    if (prevSibling)
        prevSibling->nextSibling = this;
    else
        parent->firstChild = this;
    parent->lastChild = this;
    ++parent->childCount;
}

void SEntity::UnlinkFromParent() {
    if (!parent) return;
    if (prevSibling)
        prevSibling->nextSibling = nextSibling;
    else if (parent->firstChild == this)
        parent->firstChild = nextSibling;
    if (nextSibling)
        nextSibling->prevSibling = prevSibling;
    else if (parent->lastChild == this)
        parent->lastChild = prevSibling;
    --parent->childCount;
    parent = nullptr;
    prevSibling = nullptr;
    nextSibling = nullptr;
}

void SEntity::JoinTypeList() {
    if (listedCode >= 0 || typeCode < 0 || typeCode >= kTypeCodeCount) return;
    TypeLists()[static_cast<size_t>(typeCode)].push_back(this);
    listedCode = typeCode;
}

void SEntity::LeaveTypeList() {
    if (listedCode < 0) return;
    std::vector<SEntity*>& list = TypeLists()[static_cast<size_t>(listedCode)];
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listedCode = -1;
}

const std::vector<SEntity*>& SEntity::TypeList(int32_t code) {
    static const std::vector<SEntity*> none;
    if (code < 0 || code >= kTypeCodeCount) return none;
    return TypeLists()[static_cast<size_t>(code)];
}

void SEntity::Save(cPropertySink& writer) const {
    writer.WriteField("parentID", cTypedValue::Int(parent ? parent->Id() : 0));
    writer.WriteField("localFrame", cTypedValue::Pointer(kTypeMatrix4, &localMatrix));
}
