#include "render/Renderer.h"

#include "render/DebugDrawLock.h"
#include "render/RenderTargetSet.h"
#include "render/ShaderObject.h"
#include "render/StateBlocks.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/Viewport.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace platform;

namespace {

int64_t Id(const void* object) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(object));
}

// A device vertex buffer of count vertices of 12 bytes (or of the size given).
cRefPtr<cD3DVertexBuffer> MakeVertexBuffer(cGraphicsBuffer* buffer, uint32_t count, uint32_t offset = 0,
                                           int32_t vertexSize = 12) {
    const cVertexElement position{0, kDeclTypeFloat3, kDeclUsagePosition, 0};
    cRefPtr<cD3DVertexBuffer> made;
    cRefPtr<cD3DVertexStore> store;
    store.Attach(new cD3DVertexStore(buffer, buffer->GetPool(), buffer->GetLength()));
    made.Attach(new cD3DVertexBuffer(store.Get(), {&position, 1}, vertexSize, count, offset));
    return made;
}

} // namespace

TEST(RendererStates, RepeatedStatesReachTheDeviceOnceUntilTheCacheIsReset) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    r.GetStateCache().Reset();
    s.script->Clear();
    r.SetRenderState(D3DRS_ZENABLE, 1);
    r.SetRenderState(D3DRS_ZENABLE, 1);
    r.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    r.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    EXPECT_EQ(s.Count("SetRenderState"), 1u);
    EXPECT_EQ(s.Count("SetTextureStageState"), 1u);
    EXPECT_EQ(r.GetStatistics().current.renderStates, 1u);
    r.GetStateCache().Reset();
    r.SetRenderState(D3DRS_ZENABLE, 1);
    EXPECT_EQ(s.Count("SetRenderState"), 2u);
}

// Engine samplers 16-19 are the vertex-texture samplers 257-260; numbers outside the tables are
// refused without touching the cache or the device.
TEST(RendererStates, SamplersMapToDeviceSamplersAndNumbersOutsideTheTablesAreIgnored) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    struct {
        uint32_t sampler, device;
    } const cases[] = {{0, 0}, {15, 15}, {16, 257}, {17, 258}, {19, 260}};
    for (const auto& c : cases) {
        s.script->Clear();
        r.SetSamplerState(c.sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        const auto calls = s.script->Calls("SetSamplerState");
        ASSERT_EQ(calls.size(), 1u) << c.sampler;
        EXPECT_EQ(calls[0].args[0], c.device) << c.sampler;
    }
    cGraphicsTexture* deviceTexture = new cGraphicsTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    cRefPtr<cTexture> texture;
    texture.Attach(new cTexture(deviceTexture));
    deviceTexture->Release();
    s.script->Clear();
    r.SetTexture(17, texture.Get());
    ASSERT_EQ(s.Count("SetTexture"), 1u);
    EXPECT_EQ(s.script->Calls("SetTexture")[0].args, (std::vector<int64_t>{258, Id(deviceTexture)}));

    // The vertex samplers' textures survive a cache reset.
    r.GetStateCache().Reset();
    r.SetTexture(17, texture.Get());
    EXPECT_EQ(s.Count("SetTexture"), 1u);

    s.script->Clear();
    r.SetRenderState(kRenderStateCount, 1);
    r.SetTextureStageState(20, D3DTSS_COLOROP, 1);
    r.SetTextureStageState(0, kTextureStageStateCount, 1);
    r.SetSamplerState(20, D3DSAMP_MINFILTER, 1);
    r.SetSamplerState(0, kSamplerStateCount, 1);
    r.SetTexture(20, texture.Get());
    EXPECT_TRUE(s.script->calls.empty());
    r.SetTexture(17, nullptr);
}

