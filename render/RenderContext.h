#pragma once
// What a render batch hands to its scene while it collects items, and what the drawing code reaches
// while the batch is drawn: the camera, a reference camera (the main camera for a reflection, else
// the same one), the owning batch and the targets.
#include "core/RefCounted.h"
#include "render/RenderTargetSet.h"
#include "scene/Camera.h"

class cRenderBatch;

class cRenderContext : public cRefCounted {
public:
    cRefPtr<cCamera> camera;
    cRefPtr<cCamera> referenceCamera;
    cRenderBatch* batch = nullptr;
    cRefPtr<cRenderTargetSet> targets;
};
