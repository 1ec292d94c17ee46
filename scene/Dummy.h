#pragma once
// A plain node without bounds: the empty nodes of model files (attachment points and structure).
#include "core/pool/PoolAllocator.h"
#include "scene/3dNode.h"

class cDummy : public c3dNode, public cPooledObject<cDummy, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cDummy, 32>::operator new;
    using cPooledObject<cDummy, 32>::operator delete;

    explicit cDummy(const cString& name) : c3dNode(name) {}

    // Always the zero sphere.
    cVector4 GetLocalBoundingSphere() const override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};
