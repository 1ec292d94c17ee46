#pragma once
// The visible sea of one scene. It owns the wave field and everything the drawing needs: the wave,
// optics, foam and normal-map settings that the water environment copies in from the world, the
// displacement levels that the CPU field is copied into every frame, the coasts' wave-damping
// regions, the splashes effects put on the water, the reflection, refraction and shadow-render
// targets and cameras, the projected grid and the GPU map generator. It also answers the wave
// height and damping that every water-height query of the game reads.
//
// Graphics objects exist only when the surface is made with a scene while a renderer with a device
// exists; without them the surface still simulates and answers queries (the headless world step).
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "environment/ocean/OceanPipelineLink.h"
#include "environment/ocean/ProjectedGrid.h"
#include "environment/ocean/Splash.h"
#include "environment/ocean/WaveDampRegion.h"
#include "environment/ocean/WaveField.h"
#include "scene/EntityHandle.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class c3dNode;
class c3dObject;
class cCamera;
class cD3DIndexBuffer;
class cD3DTexture2D;
class cD3DVertexBuffer;
class cDirectionalLight;
class cFogSettings;
class cLightSet;
class cMaterial;
class cMesh;
class cOceanMapGenerator;
class cRenderTargetSet;
class cScene;
class cSurface;
class cTexture;
class cVertexDeclaration;
class cViewport;
struct cRenderItem;

class cOceanSurface : public cWaveFieldOwner, public SEntityHandle {
public:
    static constexpr int32_t kWaveLevels = 7;
    static constexpr int32_t kReflectionSize = 512;
    static constexpr int32_t kShadowRenderSize = 1024;
    static constexpr float kMinMirrorNear = 1.5f;

    // One displacement record of a wave level: x displacement, height, z displacement; the last
    // three floats are not used.
    struct sWaveTexel {
        float values[6];
    };

    // The surface of the scene (graphics objects only with a scene and a renderer with a device).
    // forceReadBack chooses the path without vertex textures even where the device offers them.
    static cOceanSurface* Create(cScene* mainScene, bool simpleOcean, bool forceReadBack = false);

    // --- Settings (the water environment calls them) ---
    void SetLayer(float falloff, float layerScale, float timeScale);
    void SetWind(float angle, float speed);
    void SetHeightScale(float value) { waveHeightScale = value; }
    void SetNormalMapLayers(const float (&scales)[4], const float (&scrollSpeeds)[4]);
    void SetNormalMapTexture(const cString& name);
    void SetReflectionCubeMap(const cString& name);
    void SetFoam(bool use, float fadeRange, float scrollSpeed, float noiseScrollSpeed, float height, float scale,
                 float noiseScale, const cString& texture, const cString& noiseTexture);
    void SetRefractionTint(float exponent, float power, float maxDepth, float fadeRange);
    void SetDeepWater(float exponent, float power);
    void SetShoreFade(float depth, float range, float power);
    void SetWaveDampening(float depth, float power, float scale);
    void SetUnderwaterFog(cFogSettings* fog, const float (&colour)[4]);
    void SetSkyReflection(const float (&values)[4]);
    void SetUnderwaterGlow(float base, float sky, float sunSpot);
    void SetUnderwaterRefrIndex(float value) { uwRefrIndex = value; }
    void SetFresnel(float exponent, float scale, float offset);
    void SetStaticShadowShot(float size, float offsetX, float offsetZ);
    void SetMultipliers(float reflection, float final, float shadowStrength);
    void SetWaveField(cWaveField* field);
    // The render clip distances of the reflection and refraction cameras.
    void SetRenderClips(float reflectionClip, float refractionClip);
    // The sky's lightning intensity of the frame ("cSzorzok" z).
    void SetLightningIntensity(float value) { multipliers[2] = value; }

    // --- Water height (read by cWaterEnvironment) ---
    // Inline: every unit and projectile asks many times per step.
    float GetWaveHeight(float x, float z) const {
        if (simpleOcean || !waveField) return 0.0f;
        // A coordinate that is not finite has no place on the tiles.
        if (!std::isfinite(x) || !std::isfinite(z)) return 0.0f;
        const float tx = x * invLayerScale;
        const float tz = z * invLayerScale;
        return waveField->SampleTileHeight(tx - std::floor(tx), tz - std::floor(tz)) * heightScale;
    }
    float GetWaveDamping(float x, float z) const { return dampRegions.empty() ? 1.0f : DampingInRegions(x, z); }
    bool HasDampRegions() const { return !dampRegions.empty(); }
    // The slope of the wave field at (x, z), for the underwater beams.
    std::pair<float, float> GetWaveSlope(float x, float z) const;