// Without mip blending a trilinear request reaches the device as the nearest level; other filters
// and other states pass as asked. A block applied before the switch sends its filter again.
TEST(RendererStates, MipBlendingOffSendsTheNearestLevelForATrilinearFilter) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    auto* made = new cSamplerBlock;
    made->Add(2, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    cSamplerBlock* block = r.ShareSamplerBlock(made);
    const auto lastSent = [&s]() -> std::vector<int64_t> {
        const auto calls = s.script->Calls("SetSamplerState");
        return calls.empty() ? std::vector<int64_t>{} : calls.back().args;
    };
    EXPECT_TRUE(r.IsMipBlending());
    r.ApplySamplerBlock(block);
    EXPECT_EQ(lastSent(), (std::vector<int64_t>{2, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR}));

    r.SetMipBlending(false);
    s.script->Clear();
    r.ApplySamplerBlock(block);
    EXPECT_EQ(lastSent(), (std::vector<int64_t>{2, D3DSAMP_MIPFILTER, D3DTEXF_POINT}));
    struct {
        uint32_t type, asked, sent;
    } const cases[] = {{D3DSAMP_MIPFILTER, D3DTEXF_NONE, D3DTEXF_NONE},
                       {D3DSAMP_MIPFILTER, D3DTEXF_POINT, D3DTEXF_POINT},
                       {D3DSAMP_MINFILTER, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
                       {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR, D3DTEXF_LINEAR}};
    for (const auto& c : cases) {
        r.SetSamplerState(5, c.type, c.asked);
        EXPECT_EQ(lastSent(), (std::vector<int64_t>{5, c.type, c.sent})) << c.type << " " << c.asked;
    }

    r.SetMipBlending(true);
    s.script->Clear();
    r.ApplySamplerBlock(block);
    EXPECT_EQ(lastSent(), (std::vector<int64_t>{2, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR}));
    block->Release();
}

TEST(RendererStates, ShadersCompareByTheirDeviceShaderAndDeclarationsCountWithoutADevice) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cGraphicsShader* shared = new cGraphicsShader(true, nullptr, 0);
    cRefPtr<cShaderObject> a, b;
    a.Attach(new cShaderObject(shared));
    b.Attach(new cShaderObject(shared));
    shared->Release();
    r.SetPixelShader(a.Get());
    r.SetPixelShader(b.Get());
    EXPECT_EQ(s.Count("SetPixelShader"), 1u);
    EXPECT_EQ(r.GetStateCache().pixelShader, a.Get());
    r.SetPixelShader(nullptr);
    r.SetPixelShader(nullptr);
    EXPECT_EQ(s.Count("SetPixelShader"), 2u);
    EXPECT_EQ(s.script->Calls("SetPixelShader")[1].args[0], 0);

    const uint32_t before = r.GetStatistics().current.vertexDeclarations;
    cRefPtr<cVertexDeclaration> declaration;
    declaration.Attach(new cVertexDeclaration(nullptr));
    r.SetVertexDeclaration(declaration.Get());
    r.SetVertexDeclaration(nullptr);
    EXPECT_EQ(s.Count("SetVertexDeclaration"), 1u);
    EXPECT_EQ(r.GetStatistics().current.vertexDeclarations, before + 2);

    const float constants[12] = {};
    r.SetVertexShaderConstants(4, constants, 3);
    r.SetVertexShaderConstants(4, constants, 0);
    EXPECT_EQ(r.GetStatistics().current.vertexConstantBytes, 48u);
    EXPECT_EQ(r.GetStatistics().current.vertexConstantUploads, 1u);
    EXPECT_EQ(s.Count("SetVertexShaderConstantF"), 1u);
}

