#include "environment/ocean/ShaderAnimTextureSource.h"

#include "render/Renderer.h"
#include "render/Texture.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cmath>

DEFINE_CLASS_INFO(cShaderAnimTextureSource, cShaderTextureSource, "cShaderAnimTextureSource")

cShaderAnimTextureSource::~cShaderAnimTextureSource() {
    Clear();
}

void cShaderAnimTextureSource::SetTechnique(const cString& technique) {
    if (!technique.EqualsNoCase("Default")) Load(technique);
}

uint32_t cShaderAnimTextureSource::FrameAt(float timeMs, float framesPerSecond, uint32_t count) {
    if (count == 0) return 0;
    const double quotient = std::trunc(static_cast<double>(timeMs) / (1000.0 / static_cast<double>(framesPerSecond)));
    // The conversion of a value outside the 64-bit range is undefined.
    if (!(quotient >= -9.2e18 && quotient <= 9.2e18)) return 0;
    const auto whole = static_cast<int64_t>(quotient);
    return static_cast<uint32_t>(static_cast<uint64_t>(whole) & 0xFFFFFFFFu) % count;
}

void cShaderAnimTextureSource::Update(float timeMs) {
    if (textures.empty()) return;
    frame = FrameAt(timeMs, fps, static_cast<uint32_t>(textures.size()));
}

bool cShaderAnimTextureSource::Load(const cString& name) {
    if (loaded) return !textures.empty();
    loaded = true;
    ++loadCount;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return false;
    context.RunFileAll(cString(kFile), false);
    {
        const cScriptValue entry = context.Globals().Field("AnimatedTexture").Field(name);
        if (entry.IsTable()) {
            fps = entry.Field("FPS").ToFloatOr(0.0f);
            const cScriptValue list = entry.Field("Textures");
            cRenderer* renderer = cRenderer::Instance();
            cScriptValue key, value;
            for (bool more = list.IsTable() && list.First(key, value); more; more = list.Next(key, value)) {
                if (!key.IsInteger() || !value.IsString() || !renderer) continue;
                cTexture* texture = renderer->GetTexture(cString(value.ToString()));
                if (texture) textures.push_back(texture);
            }
        }
    }
    context.Close();
    frame = 0;
    return !textures.empty();
}

void cShaderAnimTextureSource::AddFrame(cTexture* texture) {
    if (!texture) return;
    texture->AddRef();
    textures.push_back(texture);
}

void cShaderAnimTextureSource::Clear() {
    for (cTexture* texture : textures)
        texture->Release();
    textures.clear();
    loaded = false;
    frame = 0;
}

cTexture* cShaderAnimTextureSource::GetTexture() {
    return frame < textures.size() ? textures[frame] : nullptr;
}
