#pragma once
// Minimal: the texture and the vertex format stay null until the renderer loads them by name (the
// rendering core's part of 41b); the shader comes from the renderer when there is one. No decal is
// drawn, so nothing reads them meanwhile.
//
// One kind of decal, read from an entry of the script table "Decals": its size, how many may be
// kept, how long they live and fade, and the renderer objects they are drawn with.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/ShaderDefinition.h"

#include <cstdint>

class cScriptValue;

class cDecalClass {
public:
    // The entry's values; a missing key reads as 0 or the empty text.
    cDecalClass(const cString& name, const cScriptValue& entry);

    cString name;
    int32_t maxNum = 0;
    float size = 0.0f;
    float radius = 0.0f;
    // The vertex format "decal.mvfm".
    cRefPtr<cRefCounted> vertexFormat;
    cString textureName;
    cRefPtr<cRefCounted> texture;
    cString shaderName;
    cRefPtr<cShaderDefinition> shader;
    // Seconds.
    float lifeTime = 0.0f;
    float fadeOutTime = 0.0f;
};
