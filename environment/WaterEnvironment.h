#pragma once
// Minimal: keeps the shallow-water patches and the nodes drawn in the ocean's reflections, and
// answers a flat sea at rest (at height 0 unless set); it lacks the ocean surface, its waves, the fog and the
// underwater effects.
//
// The game's handle on the sea, made when the world of a mission is set up.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class c3dNode;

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

    cWaterEnvironment() = default;
    cWaterEnvironment(const cWaterEnvironment&) = delete;
    cWaterEnvironment& operator=(const cWaterEnvironment&) = delete;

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

    // --- Queries ---
    // The height of the water surface at (x, z).
    float GetWaterHeight(float x, float z) const { return seaLevel; }
    void SetSeaLevel(float height) { seaLevel = height; }

private:
    std::vector<ShallowWaterPatch> patches;
    int32_t lastHandle = 0;
    float seaLevel = 0.0f;
    std::vector<c3dNode*> reflectedNodes;
};
