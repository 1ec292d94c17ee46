#include "world/entity/ClearingEntityLink.h"

#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

void cClearingEntityLink::OnSubjectDeleted(cLinkHandle* subject) {
    SEntity* entity = Target();
    if (!entity || subject != static_cast<cLinkHandle*>(entity)) return;
    ForgetTarget();
    GetLinkRegistry()->Release(entity, this);
}
