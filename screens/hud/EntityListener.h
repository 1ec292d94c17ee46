#pragma once
// How a screen holds an entity: the link registry keeps a link from the listener to the entity
// and tells the listener when the entity is deleted, so the screen never keeps a dangling pointer.
// The three classes differ only in type, so that one object can derive from several of them.
#include "core/link/LinkObserver.h"

class SEntity;

class cEntityListener : public cLinkObserver {
public:
    cEntityListener() = default;
    // Releases the link to the entity it holds.
    ~cEntityListener() override;

    // Nothing when it is the entity held; otherwise lets go of the old one and links the new one
    // (none for null).
    void SetSubject(SEntity* entity);
    SEntity* GetSubject() const { return subject; }
    bool HasSubject() const { return subject != nullptr; }
    bool HasNoSubject() const { return subject == nullptr; }

    void OnSubjectDeleted(cLinkHandle* handle) override;

protected:
    // The registry's notice about a deleted entity; the default lets go of the held one.
    virtual void SubjectRemoved(SEntity* entity);
    // Drops the link to entity without touching the held pointer.
    void Unlink(SEntity* entity);
    void Link(SEntity* entity);

private:
    SEntity* subject = nullptr;
};

class cUnitEventListener : public cEntityListener {};
class cUnitEventListener2 : public cEntityListener {};

// A listener that holds two entities (a unit and the camera that follows it); the notice of either
// one's deletion clears that one, the unit first.
class cEntityPairListener : public cEntityListener {
public:
    ~cEntityPairListener() override;
    void SetSecond(SEntity* entity);
    SEntity* GetSecond() const { return second; }

protected:
    void SubjectRemoved(SEntity* entity) override;

private:
    SEntity* second = nullptr;
};