// The vertex stage follows the same rules as the pixel stage, and the pixel constants count the
// same 16 bytes per float4.
TEST(RendererStates, TheVertexStageAndThePixelConstantsFollowThePixelStagesRules) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cGraphicsShader* shared = new cGraphicsShader(false, nullptr, 0);
    cRefPtr<cShaderObject> a, b;
    a.Attach(new cShaderObject(shared));
    b.Attach(new cShaderObject(shared));
    shared->Release();
    s.script->Clear();
    r.SetVertexShader(nullptr);
    EXPECT_EQ(s.Count("SetVertexShader"), 0u);
    r.SetVertexShader(a.Get());
    r.SetVertexShader(b.Get());
    EXPECT_EQ(s.Count("SetVertexShader"), 1u);
    EXPECT_EQ(r.GetStateCache().vertexShader, a.Get());
    r.SetVertexShader(nullptr);
    r.SetVertexShader(nullptr);
    EXPECT_EQ(s.Count("SetVertexShader"), 2u);
    EXPECT_EQ(r.GetStatistics().current.vertexShaders, 2u);

    const float constants[20] = {};
    r.SetPixelShaderConstants(0, constants, 5);
    r.SetPixelShaderConstants(0, constants, 0);
    EXPECT_EQ(r.GetStatistics().current.pixelConstantBytes, 80u);
    EXPECT_EQ(r.GetStatistics().current.pixelConstantUploads, 1u);
}

// After a reset of the cache every default reaches the device once: the render states in their
// order, then for each of the 20 samplers (16-19 as the device's 257-260) linear minification and
// magnification, point mip levels, wrapping in u, v and w and an opaque white border.
TEST(RendererStates, DefaultStatesAfterAResetReachTheDeviceOnce) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    r.GetStateCache().Reset();
    s.script->Clear();
    r.SetDefaultStates();
    std::vector<std::vector<int64_t>> states;
    for (const auto& call : s.script->Calls("SetRenderState"))
        states.push_back(call.args);
    const std::vector<std::vector<int64_t>> expected = {
        {26, 1}, {28, 0}, {35, 0}, {7, 1}, {14, 1}, {23, 2}, {52, 0}, {185, 0}, {174, 0}, {15, 0},
        {27, 0}, {22, 3}, {29, 0}, {8, 3}, {168, 15}, {190, 15}, {191, 15}, {192, 15}, {194, 0}};
    EXPECT_EQ(states, expected);
    const auto samplers = s.script->Calls("SetSamplerState");
    ASSERT_EQ(samplers.size(), 140u);
    const int64_t perSampler[7][2] = {{6, 2}, {5, 2}, {7, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0xFFFFFFFF}};
    for (int64_t sampler = 0; sampler < 20; ++sampler)
        for (size_t k = 0; k < 7; ++k) {
            const int64_t device = sampler < 16 ? sampler : sampler + 241;
            EXPECT_EQ(samplers[static_cast<size_t>(sampler) * 7 + k].args,
                      (std::vector<int64_t>{device, perSampler[k][0], perSampler[k][1]}))
                << sampler << " " << k;
        }
    EXPECT_EQ(r.GetStateCache().baseVertexIndex, -1);
    s.script->Clear();
    r.SetDefaultStates();
    EXPECT_EQ(s.Count("SetRenderState") + s.Count("SetSamplerState"), 0u);
}

