#pragma once
// The subject side of links: an object that observers watch (every scene entity is one). Its
// destruction tears down all its links without notifying anybody; tell the observers first with
// cLinkRegistry::NotifyDeleted when they must know.
#include "core/link/LinkArray.h"

class cLinkHandle {
public:
    cLinkHandle() = default;
    virtual ~cLinkHandle();
    cLinkHandle(const cLinkHandle&) = delete;
    cLinkHandle& operator=(const cLinkHandle&) = delete;

    // Links to this subject; changed by the link registry under its lock.
    const cLinkArray& Links() const { return links; }

private:
    friend class cLinkRegistry;
    cLinkArray links;
};
