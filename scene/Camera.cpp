#include "scene/Camera.h"

#include "render/Renderer.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "scene/FogSettings.h"
#include "scene/anim/3dNodeAnimator.h"

#include <cmath>

namespace {

const cVector3 kWorldUp{0.0f, 1.0f, 0.0f};

cMatrix4 WorldFromLookAt(const cVector3& eye, const cVector3& at, const cVector3& up) {
    cMatrix4 view, world;
    MatrixLookAt(view, eye, at, up);
    MatrixInverseAffine(world, view);
    return world;
}

} // namespace

cCamera::cCamera(const cString& name) : c3dNode(name) {
    viewport = new cViewport();
    LookAt({0.0f, 100.0f, 0.0f}, {0.0f, 100.0f, 100.0f});
}

cCamera::~cCamera() {
    ReleaseRef(viewport);
    ReleaseRef(fogSettings);
    ReleaseRef(targetNode);
}

void cCamera::Animate(int32_t groupIndex, float time, bool recurse) {
    if (c3dNodeAnimator* animator = GetAnimator()) {
        c3dNode::Animate(groupIndex, time, recurse);
        float zoom = 0.0f;
        if (animator->SampleChannel(zoom, groupIndex, kZoomChannel, time)) {
            fov = 2.0f * std::atan(1.0f / zoom);
            cameraFlags &= ~kLensChanged;
        }
    }
    if (targetNode) {
        const cVector3 at = targetNode->WorldMatrix().Translation();
        LookAt(WorldMatrix().Translation(), at);
    }
}

void cCamera::SetPosition(const cVector3& position) {
    cameraFlags &= ~kMoved;
    c3dNode::SetPosition(position);
    UpdateTarget();
}

void cCamera::SetWorldPosition(const cVector3& position) {
    cameraFlags &= ~kMoved;
    c3dNode::SetWorldPosition(position);
    UpdateTarget();
}

void cCamera::SetWorldMatrix(const cMatrix4& matrix) {
    cameraFlags &= ~kMoved;
    c3dNode::SetWorldMatrix(matrix);
    UpdateTarget();
}

void cCamera::SetLocalMatrix(const cMatrix4& matrix) {
    cameraFlags &= ~kMoved;
    c3dNode::SetLocalMatrix(matrix);
    UpdateTarget();
}

void cCamera::SetFov(float value) {
    fov = value;
    cameraFlags &= ~kLensChanged;
}

void cCamera::SetAspect(float value) {
    aspect = value;
    cameraFlags &= ~kLensChanged;
}

void cCamera::SetNearPlane(float value) {
    nearPlane = value;
    cameraFlags &= ~kLensChanged;
}

void cCamera::SetFarPlane(float value) {
    farPlane = value;
    cameraFlags &= ~kLensChanged;
}

void cCamera::SetViewMatrix(const cMatrix4& view) {
    cMatrix4 world;
    MatrixInverseAffine(world, view);
    SetWorldMatrix(world);
}

const cMatrix4& cCamera::GetProjectionMatrix() {
    if (!(cameraFlags & kProjectionValid)) {
        MatrixPerspectiveFov(projection, fov, aspect, nearPlane, farPlane);
        cameraFlags |= kProjectionValid;
    }
    return projection;
}

void cCamera::SetProjectionMatrix(const cMatrix4& matrix) {
    projection = matrix;
    MarkProjectionValid();
}

void cCamera::MarkProjectionValid() {
    cameraFlags &= ~0xb4u;
    cameraFlags |= kProjectionValid;
}

const cMatrix4& cCamera::GetViewProjMatrix() {
    if (!(cameraFlags & kViewProjValid)) {
        const cMatrix4& view = GetViewMatrix();
        view.Multiply(GetProjectionMatrix(), viewProjection);
        cameraFlags |= kViewProjValid;
    }
    return viewProjection;
}

const cMatrix4& cCamera::GetInvViewProjMatrix() {
    if (!(cameraFlags & kInvViewProjValid)) {
        MatrixInverse(invViewProjection, GetViewProjMatrix());
        cameraFlags |= kInvViewProjValid;
    }
    return invViewProjection;
}

void cCamera::SetViewport(cViewport* value) {
    SetRef(viewport, value);
}

void cCamera::SetFogSettings(cFogSettings* value) {
    SetRef(fogSettings, value);
}

void cCamera::SetTargetNode(c3dNode* node) {
    SetRef(targetNode, node);
}

void cCamera::SetPassIndex(int32_t index) {
    passIndex = index;
    cameraPassMask = 1u << (static_cast<uint32_t>(index) & 31u);
}

void cCamera::Apply() {
    if (!applyEnabled) return;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    renderer->ApplyCameraClipPlanes(this);
    renderer->SetViewport(viewport);
    renderer->Clear(0, nullptr, clearFlags, &clearColor, clearDepth, clearStencil);
}

void cCamera::Clear() {
    if (cRenderer* renderer = cRenderer::Instance())
        renderer->Clear(0, nullptr, clearFlags, &clearColor, clearDepth, clearStencil);
}

void cCamera::LookAt(const cVector3& eye, const cVector3& at) {
    LookAtUp(eye, at, kWorldUp);
}

