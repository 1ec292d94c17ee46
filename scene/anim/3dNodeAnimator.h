#pragma once
// Minimal: the default pose, the group table and the sampling interface; it lacks the tracks, so
// its samplers answer false and it has no group lengths to report.
//
// Turns a group index and a time into a node's local matrix and channel values (channel 9 a
// camera's zoom, channel 10 a node's visibility).
#include "core/RefCounted.h"
#include "core/classes/Root.h"
#include "core/math/Matrix4.h"

#include <cstdint>

class cAnimGroupTable;

class c3dNodeAnimator : public cRefCounted, public cRoot {
    DECLARE_CLASS_INFO()

public:
    c3dNodeAnimator() = default;
    ~c3dNodeAnimator() override;

    virtual c3dNodeAnimator* Clone() const { return nullptr; }
    // The pose of the group at the time; false when the animator has nothing for the group.
    virtual bool SampleMatrix(cMatrix4& out, int32_t groupIndex, float time);
    virtual bool SampleChannel(float& out, int32_t groupIndex, int32_t channel, float time);
    // Raises the group table's lengths to the lengths of the animator's tracks.
    virtual void UpdateGroupLengths() {}

    cAnimGroupTable* GetGroupTable() const { return groupTable; }
    // Counted.
    void SetGroupTable(cAnimGroupTable* table);

    cVector3 defaultPosition;
    cVector3 defaultRotation;

private:
    cAnimGroupTable* groupTable = nullptr;
};
