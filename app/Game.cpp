#include "app/Game.h"

#include "render/Renderer.h"

namespace {
constexpr uint32_t kClearColour = 0xFF000000;
} // namespace

bool GGame::BeginRenderFrame() {
    cRenderer* renderer = cRenderer::Instance();
    return renderer && renderer->BeginFrame();
}

void GGame::Render() {
    if (cRenderer* renderer = cRenderer::Instance())
        renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER | cRenderer::D3DCLEAR_STENCIL,
                        kClearColour, 1.0f, 0);
}

void GGame::EndFrame() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->EndFrame();
}