    // --- Per-frame ---
    // Once per drawn frame with the drawing camera and a tenth of the simulated time.
    void PrepareFrame(cCamera* camera, float t);
    // The waves alone, for a frame that draws nothing: the field the height queries read advances
    // as in PrepareFrame; the grid, the wave textures and the passes wait for the next drawn frame.
    void AdvanceWaves(float t);
    void QueuePasses(cCamera* camera);
    // Copies the scene drawn so far into the refraction target (from the surface's draw callback).
    virtual void GrabRefraction();
    // The refraction target takes the size of the surface the scene is drawn into: below the full
    // render scale the scene is smaller than the window, and a window-sized copy would stretch it
    // over up to four times the pixels the scene holds.
    void FitRefractionToScene();
    // Level 0 is the lowest: the start grid and the cheaper pixel path; above it the full grid and
    // the full pixel path.
    virtual void SetDetail(int32_t level);
    // The level a new surface starts with (the options set it): the lowest takes the cheaper pixel
    // path at once, any other keeps the start as it always was.
    static void SetStartDetail(int32_t level) { startDetail = level; }
    static int32_t StartDetail() { return startDetail; }
    // Whether the surface draws with the cheaper pixel path.
    bool UsesLowDetail() const { return lowDetail; }
    virtual std::pair<int32_t, int32_t> GetReflectionSize() const { return {kReflectionSize, kReflectionSize}; }
    bool UpdateProjectedGrid(cCamera* camera);
    void UpdateGridCorners();
    void UpdateSplashMesh();
    void UpdateTextureProjections();

    // --- Wave levels and drawing ---
    void BuildWaveLevels() override;
    virtual void UploadWaveTextures();
    void BuildGrid();
    void BindHeightData();
    // The surface material's shader for the level (only the vertex-texture path has a cheaper one).
    void ChoosePixelPath(int32_t level);
    static void OnSurfaceMaterialDraw(cRenderItem* item);
    // The camera's world matrix mirrored in the plane y = 0 (an orthonormal right-handed frame).
    static cMatrix4 MirrorInWater(const cMatrix4& world);
    // The serpentine triangle strip of a W x H grid.
    static std::vector<uint16_t> BuildGridIndices(int32_t columns, int32_t rows);
    // The (u, v) vertices of a W x H grid, row by row.
    static std::vector<float> BuildGridVertices(int32_t columns, int32_t rows);

    // --- Splashes ---
    cSplash* AddSplash(const cVector3& position, float size, float param1, float param2);
    void RemoveSplash(cSplash* splash);
    int32_t SplashCount() const { return static_cast<int32_t>(splashes.size()); }
    // The ten floats of each corner of each splash's triangle (3 corners per splash).
    void WriteSplashVertices(float* out) const;

    // --- Wave damping ---
    void AddWaveDampSource(c3dNode* root);
    void RemoveWaveDampSource(c3dNode* root);
    void ExtractWaveDampMeshes(c3dNode* root, c3dNode* node);
    // Fills the region's texels from the texture's first level at most 128 wide.
    bool LoadDampMap(cTexture* texture, cWaveDampRegion& region);
    // Appends a region (the extraction's last step; tests add their own).
    void AddDampRegion(cWaveDampRegion region) { dampRegions.push_back(std::move(region)); }
    const std::vector<cWaveDampRegion>& DampRegions() const { return dampRegions; }
    const std::vector<std::pair<c3dNode*, c3dNode*>>& DampSources() const { return dampSources; }
    const std::vector<c3dNode*>& DampSourceRoots() const { return dampSourceRoots; }

    // --- Links ---
    void SetPipelineLink(cOceanPipelineLink* link) { pipeline = link; }
    cScene* GetFloatingScene() const { return floatingScene.Get(); }
    cWaveField* GetWaveField() const { return waveField.Get(); }
    cOceanMapGenerator* GetMapGenerator() const { return mapGenerator.Get(); }
    cCamera* GetReflectionCamera() const { return reflectionCamera.Get(); }
    cCamera* GetRefractionCamera() const { return refractionCamera.Get(); }
    cD3DTexture2D* GetRefractionTexture() const { return refractionTexture.Get(); }
    c3dObject* GetSurfaceObject() const { return surfaceObject.Get(); }
    cMaterial* GetSurfaceMaterial() const { return surfaceMaterial.Get(); }
    cMaterial* GetUnderwaterMaterial() const { return underwaterMaterial.Get(); }
    const cProjectedGrid& GetProjectedGrid() const { return grid; }
    const std::vector<sWaveTexel>& WaveLevel(int32_t level) const { return waveLevels[static_cast<size_t>(level)]; }
    bool HasGraphics() const { return graphics; }
    bool UsesVertexTextures() const { return vertexTextures; }
    int32_t GridColumns() const { return gridColumns; }
    int32_t GridRows() const { return gridRows; }
    // The simulated world time in seconds of the last frame (ten times the ocean's own time).
    static float OceanClock() { return oceanClock; }

    // --- State read by other parts of the game ---
    bool underwater = false;
    // Set while AdvanceWaves updates the field: the wave textures are left for the drawn frame.
    bool wavesOnly = false;
    bool reflectionsOn = true;
    bool simpleOcean = false;

