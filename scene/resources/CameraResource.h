#pragma once
// A camera of a model file ("Camera"): its field of view (from the zoom), aspect and the name of
// the node it looks at. The node of its description becomes a cCamera.
#include "core/String.h"
#include "scene/SceneResource.h"

class cCameraResource : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    bool Read(cChunkNode& node);
    cNodeFactory* GetNodeFactory() override;

    // 0 for a zoom of 0: the camera keeps its default field of view.
    float fieldOfView = 0.0f;
    float aspect = 0.0f;
    cString targetName;
};

cResourceFactory* GetCameraResourceFactory();
cNodeFactory* GetNodeFactoryCamera();
