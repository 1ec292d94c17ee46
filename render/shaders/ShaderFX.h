#pragma once
// The shader object the renderer's shader-file cache makes for a shader name: it reads the main
// definition, builds a pass for every render mode the definition names a combiner for, an
// alpha-blended twin of the render-mode-0 pass and, when the definition asks for one, a shadow
// pass. A render mode whose combiner receives shadows gets a second pass without the shadow code,
// drawn while no shadow map is made (shadows off): its picture is the same, since the first pass
// then shadows nothing, but a software rasteriser runs a branch's code whether it is taken or not.
// Drawing picks the pass of the camera's render mode; materials bind their named constants to the
// passes' registers.
#include "core/String.h"
#include "render/ShaderDefinition.h"
#include "render/shaders/ShaderPass.h"

#include <cstdint>
#include <memory>

class cShaderFileDesc;

class cShaderFX : public cShaderDefinition {
public:
    static constexpr int32_t kRenderModes = kRenderModeCount;
    static constexpr int32_t kShadowMode = 2;
    static constexpr const char* kErrorShader = "shaderfx/common/error.shfx";
    static constexpr const char* kShadowCombiner = "shaderfx/shadow_passtrough.shfx";

    cShaderFX();
    ~cShaderFX() override;

    // Builds everything from the main definition file: one build with the run-time variant, or with
    // "genshaders" the "F" build, everything released, then the "T" build (then always true). False
    // when a pass failed to build; the passes built before it stay.
    bool Load(const cString& fileName);
    // "devshaders" only: builds again from the file, falling back to the error shader.
    void Reload() override;
    // Resolves the name in the vertex and pixel constants of the pass of every render mode (the
    // blended twin and the shadow pass are not searched).
    cMaterialConstantBinding* SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                 const cString& name, const float* data, int32_t count,
                                                 bool isMatrix) override;
    // Hands every texture source bound in the passes the technique that the shader library's name
    // table holds for its name ("Default" when none): when the shader is built, and again when the
    // world set-up names new techniques.
    void UpdateTextureSources();

    // The pass an item is drawn with in the render mode at the visibility; null draws nothing.
    cShaderPass* PickPass(int32_t renderMode, float visibility) const override;
    // The shadow pass draws an item once; every other pass once per directional light of the
    // item's node (see the base). In render mode 0 with the bounds view on, the node's world
    // sphere is queued first, with the item's clip code as its colour code.
    void Draw(cRenderItem& item) override;

    cShaderPass* GetPass(int32_t renderMode) const {
        return renderMode >= 0 && renderMode < kRenderModes ? passes[renderMode] : nullptr;
    }
    cShaderPass* GetFadePass() const { return fadePasses[0]; }
    // The pass without shadow code of the render mode; null when its combiner receives none.
    cShaderPass* GetUnshadowedPass(int32_t renderMode) const {
        return renderMode >= 0 && renderMode < kRenderModes ? unshadowedPasses[renderMode] : nullptr;
    }
    cShaderPass* GetShadowPass() const { return shadowPass; }
    const cShaderFileDesc* GetDescription() const { return definition.get(); }

    bool clipPlaneEnabled = false;
    float clipDistance[kRenderModes] = {};

    // Whether shadow buffers are compared in hardware ("T" variant) at run time: only when the
    // shadow depth target fell back to D16; with "DF16" the shaders compare the depth themselves.
    static bool HardwareShadowCompare();
    // Whether this frame's receivers sample a real shadow map (the shadow depth target is active).
    static bool ShadowsReceived();

private:
    bool Build(const cString& fileName, bool hardwareShadowCompare);
    void ReleaseAll();

    std::unique_ptr<cShaderFileDesc> definition;
    cShaderPass* passes[kRenderModes] = {};
    cShaderPass* fadePasses[kRenderModes] = {};
    cShaderPass* unshadowedPasses[kRenderModes] = {};
    cShaderPass* unshadowedFadePass = nullptr;
    cShaderPass* shadowPass = nullptr;
};