TEST(RendererDraws, StreamsIndicesAndTheCheckedVertexCount) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cGraphicsBuffer* shared = new cGraphicsBuffer(D3DRTYPE_VERTEXBUFFER, 4096, 0, 0, D3DPOOL_DEFAULT);
    cRefPtr<cD3DVertexBuffer> first = MakeVertexBuffer(shared, 100);
    cRefPtr<cD3DVertexBuffer> second = MakeVertexBuffer(shared, 100);
    cRefPtr<cD3DVertexBuffer> wider = MakeVertexBuffer(shared, 100, 0, 16);
    shared->Release();
    r.SetStreamSource(0, first.Get());
    r.SetStreamSource(0, first.Get());
    r.SetStreamSource(0, second.Get()); // same device buffer, stride and offset
    EXPECT_EQ(s.Count("SetStreamSource"), 1u);
    EXPECT_EQ(r.GetStateCache().streams[0].buffer.Get(), second.Get());
    r.SetStreamSource(0, wider.Get()); // the same device buffer read with another stride
    r.SetStreamSource(0, second.Get());
    ASSERT_EQ(s.Count("SetStreamSource"), 3u);
    EXPECT_EQ(s.script->Calls("SetStreamSource")[1].args[3], 16);
    EXPECT_EQ(s.script->Calls("SetStreamSource")[2].args[3], 12);

    cGraphicsBuffer* indices = new cGraphicsBuffer(D3DRTYPE_INDEXBUFFER, 600, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT);
    cRefPtr<cD3DIndexBuffer> index;
    cRefPtr<cD3DIndexStore> indexStore;
    indexStore.Attach(new cD3DIndexStore(indices, D3DPOOL_DEFAULT, 600));
    index.Attach(new cD3DIndexBuffer(300, D3DFMT_INDEX16, D3DPOOL_DEFAULT, indexStore.Get()));
    indices->Release();
    const uint32_t indexBindings = r.GetStatistics().current.indexBuffers;
    r.SetIndices(index.Get(), 0);
    r.SetIndices(index.Get(), 100);
    EXPECT_EQ(s.Count("SetIndices"), 1u);
    EXPECT_EQ(r.GetStatistics().current.indexBuffers, indexBindings + 1);

    r.BeginFrame();
    second->SetWord(cD3DVertexBuffer::kKindCheckedCount);
    struct {
        uint32_t vertices, primitives;
        bool sent;
    } const cases[] = {{0, 10, false}, {100, 0, false}, {120, 10, false}, {100, 10, true}};
    for (const auto& c : cases) {
        s.script->Clear();
        r.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, c.vertices, 0, c.primitives);
        ASSERT_EQ(s.Count("DrawIndexedPrimitive"), c.sent ? 1u : 0u) << c.vertices << " " << c.primitives;
        if (c.sent) {
            EXPECT_EQ(s.script->Calls("DrawIndexedPrimitive")[0].args[1], 100); // the base vertex index
        }
    }
    r.EndFrame();
}

