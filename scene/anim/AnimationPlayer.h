#pragma once
// The animation player of a model instance: the game finds a group of the model by name and shows
// the model at a frame of it. Model animations run at kFramesPerSecond, so frame f of a group is
// its pose at f / kFramesPerSecond seconds. The caller picks the frame (a plane's part animations
// step it with the plane); playing a group over time is the nodes' own (c3dNode::PlayAnimationGroup).
#include "core/String.h"

#include <cstdint>

class c3dNode;

class cAnimationPlayer {
public:
    static constexpr float kFramesPerSecond = 30.0f;

    // Plays the model whose nodes hang below root (null: a player of no model).
    explicit cAnimationPlayer(c3dNode* root) : root(root) {}

    // The index of the named group (any letter case), or -1 when the model has no animation set or
    // no such group.
    int32_t FindAnimation(const cString& name) const;
    // Shows the frame of group index on every node of the model; nothing for an index below 0.
    // The flags are kept for callers that pass 1 (show now); there is no other behaviour.
    void SetFrame(int32_t index, float frame, int32_t flags);

private:
    c3dNode* root;
};
