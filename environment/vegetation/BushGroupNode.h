#pragma once
// The scene node of a bush group, under the terrain's group node: whenever a camera draws it, the
// group builds a drawable for that camera with one draw per visible quadtree node and draws that.
// Shadow cameras draw bushes only while bush shadows are allowed.
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"

class cBushGroup;

class cBushGroupNode : public c3dObject, public cPooledObject<cBushGroupNode, 8> {
public:
    using cPooledObject<cBushGroupNode, 8>::operator new;
    using cPooledObject<cBushGroupNode, 8>::operator delete;

    cBushGroupNode(const cString& name, cBushGroup* group) : c3dObject(name), group(group) {}
    ~cBushGroupNode() override = default;

    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;
    // The group forgets its node before it goes.
    void ForgetGroup() { group = nullptr; }

private:
    cBushGroup* group;
};