// Unbinding sends a null only for what was bound: four streams, the index buffer, the two shaders;
// the depth-stencil null is sent directly in both forms. Resetting the bindings also forgets every
// cached state, so the next state set reaches the device again.
TEST(RendererDraws, UnbindAllAndResetBindingsLeaveNothingBound) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cGraphicsBuffer* shared = new cGraphicsBuffer(D3DRTYPE_VERTEXBUFFER, 4096, 0, 0, D3DPOOL_DEFAULT);
    cRefPtr<cD3DVertexBuffer> vertices = MakeVertexBuffer(shared, 100, 24);
    shared->Release();
    cGraphicsShader* pixelCode = new cGraphicsShader(true, nullptr, 0);
    cGraphicsShader* vertexCode = new cGraphicsShader(false, nullptr, 0);
    cRefPtr<cShaderObject> pixel, vertex;
    pixel.Attach(new cShaderObject(pixelCode));
    vertex.Attach(new cShaderObject(vertexCode));
    pixelCode->Release();
    vertexCode->Release();
    const auto bindEverything = [&] {
        for (uint32_t stream = 0; stream < 4; ++stream)
            r.SetStreamSource(stream, vertices.Get());
        r.SetPixelShader(pixel.Get());
        r.SetVertexShader(vertex.Get());
        r.SetRenderState(D3DRS_ZENABLE, 0);
    };
    cGraphicsTexture* deviceTexture = new cGraphicsTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    cRefPtr<cTexture> texture;
    texture.Attach(new cTexture(deviceTexture));
    deviceTexture->Release();
    const sRenderCallCounts& counted = r.GetStatistics().current;
    const uint32_t streamsBefore = counted.streamSources;
    bindEverything();
    const std::vector<platform::sGraphicsCall> bound = s.script->Calls("SetStreamSource");
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(bound[3].args, (std::vector<int64_t>{3, Id(shared), 24, 12}));
    EXPECT_EQ(counted.streamSources, streamsBefore + 4);
    // A buffer whose range went (a dynamic one at the frame end) binds at 0 again.
    vertices->Invalidate();
    r.SetStreamSource(2, vertices.Get());
    ASSERT_EQ(s.Count("SetStreamSource"), 5u);
    EXPECT_EQ(s.script->Calls("SetStreamSource")[4].args, (std::vector<int64_t>{2, Id(shared), 0, 12}));
    r.SetStreamSourceFreq(1, 7);
    r.SetStreamSourceFreq(1, 7);
    EXPECT_EQ(s.Count("SetStreamSourceFreq"), 1u);
    r.SetTexture(19, texture.Get());

    s.script->Clear();
    r.UnbindAll();
    const std::vector<platform::sGraphicsCall> streams = s.script->Calls("SetStreamSource");
    ASSERT_EQ(streams.size(), 4u);
    for (int64_t stream = 0; stream < 4; ++stream) {
        EXPECT_EQ(streams[stream].args, (std::vector<int64_t>{stream, 0, 0, 0}));
        EXPECT_EQ(r.GetStateCache().streams[stream].buffer.Get(), nullptr);
    }
    EXPECT_EQ(s.Count("SetPixelShader"), 1u);
    EXPECT_EQ(s.Count("SetVertexShader"), 1u);
    EXPECT_EQ(s.Count("SetDepthStencilSurface"), 1u);
    ASSERT_EQ(s.Count("SetTexture"), 1u);
    EXPECT_EQ(s.script->Calls("SetTexture")[0].args, (std::vector<int64_t>{260, 0})); // sampler 19 is vertex sampler 3
    r.UnbindAll(); // nothing left to unbind but the depth-stencil surface
    EXPECT_EQ(s.Count("SetStreamSource"), 4u);
    EXPECT_EQ(s.Count("SetPixelShader"), 1u);
    EXPECT_EQ(s.Count("SetDepthStencilSurface"), 2u);

    bindEverything();
    s.script->Clear();
    r.ResetBindings();
    EXPECT_EQ(s.Count("SetStreamSource"), 4u);
    EXPECT_EQ(s.Count("SetDepthStencilSurface"), 1u);
    ASSERT_EQ(s.Count("SetRenderTarget"), 1u); // target 0: the back buffer
    EXPECT_EQ(s.script->Calls("SetRenderTarget")[0].args[0], 0);
    EXPECT_NE(s.script->Calls("SetRenderTarget")[0].args[1], 0);
    EXPECT_EQ(r.GetStateCache().pixelShader, nullptr);
    r.SetRenderState(D3DRS_ZENABLE, 0); // the cache forgot it
    EXPECT_EQ(s.Count("SetRenderState"), 1u);
}

TEST(RendererDraws, ALostDeviceDropsDrawsButNotClears) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.Unfocus(); // no reset while the window is away
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICELOST);
    r.BeginFrame();
    ASSERT_TRUE(r.IsDeviceLost());
    s.script->Clear();
    r.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    const uint32_t red = 0xFFFF0000;
    r.Clear(0, nullptr, 0, &red, 1.0f, 0);
    r.Clear(0, nullptr, D3DCLEAR_TARGET, &red, 1.0f, 0);
    EXPECT_EQ(s.Count("DrawPrimitive"), 0u);
    EXPECT_EQ(s.Count("Clear"), 1u);
    r.EndFrame();
}

