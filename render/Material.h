#pragma once
// What every drawable part is drawn with: one shader definition and the per-object data its
// shaders read. That is up to nine textures (slot numbers are the shader files' sampler indices), a
// colour block laid out as the device's material record, up to 32 named shader constants bound by
// reference to floats the caller owns, a stencil reference and a hook the draw code calls with the
// render item just before each draw call.
//
// Constants are bound once by name: the definition resolves the name to a register in the pass of
// every camera pass index (0 to 13) and the binding keeps the caller's pointer, so a per-frame
// change of the floats costs no call on the material at all.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "render/ShaderDefinition.h"

#include <array>
#include <cstdint>
#include <memory>

class cTexture;
class cShaderPass;
struct cRenderItem;

// The colour block, as the device's material record: diffuse, ambient, specular and emissive
// colours (red, green, blue, alpha) and the specular power. Only the diffuse colour reaches the
// shaders (the register a pass declares for the material colour).
struct cMaterialColors {
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ambient[4] = {};
    float specular[4] = {};
    float emissive[4] = {};
    float power = 10.0f;
};

// One named constant of a material and where each pass of its definition reads it.
struct cMaterialConstantBinding : public cPooledObject<cMaterialConstantBinding, 128> {
    // One entry per camera pass index that materials draw with.
    static constexpr int32_t kPassCount = 14;

    cMaterialConstantBinding();

    // The first register of the constant in the pass of the camera pass index; -1 where that
    // pass's shader lacks it and for pass indices outside 0 to 13 (a camera may use up to 31).
    int32_t GetVertexRegister(int32_t passIndex) const {
        return passIndex >= 0 && passIndex < kPassCount ? vertexRegisters[passIndex] : -1;
    }
    int32_t GetPixelRegister(int32_t passIndex) const {
        return passIndex >= 0 && passIndex < kPassCount ? pixelRegisters[passIndex] : -1;
    }

    cString name;                // as the shaders declare it; compared without case
    const float* data = nullptr; // the caller's, read at every draw
    int32_t count = 0;           // floats: 1 to 4, 4 x n, or 16 for a matrix
    bool isMatrix = false;       // a 4x4 matrix, uploaded transposed
    int32_t vertexRegisters[kPassCount];
    int32_t pixelRegisters[kPassCount];
};

class cMaterial : public cRefCounted, public cPooledObject<cMaterial, 64> {
public:
    static constexpr int32_t kTextureSlots = 9;
    static constexpr int32_t kMaxConstantBindings = 32;
    // Called with the item being drawn just before its draw call.
    using tDrawCallback = void (*)(cRenderItem* item);

    // Holds the definition (may be null) and marks it used.
    explicit cMaterial(cShaderDefinition* definition = nullptr);
    ~cMaterial() override;

    // A new material (one reference, the caller's) sharing the source's definition, textures and
    // owner, with its callback, colour block, stencil reference and owner flag; no constant
    // bindings (CopyConstantsTo gives them). Null when the pool has no memory.
    static cMaterial* CopyConstruct(const cMaterial& source);
    // Takes up the source's textures, owner, callback, colour block, stencil reference and
    // priority, as CopyConstruct gives them; definition and constant bindings stay.
    void CopyStateFrom(const cMaterial& source);

    // Slot 0 to 8 (the count grows to slot + 1); other slots come from files and are refused.
    bool SetTexture(int32_t slot, cTexture* texture);
    // The slot's texture; null for an empty slot and for slots at or past the count.
    cTexture* GetTexture(int32_t slot) const {
        return slot >= 0 && slot < textureCount ? textures[static_cast<size_t>(slot)] : nullptr;
    }
    int32_t GetTextureCount() const { return textureCount; }

    // With reference set (and an object), the material holds one reference on the owner; the new
    // one is taken before a previous owner's is dropped.
    void SetOwner(cRefCounted* object, bool reference);
    cRefCounted* GetOwner() const { return owner; }
    bool IsOwnerReferenced() const { return ownerReferenced; }
    void SetDrawCallback(tDrawCallback callback) { drawCallback = callback; }
    tDrawCallback GetDrawCallback() const { return drawCallback; }

