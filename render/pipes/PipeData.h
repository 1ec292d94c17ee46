#pragma once
// Minimal: the instancing-group id only; it lacks the instance writer of the definition's
// instancing kind, which comes with the render pipes.
//
// The instancing data a shader definition makes for a mesh subset: items of subsets that share a
// group id are merged into one instanced draw.
#include "core/RefCounted.h"

#include <cstdint>

class cPipeData : public cRefCounted {
public:
    // Takes the next value of the process-wide group counter.
    cPipeData();

    int32_t GetGroupId() const { return groupId; }

private:
    int32_t groupId;
};
