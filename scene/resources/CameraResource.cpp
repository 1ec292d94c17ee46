#include "scene/resources/CameraResource.h"

#include "files/ChunkNode.h"
#include "scene/Camera.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"

#include <cmath>

bool cCameraResource::Read(cChunkNode& node) {
    const float zoom = GetF32(node);
    aspect = GetF32(node);
    fieldOfView = zoom != 0.0f && std::isfinite(zoom) ? 2.0f * std::atan(1.0f / zoom) : 0.0f;
    if (IsModelRefused()) return false;
    while (node.Remaining() > 0) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) return RefuseModel("\"Camera\" holds a malformed chunk");
        if (child->Name().EqualsNoCase("TargetName")) {
            targetName = GetStr(*child);
            if (!CheckChunkEnd(*child, "TargetName")) return false;
        }
        child->Close();
    }
    return CheckChunkEnd(node, "Camera");
}

cNodeFactory* cCameraResource::GetNodeFactory() {
    return GetNodeFactoryCamera();
}

namespace {

class cCameraFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return "Camera"; }
    cSceneResource* Create(cChunkNode& node) override {
        cRefPtr<cCameraResource> resource;
        resource.Attach(new cCameraResource());
        if (!resource->Read(node)) return nullptr;
        return resource.Detach();
    }
};

class cCameraNodeFactory : public cNodeFactory {
public:
    c3dNode* CreateNode(const cString& name) override { return new cCamera(name); }
};

} // namespace

cResourceFactory* GetCameraResourceFactory() {
    static cCameraFactory factory;
    return &factory;
}

cNodeFactory* GetNodeFactoryCamera() {
    static cCameraNodeFactory factory;
    return &factory;
}