TEST(RendererTargets, NullTargetsTargetSetsAndViewportScissors) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cGraphicsSurface* backBuffer = r.GetBackBufferSurface()->GetDeviceSurface();
    r.SetRenderTarget(0, nullptr);
    r.SetRenderTarget(2, nullptr);
    auto calls = s.script->Calls("SetRenderTarget");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{0, Id(backBuffer)}));
    EXPECT_EQ(calls[1].args, (std::vector<int64_t>{2, 0}));

    cRefPtr<cRenderTargetSet> set;
    set.Attach(new cRenderTargetSet());
    cRefPtr<cSurface> colour;
    colour.Attach(r.CreateOffscreenSurface(64, 48, D3DFMT_A8R8G8B8, 0x10));
    set->SetRenderTarget(0, colour.Get());
    s.script->Clear();
    r.SetRenderTargetSet(set.Get());
    const size_t bound = s.script->calls.size();
    EXPECT_GT(bound, 0u);
    EXPECT_EQ(s.Device()->RenderTarget(0), colour->GetDeviceSurface());
    EXPECT_EQ(s.Device()->RenderTarget(1), nullptr);
    r.SetRenderTargetSet(set.Get());
    EXPECT_EQ(s.script->calls.size(), bound);

    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    viewport->SetPosition({8, 4});
    viewport->SetSize({32, 16});
    s.script->Clear();
    r.SetViewport(viewport.Get());
    EXPECT_EQ(s.Count("SetScissorRect"), 0u);
    EXPECT_EQ(s.Device()->RenderState(D3DRS_SCISSORTESTENABLE), 0u);
    EXPECT_EQ(s.Device()->Viewport().X, 8u);
    EXPECT_EQ(s.Device()->Viewport().Height, 16u);
    viewport->SetScissorEnable(1);
    viewport->SetScissorRect(10, 5, 20, 15);
    r.SetViewport(viewport.Get());
    EXPECT_EQ(s.Device()->RenderState(D3DRS_SCISSORTESTENABLE), 1u);
    EXPECT_EQ(s.Device()->ScissorRect().left, 10);
    EXPECT_EQ(s.Device()->ScissorRect().top, 5);
    EXPECT_EQ(s.Device()->ScissorRect().right, 20);
    EXPECT_EQ(s.Device()->ScissorRect().bottom, 15);
    EXPECT_EQ(r.GetViewport(), viewport.Get());
}

// The camera loads one hardware plane; pushes go on from there, and restoring drops them.
TEST(RendererTargets, PushedClipPlanesStackOnTheCameraPlanesAndStopAtSix) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cCamera* camera = new cCamera("cam");
    camera->SetClipPlane({{0.0f, 1.0f, 0.0f}, 100.0f, 0});
    r.ApplyCameraClipPlanes(camera);
    camera->Release();
    ASSERT_EQ(r.GetClipPlaneCount(), 1);
    EXPECT_EQ(s.Device()->RenderState(D3DRS_CLIPPLANEENABLE), 1u);
    const float plane[4] = {1.0f, 0.0f, 0.0f, 5.0f};
    EXPECT_TRUE(r.PushClipPlane(plane));
    EXPECT_TRUE(r.PushClipPlane(plane));
    EXPECT_EQ(s.Device()->RenderState(D3DRS_CLIPPLANEENABLE), 7u);
    r.RestoreClipPlanes();
    EXPECT_EQ(s.Device()->RenderState(D3DRS_CLIPPLANEENABLE), 1u);
    s.script->Clear();
    EXPECT_TRUE(r.PushClipPlane(plane));
    EXPECT_EQ(s.script->Calls("SetClipPlane")[0].args[0], 1); // plane 1 again
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(r.PushClipPlane(plane));
    EXPECT_FALSE(r.PushClipPlane(plane)); // a seventh plane has no room
    EXPECT_EQ(r.GetNextClipPlane(), 6);
    EXPECT_EQ(s.Device()->RenderState(D3DRS_CLIPPLANEENABLE), 63u);
}

// A camera's plane reaches the device in clip space: for any point, the device plane against the
// point's clip position gives the point's distance from the world plane (y = 100 here), wherever
// the camera stands and however wide it looks.
TEST(RendererTargets, ACamerasPlaneIsLoadedInClipSpace) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cCamera* camera = new cCamera("cam");
    camera->SetFov(1.2f);
    camera->SetWorldPosition({3.0f, 10.0f, -20.0f});
    camera->SetClipPlane({{0.0f, 1.0f, 0.0f}, 100.0f, 0});
    r.ApplyCameraClipPlanes(camera);
    ASSERT_EQ(r.GetClipPlaneCount(), 1);
    const float* plane = s.Device()->ClipPlane(0);
    struct {
        cVector4 point;
        float distance;
    } const cases[] = {{{0.0f, 100.0f, 50.0f, 1.0f}, 0.0f}, {{7.0f, 103.0f, 40.0f, 1.0f}, 3.0f},
                       {{-5.0f, 98.0f, 80.0f, 1.0f}, -2.0f}};
    for (const auto& c : cases) {
        cVector4 clip;
        c.point.Transform(camera->GetViewProjMatrix(), clip);
        const float seen = plane[0] * clip.x + plane[1] * clip.y + plane[2] * clip.z + plane[3] * clip.w;
        EXPECT_NEAR(seen, c.distance, 1e-3f) << c.point.x;
    }
    camera->Release();
}

