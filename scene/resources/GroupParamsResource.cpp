#include "scene/resources/GroupParamsResource.h"

#include "files/ChunkNode.h"
#include "scene/Group.h"
#include "scene/ModelRefusal.h"

bool cGroupParamsResource::Read(cChunkNode& node) {
    threshold = GetF32(node);
    if (IsModelRefused()) return false;
    return true;
}

void cGroupParamsResource::ApplyToNode(cModelInstance&, const cModelNodeDesc&, c3dNode* node, uint32_t) {
    if (cGroup* group = ClassCast<cGroup>(node)) group->SetThreshold(threshold);
}

namespace {

class cGroupParamsFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return "GroupParams"; }
    cSceneResource* Create(cChunkNode& node) override {
        cRefPtr<cGroupParamsResource> resource;
        resource.Attach(new cGroupParamsResource());
        if (!resource->Read(node)) return nullptr;
        return resource.Detach();
    }
};

} // namespace

cResourceFactory* GetGroupParamsResourceFactory() {
    static cGroupParamsFactory factory;
    return &factory;
}
