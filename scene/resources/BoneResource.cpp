#include "scene/resources/BoneResource.h"

#include "files/ChunkNode.h"
#include "scene/ModelRefusal.h"

bool cBoneResource::Read(cChunkNode& node) {
    name = GetStr(node);
    for (float* field : {&position.x, &position.y, &position.z, &rotation.x, &rotation.y, &rotation.z, &value})
        *field = GetF32(node);
    return CheckChunkEnd(node, "Bone");
}

namespace {

class cBoneFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return "Bone"; }
    cSceneResource* Create(cChunkNode& node) override {
        cRefPtr<cBoneResource> resource;
        resource.Attach(new cBoneResource());
        if (!resource->Read(node)) return nullptr;
        return resource.Detach();
    }
};

} // namespace

cResourceFactory* GetBoneResourceFactory() {
    static cBoneFactory factory;
    return &factory;
}
