#include "screens/DrawScreenLine.h"

#include "render/Renderer.h"

void DrawScreenLine(const cVector2& from, const cVector2& to, const cFloatColor& colour) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    const uint32_t packed = PackColorArgb(colour);
    renderer->AddDebugLine2D(from.x - 0.5f, from.y - 0.5f, to.x - 0.5f, to.y - 0.5f, packed, packed);
}
