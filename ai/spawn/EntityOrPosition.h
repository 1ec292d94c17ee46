#pragma once
// Where a spawn request is meant to be: an entity, whose current world matrix counts, or a fixed
// world matrix. When the entity goes away the reference keeps the matrix the entity had last and
// goes on as a fixed one, so a queued group whose reference unit was destroyed still comes where
// that unit was.
#include "core/link/LinkObserver.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Matrix4.h"

class SEntity;

class cEntityOrPosition : public cLinkObserver {
public:
    explicit cEntityOrPosition(const cMatrix4& matrix);
    // Null is a fixed reference at the identity (the world origin).
    explicit cEntityOrPosition(SEntity* entity);
    cEntityOrPosition(const cEntityOrPosition& other);
    // Takes the other's entity and matrix; the link to the entity held before is released.
    cEntityOrPosition& operator=(const cEntityOrPosition& other);
    ~cEntityOrPosition() override = default;

    // The entity's world matrix (brought up to date), else the fixed one.
    const cMatrix4& GetMatrix();
    // Keeps the entity's current world matrix as the fixed one and forgets the entity.
    void Detach();
    SEntity* Entity() const { return entity; }

    void OnSubjectDeleted(cLinkHandle* subject) override;

private:
    void Link(SEntity* target);
    void Unlink();
    // The link to the entity is still there (the entity's deletion tears it down unannounced).
    bool HoldsLink() const;

    SEntity* entity = nullptr;
    // The entity as the link registry knows it, taken while it lived.
    cLinkHandle* handle = nullptr;
    cMatrix4 fallback;
};
