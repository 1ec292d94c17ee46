#include "world/entity/EntityLink.h"

#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

cEntityLink::cEntityLink(SEntity* entity) : target(entity), targetHandle(entity) {
    if (target) GetLinkRegistry()->Acquire(targetHandle, this);
}

cEntityLink::~cEntityLink() {
    if (!targetHandle) return;
    cLinkRegistry* registry = GetLinkRegistry();
    cLockGuard guard(registry->Lock());
    // A deleted target has torn down its links already and must not be looked at: only a link
    // still in this observer's own array says that the target is alive.
    const cLinkArray& links = Links();
    for (int32_t i = 0; i < links.Count(); ++i) {
        if (links[i]->Subject() == targetHandle) {
            registry->Release(targetHandle, this);
            break;
        }
    }
}
