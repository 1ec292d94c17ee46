#include "environment/ocean/WaterTextureSources.h"

#include "environment/ocean/CausticsTextureSource.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/ShaderParameterTable.h"
#include "render/EnvironmentSettings.h"

#include <cstdio>

namespace {

// The shared source of the name with its animation loaded afresh; null when no factory makes it.
cRefPtr<cShaderAnimTextureSource> BindAnimation(const char* sourceName, const cString& animation) {
    const cString name(sourceName);
    if (cShaderParameterTable* table = cShaderParameterTable::Instance()) table->SetString(name, animation);
    cShaderDataSourceLibrary* library = GetShaderTextureLibrary();
    // Shaders built from now on hand the source this animation as their technique.
    library->SetTechniqueName(name, animation);
    cRefPtr<cShaderDataSource> source;
    source.Attach(library->GetDefault(name));
    auto* anim = dynamic_cast<cShaderAnimTextureSource*>(source.Get());
    if (!anim) return {};
    // Loading is once only: drop what an earlier mission loaded, then load the new animation for
    // the shaders built before.
    anim->Clear();
    anim->SetTechnique(animation);
    return cRefPtr<cShaderAnimTextureSource>(anim);
}

} // namespace

void BindWaterTextureSources(const EnvironmentSettings* environment) {
    const cRefPtr<cShaderAnimTextureSource> caustics =
        BindAnimation("CausticsTextureSource", environment ? environment->causticsType : cString("CausticsDayLight"));
    if (caustics) {
        if (environment) {
            const cColour4& tint = environment->causticsColor;
            caustics->SetIntensity(environment->causticsScale);
            caustics->SetTint(tint[0], tint[1], tint[2], tint[3]);
        } else {
            caustics->SetIntensity(0.3f);
            caustics->SetTint(0.4f, 0.4f, 0.1f, 1.0f);
        }
    }
    for (int32_t layer = 0; layer < 3; ++layer) {
        char source[40], animation[24];
        std::snprintf(source, sizeof source, "ShoreWaveTextureSource%d", layer);
        std::snprintf(animation, sizeof animation, "ShoreWaves%d", layer);
        BindAnimation(source, cString(animation));
    }
}
