#pragma once
// The sea's per-frame maps on the GPU, all in the projected grid's own parameter space: a 128 x 128
// wave-damping map seen from above, a height map at twice the grid resolution built from the wave
// texture and the damping map (and anything else put into its scene: splashes, wakes), a height-
// scale map with one texel per grid vertex, and a normal map from the height map. Where vertex
// shaders cannot read textures the height-scale map is read back into a vertex buffer that the grid
// takes as its second stream.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>

class c3dObject;
class cCamera;
class cD3DTexture2D;
class cD3DVertexBuffer;
class cMaterial;
class cOceanSurface;
class cRenderTargetSet;
class cScene;
class cSurface;
class cTexture;
class cViewport;

class cOceanMapGenerator : public cRefCounted {
public:
    static constexpr int32_t kWaveDampSize = 128;

    // The sizes that follow from a grid of columns x rows.
    struct sSizes {
        int32_t mapWidth = 0, mapHeight = 0;     // height and normal maps, and the depth surface
        int32_t scaleWidth = 0, scaleHeight = 0; // height-scale map, read-back surface, height buffer
        float invMapSize[2] = {0.0f, 0.0f};      // one texel of the height map
    };
    static sSizes SizesFor(int32_t columns, int32_t rows);

    static cOceanMapGenerator* Create(cOceanSurface* surface, int32_t columns, int32_t rows);
    ~cOceanMapGenerator() override;

    // Queues the frame's four passes: wave damp, height, height scale, normal.
    void Generate(cTexture* waveTexture, cCamera* camera);
    void SetWaveScale(const std::array<float, 4>& scale) { waveScale = scale; }
    // Copies the height-scale map into the height buffer (the path without vertex textures).
    virtual void ReadBackHeights();
    // Every size-dependent target, buffer, viewport and the normal pass's texel offsets follow the
    // new grid at once.
    virtual void Resize(int32_t columns, int32_t rows);

    cTexture* GetMapTexture(int32_t index) const;
    cTexture* GetHeightScaleTexture() const;
    cD3DVertexBuffer* GetHeightBuffer() const { return heightBuffer.Get(); }
    cScene* GetHeightMapScene() const { return height.scene.Get(); }
    cScene* GetWaveDampScene() const { return waveDamp.scene.Get(); }
    cTexture* GetWaveDampTexture() const;
    cCamera* GetWaveDampCamera() const { return waveDamp.camera.Get(); }
    cCamera* GetHeightCamera() const { return height.camera.Get(); }
    cCamera* GetNormalCamera() const { return normal.camera.Get(); }
    cOceanSurface* GetSurface() const { return surface; }
    const sSizes& Sizes() const { return sizes; }

private:
    struct sPass {
        cRefPtr<cScene> scene;
        cRefPtr<cCamera> camera;
        cRefPtr<cViewport> viewport;
        c3dObject* object = nullptr;   // the scene's
        cMaterial* material = nullptr; // the object's
        cRefPtr<cRenderTargetSet> targets;
    };

    cOceanMapGenerator(cOceanSurface* surface, int32_t columns, int32_t rows);
    void CreateTargets();
    void BuildPass(sPass& pass, const char* sceneName, const char* cameraName, const char* objectName,
                   const char* format, const char* shader);
    void WriteQuad(sPass& pass, bool normalQuad);

    cOceanSurface* surface = nullptr; // the owner
    sSizes sizes;
    int32_t columns = 0, rows = 0;
    cRefPtr<cD3DTexture2D> heightMap, normalMap, heightScaleMap, readBackTexture, waveDampMap;
    cRefPtr<cSurface> mapDepth;
    cRefPtr<cD3DVertexBuffer> heightBuffer;
    sPass height, normal, heightScale, waveDamp;

    // The height pass's copies of the frame values, bound by address.
    std::array<std::array<float, 4>, 4> corners{};
    float layerScale = 300.0f;
    std::array<float, 4> waveScale{};
    std::array<float, 4> eyePosition{};
    std::array<float, 4> invMapSize{};
};
