// The renderer's lists of device objects and its walk of them across a reset and a re-created
// device: which objects give up their device objects in which order, with nothing bound and the
// default surfaces marked gone; objects that go while the walk runs; on the null device (through
// the scripted adapter) and on OpenGL (llvmpipe).
#include "platform/graphics/ShaderCode.h"
#include "render/ResourceFlags.h"
#include "render/ShaderObject.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/resources/D3DBufferStore.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/resources/DeviceResourceList.h"
#include "render/resources/OcclusionQuery.h"
#include "render/resources/PixelShader.h"
#include "render/resources/VertexShader.h"
#include "support/GlRendererFixture.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

struct sItem {
    int id;
};

std::vector<int> Ids(const cDeviceResourceList<sItem>& list) {
    std::vector<int> ids;
    for (sItem* item : list.Entries())
        ids.push_back(item->id);
    return ids;
}

} // namespace

TEST(DeviceResourceListTest, RegisterMovesToTheEndAndUnregisterMovesTheLastEntryIntoThePlace) {
    sItem a{1}, b{2}, c{3}, d{4};
    cDeviceResourceList<sItem> list;
    for (sItem* item : {&a, &b, &c})
        list.Register(item);
    list.Register(&a); // already listed: to the end, not twice
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(list.Unregister(&d));
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(list.Unregister(&c)); // the first of three: the former last comes first
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    EXPECT_FALSE(list.Unregister(&c));
    EXPECT_FALSE(list.Unregister(nullptr));
    EXPECT_EQ(list.Count(), 2u);
}

// Objects that leave while the walk runs are passed over whether the walk had reached them or
// not; the others are each visited once, and an object that joins is not visited.
TEST(DeviceResourceListTest, ObjectsLeavingOrJoiningDuringAWalkNeitherSkipNorRepeatOthers) {
    sItem items[5] = {{0}, {1}, {2}, {3}, {4}};
    sItem late{9};
    cDeviceResourceList<sItem> list;
    for (sItem& item : items)
        list.Register(&item);
    std::vector<int> visited;
    list.ForEach([&](sItem* item) {
        visited.push_back(item->id);
        if (item->id == 1) {
            EXPECT_TRUE(list.Unregister(&items[0])); // behind the walk
            EXPECT_TRUE(list.Unregister(&items[3])); // ahead of it
            list.Register(&late);
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 4, 9}));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_FALSE(list.Contains(&items[3]));
}

namespace {

// What the walk did, in order: "-name" when an object gave up its device object, "+name" when it
// had one again. Each entry also checks what must hold at that moment.
struct sWalkLog {
    cRenderer* renderer = nullptr;
    std::vector<std::string> entries;

    void Released(const std::string& name) {
        entries.push_back("-" + name);
        // Before anything goes, the default surfaces went, nothing stays bound and the mark is off.
        EXPECT_FALSE(renderer->DefaultSurfacesAcquired()) << name;
        EXPECT_EQ(renderer->GetBackBufferSurface()->GetDeviceSurface(), nullptr) << name;
        EXPECT_EQ(renderer->GetDepthStencilSurface()->GetDeviceSurface(), nullptr) << name;
        const cDeviceStateCache& cache = renderer->GetStateCache();
        for (uint32_t i = 0; i < cDeviceStateCache::kSamplerCount; ++i)
            EXPECT_EQ(cache.units[i].texture.Get(), nullptr) << name << " sampler " << i;
        for (uint32_t i = 0; i < cDeviceStateCache::kStreamCount; ++i)
            EXPECT_EQ(cache.streams[i].buffer.Get(), nullptr) << name << " stream " << i;
        EXPECT_EQ(cache.indexBuffer.Get(), nullptr) << name;
    }
    void Made(const std::string& name) {
        entries.push_back("+" + name);
        EXPECT_TRUE(renderer->DefaultSurfacesAcquired()) << name;
        EXPECT_NE(renderer->GetBackBufferSurface()->GetDeviceSurface(), nullptr) << name;
    }
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

bool Holds(const cTexture& texture) {
    return texture.GetDeviceTexture() != nullptr;
}
bool Holds(const cD3DBufferStore& store) {
    return store.HasDeviceObject();
}
bool Holds(const cShaderObject& shader) {
    return shader.GetDeviceShader() != nullptr;
}
bool Holds(const cVertexDeclaration& declaration) {
    return declaration.GetDeviceDeclaration() != nullptr;
}
bool Holds(const cOcclusionQuery& query) {
    return query.HasDeviceQuery();
}

// An object of a listed kind that writes its device object's comings and goings into the log;
// onRelease runs after it gave its device object up.
template <class Base> class cLogged : public Base {
public:
    template <class... Args>
    cLogged(sWalkLog& log, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), log(log), name(std::move(name)) {}

    void ReleaseDeviceObject() override {
        const bool held = Holds(*this);
        Base::ReleaseDeviceObject();
        if (held && !Holds(*this)) log.Released(name);
        if (onRelease) std::exchange(onRelease, nullptr)();
    }
    bool RecreateDeviceObject(cGraphicsDevice& device) override {
        const bool held = Holds(*this);
        const bool made = Base::RecreateDeviceObject(device);
        if (!held && Holds(*this)) log.Made(name);
        return made;
    }

    std::function<void()> onRelease;

private:
    sWalkLog& log;
    std::string name;
};

class cLoggedSurface : public cD3DSurface {
public:
    cLoggedSurface(sWalkLog& log, cGraphicsSurface* made) : cD3DSurface(made, 0x10, 0), log(log) {}
    void OnDeviceLost() override {
        const bool held = GetDeviceSurface() != nullptr;
        cD3DSurface::OnDeviceLost();
        if (held) log.Released("surface");
    }
    void OnDeviceReset(cGraphicsDevice& device) override {
        const bool held = GetDeviceSurface() != nullptr;
        cD3DSurface::OnDeviceReset(device);
        if (!held && GetDeviceSurface()) log.Made("surface");
    }

private:
    sWalkLog& log;
};

const char* const kVertexShader = R"(
float4 main(float4 position : POSITION) : POSITION { return position; }
)";
const char* const kPixelShader = R"(
float4 main() : COLOR { return float4(1, 0, 0, 1); }
)";

