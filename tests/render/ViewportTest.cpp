#include "render/Viewport.h"

#include "core/SingletonRegistry.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

TEST(ViewportTest, TakesTheBackBufferSizeOfItsConstruction) {
    cViewport* bare = new cViewport();
    EXPECT_EQ(bare->GetSize(), (cViewport::sPair{0, 0}));
    bare->Release();

    auto* renderer = new cRenderer(); // owned by the registry
    renderer->SetVideoMode(1280, 720, false, 0, false, false);
    EXPECT_TRUE(renderer->GetDisplaySettings()->wideScreen);
    cViewport* viewport = new cViewport();
    renderer->SetVideoMode(640, 480, false, 0, false, false);
    EXPECT_FALSE(renderer->GetDisplaySettings()->wideScreen);
    EXPECT_EQ(viewport->GetSize(), (cViewport::sPair{1280, 720}));
    EXPECT_EQ(viewport->GetPosition(), (cViewport::sPair{0, 0}));
    EXPECT_EQ(viewport->GetMinZ(), 0.0f);
    EXPECT_EQ(viewport->GetMaxZ(), 1.0f);
    EXPECT_EQ(viewport->GetScissorEnable(), 0);

    renderer->SetViewport(viewport);
    EXPECT_EQ(viewport->RefCount(), 2);
    viewport->Release();
    EXPECT_EQ(renderer->GetViewport()->GetWidth(), 1280u);
    DestroySingletons();
}

TEST(ViewportTest, TargetSetHoldsOneReferencePerSlot) {
    cRenderTargetSet* set = new cRenderTargetSet();
    cSurface* colour = new cD3DSurface(nullptr, 0x10, 0);
    cSurface* depth = new cD3DSurface(nullptr, 0x100, 0);
    set->SetRenderTarget(0, colour);
    set->SetRenderTarget(0, colour);
    set->SetRenderTarget(4, colour);
    set->SetDepthStencil(depth);
    EXPECT_EQ(colour->RefCount(), 2);
    EXPECT_EQ(set->GetRenderTarget(0), colour);
    EXPECT_EQ(set->GetRenderTarget(1), nullptr);
    EXPECT_EQ(set->GetRenderTarget(4), nullptr);
    EXPECT_EQ(set->GetDepthStencil(), depth);
    EXPECT_EQ(set->GetSrgbWrite(), 0);
    set->Release();
    EXPECT_EQ(colour->RefCount(), 1);
    EXPECT_EQ(depth->RefCount(), 1);
    colour->Release();
    depth->Release();
}
