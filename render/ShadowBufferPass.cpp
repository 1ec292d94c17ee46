#include "render/ShadowBufferPass.h"

#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/batches/RenderBatch.h"
#include "render/cockpit/CockpitView.h"
#include "scene/Camera.h"

namespace {
constexpr int32_t kShadowPassIndex = 2;
} // namespace

cShadowBufferPass::cShadowBufferPass() {
    if (cRenderer* renderer = cRenderer::Instance()) whiteTexture = renderer->GetTexture(cString("white.tga"));
}

cShadowBufferPass::~cShadowBufferPass() {
    ReleaseRef(camera);
    ReleaseRef(whiteTexture);
}

void cShadowBufferPass::DrawNodeFitted(c3dNode* node, const cVector3& boxMin, const cVector3& boxMax) {
    if (!camera) {
        camera = new cCamera(cString("ShadowCamera"));
        camera->SetPassIndex(kShadowPassIndex);
    }
    // Looking down on the box from above its top.
    const cVector3 centre = (boxMin + boxMax) * 0.5f;
    const float height = boxMax.y - boxMin.y;
    camera->LookAtUp({centre.x, boxMax.y + height + 1.0f, centre.z}, centre, {0.0f, 0.0f, 1.0f});
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(2.0f * height + 2.0f);
    cRenderBatch* batch = GetRenderBatchManager()->AddNodeBatch(SceneOf(node), camera, nullptr, node);
    batch->SetTag(cString("SHBU"));
}
