#include "render/debug/DebugDraw.h"

#include "core/DebugDraw.h"
#include "core/LockGuard.h"
#include "render/DebugDrawLock.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/Viewport.h"
#include "scene/Camera.h"

#include <cmath>

namespace {

constexpr float kStep = 0.5235988f;      // 30 degrees
constexpr uint32_t kClippingState = 136; // kClippingState
constexpr uint32_t kFvfPositionColour = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr uint32_t kFvfScreenColour = D3DFVF_XYZW | D3DFVF_DIFFUSE; // 0x4042
constexpr uint32_t kFvfTextureView = D3DFVF_XYZRHW | D3DFVF_TEX1;   // 0x104

cRecursiveLock& QueueLock() {
    return cDebugDrawLock::Get()->Lock();
}

// The states of a vertex-colour draw with no shaders and no texture.
void SetVertexColourStates(cRenderer& renderer) {
    renderer.SetRenderState(D3DRS_FOGENABLE, 0);
    renderer.SetRenderState(D3DRS_STENCILENABLE, 0);
    renderer.SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    renderer.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    renderer.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    renderer.SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    renderer.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    renderer.SetRenderState(D3DRS_LIGHTING, 0);
    renderer.SetVertexShader(nullptr);
    renderer.SetPixelShader(nullptr);
    renderer.SetTexture(0, nullptr);
    renderer.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    renderer.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    renderer.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    renderer.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    renderer.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    renderer.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    renderer.SetStreamSource(0, nullptr);
    renderer.SetIndices(nullptr, 0);
}

void SetTransforms(platform::cGraphicsDevice& device, const cMatrix4& view, const cMatrix4& projection) {
    const cMatrix4 identity;
    device.SetTransform(D3DTS_WORLD, &identity.m[0][0]);
    device.SetTransform(D3DTS_VIEW, &view.m[0][0]);
    device.SetTransform(D3DTS_PROJECTION, &projection.m[0][0]);
}

// The after-states of the screen lines and the texture view.
void SetAfterStates(cRenderer& renderer) {
    renderer.SetRenderState(D3DRS_FILLMODE, 2);
    renderer.SetRenderState(D3DRS_ZENABLE, 1);
    renderer.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    renderer.SetRenderState(D3DRS_LIGHTING, 0);
    renderer.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    renderer.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    renderer.SetRenderState(D3DRS_FOGENABLE, 0);
    renderer.SetRenderState(D3DRS_SPECULARENABLE, 0);
    renderer.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    renderer.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    renderer.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    renderer.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    renderer.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    renderer.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

} // namespace

cDebugDraw* GetDebugDraw() {
    return cDebugDraw::GetOrCreate();
}

cDebugDraw::~cDebugDraw() {
    for (sRectangle& rectangle : rectangles)
        ReleaseRef(rectangle.texture);
}

void cDebugDraw::AddLine(const cVector3& a, const cVector3& b, uint32_t colourA, uint32_t colourB) {
    cLockGuard guard(QueueLock());
    lineVertices.push_back({a.x, a.y, a.z, colourA});
    lineVertices.push_back({b.x, b.y, b.z, colourB});
}

void cDebugDraw::AddQueuedDrawing() {
    for (const cDebugLine& line : TakeDebugLines()) {
        if (line.screen)
            AddLine2D(line.from.x, line.from.y, line.to.x, line.to.y, line.argbFrom, line.argbTo);
        else
            AddLine(line.from, line.to, line.argbFrom, line.argbTo);
    }
    for (const cDebugBox& box : TakeDebugBoxes()) {
        const uint32_t colour = PackColourARGB(box.colour);
        // Corner c has +x for bit 0, +y for bit 1, +z for bit 2; an edge joins corners one bit apart.
        const auto corner = [&box](int32_t c) {
            return cVector3{box.centre.x + (c & 1 ? box.halfExtents.x : -box.halfExtents.x),
                            box.centre.y + (c & 2 ? box.halfExtents.y : -box.halfExtents.y),
                            box.centre.z + (c & 4 ? box.halfExtents.z : -box.halfExtents.z)};
        };
        for (int32_t c = 0; c < 8; ++c)
            for (int32_t bit = 1; bit < 8; bit <<= 1)
                if (!(c & bit)) AddLine(corner(c), corner(c | bit), colour, colour);
    }
}

void cDebugDraw::AddLine2D(float ax, float ay, float bx, float by, uint32_t colourA, uint32_t colourB) {
    float width = 0.0f, height = 0.0f;
    bool wide = false, nvidia = false;
    if (cRenderer* renderer = cRenderer::Instance()) {
        if (cViewport* viewport = renderer->GetViewport()) {
            width = static_cast<float>(viewport->GetSize().first);
            height = static_cast<float>(viewport->GetSize().second);
        }
        wide = renderer->GetDisplaySettings()->wideScreen;
        nvidia = renderer->IsNvidia();
    }
    const float xScale = wide ? 0.75f : 1.0f;
    auto place = [&](float x, float y, uint32_t colour) -> sScreenVertex {
        x *= xScale;
        if (nvidia) return {(x + 0.5f) * width, (y + 0.5f) * height, 0.5f, 0.5f, colour};
        return {x, -y, 0.5f, 0.5f, colour};
    };
    cLockGuard guard(QueueLock());
    screenVertices.push_back(place(ax, ay, colourA));
    screenVertices.push_back(place(bx, by, colourB));
}

void cDebugDraw::AddSphere(const cVector3& centre, float radius, cCamera* camera, uint32_t colourCode) {
    cLockGuard guard(QueueLock());
    spheres.push_back({centre, radius, colourCode, camera});
}

void cDebugDraw::AddSprite(cTexture* texture, float x, float y, float width, float height, uint32_t colour, float u0,
                           float v0, float u1, float v1) {
    sRectangle rectangle;
    SetRef(rectangle.texture, texture);
    rectangle.x = x;
    rectangle.y = y;
    rectangle.width = width;
    rectangle.height = height;
    rectangle.colour = colour;
    rectangle.texCoords[0] = u0;
    rectangle.texCoords[1] = v0;
    rectangle.texCoords[2] = u1;
    rectangle.texCoords[3] = v1;
    cLockGuard guard(QueueLock());
    rectangles.push_back(rectangle);
}

void cDebugDraw::BuildSphere(const sSphere& sphere, sVertex (&out)[kSphereVertices]) {
    const uint32_t colour = sphere.colourCode == kBlueColourCode ? 0xFF0000FFu : 0xFFFF0000u;
    const float cx = sphere.centre.x, cy = sphere.centre.y, cz = sphere.centre.z, r = sphere.radius;
    int32_t n = 0;
    for (int32_t i = 0; i <= 12; ++i) {
        const float a = static_cast<float>(i) * kStep;
        out[n++] = {cx + r * std::sin(a), cy + r * std::cos(a), cz, colour};
    }
    for (int32_t i = 1; i <= 12; ++i) {
        const float a = static_cast<float>(i) * kStep;
        out[n++] = {cx, cy + r * std::cos(a), cz + r * std::sin(a), colour};
    }
    for (int32_t i = 0; i <= 12; ++i) {
        const float a = static_cast<float>(i) * kStep;
        out[n++] = {cx + r * std::cos(a), cy, cz + r * std::sin(a), colour};
    }
}

void cDebugDraw::BuildRectangle(const sRectangle& rectangle, sVertex (&out)[6]) {
    const float left = 2.0f * rectangle.x - 1.0f;
    const float top = 2.0f * (1.0f - rectangle.y) - 1.0f;
    const float right = left + 2.0f * rectangle.width;
    const float bottom = top - 2.0f * rectangle.height;
    const uint32_t c = rectangle.colour;
    out[0] = {left, bottom, 0.5f, c};
    out[1] = {left, top, 0.5f, c};
    out[2] = {right, bottom, 0.5f, c};
    out[3] = {right, top, 0.5f, c};
    out[4] = {right, bottom, 0.5f, c};
    out[5] = {left, top, 0.5f, c};
}

void cDebugDraw::DrawLines(cCamera* camera) {
    std::vector<sVertex> lines;
    {
        cLockGuard guard(QueueLock());
        if (lineVertices.empty()) return;
        lines.swap(lineVertices);
    }
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !camera || !renderer->GetDevice() || !renderer->IsDrawingAllowed()) return;
    SetVertexColourStates(*renderer);
    renderer->SetRenderState(D3DRS_ZENABLE, 1);
    renderer->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    platform::cGraphicsDevice* device = renderer->GetDevice();
    device->SetVertexDeclaration(nullptr);
    device->SetFVF(kFvfPositionColour);
    SetTransforms(*device, camera->GetViewMatrix(), camera->GetProjectionMatrix());
    device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<uint32_t>(lines.size() / 2), lines.data(), sizeof(sVertex));
}

