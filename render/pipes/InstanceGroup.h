#pragma once
// The items of one instanced subset collected by one batch, split into the opaque (0) and the
// blended (1) draw, with the render item and the instanced object of each draw. A batch that is
// reused from frame to frame keeps its groups (and their instanced objects) for as long as every
// frame uses them; only the counts, lists and draw items are the frame's.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/pipes/PipeData.h"

#include <cstdint>
#include <vector>

struct cRenderItem;
class c3dObject;

struct cInstanceGroup {
    cInstanceGroup() = default;
    ~cInstanceGroup();
    cInstanceGroup(const cInstanceGroup&) = delete;
    cInstanceGroup& operator=(const cInstanceGroup&) = delete;

    cRefPtr<cPipeData> pipeData;
    cString name;
    int32_t counts[2] = {0, 0};
    cRenderItem* drawItems[2] = {nullptr, nullptr};
    c3dObject* instancedObjects[2] = {nullptr, nullptr}; // counted
    std::vector<cRenderItem*> itemLists[2];
    // Collected into by the batch's current frame.
    bool inUse = false;
};

// The debug colour of a group: entry (id mod 5) of the six colours red, green, blue, yellow,
// magenta, cyan.
const float* InstanceGroupDebugColour(int32_t groupId);
