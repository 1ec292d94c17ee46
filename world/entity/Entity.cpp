#include "world/entity/Entity.h"

#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "core/text/TextHelpers.h"
#include "script/proptree/PropTree.h"
#include "world/DecalList.h"
#include "world/DecalManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityTreeLock.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <cmath>
#include <cstring>
#include <strings.h>

SEntity::SEntity() = default;

SEntity::~SEntity() {
    if (decalList) {
        if (cDecalManager* decals = cDecalManager::Instance())
            decals->RemoveList(decalList);
        else
            decalList->Release();
        decalList = nullptr;
    }
    // Each child's destructor takes it off this list, so the loop follows the first child rather
    // than the count.
    while (SEntity* child = firstChild)
        delete child;
    LeaveQueues();
    // An entity never added to a world has no world links to undo.
    if (parent || world) {
        cLockGuard guard(GetEntityTreeLock());
        UnlinkFromParentOrRoots();
        if (world) world->Unlink(this);
    }
}

void SEntity::SetGuiName(const cString& text, int32_t) {
    if (&text != &guiName) guiName = text;
}

void SEntity::AddDecal(int32_t decalClass, const cVector3& position, const cVector3& direction) {
    if (!decalList || !GetVisual()) return;
    // The visual's model part joins once entities carry models; the list keeps nothing so far.
    decalList->AddDecal(nullptr, position, direction, decalClass);
}

void SEntity::SetPartyAndRace(int32_t newParty, int32_t newRace, const int32_t* skipCode) {
    party = newParty;
    race = newRace;
    const int32_t skip = skipCode ? *skipCode : 0;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (!child->IsType(skip)) child->SetPartyAndRace(newParty, newRace, skipCode);
    NotifyLinkedObservers(this, 6, newParty);
}

void SEntity::PredictPosition(cVector3& out, float seconds) {
    cVector3 velocity;
    GetVelocity(velocity);
    const cVector3 position = GetWorldPosition();
    out = {position.x + velocity.x * seconds, position.y + velocity.y * seconds, position.z + velocity.z * seconds};
}

void SEntity::SetLocalFrame(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz,
                            float) {
    localMatrix.m[3][0] = px;
    localMatrix.m[3][1] = py;
    localMatrix.m[3][2] = pz;
    localMatrix.m[2][0] = fx;
    localMatrix.m[2][1] = fy;
    localMatrix.m[2][2] = fz;
    localMatrix.m[1][0] = ux;
    localMatrix.m[1][1] = uy;
    localMatrix.m[1][2] = uz;
    MatrixOrthonormalizeForward(localMatrix);
}

void SEntity::SetLocalMatrix(const cMatrix4& matrix) {
    localMatrix = matrix;
    InvalidateWorldMatrix();
}

const cVector3& SEntity::SetLocalPosition(const cVector3& point) {
    localMatrix.SetTranslation(point);
    InvalidateWorldMatrix();
    return point;
}

void SEntity::AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) {
    if (inWorld) return;
    // An entity placed under itself or one of its descendants would make the hierarchy a cycle.
    if (newParent && IsSelfOrAncestorOf(newParent)) newParent = nullptr;
    {
        cLockGuard guard(GetEntityTreeLock());
        // An entity linked under a parent before it joined a world leaves that child list first.
        if (parent) UnlinkFromParentOrRoots();
        world = newWorld;
        if (world) world->Append(this);
        LinkUnder(newParent);
        if (subtreeCountA != 0 || subtreeCountB != 0) {
            const int32_t a = subtreeCountA;
            const int32_t b = subtreeCountB;
            subtreeCountA = 0;
            subtreeCountB = 0;
            AddSubtreeCounts(a, b);
        }
    }
    localMatrix = local;
    InvalidateWorldMatrix();
    inWorld = true;
}

void SEntity::Activate() {
    if (race < 0 && parent) race = parent->race;
    active = true;
    initialised = true;
}

