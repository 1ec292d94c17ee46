#include "environment/ocean/OceanPipelineLink.h"

#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "scene/Camera.h"

#include <algorithm>
#include <cmath>

void cOceanPipelineLink::GetFrustumCorners(cCamera* camera, std::array<cVector4, 4>& rows) {
    if (!camera) return;
    const float nearPlane = std::max(camera->GetNearPlane(), 0.5f);
    const float farPlane = std::max(camera->GetFarPlane(), nearPlane);
    const float halfHeight = std::tan(camera->GetFov() * 0.5f) * farPlane;
    const float halfWidth = halfHeight * camera->GetAspect();
    const cMatrix4& world = camera->GetWorldMatrix();
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (size_t i = 0; i < 4; ++i) {
        const cVector3 local{corners[i][0] * halfWidth, corners[i][1] * halfHeight, farPlane};
        const cVector3 right = world.Axis(0), up = world.Axis(1), forward = world.Axis(2);
        const cVector3 ray = right * local.x + up * local.y + forward * local.z;
        rows[i] = {ray.x, ray.y, ray.z, 1.0f};
    }
}

cSurface* cOceanPipelineLink::GetSceneColourSurface() {
    if (cRenderTargetSet* scene = GetSceneTargetSet()) return scene->GetRenderTarget(0);
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return nullptr;
    if (cRenderTargetSet* current = renderer->GetRenderTargetSet(); current && current->GetRenderTarget(0))
        return current->GetRenderTarget(0);
    return renderer->GetBackBufferSurface();
}
