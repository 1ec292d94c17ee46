#pragma once
// One kind of decal, read from an entry of the script table "Decals": its size, how many may be
// kept, how long they live and fade, and the renderer objects they are drawn with (the vertex
// format "decal.mvfm", the texture and the shader, each loaded by name as the class is made). The
// decal lists hand out no decal to draw, so these wait for the drawing code of the decals.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "render/resources/VertexFormat.h"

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
    cRefPtr<cVertexFormat> vertexFormat;
    cString textureName;
    cRefPtr<cTexture> texture;
    cString shaderName;
    cRefPtr<cShaderDefinition> shader;
    // Seconds.
    float lifeTime = 0.0f;
    float fadeOutTime = 0.0f;
};