void cCamera::LookAtUp(const cVector3& eye, const cVector3& at, const cVector3& upVector) {
    cameraFlags &= ~kMoved;
    SetWorldPosition(eye);
    target = at;
    Vec3NormalizeTo(direction, at - eye);
    // The node's own placement: the camera's override would replace the target just stored.
    c3dNode::SetWorldMatrix(WorldFromLookAt(eye, at, upVector));
}

void cCamera::SetDirection(const cVector3& eye, const cVector3& lookDirection) {
    SetPosition(eye);
    cameraFlags &= ~kMoved;
    direction = lookDirection;
    target = eye + lookDirection;
    c3dNode::SetWorldMatrix(WorldFromLookAt(eye, target, kWorldUp));
}

void cCamera::UpdateTarget() {
    const cMatrix4& world = WorldMatrix();
    direction = world.Axis(2);
    target = world.Translation() + direction;
}

const cPlaneSet& cCamera::GetFrustum() {
    if (!(cameraFlags & kFrustumValid)) {
        cameraFlags |= kFrustumValid;
        cPlane planes[6];
        FrustumPlanesFromMatrix(planes, GetViewProjMatrix());
        frustum.SetFrustumPlanes(planes, kFrustumTag);
    }
    return frustum;
}

int32_t cCamera::TestSphere(const cVector4& sphere) {
    return GetFrustum().TestSphere({sphere.x, sphere.y, sphere.z}, sphere.w, 0);
}

int32_t cCamera::TestBox(const cBoundingBox& box) {
    return GetFrustum().TestBox(box);
}

void cCamera::SetClipPlane(const cPlane& plane) {
    userClipPlane = plane;
    frustum.SetCount(6);
    frustum.AddPlane(plane, kUserPlaneTag);
    cameraFlags |= kClipPlaneSet;
}

void cCamera::ClearClipPlane() {
    frustum.SetCount(6);
    cameraFlags &= ~kClipPlaneSet;
}

void cCamera::UpdateAxes() {
    if (cameraFlags & kAxesValid) return;
    const cVector3 forward = WorldMatrix().Axis(2);
    cVector3 side, rawUp;
    cVector3::Cross(side, forward, kWorldUp);
    cVector3::Cross(rawUp, side, forward);
    Vec3NormalizeTo(up, rawUp);
    cVector3 rawRight;
    cVector3::Cross(rawRight, forward, up);
    Vec3NormalizeTo(right, rawRight);
    if (up.Length() < 0.5f) {
        // Looking straight up or down: no horizon to take the axes from.
        up = kWorldUp;
        right = {1.0f, 0.0f, 0.0f};
    }
    cameraFlags |= kAxesValid;
}

const cVector3& cCamera::GetUpVector() {
    UpdateAxes();
    return up;
}

const cVector3& cCamera::GetRightVector() {
    UpdateAxes();
    return right;
}

int32_t cCamera::RenderTiled(const cString& fileName, int32_t width, int32_t height, tDrawCallback draw,
                             void* userData) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !viewport || !draw) return 0;
    const int32_t tileWidth = static_cast<int32_t>(viewport->GetWidth());
    const int32_t tileHeight = static_cast<int32_t>(viewport->GetHeight());
    // An empty viewport would divide by zero; a request below one tile makes an empty image.
    if (tileWidth <= 0 || tileHeight <= 0) return 0;
    const int32_t across = width / tileWidth;
    const int32_t down = height / tileHeight;
    if (across <= 0 || down <= 0) return 0;

    const bool wasInFrame = renderer->IsInFrame();
    if (wasInFrame) renderer->EndFrame();
    cRefPtr<cSurface> image;
    image.Attach(renderer->CreateOffscreenSurface(static_cast<uint32_t>(across * tileWidth),
                                                  static_cast<uint32_t>(down * tileHeight), cRenderer::kFormatX8R8G8B8,
                                                  2));
    int32_t result = 0;
    if (image) {
        const cMatrix4 saved = GetProjectionMatrix();
        cMatrix4 tiled = saved;
        tiled.m[0][0] *= static_cast<float>(across);
        tiled.m[1][1] *= static_cast<float>(down);
        for (int32_t i = 0; i < across; ++i)
            for (int32_t j = 0; j < down; ++j) {
                tiled.m[2][0] = static_cast<float>((across - 1) - 2 * i);
                tiled.m[2][1] = -static_cast<float>((down - 1) - 2 * j);
                projection = tiled;
                MarkProjectionValid();
                renderer->BeginFrame();
                result = draw(userData);
                renderer->EndFrame();
                cRefPtr<cSurface> backBuffer;
                backBuffer.Attach(new cD3DSurface());
                renderer->GetBackBuffer(backBuffer.Get());
                image->CopyRect(*backBuffer, i * tileWidth, j * tileHeight, i * tileWidth + tileWidth,
                                j * tileHeight + tileHeight);
            }
        projection = saved;
        MarkProjectionValid();
        image->Save(fileName, cSurface::kImageBmp);
    }
    if (wasInFrame) renderer->BeginFrame();
    return result;
}
