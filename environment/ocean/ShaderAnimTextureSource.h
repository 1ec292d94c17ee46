#pragma once
// A flip-book texture source: the frames of one named animation of "shaderfx/animtextures.lua"
// (a table "AnimatedTexture" of entries {FPS = n, Textures = {names...}}), one frame per
// 1000 / FPS milliseconds of shader time, wrapping.
#include "core/String.h"
#include "render/ShaderTextureSource.h"

#include <cstdint>
#include <vector>

class cShaderAnimTextureSource : public cShaderTextureSource {
    DECLARE_CLASS_INFO()

public:
    static constexpr const char* kFile = "shaderfx/animtextures.lua";

    ~cShaderAnimTextureSource() override;

    // The shader library's time goes to Update.
    void SetTime(float time) override { Update(time); }
    // A technique other than "Default" names the animation to load.
    void SetTechnique(const cString& technique) override;

    void Update(float timeMs) override;
    // Reads the animation's rate and frames once (again after Clear); a missing animation leaves
    // no frames. Returns whether any frame was loaded.
    bool Load(const cString& name) override;
    void Clear() override;
    cTexture* GetTexture() override;

    // The frame shown at the time, for count frames at fps frames per second: trunc(time / (1000 /
    // fps)) taken as a 64-bit integer and its low 32 bits modulo count. A quotient that is not a
    // number or beyond the 64-bit range shows frame 0.
    static uint32_t FrameAt(float timeMs, float fps, uint32_t count);
    // Appends a frame (the loader's step; tests use it with their own textures).
    void AddFrame(cTexture* texture);

    uint32_t frame = 0;
    float fps = 0.0f;
    bool loaded = false;
    int32_t loadCount = 0; // how often the file was read

protected:
    std::vector<cTexture*> textures; // one reference each
};
