#pragma once
// The state-carrying base of a shader pass: the fixed-function device state a pass's shaders are
// drawn with (render states, sampler states per sampler, texture-stage states per stage), its
// texture bindings, its vertex and pixel shader, and the shader definition it is attached to.
//
// A fresh pass holds the defaults of every pass. Finalize prunes the states that cannot matter
// with the states around them and exchanges the three blocks for the renderer's shared ones, so
// that passes with equal states hold one block.
#include "core/RefCounted.h"
#include "render/StateBlocks.h"
#include "render/resources/PixelShader.h"
#include "render/resources/VertexShader.h"

#include <cstdint>
#include <vector>

class cShaderDefinition;

class cShaderPassBase : public cRefCounted {
public:
    // A texture binding: a material texture slot, or -1-k for texture slot k of the definition.
    struct sTextureBinding {
        int32_t slot = 0;
        uint8_t vertex = 0;
    };
    // The four-character codes of the two alpha-to-coverage controls.
    static constexpr uint32_t kFourCcAtoc = 0x434F5441; // "ATOC", state 181 on
    static constexpr uint32_t kFourCcA2M0 = 0x304D3241; // "A2M0", state 154 off
    static constexpr uint32_t kFourCcA2M1 = 0x314D3241; // "A2M1", state 154 on
    static constexpr uint32_t kSamplerCount = 16;

    // Writes the defaults.
    cShaderPassBase();
    // A copy: new blocks with the source's states, the same shaders and bindings; not attached.
    cShaderPassBase(const cShaderPassBase& source);
    cShaderPassBase& operator=(const cShaderPassBase&) = delete;
    ~cShaderPassBase() override;

    // Draws with the pass (the pass kinds' business; nothing here).
    virtual void Draw() {}
    // Prunes the states and shares the blocks through the renderer (when one exists). atoc: the
    // adapter accepts the "ATOC" format code (ignored when a renderer exists, which knows).
    virtual void Finalize(bool atoc = false);
    // Called by cShaderDefinition::AddPass.
    virtual void OnAttach() {}

    cShaderDefinition* GetDefinition() const { return definition; }
    void SetDefinition(cShaderDefinition* value) { definition = value; }

    void SetRenderState(uint32_t state, uint32_t value) { renderStates->Set(state, value); }
    void RemoveRenderState(uint32_t state) { renderStates->Remove(state); }
    void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
        samplerStates->Set(sampler, state, value);
    }
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
        textureStageStates->Set(stage, state, value);
    }
    // Removes every state of the sampler.
    void ClearSampler(uint32_t sampler) { samplerStates->RemoveStage(sampler); }
    void AddTextureBinding(int32_t slot, uint32_t vertex) {
        textureBindings.push_back({slot, static_cast<uint8_t>(vertex)});
    }

    cRenderStateBlock* GetRenderStates() const { return renderStates; }
    cTextureStageBlock* GetTextureStageStates() const { return textureStageStates; }
    cSamplerBlock* GetSamplerStates() const { return samplerStates; }
    const std::vector<sTextureBinding>& GetTextureBindings() const { return textureBindings; }

    cVertexShader* GetVertexShader() const { return vertexShader.Get(); }
    cPixelShader* GetPixelShader() const { return pixelShader.Get(); }
    void SetVertexShader(cVertexShader* shader) { vertexShader.Assign(shader); }
    void SetPixelShader(cPixelShader* shader) { pixelShader.Assign(shader); }

    // Set on the alpha-blended twin of a shader's render-mode-0 pass.
    bool IsBlendedTwin() const { return blendedTwin; }
    void SetBlendedTwin(bool value) { blendedTwin = value; }

    // The first half of Finalize, on its own.
    void Prune(bool atoc);

private:
    cRenderStateBlock* renderStates;
    cTextureStageBlock* textureStageStates;
    cSamplerBlock* samplerStates;
    std::vector<sTextureBinding> textureBindings;
    cRefPtr<cVertexShader> vertexShader;
    cRefPtr<cPixelShader> pixelShader;
    cShaderDefinition* definition = nullptr; // not counted
    bool blendedTwin = false;
};
