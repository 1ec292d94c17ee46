#pragma once
// The shared description of how a kind of surface is drawn: its name (the shader file it was
// loaded from), the textures its file names, the error texture, the passes attached to it, the
// pipe its draws go to (0 opaque, 1 blended) and their priority there. Materials and the render
// pipes work with this base; cShaderFX reads the file and builds the passes.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class cShaderPassBase;
class cShaderPass;
class cTexture;
class cMaterial;
struct cMaterialConstantBinding;
class cMeshSubset;
class cMesh;
class cPipeData;
struct cRenderItem;

class cShaderDefinition : public cRefCounted {
public:
    static constexpr int32_t kTextureSlots = 11;
    static constexpr int32_t kMaxPasses = 3;
    // Render modes 0 to 13 (the camera's pass index).
    static constexpr int32_t kRenderModeCount = 14;

    // Takes the error texture from the renderer (when one exists) and the next id.
    cShaderDefinition();
    explicit cShaderDefinition(const cString& name);
    // Releases the textures, the error texture and the attached passes.
    ~cShaderDefinition() override;
    cShaderDefinition(const cShaderDefinition&) = delete;
    cShaderDefinition& operator=(const cShaderDefinition&) = delete;

    // Rebuilds the definition from its files (nothing here).
    virtual void Reload() {}
    // Binds a named constant of a material on the definition's passes: the given binding, or a
    // new one appended to the material's list; null when no pass uses the name (here: always).
    virtual cMaterialConstantBinding* SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                         const cString& name, const float* data, int32_t count,
                                                         bool isMatrix) {
        return nullptr;
    }
    // The pass an item of the dissolve is drawn with for the camera pass index (0 to 13); null
    // draws nothing (here: always).
    virtual cShaderPass* PickPass(int32_t passIndex, float dissolve) const { return nullptr; }
    // Draws the item with the pass its camera's render mode picks. A node with a light list is
    // drawn once for each directional light of the list, that light in the light registers (a
    // list of point lights alone draws nothing); a node without one is drawn once.
    virtual void Draw(cRenderItem& item);
    // The instancing data of a subset drawn with this definition (a new object with one reference,
    // the caller's): pipe data of the definition's instancing kind; without a kind, pipe data that
    // draws the subset's opaque items through the instanced shader the definition names (when that
    // loads and has a known kind of its own); null otherwise.
    virtual cPipeData* CreatePipeData(cMeshSubset* subset, cMesh* mesh);
    // The shader file of the definition's instanced twin: the same shading, with each item's
    // world matrix from the instance stream (empty for none).
    const cString& GetInstancedShaderName() const { return instancedShaderName; }
    void SetInstancedShaderName(const cString& file) { instancedShaderName = file; }
    // The instancing kind ("generic", "building"; empty for none).
    const cString& GetInstancingKind() const { return instancingKind; }
    void SetInstancingKind(const cString& kind) { instancingKind = kind; }
    // The per-definition refresh after a mission load (nothing here).
    virtual void Refresh() {}

    const cString& GetName() const { return name; }
    void SetName(const cString& value) { name = value; }
    int32_t GetId() const { return id; }

    // Name index 0 to 10; others are refused (false), as is a texture slot outside 0 to 10.
    bool SetTextureName(int32_t index, const cString& textureName);
    const cString& GetTextureName(int32_t index) const;
    int32_t GetTextureNameCount() const { return textureNameCount; }
    bool SetTexture(int32_t index, cTexture* texture);
    // The slot's texture, or the error texture for an empty slot or an index past the count; no
    // reference is added.
    cTexture* GetTexture(int32_t index) const;
    int32_t GetTextureCount() const { return textureCount; }
    cTexture* GetErrorTexture() const { return errorTexture; }

    // Loads the texture of every name, each redirected through the shader parameter table when
    // that maps the name; an empty name keeps its slot.
    void LoadTextures();
    // Empties the texture slots; the count stays.
    void UnloadTextures();
    // Releases every texture and attached pass; both counts become 0.
    void ReleaseResources();

    // Attaches the pass (OnAttach, its definition set, a reference taken); a fourth is refused.
    bool AddPass(cShaderPassBase* pass);
    int32_t GetPassCount() const { return passCount; }
    cShaderPassBase* GetPass(int32_t index) const { return index >= 0 && index < passCount ? passes[index] : nullptr; }

    int32_t GetPipe() const { return pipe; }
    void SetPipe(int32_t value) { pipe = value; }
    int32_t GetPriority() const { return priority; }
    void SetPriority(int32_t value) { priority = value; }
    // Set when a material uses the definition; the renderer's reset of shader states clears it.
    bool IsUsed() const { return used; }
    void SetUsed(bool value) { used = value; }
    // The developers' bounds view: while set, each item a shader object draws in render mode 0
    // queues its node's world sphere with the renderer's debug spheres (cShaderFX::Draw).
    bool GetDebugBounds() const { return debugBounds; }
    void SetDebugBounds(bool value) { debugBounds = value; }
    // Set by definitions whose passes bind shader data sources.
    bool HasTextureSources() const { return textureSources; }
    void SetHasTextureSources(bool value) { textureSources = value; }

protected:
    // The draws of one pass for each directional light of the node's light list (see Draw).
    static void DrawForEachLight(cShaderPass& pass, cRenderItem& item);

private:
    bool debugBounds = false;
    cTexture* textures[kTextureSlots] = {};
    int16_t textureCount = 0;
    cString textureNames[kTextureSlots];
    int16_t textureNameCount = 0;
    cTexture* errorTexture = nullptr;
    cShaderPassBase* passes[kMaxPasses] = {};
    int32_t passCount = 0;
    int32_t pipe = 0;
    int32_t priority = 0;
    cString instancingKind;
    cString instancedShaderName;
    bool used = false;
    bool textureSources = false;
    cString name;
    int32_t id;
};