// One object of every listed kind, each listed once: a default-pool texture (a render target) and
// a managed one, a render-target surface, managed vertex and index buffers (bound, with the
// textures, as a draw leaves them), both shaders, a declaration and a query.
struct sWalkObjects {
    sWalkLog log;
    cRefPtr<cLogged<cTexture>> target, managed;
    cRefPtr<cLoggedSurface> surface;
    cRefPtr<cLogged<cD3DVertexStore>> vertexStore;
    cRefPtr<cLogged<cD3DIndexStore>> indexStore;
    cRefPtr<cD3DVertexBuffer> vertices;
    cRefPtr<cD3DIndexBuffer> indices;
    cRefPtr<cLogged<cVertexShader>> vertexShader;
    cRefPtr<cLogged<cPixelShader>> pixelShader;
    cRefPtr<cLogged<cVertexDeclaration>> declaration;
    cRefPtr<cLogged<cOcclusionQuery>> query;

    explicit sWalkObjects(cRenderer& renderer) {
        log.renderer = &renderer;
        cGraphicsDevice& device = *renderer.GetDevice();
        cGraphicsTexture* texture = nullptr;
        EXPECT_EQ(device.CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
                  D3D_OK);
        target.Attach(new cLogged<cTexture>(log, "target", texture));
        texture->Release();
        EXPECT_EQ(device.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        managed.Attach(new cLogged<cTexture>(log, "managed", texture));
        texture->Release();
        cGraphicsSurface* colour = nullptr;
        EXPECT_EQ(device.CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, 0, false, &colour), D3D_OK);
        surface.Attach(new cLoggedSurface(log, colour));
        colour->Release();
        renderer.RegisterSurface(surface.Get());
        cGraphicsBuffer* buffer = nullptr;
        EXPECT_EQ(device.CreateVertexBuffer(48, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
        vertexStore.Attach(new cLogged<cD3DVertexStore>(log, "vertices", buffer, D3DPOOL_MANAGED, 48));
        buffer->Release();
        const cVertexElement position{0, kDeclTypeFloat3, kDeclUsagePosition, 0};
        vertices.Attach(new cD3DVertexBuffer(vertexStore.Get(), {&position, 1}, 12, 4));
        EXPECT_EQ(device.CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer), D3D_OK);
        indexStore.Attach(new cLogged<cD3DIndexStore>(log, "indices", buffer, D3DPOOL_MANAGED, 12));
        buffer->Release();
        indices.Attach(new cD3DIndexBuffer(6, D3DFMT_INDEX16, D3DPOOL_MANAGED, indexStore.Get()));
        cGraphicsShader* shader = nullptr;
        EXPECT_EQ(renderer.CompileVertexShader(cString("walk"), "vs_3_0", kVertexShader, &shader), D3D_OK);
        vertexShader.Attach(new cLogged<cVertexShader>(log, "vertex shader", shader));
        if (shader) shader->Release();
        shader = nullptr;
        EXPECT_EQ(renderer.CompilePixelShader(cString("walk"), "ps_3_0", kPixelShader, &shader, nullptr, nullptr),
                  D3D_OK);
        pixelShader.Attach(new cLogged<cPixelShader>(log, "pixel shader", shader));
        if (shader) shader->Release();
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
        cGraphicsDeclaration* declared = nullptr;
        EXPECT_EQ(device.CreateVertexDeclaration(elements, 2, &declared), D3D_OK);
        declaration.Attach(new cLogged<cVertexDeclaration>(log, "declaration", declared));
        declared->Release();
        query.Attach(new cLogged<cOcclusionQuery>(log, "query", &device));

        renderer.SetTexture(3, target.Get());
        renderer.SetTexture(17, managed.Get());
        renderer.SetStreamSource(1, vertices.Get());
        renderer.SetIndices(indices.Get(), 0);
    }
};

const std::vector<std::string> kRecreateWalk = {
    // The default-pool half: queries, default-pool textures, surfaces.
    "-query", "-target", "-surface",
    // The rest of the old device's objects, kind by kind.
    "-declaration", "-vertices", "-indices", "-vertex shader", "-pixel shader", "-managed",
    // The default-pool half on the new device, then the rest in the same order as they went.
    "+target", "+surface", "+query", "+declaration", "+vertices", "+indices", "+vertex shader", "+pixel shader",
    "+managed"};

void CheckRecreateWalk(cRenderer& renderer) {
    sWalkObjects objects(renderer);
    const sDeviceResourceLists& lists = renderer.GetDeviceResourceLists();
    EXPECT_TRUE(lists.textures.Contains(objects.managed.Get()));
    EXPECT_TRUE(lists.surfaces.Contains(objects.surface.Get()));
    EXPECT_TRUE(lists.vertexBuffers.Contains(objects.vertexStore.Get()));
    EXPECT_TRUE(lists.indexBuffers.Contains(objects.indexStore.Get()));
    EXPECT_TRUE(lists.vertexShaders.Contains(objects.vertexShader.Get()));
    EXPECT_TRUE(lists.pixelShaders.Contains(objects.pixelShader.Get()));
    EXPECT_TRUE(lists.declarations.Contains(objects.declaration.Get()));
    EXPECT_TRUE(lists.queries.Contains(objects.query.Get()));
    cSurface* backBuffer = renderer.GetBackBufferSurface();
    ASSERT_TRUE(renderer.DefaultSurfacesAcquired());

    renderer.RecreateDevice();
    ASSERT_TRUE(renderer.HasDevice());
    EXPECT_EQ(objects.log.Take(), kRecreateWalk);
    EXPECT_TRUE(renderer.DefaultSurfacesAcquired());
    // The same back-buffer object wraps the new back buffer.
    EXPECT_EQ(renderer.GetBackBufferSurface(), backBuffer);
    EXPECT_NE(backBuffer->GetDeviceSurface(), nullptr);
    EXPECT_NE(objects.indices->GetDeviceBuffer(), nullptr);

    // Frames go on; a second re-creation walks the same way.
    renderer.BeginFrame();
    renderer.EndFrame();
    renderer.RecreateDevice();
    EXPECT_EQ(objects.log.Take(), kRecreateWalk);
}

} // namespace

