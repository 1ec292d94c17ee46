#pragma once
// The post-processing chain's shaders, loaded as the start-up's preload does, so that their passes
// exist before the pipeline binds its constants to them. Hold the returned references while the
// pipeline lives.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/shaders/ShaderCache.h"

#include <vector>

inline std::vector<cRefPtr<cShaderDefinition>> PreloadPostProcessShaders(cRenderer& renderer) {
    std::vector<cRefPtr<cShaderDefinition>> preloaded;
    cShaderCache::BeginSession();
    for (const char* name : {"dummy_passtrough", "blendparticles", "HDRFinalPass", "HDRFinalPass_DOF", "pipesight",
                             "fakemotionblur", "Passtrough", "Passtrough_Wave", "Passtrough_OldFilm",
                             "Passtrough_OldFilm_Wave", "cleartargets", "SampleAvgLum", "ResampleAvgLum",
                             "ResampleAvgLumExp", "CalculateAdaptedLum", "brightpassfilter", "blur5x5", "bloom",
                             "downscale_depth", "downscale4x4", "downscale2x2", "displace_damp",
                             "displace_bump_to_disp", "oldfilm_dust", "solid"}) {
        cRefPtr<cShaderDefinition> shader;
        shader.Attach(renderer.GetShader(cString(name).Concat(cString(".mshd"))));
        preloaded.push_back(shader);
    }
    cShaderCache::EndSession();
    return preloaded;
}
