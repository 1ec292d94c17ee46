#pragma once
// The small lit 3D scene of the map views (map, formation and achievements screens, the unit
// library), separate from the world's scene: a scene with its own camera (pass index 7, its own
// fog and clear colour), a light set and one steep directional light. The owning screen fills it
// with its models; the handler gives the map's terrain materials the shading constants of the
// current world (a smooth zoom level and a shadow fade among them), gives underwater terrain its
// own shader, adds flat coloured quads over the map area and queues the scene as a render batch
// tagged "X" into the post-processing pipeline's back-buffer targets.
//
// Materials bind constants by address: the handler's fields (smoothZoom, shadowFade, baseWidth,
// the ocean sizes) must stay where they are, so the handler is neither copied nor moved.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;
class c3dObject;
class cCamera;
class cDirectionalLight;
class cLightSet;
class cScene;

class Simple3dSceneHandler {
public:
    // A flat quad over the map area, passed by value to AddQuad.
    struct sQuad {
        // 0 to 17: names the quad ("MeshQuad" and the kind) and selects extra constants.
        int32_t kind = 0;
        // The material's colour (red, green, blue, alpha).
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        cString materialName;
        // Height above the centre of the map area.
        float yOffset = 0.0f;
        float width = 0.0f;
        float depth = 0.0f;
        // Applied to the material only below 256.
        int32_t priority = 0;
    };

    // The view size of each zoom level, widest first.
    static constexpr float kZoomSizes[4] = {48000.0f, 18000.0f, 8000.0f, 3000.0f};
    // The clear colour: alpha 1, red 8, green 24, blue 24.
    static constexpr uint32_t kClearColour = 0xFF081818u;
    static constexpr int32_t kPassIndex = 7;
    // tan 75 degrees: the light is kept at least this steep.
    static constexpr float kMinLightSlope = 3.7320502f;
    // The ocean around the map area reaches this much further in each direction.
    static constexpr float kOceanMargin = 6000.0f;

    Simple3dSceneHandler() = default;
    ~Simple3dSceneHandler();
    Simple3dSceneHandler(const Simple3dSceneHandler&) = delete;
    Simple3dSceneHandler& operator=(const Simple3dSceneHandler&) = delete;

    // Lights the handler's light set and sun as the loaded world is lit; false (the light keeps its own
    // values) without a world. The world registers it.
    using WorldLightsFn = bool (*)(cLightSet& lightSet, cDirectionalLight& sun);
    static void SetWorldLights(WorldLightsFn lights);

    // Builds the scene, camera, light set and light (lit as the current world, when one is loaded).
    void Init();
    // Drops, in order, the light set, the light, the camera and the scene.
    void Release();
    // Binds the map's terrain constants to every material of the tree (ocean materials keep their
    // own); underwater terrain also gets the shader "bterrain_underwater_test.mshd".
    void SetupMaterials(c3dNode* node, bool underwater);
    // A new quad in the handler's scene (the scene's tree holds it), centred over the map area.
    c3dObject* AddQuad(sQuad quad);
    // Queues the scene through the handler's camera into the pipeline's back-buffer targets.
    void AddRenderBatch();

    // The map area's two corners: a with the smaller x and the larger z, b the opposite.
    void SetMapArea(const cVector3& a, const cVector3& b) {
        areaA = a;
        areaB = b;
    }
    // The ocean around the map area: its size plus 6000 each way, then its centre (x, z).
    void ComputeOceanSize(float (&out)[4]) const;
    const float* GetOceanSize(bool underwater) const { return underwater ? oceanSizeUnderwater : oceanSize; }

    // The light's direction normalised and kept at least 75 degrees off the horizon (a zero
    // direction points straight up).
    static cVector3 SteepenedDirection(const cVector3& direction);

    // The zoom-size table's entry for a level; levels outside 0 to 3 are clamped.
    static float ZoomSize(int32_t level);
    void SetZoomLevel(int32_t level) { zoomLevel = level; }
    int32_t GetZoomLevel() const { return zoomLevel; }

    cScene* GetScene() const { return scene; }
    cCamera* GetCamera() const { return camera; }
    cLightSet* GetLightSet() const { return lightList; }
    cDirectionalLight* GetLight() const { return light; }
    float smoothZoom = 0.0f;
    float shadowFade = 0.0f;
    float screenValueA = 0.0f;
    float screenValueB = 0.0f;
    float GetViewSize() const { return viewSize; }
    float GetViewHeight() const { return viewHeight; }
    float GetBaseWidth() const { return baseWidth; }
    float GetBaseHeight() const { return baseHeight; }

private:
    // The terrain values the map's materials read, packed as their constants are.
    struct sTerrainRows {
        float shot[3] = {};
        float basic[4] = {};
        float slopeNoise[3] = {};
        float heightNoise[2] = {};
        float ground[3] = {};
        float underwater[2] = {};
    };
    void RefreshTerrainRows();

    cScene* scene = nullptr;            // counted
    cCamera* camera = nullptr;          // counted (and the scene's tree holds it)
    cLightSet* lightList = nullptr;     // counted
    cDirectionalLight* light = nullptr; // counted (and the scene's tree holds it)
    int32_t zoomLevel = 0;
    float viewSize = 0.0f;
    float viewHeight = 0.0f;
    float baseWidth = 0.0f;
    float baseHeight = 0.0f;
    cVector3 areaA{0.0f, 0.0f, 0.0f};
    cVector3 areaB{0.0f, 0.0f, 0.0f};
    float oceanSize[4] = {};
    float oceanSizeUnderwater[4] = {};
    sTerrainRows terrain;
    // "cAspectRatio" of kind-13 quads.
    float aspectRatio = 0.75f;
};
