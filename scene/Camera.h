#pragma once
// A node that looks along the positive Z axis of its world matrix, with a Direct3D left-handed
// perspective projection (depth 0 to 1), a viewport, a frustum for culling and clipping, a pass
// index with its mask, clear settings and fog settings. Every drawing job is a scene drawn through
// a camera; drawables ask it for view, projection and frustum.
//
// The view-side caches hang off camera flags: 4 frustum, 8 projection, 0x10 view-projection, 0x20
// its inverse, 0x40 a user clip plane is set, 0x100 up and right vectors. Changing the lens clears
// mask 0xbe, moving or turning the camera mask 0x1b4; the view itself is the node's cached inverse
// world matrix.
//
// The camera's detail factor is its node's LOD scale (SetLodScale): the drawables multiply their
// projected size by it before choosing a level of detail, so a factor of 0.5 switches every mesh
// to its coarser ranges at half the distance, and 1000 keeps the finest ones at any distance. The
// game camera takes it from the options (0.5, 0.7 or 1.0 by "ObjectDetail", 1000 for "NoLOD").
#include "core/math/PlaneSet.h"
#include "scene/3dNode.h"

#include <cstdint>

class cViewport;
class cFogSettings;

class cCamera : public c3dNode, public cPooledObject<cCamera, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cCamera, 32>::operator new;
    using cPooledObject<cCamera, 32>::operator delete;

    static constexpr uint32_t kFrustumValid = 0x4;
    static constexpr uint32_t kProjectionValid = 0x8;
    static constexpr uint32_t kViewProjValid = 0x10;
    static constexpr uint32_t kInvViewProjValid = 0x20;
    static constexpr uint32_t kClipPlaneSet = 0x40;
    static constexpr uint32_t kAxesValid = 0x100;
    static constexpr uint32_t kLensChanged = 0xbe;
    static constexpr uint32_t kMoved = 0x1b4;
    // Frustum plane tags: 2 loaded as a hardware clip plane, 4 for culling only.
    static constexpr int32_t kFrustumTag = 7;
    static constexpr int32_t kUserPlaneTag = 3;
    // The zoom channel of the animators: field of view = 2 atan(1 / value).
    static constexpr int32_t kZoomChannel = 9;

    // Draws one tile of a tiled render; the last result is RenderTiled's.
    using tDrawCallback = int32_t (*)(void* userData);

    // At (0, 100, 0) looking at (0, 100, 100), with a viewport of the renderer's back-buffer size.
    explicit cCamera(const cString& name);
    ~cCamera() override;

    void Animate(int32_t groupIndex, float time, bool recurse) override;
    void SetPosition(const cVector3& position) override;
    void SetWorldPosition(const cVector3& position) override;
    void SetWorldMatrix(const cMatrix4& matrix) override;
    void SetLocalMatrix(const cMatrix4& matrix) override;

    void SetFov(float value);
    void SetAspect(float value);
    void SetNearPlane(float value);
    void SetFarPlane(float value);
    float GetFov() const { return fov; }
    float GetAspect() const { return aspect; }
    float GetNearPlane() const { return nearPlane; }
    float GetFarPlane() const { return farPlane; }
    // Aspect times the vertical field of view (a plain product).
    float GetHorizontalFov() const { return aspect * fov; }

    const cMatrix4& GetViewMatrix() { return GetInvWorldMatrix(); }
    void SetViewMatrix(const cMatrix4& view);
    const cMatrix4& GetProjectionMatrix();
    // Stays in force until the field of view, aspect, near or far distance changes.
    void SetProjectionMatrix(const cMatrix4& matrix);
    const cMatrix4& GetViewProjMatrix();
    const cMatrix4& GetInvViewProjMatrix();
    uint32_t CameraFlags() const { return cameraFlags; }

    cViewport* GetViewport() const { return viewport; }
    void SetViewport(cViewport* value);
    cFogSettings* GetFogSettings() const { return fogSettings; }
    void SetFogSettings(cFogSettings* value);
    c3dNode* GetTargetNode() const { return targetNode; }
    // Counted: the camera keeps looking at the node while it is animated.
    void SetTargetNode(c3dNode* node);

    // Pass index n (taken modulo 32) and mask 1 << n.
    void SetPassIndex(int32_t index);
    int32_t GetPassIndex() const { return passIndex; }
    uint32_t GetCameraPassMask() const { return cameraPassMask; }

    void SetClearFlags(uint32_t flags) { clearFlags = flags; }
    uint32_t GetClearFlags() const { return clearFlags; }
    void SetClearColor(uint32_t argb) { clearColor = argb; }
    uint32_t GetClearColor() const { return clearColor; }
    void SetClearDepth(float depth) { clearDepth = depth; }
    float GetClearDepth() const { return clearDepth; }
    void SetClearStencil(uint32_t value) { clearStencil = value; }
    uint32_t GetClearStencil() const { return clearStencil; }
    void SetApplyEnabled(bool enabled) { applyEnabled = enabled; }
    bool GetApplyEnabled() const { return applyEnabled; }
    void SetFadeDistance(float value) { fadeDistance = value; }
    float GetFadeDistance() const { return fadeDistance; }

    // The render mode of the views drawn through the camera (0 to 13; the ocean's mirror and
    // shadow-render cameras take 7).
    void SetRenderMode(int32_t mode) { renderMode = mode; }
    int32_t GetRenderMode() const { return renderMode; }
    // A packed ARGB colour that stands in for the fog colour of the camera's views (the shadow
    // cameras pass 0xFFFFFFFF); none until set.
    void SetFogOverride(uint32_t argb) {
        fogOverride = argb;
        hasFogOverride = true;
    }
    void ClearFogOverride() {
        fogOverride = 0;
        hasFogOverride = false;
    }
    bool HasFogOverride() const { return hasFogOverride; }
    uint32_t GetFogOverride() const { return fogOverride; }
    // Whether the camera is above the waves: set on at construction, kept by the ocean every frame
    // and handed to every shader as cIsOverWave.x.
    void SetAboveWater(bool value) { aboveWater = value; }
    bool IsAboveWater() const { return aboveWater; }

    // Makes the camera current on the renderer (clip planes and fog), applies its viewport and
    // clears; nothing while applying is switched off.
    void Apply();
    // The clear of Apply alone.
    void Clear();

    void LookAt(const cVector3& eye, const cVector3& target);
    void LookAtUp(const cVector3& eye, const cVector3& target, const cVector3& up);
    // Places the camera by its local translation and looks along the direction.
    void SetDirection(const cVector3& eye, const cVector3& direction);
    // Direction = the world Z axis, target = world position + direction.
    void UpdateTarget();
    const cVector3& GetDirection() const { return direction; }
    const cVector3& GetTarget() const { return target; }

    // The frustum, rebuilt from the view-projection when invalid.
    const cPlaneSet& GetFrustum();
    // Read as stored, without rebuilding.
    const cPlane& GetFrustumPlane(int32_t index) const { return frustum.GetPlane(index); }
    int32_t GetFrustumPlaneCount() const { return frustum.GetCount(); }
    // Clip codes: two bits per plane, 0x555 inside six planes, 0xAAA outside.
    int32_t TestSphere(const cVector4& sphere);
    int32_t TestBox(const cBoundingBox& box);

    // A per-camera shader parameter owned elsewhere (four floats), or none.
    void SetShaderVector(const float* vector) { shaderVector = vector; }
    const float* GetShaderVector() const { return shaderVector; }

    // A seventh plane (tag 3), for example the water surface of a reflection.
    void SetClipPlane(const cPlane& plane);
    void ClearClipPlane();
    const cPlane& GetClipPlane() const { return userClipPlane; }

    const cVector3& GetUpVector();
    const cVector3& GetRightVector();

    // Renders width x height pixels in viewport-sized tiles (the projection shifted per tile) and
    // saves them as one BMP image. Draws and saves nothing when the viewport is empty, the request
    // smaller than a tile or no surface can be made.
    int32_t RenderTiled(const cString& fileName, int32_t width, int32_t height, tDrawCallback draw, void* userData);

private:
    void MarkProjectionValid();
    void UpdateAxes();

    float fadeDistance = 30000.0f;
    int32_t renderMode = 0;
    uint32_t fogOverride = 0;
    bool hasFogOverride = false;
    bool aboveWater = true;
    bool applyEnabled = true;
    cViewport* viewport = nullptr;
    cFogSettings* fogSettings = nullptr;
    uint32_t clearFlags = 0;
    float clearDepth = 1.0f;
    uint32_t clearColor = 0;
    uint32_t clearStencil = 0;
    int32_t passIndex = 0;
    uint32_t cameraPassMask = 1;
    cVector3 target;
    cVector3 direction;
    float fov = 0.69813174f;
    float aspect = 1.3333334f;
    float nearPlane = 1.0f;
    float farPlane = 50000.0f;
    cMatrix4 projection;
    cMatrix4 viewProjection;
    cMatrix4 invViewProjection;
    cPlane userClipPlane;
    uint32_t cameraFlags = 1;
    cPlaneSet frustum;
    c3dNode* targetNode = nullptr;
    const float* shaderVector = nullptr;
    cVector3 up{0.0f, 1.0f, 0.0f};
    cVector3 right{1.0f, 0.0f, 0.0f};
};