void SEntity::SetParent(SEntity* newParent) {
    if (newParent == parent) return;
    if (newParent && IsSelfOrAncestorOf(newParent)) return;
    {
        cLockGuard guard(GetEntityTreeLock());
        const int32_t a = subtreeCountA;
        const int32_t b = subtreeCountB;
        const bool counted = a != 0 || b != 0;
        if (counted) AddSubtreeCounts(-a, -b);
        UnlinkFromParentOrRoots();
        LinkUnder(newParent);
        if (counted) AddSubtreeCounts(a, b);
    }
    // The cached matrices stay, unless the new parent's are out of date: then the subtree's must
    // be too, or a later change of the parent would not reach them.
    if (newParent && !newParent->worldValid) InvalidateSubtree();
}

void SEntity::GetWorldPositionCopy(cVector3& out) {
    out = GetWorldPosition();
}

float SEntity::GetWorldHeading() {
    const cMatrix4& m = GetWorldMatrix();
    return -std::atan2(m.m[2][0], m.m[2][2]);
}

void SEntity::SetInvincible(float value) {
    invincible = value;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->SetInvincible(invincible);
}

void SEntity::RecomputeWorldMatrix() {
    if (parent) {
        if (!parent->worldValid) parent->RecomputeWorldMatrix();
        localMatrix.Multiply(parent->worldMatrix, worldMatrix);
    } else {
        worldMatrix = localMatrix;
    }
    worldValid = true;
    inverseValid = false;
}

cVector3 SEntity::GetWorldPosition() {
    return GetWorldMatrix().Translation();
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
    // A valid world matrix is only ever computed after its parent's, and every invalidation
    // reaches the whole subtree, so below an out-of-date entity everything is out of date already
    // (SetParent keeps this true). Moving a root twice a step walks its tree once.
    if (!worldValid) {
        inverseValid = false;
        return;
    }
    worldValid = false;
    inverseValid = false;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->InvalidateWorldMatrix();
}

void SEntity::SetWorldMatrix(const cMatrix4& m) {
    if (parent)
        m.Multiply(parent->GetInverseWorldMatrix(), localMatrix);
    else
        localMatrix = m;
    InvalidateWorldMatrix();
}

void SEntity::InvalidateSubtree() {
    worldValid = false;
    inverseValid = false;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->InvalidateSubtree();
}

SEntity* SEntity::GetAncestor(int32_t n) const {
    SEntity* up = parent;
    for (int32_t i = 1; i < n && up; ++i)
        up = up->parent;
    return up;
}

SEntity* SEntity::GetChildAt(int32_t i) const {
    if (i < 0 || i >= childCount) return nullptr;
    SEntity* child = firstChild;
    for (int32_t k = 0; k < i && child; ++k)
        child = child->nextSibling;
    return child;
}

cString SEntity::GetPathName() const {
    if (!parent) return cString(GetName());
    cString path = parent->GetPathName();
    path.Append(cString("\\"));
    path.Append(cString(GetName()));
    return path;
}

SEntity* SEntity::FindAncestorOfType(int32_t code) const {
    for (SEntity* up = parent; up; up = up->parent)
        if (up->IsType(code)) return up;
    return nullptr;
}

bool SEntity::IsSelfOrAncestorOf(const SEntity* entity) const {
    for (const SEntity* e = entity; e; e = e->parent)
        if (e == this) return true;
    return false;
}

void SEntity::AddSubtreeCounts(int32_t a, int32_t b) {
    SEntity* e = this;
    for (;;) {
        if (!e->parent) break;
        e->subtreeCountA += a;
        e->subtreeCountB += b;
        e = e->parent;
    }
    // e is the root.
    const int32_t before = e->subtreeCountA;
    e->subtreeCountA += a;
    e->subtreeCountB += b;
    if (!e->world) return;
    if (before != 0 && before + a == 0)
        e->world->LeaveCountedRoots(e);
    else if (before == 0 && a != 0)
        e->world->JoinCountedRoots(e);
}

void SEntity::ResolveInherited() {
    if (race >= 0 || !parent) return;
    parent->ResolveInherited();
    race = parent->race;
}

void SEntity::Insert(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) {
    AddToScene(newParent, newWorld, local);
    Activate();
}

int32_t SEntity::CrewToSkill(int32_t crew) {
    switch (crew) {
    case 0:
    case 1:
    case 2:
        return crew;
    case 3:
        return 5;
    default:
        return 1;
    }
}

