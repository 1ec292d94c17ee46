#pragma once
// What a render batch hands to its scene while it collects items, and what the drawing code reaches
// while the batch is drawn: the camera, a reference camera (the main camera for a reflection, else
// the same one), the owning batch and the targets.
#include "core/RefCounted.h"
#include "render/RenderTargetSet.h"
#include "scene/Camera.h"

#include <vector>

class cRenderBatch;
struct cRenderItem;

class cRenderContext : public cRefCounted {
public:
    cRefPtr<cCamera> camera;
    cRefPtr<cCamera> referenceCamera;
    cRenderBatch* batch = nullptr;
    cRefPtr<cRenderTargetSet> targets;
    // Set while a part of a batch's scene is walked on a worker beside other parts: the items are
    // kept here in the order they came and handed to the batch once every part is done.
    std::vector<cRenderItem*>* collected = nullptr;

    // Hands an item to the batch, or keeps it for later while the context collects a part.
    void AddItem(cRenderItem* item);
};
