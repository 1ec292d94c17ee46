#pragma once
// One compiled pass of a shader: its vertex and pixel shader with their register maps, the texture
// bindings and shader data sources of its samplers, the stages of its shadow samplers and the
// states it is drawn with (cShaderPassBase).
//
// BuildShaderPass makes a pass from a main description and the combiner of one render mode. The
// shader code comes from the compiled-shader cache in normal use; in the developer modes, when a
// cache entry is missing and after the preload (no cache), it is generated and compiled on the spot
// ("genshaders" also writes it to the cache).
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/ShaderDataSource.h"
#include "render/shaders/ShaderConstantTable.h"
#include "render/shaders/ShaderPassBase.h"

#include <cstdint>
#include <vector>

class cShaderFileDesc;
class cShaderDefinition;
class cTexture;
class cMaterial;
struct cRenderItem;

class cShaderPass : public cShaderPassBase {
public:
    static constexpr size_t kMaxTextureSources = 4;

    struct sTextureSource {
        int32_t binding = 0;
        cRefPtr<cShaderDataSource> source;
        cString name;
    };

    // Fresh register maps and the fallback texture "white.tga" (when a renderer exists).
    cShaderPass();
    // The alpha-blended twin's copy: the same shaders, maps, bindings, sources, shadow stages and
    // owner, with copies of the state blocks; not attached to a definition.
    cShaderPass(const cShaderPass& source);
    ~cShaderPass() override;

    cShaderConstantTable* GetVertexConstants() const { return vertexConstants.Get(); }
    cShaderConstantTable* GetPixelConstants() const { return pixelConstants.Get(); }
    void SetConstantTables(cShaderConstantTable* vertex, cShaderConstantTable* pixel) {
        vertexConstants.Assign(vertex);
        pixelConstants.Assign(pixel);
    }

    // A fifth record has no place: it is refused (false).
    bool AddTextureSource(int32_t binding, cShaderDataSource* source, const cString& name);
    const std::vector<sTextureSource>& GetTextureSources() const { return textureSources; }
    bool HasTextureSources() const { return !textureSources.empty(); }

    // Draws the item: its subset's streams, declaration and indices, the pass's states, shaders and
    // textures, the per-object constants and the draw call. Device thread only: the staging
    // buffers are shared by every pass. Nothing is drawn without a first stream, or while a
    // dynamic first stream holds no data this frame.
    void Draw(cRenderItem& item);
    using cShaderPassBase::Draw;
    // Whether Draw applies texture binding j: a vertex binding always, a pixel binding when bit j
    // of the pixel shader's sampler mask is set. The mask has 32 bits: bindings past it are not
    // applied.
    bool IsBindingApplied(size_t j) const;
    // Whether Draw would give the texture to one of the shader's stages for an item of the
    // material: a binding it applies (of the material's slot or the owner's) or a texture source.
    bool ReadsTexture(const cMaterial* material, const cTexture* texture) const;

    int32_t shadowMapStage = -1;
    int32_t shadowTextureStage = -1;
    cTexture* GetFallbackTexture() const { return fallbackTexture; }
    cShaderDefinition* GetOwner() const { return owner; }
    void SetOwner(cShaderDefinition* value) { owner = value; }

private:
    cRefPtr<cShaderConstantTable> vertexConstants;
    cRefPtr<cShaderConstantTable> pixelConstants;
    std::vector<sTextureSource> textureSources;
    cTexture* fallbackTexture = nullptr;
    cShaderDefinition* owner = nullptr; // not counted
};

// What one pass is built from.
struct sShaderPassOptions {
    cShaderDefinition* owner = nullptr; // its texture slots take the samplers' named textures
    const cShaderFileDesc* main = nullptr;
    const cShaderFileDesc* combiner = nullptr;
    bool writeDepth = false;
    int32_t rtCount = 1;
    bool visibilityFade = true;
    cString name; // the pass key: its part after the last "/" names the cache entries
    bool hardwareShadowCompare = false;
    int32_t shaderModel = 3;
    // False writes the combiner's shadow code out (VARDECK_NO_SHADOWS defined): the pass for frames
    // that have no shadow map.
    bool receiveShadows = true;
};

// The frequency a stream is drawn with when its subset draws instanceCount instances (0: no
// instancing, every stream 1): the stream's own word with the count, or one per instance for a
// stream of per-instance data.
uint32_t InstancedStreamFrequency(uint32_t word, int32_t instanceCount);
// The vertices of primitives of the primitive type, for the draw statistics (0 for other types).
uint32_t PrimitiveVertexCount(int32_t type, uint32_t primitives);

// A new pass (one reference), or null when a compile failed, a cache entry could not be made into a
// shader, or rtCount is outside 1 to 4 (reported).
cShaderPass* BuildShaderPass(const sShaderPassOptions& options);

// The generator's part of a build in the developer modes: the pixel analysis compile, the vertex
// compile and the final pixel compile, each created on the device. False when one fails.
bool GenerateShaderPair(const sShaderPassOptions& options, platform::cGraphicsShader** vertex,
                        platform::cGraphicsShader** pixel);
