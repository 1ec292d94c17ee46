#pragma once
// The height field of a scene: the fixed sizes of its nodes and samples, its height range, and the
// queries every kind of ground answers (cTerrain is the one kind the game has). x and z are world
// coordinates unless a name says otherwise; -1000 is the height of no ground. Weakly linkable, as
// other scene-wide objects are.
#include "core/math/BoundingBox.h"
#include "core/math/Vector3.h"
#include "scene/Scene.h"
#include "scene/EntityHandle.h"

#include <cstdint>

class c3dNode;

class cHeightField : public SEntityHandle {
public:
    static constexpr float kNoGround = -1000.0f;

    explicit cHeightField(cScene* scene) : scene(scene) {}
    ~cHeightField() override = default;
    cHeightField(const cHeightField&) = delete;
    cHeightField& operator=(const cHeightField&) = delete;

    virtual void UpdateHeightRange() = 0;
    virtual void GetBounds(cBoundingBox& box) const = 0;
    virtual int32_t GetSampleCountX() const = 0;
    virtual int32_t GetSampleCountZ() const = 0;
    virtual void WorldToSample(int32_t& i, int32_t& j, float x, float z) const = 0;
    virtual void SampleToWorld(float& x, float& z, int32_t i, int32_t j) const = 0;
    virtual float GetSampleHeight(int32_t i, int32_t j) const = 0;
    virtual float GetHeightLocal(float x, float z) const = 0;
    virtual float GetHeight(float x, float z) const = 0;
    virtual float GetHeightWithLayer(float x, float z) const = 0;
    virtual void GetSampleNormal(cVector3& normal, int32_t i, int32_t j) const = 0;
    virtual void GetNormalLocal(cVector3& normal, float x, float z) const = 0;
    virtual void GetNormal(cVector3& normal, float x, float z) const = 0;
    virtual bool IntersectSegment(const cVector3& from, const cVector3& to, cVector3& point) const = 0;
    virtual c3dNode* GetGroupNode() const = 0;

    cScene* GetScene() const { return scene.Get(); }
    float MinHeight() const { return minHeight; }
    float MaxHeight() const { return maxHeight; }
    float NodeSize() const { return nodeSize; }
    float SampleSpacing() const { return sampleSpacing; }

protected:
    cRefPtr<cScene> scene;
    float minHeight = kNoGround;
    float maxHeight = 1e10f;
    float nodeSize = 300.0f;
    float sampleSpacing = 300.0f / 32.0f;
};
