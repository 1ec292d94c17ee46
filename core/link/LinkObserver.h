#pragma once
// The observer side of links: an object that watches subjects (HUD elements, AI listeners, cameras,
// order targets) and hears about them through these notifications, all empty unless replaced.
// Notifications run under the link registry's lock and may call back into the registry.
#include "core/link/LinkArray.h"

#include <cstdint>

class cLinkHandle;

class cLinkObserver {
public:
    cLinkObserver() = default;
    // Tears down every link of the observer, notifying nobody.
    virtual ~cLinkObserver();
    cLinkObserver(const cLinkObserver&) = delete;
    cLinkObserver& operator=(const cLinkObserver&) = delete;

    // A linked subject is being deleted.
    virtual void OnSubjectDeleted(cLinkHandle* subject) {}
    // A linked subject has finished (its second lifecycle event).
    virtual void OnSubjectFinished(cLinkHandle* subject) {}
    // The general broadcast of a subject with two words.
    virtual void OnNotify(cLinkHandle* subject, int32_t a, int32_t b) {}

    // Drops every link of the observer without destroying it.
    void DisconnectAll();

    const cLinkArray& Links() const { return links; }

private:
    friend class cLinkRegistry;
    cLinkArray links;
};
