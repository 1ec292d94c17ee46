#include "core/link/LinkRegistry.h"

#include "core/LockGuard.h"

#include <algorithm>

cLinkRegistry* GetLinkRegistry() {
    return cLinkRegistry::GetOrCreate();
}

void NotifyLinkedObservers(cLinkHandle* subject, int32_t a, int32_t b) {
    // Without a registry nobody has linked to the subject, so none is made for a broadcast. A
    // broadcast may come from under other locks (an entity's constructor holds the game-entity
    // lock), and a singleton made there would take the singleton lock after them, the reverse of
    // the order in which singletons' constructors take those locks.
    if (cLinkRegistry* registry = cLinkRegistry::Instance()) registry->Broadcast(subject, a, b);
}

namespace {
// The registry for an end that is letting go of its links. Without a registry nobody can have made
// a link to the end (unless the registry is already gone at process end), so none is created for
// the common case of an end that never had one.
cLinkRegistry* RegistryFor(const cLinkArray& links) {
    if (cLinkRegistry* registry = cLinkRegistry::Instance()) return registry;
    return links.IsEmpty() ? nullptr : GetLinkRegistry();
}
} // namespace

cLinkHandle::~cLinkHandle() {
    cLinkRegistry* registry = RegistryFor(links);
    if (!registry) return;
    cLockGuard guard(registry->Lock());
    if (!links.IsEmpty()) registry->ReleaseAllOfSubject(this);
}

cLinkObserver::~cLinkObserver() {
    DisconnectAll();
}

void cLinkObserver::DisconnectAll() {
    cLinkRegistry* registry = RegistryFor(links);
    if (!registry) return;
    cLockGuard guard(registry->Lock());
    if (!links.IsEmpty()) registry->ReleaseAllOfObserver(this);
}

cLink* cLinkRegistry::FindLocked(cLinkHandle* subject, cLinkObserver* observer) const {
    // Search the shorter array; on equal counts, the observer's.
    if (subject->links.Count() < observer->links.Count()) {
        for (int32_t i = 0; i < subject->links.Count(); ++i)
            if (subject->links[i]->observer == observer) return subject->links[i];
    } else {
        for (int32_t i = 0; i < observer->links.Count(); ++i)
            if (observer->links[i]->subject == subject) return observer->links[i];
    }
    return nullptr;
}

cLink* cLinkRegistry::Find(cLinkHandle* subject, cLinkObserver* observer) {
    cLockGuard guard(lock);
    return FindLocked(subject, observer);
}

bool cLinkRegistry::IsLinked(cLinkHandle* subject, cLinkObserver* observer) {
    return Find(subject, observer) != nullptr;
}

cLink* cLinkRegistry::Acquire(cLinkHandle* subject, cLinkObserver* observer) {
    cLockGuard guard(lock);
    if (cLink* link = FindLocked(subject, observer)) {
        ++link->refCount;
        return link;
    }
    auto* link = new cLink(subject, observer);
    subject->links.Append(link);
    observer->links.Append(link);
    return link;
}

void cLinkRegistry::SkipInBroadcasts(cLink* link) {
    std::replace(broadcastStack.begin(), broadcastStack.end(), link, static_cast<cLink*>(nullptr));
}

void cLinkRegistry::Unlink(cLink* link) {
    link->subject->links.Remove(link);
    link->observer->links.Remove(link);
    delete link;
}

void cLinkRegistry::Release(cLinkHandle* subject, cLinkObserver* observer) {
    cLockGuard guard(lock);
    cLink* link = FindLocked(subject, observer);
    if (!link) return;
    SkipInBroadcasts(link);
    if (--link->refCount == 0) Unlink(link);
}

void cLinkRegistry::ReleaseIfLinked(cLinkHandle* subject, cLinkObserver* observer) {
    cLockGuard guard(lock);
    if (FindLocked(subject, observer)) Release(subject, observer);
}

template <class Call> void cLinkRegistry::Walk(cLinkHandle* subject, Call call) {
    WalkLinks(subject, [&](cLink* link) { call(link->observer); });
}

template <class Call> void cLinkRegistry::WalkLinks(cLinkHandle* subject, Call call) {
    cLockGuard guard(lock);
    const size_t base = broadcastStack.size();
    for (int32_t i = 0; i < subject->links.Count(); ++i)
        broadcastStack.push_back(subject->links[i]);
    const size_t end = broadcastStack.size();
    // By index: nested broadcasts may grow (and move) the stack.
    for (size_t i = base; i < end; ++i)
        if (cLink* link = broadcastStack[i]) call(link);
    broadcastStack.resize(base);
}

void cLinkRegistry::Broadcast(cLinkHandle* subject, int32_t a, int32_t b) {
    Walk(subject, [&](cLinkObserver* observer) { observer->OnNotify(subject, a, b); });
}

void cLinkRegistry::NotifyDeleted(cLinkHandle* subject) {
    WalkLinks(subject, [&](cLink* link) {
        link->toldDeleted = true;
        link->observer->OnSubjectDeleted(subject);
    });
}

void cLinkRegistry::NotifyDeletedToNewLinks(cLinkHandle* subject) {
    WalkLinks(subject, [&](cLink* link) {
        if (link->toldDeleted) return;
        link->toldDeleted = true;
        link->observer->OnSubjectDeleted(subject);
    });
}

void cLinkRegistry::NotifyFinished(cLinkHandle* subject) {
    Walk(subject, [&](cLinkObserver* observer) { observer->OnSubjectFinished(subject); });
}

void cLinkRegistry::TearDown(cLinkArray& links) {
    cLockGuard guard(lock);
    // The end has no links from here on, even if a notification below links it again.
    cLinkArray taken;
    taken.Swap(links);
    for (int32_t i = 0; i < taken.Count(); ++i) {
        SkipInBroadcasts(taken[i]);
        Unlink(taken[i]);
    }
}

void cLinkRegistry::ReleaseAllOfSubject(cLinkHandle* subject) {
    TearDown(subject->links);
}

void cLinkRegistry::ReleaseAllOfObserver(cLinkObserver* observer) {
    TearDown(observer->links);
}

void cLinkRegistry::ReserveBroadcastStack(int32_t n) {
    cLockGuard guard(lock);
    broadcastStack.reserve(static_cast<size_t>(std::max(n, 0)));
}

int32_t cLinkRegistry::BroadcastStackSize() {
    cLockGuard guard(lock);
    return static_cast<int32_t>(broadcastStack.size());
}
