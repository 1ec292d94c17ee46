#pragma once
// A named input that a shader file's sampler binds in place of a texture file (animated caustics,
// shore waves). Sources are made by the factories registered under their names and shared through
// the shader data-source library. The kinds (and what their own operations mean) belong to the
// world's water set-up; the library only hands them the time and resets them.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/classes/Root.h"

class cShaderDataSource : public cRefCounted, public cRoot {
    DECLARE_CLASS_INFO()

public:
    // The shader time, which the game frame sets each in-game frame.
    virtual void SetTime(float time) = 0;
    // Back to the source's start (the renderer's reset of shader states).
    virtual void Reset() {}
    // The technique a shader asks of the source ("Default" unless the shader library registers
    // another for the source's name).
    virtual void SetTechnique(const cString& technique) {}
};
