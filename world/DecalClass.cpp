#include "world/DecalClass.h"

#include "render/Renderer.h"
#include "script/ScriptValue.h"

cDecalClass::cDecalClass(const cString& name, const cScriptValue& entry) : name(name) {
    size = entry.Field("Size").ToFloatOr(0.0f);
    radius = entry.Field("Radius").ToFloatOr(0.0f);
    maxNum = entry.Field("Maxnum").ToIntOr(0);
    entry.Field("Texture").ToStringOr(textureName, "");
    entry.Field("Shader").ToStringOr(shaderName, "");
    if (cRenderer* renderer = cRenderer::Instance()) {
        vertexFormat.Attach(renderer->GetVertexFormat(cString("decal.mvfm")));
        if (textureName.Length() != 0) texture.Attach(renderer->GetTexture(textureName));
        shader.Attach(renderer->GetShader(shaderName));
    }
    lifeTime = entry.Field("LifeTime").ToFloatOr(0.0f);
    fadeOutTime = entry.Field("FadeOutTime").ToFloatOr(0.0f);
}
