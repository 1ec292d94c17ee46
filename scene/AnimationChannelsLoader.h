#pragma once
// Minimal: names its type only; it lacks the reading of animation channels.
//
// The loader of "AnimationChannels" resources.
#include "scene/ResourceLoader.h"

class cAnimationChannelsLoader : public cResourceLoader {
public:
    const char* TypeName() const override { return "AnimationChannels"; }
};
