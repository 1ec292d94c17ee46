#pragma once
// The parameters of a group node ("GroupParams"): the screen-size factor below which the group is
// drawn.
#include "scene/SceneResource.h"

class cGroupParamsResource : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    // The threshold; any bytes after it are skipped.
    bool Read(cChunkNode& node);
    // Sets the threshold of a group node; records nothing.
    void ApplyToNode(cModelInstance& instance, const cModelNodeDesc& description, c3dNode* node,
                     uint32_t flags) override;

    float threshold = 1.0f;
};

cResourceFactory* GetGroupParamsResourceFactory();