int32_t SEntity::GetSkill() const {
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    if (!tree) return 1;
    if (const CPropValue* skill = tree->Find("Skill"); skill && skill->Type() == kPropInt) return skill->GetInt();
    if (const CPropValue* crew = tree->Find("Crew"); crew && crew->Type() == kPropInt) return CrewToSkill(crew->GetInt());
    return 1;
}

float SEntity::GetHpFraction() {
    if (deadMeat) return 0.0f;
    float h = GetHealth();
    if (h < 0.0f) {
        healthFraction = 0.0f;
        return 0.0f;
    }
    if (h > 1.0f) h = 1.0f;
    healthFraction = h;
    return h;
}

SGameEntity* SEntity::AsGameEntity() {
    return dynamic_cast<SGameEntity*>(this);
}

const SGameEntity* SEntity::AsGameEntity() const {
    return dynamic_cast<const SGameEntity*>(this);
}

uint16_t SEntity::Id() const {
    const SGameEntity* game = AsGameEntity();
    return game ? game->id : 0;
}

void SEntity::SetPropertySource(std::unique_ptr<SEntityPropertySource> source) {
    propertySource = std::move(source);
}

void SEntity::ActivateTree(bool viaParent) {
    if (detached || active) return;
    active = true;
    OnActivated(viaParent);
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->ActivateTree(true);
}

void SEntity::DeactivateTree(bool viaParent) {
    if (detached || !active) return;
    active = false;
    OnDeactivated(viaParent);
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->DeactivateTree(true);
}

void SEntity::MarkForDeletion() {
    detached = true;
    deadMeat = true;
    active = false;
    deletionCountdown = 1;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->deletionCountdown == 0) child->MarkForDeletion();
    OnMarkedForDeletion();
}

void SEntity::NotifyRemoved() {
    if (cLinkHandle::Links().Count() > 0) GetLinkRegistry()->NotifyDeleted(this);
}

void SEntity::NotifyKilled() {
    if (cLinkHandle::Links().Count() > 0) GetLinkRegistry()->NotifyFinished(this);
}

SEntity* SEntity::FindByName(const WorldOperator* world, const char* text) {
    if (!world) return nullptr;
    const bool unnamed = !text || text[0] == 0;
    for (SEntity* e = world->FirstEntity(); e; e = e->nextInWorld) {
        const char* own = e->GetName();
        if (unnamed ? (!own || own[0] == 0) : StrCmpNoCaseNull(own, text) == 0) return e;
    }
    return nullptr;
}

SEntity* SEntity::FindByPath(SEntity* e, const char* path) {
    if (!e || !path) return nullptr;
    const char* own = e->GetName();
    if (StrCmpNoCaseNull(own, path) == 0) return e;
    if (!e->firstChild) return nullptr;
    const char* slash = std::strchr(path, '\\');
    if (!slash) return nullptr;
    const size_t headLength = static_cast<size_t>(slash - path);
    const size_t ownLength = own ? std::strlen(own) : 0;
    if (headLength != ownLength || (ownLength > 0 && strncasecmp(own, path, ownLength) != 0)) return nullptr;
    for (int32_t i = 0;; ++i) {
        SEntity* child = e->GetChildAt(i);
        if (!child) return nullptr;
        if (SEntity* found = FindByPath(child, slash + 1)) return found;
    }
}

SEntity* FindEntityInLists(const WorldOperator* world, const char* path) {
    if (!world) return nullptr;
    for (SEntity* root = world->FirstRoot(); root; root = root->nextSibling)
        if (SEntity* found = SEntity::FindByPath(root, path)) return found;
    return nullptr;
}

void SEntity::LinkUnder(SEntity* newParent) {
    parent = newParent;
    nextSibling = nullptr;
    if (parent) {
        prevSibling = parent->lastChild;
        if (prevSibling)
            prevSibling->nextSibling = this;
        else
            parent->firstChild = this;
        parent->lastChild = this;
        ++parent->childCount;
    } else if (world) {
        world->AppendRoot(this);
    } else {
        prevSibling = nullptr;
    }
}

void SEntity::UnlinkFromParentOrRoots() {
    if (parent) {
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
    } else if (world) {
        world->UnlinkRoot(this);
        if (subtreeCountA != 0) world->LeaveCountedRoots(this);
    }
    prevSibling = nullptr;
    nextSibling = nullptr;
}
