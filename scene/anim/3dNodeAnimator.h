#pragma once
// Turns a group index and a time into a node's local matrix and channel values (channel 9 a
// camera's zoom, channel 10 a node's visibility). The keyframe animator evaluates the track of the
// group; the optimized one plays the baked matrices of a matrix animation.
//
// The tracks and matrix animations belong to the resources of a model file: an animator built from
// a model holds a reference to that model resource, so nodes that outlive their instance (or the
// cache) never read freed tracks.
#include "core/RefCounted.h"
#include "core/classes/Root.h"
#include "core/math/Matrix4.h"

#include <cstdint>
#include <vector>

class cAnimGroupTable;
class cAnimTrack;
class cOptimizedMatrixAnimation;

class c3dNodeAnimator : public cRefCounted, public cRoot {
    DECLARE_CLASS_INFO()

public:
    c3dNodeAnimator() = default;
    ~c3dNodeAnimator() override;

    virtual c3dNodeAnimator* Clone() const { return nullptr; }
    // The pose of the group at the time: scale x rotation (roll, pitch, yaw) with the position as
    // translation, absent channels taken from the defaults; false without a track for the group.
    virtual bool SampleMatrix(cMatrix4& out, int32_t groupIndex, float time);
    // The channel's value; false without a track or without that channel.
    virtual bool SampleChannel(float& out, int32_t groupIndex, int32_t channel, float time);
    // Raises the group table's lengths to the lengths of the animator's tracks.
    virtual void UpdateGroupLengths();

    cAnimGroupTable* GetGroupTable() const { return groupTable; }
    // Counted.
    void SetGroupTable(cAnimGroupTable* table);
    // One empty entry per group.
    void SetTrackCount(int32_t count) { tracks.assign(static_cast<size_t>(count < 0 ? 0 : count), nullptr); }
    void SetTrack(int32_t index, cAnimTrack* track) {
        if (index >= 0 && static_cast<size_t>(index) < tracks.size()) tracks[static_cast<size_t>(index)] = track;
    }
    cAnimTrack* GetTrack(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < tracks.size() ? tracks[static_cast<size_t>(index)] : nullptr;
    }
    // Keeps the owner of the tracks alive (counted).
    void SetOwner(cRefCounted* owner) { this->owner.Assign(owner); }

    cVector3 defaultPosition;
    // Yaw, pitch, roll.
    cVector3 defaultRotation;

private:
    cAnimGroupTable* groupTable = nullptr;
    std::vector<cAnimTrack*> tracks;
    cRefPtr<cRefCounted> owner;
};

// Plays the frames of a baked matrix animation; a disabled one samples nothing.
class cOptimized3dNodeAnimator : public c3dNodeAnimator {
    DECLARE_CLASS_INFO()

public:
    bool SampleMatrix(cMatrix4& out, int32_t groupIndex, float time) override;
    bool SampleChannel(float&, int32_t, int32_t, float) override { return false; }
    void UpdateGroupLengths() override;

    bool enabled = true;
    cOptimizedMatrixAnimation* animation = nullptr;
};

// The animator class of cameras: no behaviour of its own.
class cCameraAnimator : public c3dNodeAnimator {
    DECLARE_CLASS_INFO()
};
