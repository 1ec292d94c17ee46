#pragma once
// The keyframe animation of one node of a model file ("AnimationChannels"): one track per
// animation group it plays in. The resource owns its tracks; the animators built from it keep the
// model resource alive.
#include "scene/SceneResource.h"
#include "scene/anim/AnimTrack.h"

#include <vector>

class cAnimGroupTable;

class cAnimationResource : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    ~cAnimationResource() override;

    // Reads the chunk's children; false (and the file refused) for a bad layout.
    bool Read(cChunkNode& node);

    int32_t GetTrackCount() const { return static_cast<int32_t>(tracks.size()); }
    cAnimTrack* GetTrack(int32_t index) const {
        return index >= 0 && index < GetTrackCount() ? tracks[static_cast<size_t>(index)] : nullptr;
    }
    // Adds every track's name to the table, in order.
    void RegisterGroups(cAnimGroupTable& table) const;
    // The channel index of a name ("Position.X" ... "Dissolve", without case), or -1.
    static int32_t ChannelIndex(const cString& name);

private:
    bool ReadChannel(cChunkNode& node, cAnimTrack* track);

    std::vector<cAnimTrack*> tracks;
};

cResourceFactory* GetAnimationResourceFactory();
