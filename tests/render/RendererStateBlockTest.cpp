// Shared state blocks, vertex declarations of stream-format sets, and resource creation with its
// one retry on a new device.
#include "platform/graphics/ShaderCode.h"
#include "render/ResourceFlags.h"
#include "render/StateBlocks.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/resources/D3DTexture2D.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

cRenderStateBlock* Fog(uint32_t value) {
    auto* block = new cRenderStateBlock;
    block->Add(D3DRS_FOGENABLE, value);
    block->Add(D3DRS_ZENABLE, 1);
    return block;
}

} // namespace

TEST(RendererStateBlockTest, EqualBlocksAreSharedAndAppliedOnceInARow) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRenderStateBlock* first = r.ShareRenderStateBlock(Fog(1));
    cRenderStateBlock* second = r.ShareRenderStateBlock(Fog(1)); // the fresh block is destroyed
    cRenderStateBlock* other = r.ShareRenderStateBlock(Fog(0));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(first->RefCount(), 3); // the list's and two holders'
    EXPECT_EQ(r.GetStatistics().renderStateBlocksRegistered, 2u);

    r.BeginFrame();
    r.ApplyRenderStateBlock(first);
    EXPECT_EQ(s.Count("SetRenderState"), 2u);
    r.ApplyRenderStateBlock(second);
    EXPECT_EQ(s.Count("SetRenderState"), 2u);
    EXPECT_EQ(r.GetStatistics().current.renderStateBlocks, 1u);
    // Another block sets only what differs.
    r.ApplyRenderStateBlock(other);
    EXPECT_EQ(s.Count("SetRenderState"), 3u);
    r.ApplyRenderStateBlock(nullptr);
    EXPECT_EQ(r.GetStateCache().renderStateBlock.Get(), nullptr);
    EXPECT_EQ(r.GetStatistics().current.renderStateBlocks, 2u);

    // Sampler blocks are shared alike but not counted.
    auto* sampler = new cSamplerBlock;
    sampler->Add(3, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    cSamplerBlock* shared = r.ShareSamplerBlock(sampler);
    EXPECT_EQ(shared, sampler);
    r.ApplySamplerBlock(shared);
    EXPECT_EQ(s.Count("SetSamplerState"), 1u);
    r.EndFrame();
    first->Release();
    second->Release();
    other->Release();
    shared->Release();
}

TEST(RendererStateBlockTest, DeclarationsAreSharedPerOrderedFormatSetWithUsageIndicesAcrossStreams) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> a, b;
    a.Attach(r.GetVertexFormat(cString("pf43uf42.mvfm")));
    b.Attach(r.GetVertexFormat(cString("uf42cc.mvfm")));
    const sVertexDeclarationKey ab{{a.Get(), b.Get()}, 2};
    const sVertexDeclarationKey ba{{b.Get(), a.Get()}, 2};
    cVertexDeclaration* first = r.GetVertexDeclaration(ab);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(r.GetVertexDeclaration(ab), first);
    cVertexDeclaration* reversed = r.GetVertexDeclaration(ba);
    EXPECT_NE(reversed, first);
    EXPECT_EQ(r.VertexDeclarationCount(), 2u);
    EXPECT_EQ(first->GetTotalStride(), 32u);

    ASSERT_NE(first->GetDeviceDeclaration(), nullptr);
    const std::vector<D3DVERTEXELEMENT9>& elements = first->GetDeviceDeclaration()->Elements();
    ASSERT_EQ(elements.size(), 5u);
    // Stream 1's texture coordinate follows stream 0's: index 1, offset 0 in its stream.
    EXPECT_EQ(elements[2].Stream, 1);
    EXPECT_EQ(elements[2].Offset, 0);
    EXPECT_EQ(elements[2].Usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(elements[2].UsageIndex, 1);
    EXPECT_EQ(elements[3].Usage, D3DDECLUSAGE_COLOR);
    EXPECT_EQ(elements[3].UsageIndex, 0);
    EXPECT_EQ(elements[4].Stream, 0xFF);
    EXPECT_EQ(elements[4].Type, D3DDECLTYPE_UNUSED);

    // More formats order first; the last holder's release takes a set out of the map.
    const sVertexDeclarationKey one{{a.Get()}, 1};
    EXPECT_TRUE(ab < one);
    first->Release();
    first->Release();
    EXPECT_EQ(r.VertexDeclarationCount(), 1u);
    reversed->Release();
    EXPECT_EQ(r.VertexDeclarationCount(), 0u);
}

TEST(RendererStateBlockTest, TheDeclarationForOneFormatNameIsTheSharedOneOfThatFormatAlone) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> colour;
    colour.Attach(r.GetVertexFormat(cString("pf43cc.mvfm")));
    const int32_t held = colour->RefCount(); // the cache's and this test's
    cRefPtr<cVertexDeclaration> byName;
    byName.Attach(r.CreateVertexDeclarationFor(cString("pf43cc.mvfm")));
    ASSERT_NE(byName.Get(), nullptr);
    EXPECT_EQ(byName->GetTotalStride(), 16u);
    const sVertexDeclarationKey alone{{colour.Get()}, 1};
    cRefPtr<cVertexDeclaration> byKey;
    byKey.Attach(r.GetVertexDeclaration(alone));
    EXPECT_EQ(byKey.Get(), byName.Get());
    EXPECT_EQ(r.VertexDeclarationCount(), 1u);
    EXPECT_EQ(r.CreateVertexDeclarationFor(cString("pf4.mvfm")), nullptr);
    EXPECT_EQ(r.VertexDeclarationCount(), 1u);
    // With the declaration gone the format has its two holders again: the name lookup kept none.
    byKey.Reset();
    byName.Reset();
    EXPECT_EQ(r.VertexDeclarationCount(), 0u);
    EXPECT_EQ(colour->RefCount(), held);
}

TEST(RendererStateBlockTest, CreationRetriesOnceOnANewDeviceUnlessMemoryRanOut) {
    struct sCase {
        std::vector<HRESULT> failures;
        bool made;
        size_t newDevices;
    } const cases[] = {
        {{}, true, 0},
        {{D3DERR_INVALIDCALL}, true, 1},
        {{D3DERR_INVALIDCALL, D3DERR_INVALIDCALL}, false, 1},
        {{E_OUTOFMEMORY}, false, 0},
        {{D3DERR_OUTOFVIDEOMEMORY}, false, 0},
    };
    for (const sCase& c : cases) {
        cScriptedRenderer s;
        for (HRESULT failure : c.failures)
            s.script->Inject("CreateTexture", failure);
        cRefPtr<cTexture> texture;
        texture.Attach(s.renderer->CreateTexture(64, 32, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
        EXPECT_EQ(static_cast<bool>(texture), c.made) << c.failures.size();
        EXPECT_EQ(s.Count("CreateDevice"), c.newDevices);
        EXPECT_EQ(s.renderer->GetTextureMemoryEstimate(), c.made ? 64u * 32 * 4 : 0u);
        if (texture) {
            EXPECT_EQ(texture->GetBaseTexture()->GetDesc().Usage, D3DUSAGE_RENDERTARGET);
        }
    }
}