void cDebugDraw::ClearLines() {
    cLockGuard guard(QueueLock());
    lineVertices.clear();
}

void cDebugDraw::DrawEndOfFrame() {
    lastFrameDraws = 0;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    DrawSpheres(*renderer);
    DrawLines2D(*renderer);
    DrawRectangles(*renderer);
}

void cDebugDraw::DrawSpheres(cRenderer& renderer) {
    std::vector<sSphere> queued;
    {
        cLockGuard guard(QueueLock());
        queued.swap(spheres);
    }
    platform::cGraphicsDevice* device = renderer.GetDevice();
    if (queued.empty() || !device || !renderer.IsDrawingAllowed()) return;
    bool prepared = false;
    for (const sSphere& sphere : queued) {
        // Spheres queued for the shadow and other passes are dropped.
        if (!sphere.camera || sphere.camera->GetPassIndex() != 0) continue;
        if (!prepared) {
            SetVertexColourStates(renderer);
            renderer.SetRenderState(D3DRS_ZENABLE, 1);
            renderer.SetRenderState(D3DRS_ZWRITEENABLE, 1);
            device->SetVertexDeclaration(nullptr);
            device->SetFVF(kFvfPositionColour);
            prepared = true;
        }
        sVertex vertices[kSphereVertices];
        BuildSphere(sphere, vertices);
        SetTransforms(*device, sphere.camera->GetViewMatrix(), sphere.camera->GetProjectionMatrix());
        device->DrawPrimitiveUP(D3DPT_LINESTRIP, kSphereVertices - 1, vertices, sizeof(sVertex));
        ++lastFrameDraws;
    }
}