// Without user clip planes on the device a camera only switches them off and sets its fog colour.
TEST(RendererTargets, ACameraOnADeviceWithoutClipPlanesSetsOnlyTheEnableAndTheFogColour) {
    platform::sNullAdapterConfig config;
    config.caps.MaxUserClipPlanes = 0;
    cScriptedRenderer s(config);
    cRenderer& r = *s.renderer;
    r.SetRenderState(D3DRS_CLIPPLANEENABLE, 3);
    cCamera* camera = new cCamera("cam");
    cFogSettings* fog = new cFogSettings();
    fog->SetFogColor({1.0f, 0.5f, 0.0f, 1.0f});
    camera->SetFogSettings(fog);
    fog->Release();
    camera->SetClipPlane({{0.0f, 1.0f, 0.0f}, 100.0f, 0});
    s.script->Clear();
    r.ApplyCameraClipPlanes(camera);
    camera->Release();
    EXPECT_EQ(r.GetClipPlaneCount(), 0);
    EXPECT_EQ(s.Count("SetClipPlane"), 0u);
    EXPECT_EQ(s.Device()->RenderState(D3DRS_CLIPPLANEENABLE), 0u);
    EXPECT_EQ(s.Device()->RenderState(D3DRS_FOGCOLOR), 0xFFFF8000u);
}

TEST(RendererGamma, RampsFromBrightness) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    // Init cached 0 without sending; a new value sends a ramp, the same value nothing. The
    // exponent is 1 / (2 b) with b = (brightness + 10) / 20.
    struct {
        float brightness, exponent;
        bool sent;
    } const cases[] = {
        {5.0f, 1.0f / 1.5f, true}, {0.0f, 1.0f, true},
        {0.0f, 1.0f, false},       {NAN, 1.0f, false}, // not finite: as 0, which is cached
        {-10.0f, INFINITY, true},  {10.0f, 0.5f, true},
    };
    size_t ramps = 0;
    for (const auto& c : cases) {
        r.SetGamma(c.brightness);
        ramps += c.sent ? 1 : 0;
        ASSERT_EQ(s.Count("SetGammaRamp"), ramps) << c.brightness;
        const D3DGAMMARAMP& ramp = s.Device()->GammaRamp();
        for (int i : {0, 1, 128, 254, 255}) {
            const float expected = std::pow(static_cast<float>(i) / 255.0f, c.exponent) * 65535.0f;
            EXPECT_EQ(ramp.red[i], static_cast<uint16_t>(expected)) << c.brightness << " at " << i;
        }
    }
    r.SetGamma(0.0f);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(s.Device()->GammaRamp().green[i], i * 257);
}

TEST(RendererGamma, ADeviceWithoutFullScreenGammaIgnoresBrightness) {
    sNullAdapterConfig config;
    config.caps.Caps2 = 0;
    cScriptedRenderer s(config);
    s.renderer->SetGamma(5.0f);
    EXPECT_EQ(s.Count("SetGammaRamp"), 0u);
    EXPECT_EQ(s.renderer->GetGamma(), 0.0f);
}