    // For editing in place (instanced draws colour their copy this way).
    cMaterialColors* GetColorBlock() { return &colors; }
    const cMaterialColors* GetColorBlock() const { return &colors; }
    void SetColorBlock(const cMaterialColors& block);
    bool IsColorBlockAssigned() const { return colorBlockAssigned; }
    // 0 to 255, or -1 for none (the stencil state is then left alone).
    void SetStencilRef(int32_t value) { stencilRef = value; }
    int32_t GetStencilRef() const { return stencilRef; }
    // The draw priority the pipes sort this material's items by, in place of its definition's;
    // -1 for none.
    void SetPriority(int32_t value) { priority = value; }
    int32_t GetPriority() const { return priority; }

    cShaderDefinition* GetShaderDefinition() const { return definition; }
    // Swaps the definition (marking the new one used) and drops every constant binding.
    void SetShaderDefinition(cShaderDefinition* newDefinition);
    // The pass the definition draws an item of this dissolve with for the camera pass index; null
    // draws nothing, as does every pass index outside 0 to 13.
    cShaderPass* GetShaderPass(int32_t passIndex, float dissolve) const;

    // Binds the named constant to count floats at data (never copied): the existing binding of the
    // name (any case) is updated, else the definition makes one. Null without a definition, when no
    // pass declares the name, and when the 32 bindings are taken.
    cMaterialConstantBinding* SetConstant(const cString& name, const float* data, int32_t count, bool isMatrix);
    cMaterialConstantBinding* SetConstant(const char* name, const float* data, int32_t count, bool isMatrix) {
        return SetConstant(cString(name), data, count, isMatrix);
    }
    cMaterialConstantBinding* SetConstantFloat(const char* name, const float* data) {
        return SetConstant(name, data, 1, false);
    }
    cMaterialConstantBinding* SetConstantVec2(const char* name, const float* data) {
        return SetConstant(name, data, 2, false);
    }
    cMaterialConstantBinding* SetConstantVec3(const char* name, const float* data) {
        return SetConstant(name, data, 3, false);
    }
    cMaterialConstantBinding* SetConstantVec4(const char* name, const float* data) {
        return SetConstant(name, data, 4, false);
    }
    cMaterialConstantBinding* SetConstantVec4Array(const char* name, const float* data, int32_t n) {
        return SetConstant(name, data, 4 * n, false);
    }
    cMaterialConstantBinding* SetConstantMatrix(const char* name, const float* matrix) {
        return SetConstant(name, matrix, 16, true);
    }
    // Binds the named constant to four floats the material keeps itself, set to the values: a value
    // of this material alone that no caller keeps alive (the static shadow factor of a placed
    // model). Binding the name again rewrites the same floats. Null as SetConstant gives it, and
    // when the material's own floats are all taken.
    cMaterialConstantBinding* SetOwnConstantVec4(const char* name, const float values[4]);
    // The material's own floats bound under the name (any case), or null.
    const float* FindOwnConstant(const char* name) const;
    // Binds every constant of this material, in order, on the target: the same pointers, except
    // that the target keeps its own copy of what this material keeps itself.
    void CopyConstantsTo(cMaterial* target) const;

    int32_t GetConstantBindingCount() const { return bindingCount; }
    cMaterialConstantBinding* GetConstantBinding(int32_t index) const {
        return index >= 0 && index < bindingCount ? bindings[static_cast<size_t>(index)].get() : nullptr;
    }
    // The binding of the name (any case), or null.
    cMaterialConstantBinding* FindConstantBinding(const cString& name) const;
    // For the definitions' constant handlers: a fresh binding appended to the list, or null when
    // the 32 are taken.
    cMaterialConstantBinding* AddConstantBinding();

private:
    void ClearConstantBindings();

    tDrawCallback drawCallback = nullptr;
    cRefCounted* owner = nullptr;
    std::array<cTexture*, kTextureSlots> textures{};
    int16_t textureCount = 0;
    cMaterialColors colors;
    cShaderDefinition* definition = nullptr;
    std::array<std::unique_ptr<cMaterialConstantBinding>, kMaxConstantBindings> bindings;
    int32_t bindingCount = 0;
    // The floats of SetOwnConstantVec4, handed out in order; freed with the bindings.
    static constexpr int32_t kOwnConstants = 4;
    std::array<std::array<float, 4>, kOwnConstants> ownConstants{};
    int32_t ownConstantCount = 0;
    int32_t stencilRef = -1;
    int32_t priority = -1;
    bool colorBlockAssigned = false;
    bool ownerReferenced = false;
};

// A material (one reference, the caller's) on the renderer's definition of the shader file name
// ("error.shfx" stands in for a missing one); null when the pool has no memory. The reference the
// renderer hands out for the definition is dropped either way.
cMaterial* CreateMaterialByName(const cString& shaderFileName);