void cDebugDraw::DrawLines2D(cRenderer& renderer) {
    std::vector<sScreenVertex> queued;
    {
        cLockGuard guard(QueueLock());
        queued.swap(screenVertices);
    }
    if (queued.empty()) return;
    platform::cGraphicsDevice* device = renderer.GetDevice();
    SetVertexColourStates(renderer);
    renderer.SetRenderState(D3DRS_ZENABLE, 0);
    renderer.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    renderer.SetRenderState(kClippingState, 0);
    if (device) {
        device->SetVertexDeclaration(nullptr);
        device->SetFVF(kFvfScreenColour);
        SetTransforms(*device, cMatrix4{}, cMatrix4{});
        if (renderer.IsDrawingAllowed()) {
            device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<uint32_t>(queued.size() / 2), queued.data(),
                                    sizeof(sScreenVertex));
            ++lastFrameDraws;
        }
    }
    SetAfterStates(renderer);
    renderer.SetRenderState(kClippingState, 1);
}

void cDebugDraw::DrawRectangles(cRenderer& renderer) {
    std::vector<sRectangle> queued;
    {
        cLockGuard guard(QueueLock());
        queued.swap(rectangles);
    }
    if (queued.empty()) return;
    std::vector<sVertex> vertices(queued.size() * 6);
    for (size_t i = 0; i < queued.size(); ++i) {
        BuildRectangle(queued[i], *reinterpret_cast<sVertex(*)[6]>(&vertices[i * 6]));
        ReleaseRef(queued[i].texture);
    }
    platform::cGraphicsDevice* device = renderer.GetDevice();
    if (!device || !renderer.IsDrawingAllowed()) return;
    SetVertexColourStates(renderer);
    renderer.SetRenderState(D3DRS_ZENABLE, 0);
    renderer.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetVertexDeclaration(nullptr);
    device->SetFVF(kFvfPositionColour);
    SetTransforms(*device, cMatrix4{}, cMatrix4{});
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(queued.size() * 2), vertices.data(),
                            sizeof(sVertex));
    ++lastFrameDraws;
    renderer.SetRenderState(D3DRS_ZENABLE, 1);
}

void cDebugDraw::BuildTextureView(float edge, sTextureVertex (&out)[4]) {
    out[0] = {0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f};
    out[1] = {edge, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f};
    out[2] = {0.0f, edge, 0.5f, 0.5f, 0.0f, 1.0f};
    out[3] = {edge, edge, 0.5f, 0.5f, 1.0f, 1.0f};
}

void cDebugDraw::ShowTexture(cRenderer& renderer, cTexture* texture, float edge) {
    platform::cGraphicsDevice* device = renderer.GetDevice();
    renderer.SetVertexShader(nullptr);
    renderer.SetPixelShader(nullptr);
    renderer.SetTexture(0, texture);
    renderer.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    renderer.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    renderer.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    renderer.SetRenderState(D3DRS_FOGENABLE, 0);
    renderer.SetRenderState(D3DRS_STENCILENABLE, 0);
    renderer.SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    renderer.SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    renderer.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    renderer.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    renderer.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    if (device) {
        device->SetVertexDeclaration(nullptr);
        device->SetFVF(kFvfTextureView);
        if (renderer.IsDrawingAllowed()) {
            sTextureVertex square[4];
            BuildTextureView(edge, square);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(sTextureVertex));
            ++lastFrameDraws;
        }
    }
    renderer.SetTexture(0, nullptr);
    SetAfterStates(renderer);
    renderer.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
    renderer.SetTexture(0, nullptr);
}

std::vector<cDebugDraw::sVertex> cDebugDraw::LineVertices() {
    cLockGuard guard(QueueLock());
    return lineVertices;
}

size_t cDebugDraw::LineVertexCount() {
    cLockGuard guard(QueueLock());
    return lineVertices.size();
}

size_t cDebugDraw::ScreenVertexCount() {
    cLockGuard guard(QueueLock());
    return screenVertices.size();
}

size_t cDebugDraw::SphereCount() {
    cLockGuard guard(QueueLock());
    return spheres.size();
}

std::vector<cDebugDraw::sSphere> cDebugDraw::Spheres() {
    cLockGuard guard(QueueLock());
    return spheres;
}

size_t cDebugDraw::RectangleCount() {
    cLockGuard guard(QueueLock());
    return rectangles.size();
}
