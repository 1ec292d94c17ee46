#include "scene/CameraView.h"

#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "scene/Camera.h"

void SaveCameraView(cCamera* camera, const cString& baseName, cRenderTargetSet* targets) {
    cRenderer* renderer = cRenderer::Instance();
    cViewport* viewport = camera ? camera->GetViewport() : nullptr;
    if (!renderer || !viewport) return;
    const uint32_t width = viewport->GetWidth();
    const uint32_t height = viewport->GetHeight();
    cRefPtr<cSurface> image;
    image.Attach(renderer->CreateOffscreenSurface(width, height, cRenderer::kFormatX8R8G8B8, 2));
    if (!image) return;

    renderer->BeginFrame();
    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->AddBatch(camera->GetScene(), camera, targets, "X");
    batches->RenderLast();
    renderer->EndFrame();

    cRefPtr<cSurface> backBuffer;
    backBuffer.Attach(new cD3DSurface());
    if (!backBuffer) return;
    renderer->GetBackBuffer(backBuffer.Get());
    image->CopyRect(*backBuffer, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    image->Save(baseName.Concat(cString(".bmp")), cSurface::kImageBmp);
}
