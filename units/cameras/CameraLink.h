#pragma once
// The way a camera holds the entity it follows or looks at: a clearing link, so that the entity's
// deletion leaves the camera without it instead of with a dangling pointer.
#include "world/entity/ClearingEntityLink.h"

#include <memory>

class cCameraLink {
public:
    // Lets go of the old entity and links to the new one (none for null).
    void Set(SEntity* entity) {
        link.reset();
        if (entity) link = std::make_unique<cClearingEntityLink>(entity);
    }
    void Clear() { link.reset(); }
    SEntity* Get() const { return link ? link->Target() : nullptr; }

private:
    std::unique_ptr<cClearingEntityLink> link;
};
