#pragma once
// The game's handle on the sea: one per mission world (and one per 3D interface view with a sea).
// It owns the ocean surface with its wave field, the scene's fog settings and the two underwater
// effects, copies the world's environment values into them once after loading, and every drawn
// frame pushes its fog into the drawing camera, advances the underwater effects and runs the
// ocean's frame. Every unit, weapon, camera and AI routine asks it for the water height, normal and
// segment crossing. It also keeps the shallow-water patches and the nodes drawn in the reflections
// that the landscapes register.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "environment/ocean/PostProcessOceanLink.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class c3dNode;
class cCamera;
class cFogSettings;
class cOceanSurface;
class cScene;
class cUnderwaterBeams;
class cWaterParticles;
struct EnvironmentSettings;
struct WaterParticleSettings;

class cWaterEnvironment : public cRefCounted {
public:
    struct ShallowWaterPatch {
        int32_t handle = 0;
        cString texture;
        float centreX = 0.0f;
        float centreZ = 0.0f;
        float sizeX = 0.0f;
        float sizeZ = 0.0f;
    };

    // The ocean on the main scene (drawn only with a scene and a renderer), its wave field with the
    // default spectrum and default fog settings.
    explicit cWaterEnvironment(cScene* mainScene = nullptr, bool simpleOcean = false, bool forceReadBack = false);
    ~cWaterEnvironment() override;
    cWaterEnvironment(const cWaterEnvironment&) = delete;
    cWaterEnvironment& operator=(const cWaterEnvironment&) = delete;

    // Copies the world's waves, foam, normal maps, fog and optics into the ocean, its wave field
    // and the fog settings.
    void ApplyEnvironment(const EnvironmentSettings& environment);
    // Replaces the water particles or the light beams (settings null: their defaults).
    void CreateWaterParticles(cScene* mainScene, const WaterParticleSettings* settings);
    void CreateBeams(cScene* mainScene, const WaterParticleSettings* settings);
    // Once per drawn frame, before the world is drawn; time is the simulated game time in seconds
    // and gameTime the game's accumulated time for the beams.
    void Update(cCamera* camera, float time, float gameTime);
    // For a frame that draws nothing: only the waves that the height queries read advance.
    void AdvanceWaves(float time);

    // --- Queries ---
    float GetWaterHeight(float x, float z) const;
    cVector3* GetWaterNormal(cVector3* out, float x, float z) const;
    // Whether the segment crosses the water surface; the crossing goes to out (untouched on false).
    bool IntersectSegment(const cVector3& p1, const cVector3& p2, cVector3* out) const;
    // The bisection between a point above the water and one at or below it.
    cVector3* FindSurfaceCrossing(cVector3* out, cVector3 above, cVector3 below) const;

    cOceanSurface* GetOcean() const { return ocean; }
    cFogSettings* GetFog() const { return fog; }
    cUnderwaterBeams* GetBeams() const { return beams.get(); }
    cWaterParticles* GetParticles() const { return particles.get(); }

    // --- Shallow-water patches ---
    // A patch of the texture centred at (centreX, centreZ); its handle, never 0.
    int32_t CreateShallowWaterPatch(const cString& texture, float centreX, float centreZ, float sizeX, float sizeZ);
    // Drops the patch; an unknown handle changes nothing.
    void ReleaseShallowWaterPatch(int32_t handle);
    // Gives the patch another texture; false for an unknown handle.
    bool SetShallowWaterTexture(int32_t handle, const cString& texture);
    // The patch of the handle, or null.
    const ShallowWaterPatch* FindShallowWaterPatch(int32_t handle) const;
    int32_t ShallowWaterPatchCount() const { return static_cast<int32_t>(patches.size()); }

    // --- Reflections ---
    // The node is drawn in the reflections until it is removed (the environment holds no
    // reference: the caller removes the node before it goes). A node already there is not doubled.
    void AddReflectedNode(c3dNode* node);
    void RemoveReflectedNode(c3dNode* node);
    const std::vector<c3dNode*>& ReflectedNodes() const { return reflectedNodes; }

    // Cached fog values.
    float fogDistDensity = 0.0f, fogDistStart = 0.0f, fogDistEnd = 0.0f, fogHeightDensity = 0.0f, fogHeightEnd = 0.0f,
          fogUnderwaterHeightEnd = 0.0f;
    float uwHeightCutDepth = 0.0f, uwHeightMaxValue = 0.0f, uwHeightMaxDepth = 0.0f, uwDistMaxDist = 0.0f,
          uwDistMinValue = 0.0f;
    float fogColor[4] = {};
    float dirFogColor[4][4] = {};
    float uwFogColor[4] = {};

private:
    // The ocean reads the pipeline through it; it outlives the ocean, released in the destructor.
    cPostProcessOceanLink pipelineLink;
    cOceanSurface* ocean = nullptr;
    std::unique_ptr<cUnderwaterBeams> beams;
    std::unique_ptr<cWaterParticles> particles;
    cFogSettings* fog = nullptr;

    std::vector<ShallowWaterPatch> patches;
    int32_t lastHandle = 0;
    std::vector<c3dNode*> reflectedNodes;
};

// The ARGB word of a colour, each channel x 255 clamped to 0..255.
uint32_t PackColour(const float (&rgba)[4]);
