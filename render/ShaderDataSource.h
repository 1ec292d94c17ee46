#pragma once
// Minimal: the reference-counted base with its time and reset operations; it lacks the class
// information and the operations of the source kinds.
//
// A named input that a shader file's sampler binds in place of a texture file (animated caustics,
// shore waves). Sources are made by the factories registered under their names and shared through
// the shader data-source library.
#include "core/RefCounted.h"

class cShaderDataSource : public cRefCounted {
public:
    // The shader time, which the game frame sets each in-game frame.
    virtual void SetTime(float time) = 0;
    // Back to the source's start (the renderer's reset of shader states).
    virtual void Reset() {}
};