TEST(RendererAdapter, ModesAreUniqueAndSortedAndCapsFollowTheShaderVersion) {
    sNullAdapterConfig config;
    config.modes = {{1024, 768, 60, 0}, {800, 600, 60, 0}, {1024, 600, 60, 0},
                    {640, 480, 60, 0},  {640, 480, 75, 0}, {640, 400, 60, 0}};
    struct {
        uint32_t pixelShader, devCaps, vertexShader;
        uint32_t samplers, shaderClass, recordedVertexShader;
        bool software;
    } const cases[] = {
        {D3DPS_VERSION(1, 1), D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(1, 1), 4, 1, 0x101, false},
        {D3DPS_VERSION(3, 0), D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(3, 0), 8, 2, 0x300, false},
        {D3DPS_VERSION(2, 0), 0, D3DVS_VERSION(3, 0), 8, 2, 0x101, true},
        {D3DPS_VERSION(2, 1), D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(1, 0), 0, 2, 0x101, true},
    };
    for (const auto& c : cases) {
        config.caps.PixelShaderVersion = c.pixelShader;
        config.caps.VertexShaderVersion = c.vertexShader;
        config.caps.DevCaps = c.devCaps;
        cRenderer renderer(std::make_unique<cNullGraphicsAdapter>(config));
        const cRenderer::sCapabilities* caps = renderer.GetSettings();
        EXPECT_EQ(caps->samplerCount, c.samplers);
        EXPECT_EQ(caps->shaderClass, c.shaderClass);
        EXPECT_EQ(caps->vertexShaderVersion, c.recordedVertexShader);
        EXPECT_EQ(caps->softwareVertexProcessing, c.software);
        EXPECT_EQ(renderer.GetDisplayModes(),
                  (std::vector<cRenderer::sDisplayMode>{{640, 480}, {800, 600}, {1024, 600}, {1024, 768}}));
        EXPECT_EQ(renderer.GetMultisampleTypes(), (std::vector<uint32_t>{0, 2, 3, 4}));
        EXPECT_FALSE(renderer.IsBufferTrackingOn());
        EXPECT_EQ(renderer.GetDisplayModeWord(), 0u);
    }
}

TEST(RendererAdapter, FormatQueriesDecodeTheFlags) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    EXPECT_TRUE(r.CheckTextureFormat(D3DFMT_X8R8G8B8, 0x10, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8));
    EXPECT_FALSE(r.CheckTextureFormat(D3DFMT_X8R8G8B8, 0x10, D3DRTYPE_TEXTURE, D3DFMT_DXT1));
    EXPECT_TRUE(r.CheckTextureFormat(D3DFMT_X8R8G8B8, 0x100, D3DRTYPE_TEXTURE, D3DFMT_D24S8));
    EXPECT_TRUE(r.IsRenderTargetFormatBlendable(D3DFMT_A16B16G16R16F));
    EXPECT_FALSE(r.IsRenderTargetFormatBlendable(D3DFMT_R32F));
    EXPECT_TRUE(r.IsVertexTextureFormat(D3DFMT_R32F));
    EXPECT_FALSE(r.IsVertexTextureFormat(D3DFMT_A8R8G8B8));
}

TEST(RendererLock, OutsideThreadedModeNoLockIsTakenAndSwitchesWaitForTheNesting) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    EXPECT_FALSE(r.LockDevice());
    EXPECT_EQ(cRenderer::LockNesting(), 1);
    r.SetThreadedMode(true); // deferred: a lock is outstanding
    EXPECT_FALSE(cRenderer::IsThreadedMode());
    r.UnlockDevice(); // releases nothing, then switches
    EXPECT_EQ(cRenderer::LockNesting(), 0);
    EXPECT_TRUE(cRenderer::IsThreadedMode());
    EXPECT_TRUE(r.LockDevice());
    r.SetThreadedMode(false);
    EXPECT_TRUE(cRenderer::IsThreadedMode());
    r.UnlockDevice(); // releases the lock it took, then switches
    EXPECT_FALSE(cRenderer::IsThreadedMode());
    EXPECT_FALSE(r.LockDevice());
    r.UnlockDevice();
}

TEST(RendererLock, TwoThreadsGetOneDebugDrawLock) {
    cDebugDrawLock* seen[2] = {};
    std::thread other([&] { seen[0] = cDebugDrawLock::Get(); });
    seen[1] = cDebugDrawLock::Get();
    other.join();
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    DestroySingletons();
}
