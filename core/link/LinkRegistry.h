#pragma once
// Reference-counted two-way links between a subject (cLinkHandle) and an observer (cLinkObserver),
// so that no observer keeps a pointer to a deleted subject. Both ends hold the link; the first
// Acquire of a pair creates it, the Release that brings its count to 0 deletes it, and the death of
// either end tears down all of that end's links.
//
// Broadcasts push the subject's links on one shared stack and walk their own slice of it by index:
// a notified observer may broadcast again (its slice goes above and is removed by that inner call)
// or release links (their stack entries become null and are skipped), and links made during the
// walk are not visited. One recursive lock serialises all link work, notifications included.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"
#include "core/link/LinkHandle.h"
#include "core/link/LinkObserver.h"

#include <cstdint>
#include <vector>

// One link record between a subject and an observer.
class cLink {
public:
    cLink(cLinkHandle* subject, cLinkObserver* observer) : subject(subject), observer(observer) {}
    virtual ~cLink() = default;

    cLinkHandle* Subject() const { return subject; }
    cLinkObserver* Observer() const { return observer; }
    int32_t RefCount() const { return refCount; }

private:
    friend class cLinkRegistry;
    cLinkHandle* subject;
    cLinkObserver* observer;
    int32_t refCount = 1;
    // The observer has heard that the subject is deleted (NotifyDeleted).
    bool toldDeleted = false;
};

class cLinkRegistry : public cSingleton<cLinkRegistry> {
public:
    cLinkRegistry() = default;
    // Links still alive belong to their ends; only the broadcast stack goes.
    ~cLinkRegistry() override = default;

    // Adds a reference to the pair's link, creating it when there is none.
    cLink* Acquire(cLinkHandle* subject, cLinkObserver* observer);
    // Drops one reference; the pair's link goes at 0. A pair without a link is ignored.
    void Release(cLinkHandle* subject, cLinkObserver* observer);
    void ReleaseIfLinked(cLinkHandle* subject, cLinkObserver* observer);
    bool IsLinked(cLinkHandle* subject, cLinkObserver* observer);
    cLink* Find(cLinkHandle* subject, cLinkObserver* observer);

    // OnNotify(subject, a, b) on every observer of the subject.
    void Broadcast(cLinkHandle* subject, int32_t a, int32_t b);
    void NotifyDeleted(cLinkHandle* subject);
    // NotifyDeleted for the links made since the last NotifyDeleted of the subject only: the world
    // tells its entity's late observers before deleting it, without telling the others twice.
    void NotifyDeletedToNewLinks(cLinkHandle* subject);
    void NotifyFinished(cLinkHandle* subject);

    // Delete every link of one end, whatever its count, notifying nobody.
    void ReleaseAllOfSubject(cLinkHandle* subject);
    void ReleaseAllOfObserver(cLinkObserver* observer);

    // Room for n broadcast entries without growing (scene teardown asks for 256).
    void ReserveBroadcastStack(int32_t n);
    int32_t BroadcastStackSize();
    cRecursiveLock& Lock() { return lock; }

private:
    cLink* FindLocked(cLinkHandle* subject, cLinkObserver* observer) const;
    // Broadcasts in progress pass over the link from here on.
    void SkipInBroadcasts(cLink* link);
    void Unlink(cLink* link);
    void TearDown(cLinkArray& links);
    template <class Call> void Walk(cLinkHandle* subject, Call call);
    template <class Call> void WalkLinks(cLinkHandle* subject, Call call);

    cRecursiveLock lock;
    std::vector<cLink*> broadcastStack;
};

cLinkRegistry* GetLinkRegistry();
// The broadcast under the name its callers use.
void NotifyLinkedObservers(cLinkHandle* subject, int32_t a, int32_t b);
