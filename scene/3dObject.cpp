#include "scene/3dObject.h"

c3dNode* c3dObject::Clone(uint32_t flags, c3dNode* newParent) {
    auto* copy = new c3dObject(GetName());
    if (!copy) return nullptr;
    copy->mesh = mesh;
    CopyTo(copy, flags, newParent);
    return copy;
}
