#include "render/Viewport.h"

#include "render/Renderer.h"

cViewport::cViewport() {
    if (const cRenderer* renderer = cRenderer::Instance()) {
        const cRenderer::sDisplaySettings* settings = renderer->GetDisplaySettings();
        width = static_cast<uint32_t>(settings->width);
        height = static_cast<uint32_t>(settings->height);
    }
}
