// The renderer's debug-drawing operations: each hands its primitive to the queues of cDebugDraw.
#include "render/Renderer.h"
#include "core/DebugLog.h"
#include "render/debug/DebugDraw.h"

void cRenderer::AddDebugLine(const cVector3& a, const cVector3& b, uint32_t colourA, uint32_t colourB) {
    GetDebugDraw()->AddLine(a, b, colourA, colourB);
}

void cRenderer::AddDebugLine2D(float ax, float ay, float bx, float by, uint32_t colourA, uint32_t colourB) {
    GetDebugDraw()->AddLine2D(ax, ay, bx, by, colourA, colourB);
}

void cRenderer::AddDebugSphere(const cVector3& centre, float radius, cCamera* camera, uint32_t colourCode) {
    GetDebugDraw()->AddSphere(centre, radius, camera, colourCode);
}

void cRenderer::AddDebugSprite(cTexture* texture, float x, float y, float width, float height, uint32_t colour,
                               float u0, float v0, float u1, float v1) {
    GetDebugDraw()->AddSprite(texture, x, y, width, height, colour, u0, v0, u1, v1);
}

void cRenderer::DrawDebugLines(cCamera* camera) {
    GetDebugDraw()->DrawLines(camera);
}

void cRenderer::ClearDebugLines() {
    GetDebugDraw()->ClearLines();
}

void cRenderer::ShowTexture(cTexture* texture) {
    cDeviceLockGuard guard(*this);
    DebugPrintf("Texture db {");
    GetDebugDraw()->ShowTexture(*this, texture, kTextureViewEdge);
    DebugPrintf("}");
}

void cRenderer::ShowTextureUnlocked(cTexture* texture, int32_t) {
    GetDebugDraw()->ShowTexture(*this, texture, kTextureViewUnlockedEdge);
}