TEST(DeviceResourceWalkTest, ARecreatedNullDeviceWalksTheListsInOrder) {
    cScriptedRenderer s;
    CheckRecreateWalk(*s.renderer);
}

class DeviceResourceWalkGlTest : public GlRendererFixture {};

TEST_F(DeviceResourceWalkGlTest, ARecreatedGlDeviceWalksTheListsInOrder) {
    Start(64, 48);
    if (IsSkipped()) return;
    CheckRecreateWalk(*renderer);
}

// A reset renews the default-pool half only; each half runs once however often it is asked, and
// the restoring half waits while the device is lost.
TEST(DeviceResourceWalkTest, AResetUnbindsThenRenewsTheDefaultPoolHalfOnce) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    sWalkObjects objects(r);
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    // Bound between frames, as loading code may leave them: the reset must unbind them first.
    r.SetTexture(3, objects.target.Get());
    r.SetTexture(17, objects.managed.Get());
    r.SetStreamSource(1, objects.vertices.Get());
    r.SetIndices(objects.indices.Get(), 0);
    s.Frames(1);
    ASSERT_EQ(s.Count("Reset"), 1u);
    EXPECT_EQ(objects.log.Take(),
              (std::vector<std::string>{"-query", "-target", "-surface", "+target", "+surface", "+query"}));
    EXPECT_TRUE(r.DefaultSurfacesAcquired());

    r.ReleaseDefaultPoolResources();
    r.ReleaseDefaultPoolResources();
    EXPECT_EQ(objects.log.Take(), (std::vector<std::string>{"-query", "-target", "-surface"}));
    s.Frames(2); // the frames the reset skips
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICELOST);
    s.Frames(1);
    ASSERT_TRUE(r.IsDeviceLost());
    r.RestoreDefaultPoolResources();
    EXPECT_TRUE(objects.log.Take().empty());
    EXPECT_FALSE(r.DefaultSurfacesAcquired());
}