    // Wave and layer settings.
    float falloff = 0.0f;
    float layerScale = 300.0f;
    float invLayerScale = 1.0f / 300.0f;
    float timeScale = 1.0f;
    float heightScale = 0.0f;
    float waveHeightScale = 1.4f;
    std::array<float, 4> waveScale{};
    float windAngle = 0.0f, windCos = 1.0f, windSin = 0.0f;
    std::array<float, 4> normalMapInvScale{1, 1, 1, 0};
    std::array<float, 4> normalMapScroll{};
    std::array<float, 4> normalMapOffset0{};
    std::array<float, 2> normalMapOffset1{};

    // Foam.
    bool useFoam = false;
    float foamScrollSpeed = 0, foamFadeRange = 1, foamNoiseScrollSpeed = 0, foamHeight = 0, foamScale = 1,
          foamNoiseScale = 1;
    cString foamTexture, foamNoiseTexture;
    std::array<float, 4> foamData{}, foamData1{}, lerpFactor{0, 0, 0, 1};

    // Optics.
    std::array<float, 4> skyReflection{}, underwaterGlow{}, localReflectionTint{}, reflectionTint{}, refractionTint{},
        uwRefractionTint{}, uwFogColor{}, refractionTintParams{}, deepWaterParams{0, 0, 0, 1}, sprayTint{},
        refrSpecularColor{1, 1, 1, 1}, fresnel{}, shoreFade{0, 0, 0, 1}, waveDampening{0, 0, 0, 1},
        staticShadowShot{5000, 0, 0, 0};
    float uwRefrIndex = 0.9f;
    float reflectionRenderClip = 30000.0f, refractionRenderClip = 30000.0f;
    float invWaveDampeningDepth = 0.0f;
    // reflection multiplier, final multiplier, lightning intensity, shadow strength ("cSzorzok").
    std::array<float, 4> multipliers{1, 1, 0, 1};

    // Per-frame results bound to the materials.
    std::array<cVector4, 4> frustumCorners{};
    std::array<cVector4, 9> depthSampleOffsets{};
    cMatrix4 funnyMatrix;
    cMatrix4 reflectionTexMatrix;
    cMatrix4 refractionTexMatrix;
    cMatrix4 cameraViewMatrix;
    static const cMatrix4 kClipFromMap;

protected:
    cOceanSurface(cScene* mainScene, bool simpleOcean, bool forceReadBack);
    ~cOceanSurface() override;

private:
    void SetupScene(cScene* mainScene);
    void CreateRenderTargets(uint32_t format, std::pair<int32_t, int32_t> size);
    void CreateSurfaceMaterials();
    void BindSurfaceConstants(cMaterial& material, bool underwaterMaterial);
    void ShareSurfaceGeometry();
    float DampingInRegions(float x, float z) const;

    bool graphics = false;
    bool vertexTextures = false;
    cOceanPipelineLink* pipeline = nullptr;
    cOceanPipelineLink ownPipeline;

    cRefPtr<cWaveField> waveField;
    cProjectedGrid grid;
    std::array<std::vector<sWaveTexel>, kWaveLevels> waveLevels;
    std::vector<std::unique_ptr<cSplash>> splashes;
    std::vector<cWaveDampRegion> dampRegions;
    std::vector<c3dNode*> dampSourceRoots;
    std::vector<std::pair<c3dNode*, c3dNode*>> dampSources;

    // Scenes, cameras and objects.
    cRefPtr<cScene> mainScene;
    cRefPtr<cScene> floatingScene;
    cRefPtr<cScene> emptyReflection;
    cRefPtr<cLightSet> floatingLights;
    cRefPtr<cDirectionalLight> sun;
    cRefPtr<cCamera> reflectionCamera, refractionCamera, shadowRenderCamera;
    cRefPtr<cViewport> reflectionViewport, refractionViewport, shadowRenderViewport;
    cRefPtr<cFogSettings> reflectionFog, refractionFog, underwaterFog;
    cRefPtr<c3dObject> surfaceObject, shadowReceiver, foamObject, splashesObject;
    cRefPtr<cMaterial> surfaceMaterial, underwaterMaterial;
    cRefPtr<cOceanMapGenerator> mapGenerator;

    // Targets.
    cRefPtr<cD3DTexture2D> reflectionTexture, refractionTexture, shadowRenderTexture;
    cRefPtr<cSurface> mirrorDepth, shadowRenderDepth;
    cRefPtr<cRenderTargetSet> reflectionTargets, refractionTargets, shadowRenderTargets, backBufferTargets;
    std::array<cRefPtr<cD3DTexture2D>, 2> waveTextures;

    // The grid.
    int32_t gridColumns = 32;
    int32_t gridRows = 64;
    cRefPtr<cD3DVertexBuffer> gridVertices;
    cRefPtr<cVertexDeclaration> gridDeclaration;
    cRefPtr<cMesh> surfaceMesh;

    bool lowDetail = false;

    static inline float oceanClock = 0.0f;
    static inline int32_t startDetail = 1;
};