// Objects that go while the walk runs (their last holder lets go from inside another object's
// release) are neither visited after they went nor restored, in their own list or another.
TEST(DeviceResourceWalkTest, ObjectsForgottenMidWalkAreNotVisitedAgain) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    sWalkObjects objects(r);
    // A second managed texture listed after the first, and a second pixel shader.
    cGraphicsTexture* texture = nullptr;
    ASSERT_EQ(r.GetDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    cRefPtr<cLogged<cTexture>> later;
    later.Attach(new cLogged<cTexture>(objects.log, "later", texture));
    texture->Release();
    const sDeviceResourceLists& lists = r.GetDeviceResourceLists();
    ASSERT_EQ(lists.textures.Entries().back(), later.Get());
    // The target's release lets go of the later texture (same list, ahead of the walk); the
    // declaration's release lets go of the pixel shader (a list the walk has not reached).
    objects.target->onRelease = [&later] { later.Reset(); };
    objects.declaration->onRelease = [&objects] { objects.pixelShader.Reset(); };

    r.RecreateDevice();
    ASSERT_TRUE(r.HasDevice());
    std::vector<std::string> expected = kRecreateWalk;
    std::erase(expected, "-pixel shader");
    std::erase(expected, "+pixel shader");
    EXPECT_EQ(objects.log.Take(), expected);
    EXPECT_EQ(lists.textures.Count(), 2u);
    EXPECT_EQ(lists.pixelShaders.Count(), 0u);
    EXPECT_NE(objects.managed->GetDeviceTexture(), nullptr);
}

// The render-target and depth-stencil surfaces the renderer makes are listed, counted into the
// surface memory estimate and made again at their size after a reset; a refused one is retried
// once on a new device and gives null.
TEST(DeviceResourceWalkTest, SurfacesMadeByTheRendererComeBackAfterAReset) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cSurface> colour, depth;
    colour.Attach(r.CreateRenderTargetSurface(32, 16, D3DFMT_A8R8G8B8, 0));
    depth.Attach(r.CreateDepthStencilSurface(32, 16, D3DFMT_D24S8, 0, 0.0f, true));
    ASSERT_TRUE(colour && depth);
    EXPECT_EQ(r.GetSurfaceMemoryEstimate(), 2u * 32 * 16 * 4);
    const sDeviceResourceLists& lists = r.GetDeviceResourceLists();
    EXPECT_EQ(lists.surfaces.Entries(), (std::vector<cSurface*>{colour.Get(), depth.Get()}));
    EXPECT_EQ(static_cast<cD3DSurface*>(depth.Get())->GetResourceFlags(), kResourceDepthStencil);
    cGraphicsSurface* before = colour->GetDeviceSurface();

    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    s.Frames(1);
    ASSERT_EQ(s.Count("Reset"), 1u);
    ASSERT_NE(colour->GetDeviceSurface(), nullptr);
    EXPECT_NE(colour->GetDeviceSurface(), before);
    EXPECT_EQ(colour->GetDeviceSurface()->GetDesc().Usage, D3DUSAGE_RENDERTARGET);
    ASSERT_NE(depth->GetDeviceSurface(), nullptr);
    EXPECT_EQ(depth->GetDeviceSurface()->GetDesc().Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(depth->GetWidth(), 32u);

    s.script->Clear();
    EXPECT_EQ(r.CreateRenderTargetSurface(0, 16, D3DFMT_A8R8G8B8, 0), nullptr);
    EXPECT_EQ(s.Count("CreateDevice"), 1u);
    // Two refused attempts, and the listed target made again on the new device between them.
    EXPECT_EQ(s.Count("CreateRenderTarget"), 3u);
    colour.Reset();
    EXPECT_EQ(lists.surfaces.Entries(), (std::vector<cSurface*>{depth.Get()}));
}
