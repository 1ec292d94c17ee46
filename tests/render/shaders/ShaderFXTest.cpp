// The shader object over stored code: passes per render mode, the blended twin, the shadow pass,
// the pass a draw picks, and binding a material's constants to the passes' registers.
#include "render/shaders/ShaderFX.h"
#include "render/debug/DebugDraw.h"

#include "render/Material.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/RenderPipe.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/MeshSubset.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/ShaderDataSourceRegistry.h"

#include "files/FileSystemX86.h"
#include "platform/graphics/ShaderCode.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFileDesc.h"
#include "support/FileHelpers.h"
#include "support/ScriptedRenderer.h"
#include "support/ShaderArchiveEntry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace platform;

namespace {

std::string Code(bool pixel, std::vector<sShaderConstant> constants) {
    sShaderCode code;
    code.pixel = pixel;
    code.registerCount = 256;
    code.constants = std::move(constants);
    code.glsl = "void main() {}";
    const std::vector<uint8_t> bytes = WriteShaderCode(code);
    return {bytes.begin(), bytes.end()};
}

// A source that remembers the techniques it was handed.
class cTechniqueProbe : public cShaderDataSource {
public:
    void SetTime(float) override {}
    void SetTechnique(const cString& technique) override { techniques.emplace_back(technique.CStr()); }
    std::vector<std::string> techniques;
};

class cTechniqueProbeFactory : public cShaderDataSourceFactory {
public:
    using cShaderDataSourceFactory::cShaderDataSourceFactory;
    cShaderDataSource* Create() override { return new cTechniqueProbe; }
};

class ShaderFXTest : public ::testing::Test {
protected:
    ShaderFXTest() {
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        cShaderCache::genShaders = cShaderCache::devShaders = false;
        folder.Write("shaderfx/c.shfx", "Shader = { RTCount = 1 }\n");
        folder.Write("shaderfx/wide.shfx", "Shader = { RTCount = 7 }\n");
        folder.Write("shaderfx/shadow_passtrough.shfx", "Shader = { WriteDepth = true }\n");
        folder.Write("shaderfx/caster.shfx", "Shader = { CompressedElemCount = 3 }\n");
    }
    ~ShaderFXTest() override { cShaderCache::EndSession(); }

    // Stored passes of the keys, each pixel shader declaring its own constants.
    void Cache(const std::vector<std::pair<std::string, std::vector<sShaderConstant>>>& passes) {
        std::string file = Le32(static_cast<uint32_t>(2 * passes.size()));
        for (const auto& [key, constants] : passes)
            file += Entry(key + ".vso", Code(false, {{"cTint", 80, 1}})) + Entry(key + ".pso", Code(true, constants));
        folder.Write("shaderfx/shaders.bin", file);
        cShaderCache::BeginSession();
    }
    cRefPtr<cShaderFX> Load(const char* name, bool expected = true) {
        cRefPtr<cShaderFX> fx;
        fx.Attach(new cShaderFX);
        EXPECT_EQ(fx->Load(cString(name)), expected);
        return fx;
    }

    cTempFolder folder;
    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
};

} // namespace

TEST_F(ShaderFXTest, PassesOfTheNamedModesAndTheOneTheDrawPicks) {
    folder.Write("shaderfx/a.shfx", "Shader = { PipeID = 1, Priority = 7, FinalLODFadeOut = true,\n"
                                    "  Combiners = { { 0, 'shaderfx/c.shfx' }, { 6, 'shaderfx/c.shfx' } } }\n");
    Cache({{"a0F3", {}}, {"a6F3", {{"cGlow", 81, 1}}}});
    cRefPtr<cShaderFX> fx = Load("shaderfx/a.shfx");
    EXPECT_EQ(fx->GetPipe(), 1);
    EXPECT_EQ(fx->GetPriority(), 7);
    ASSERT_NE(fx->GetPass(0), nullptr);
    ASSERT_NE(fx->GetPass(6), nullptr);
    EXPECT_EQ(fx->GetPass(3), nullptr);
    EXPECT_EQ(fx->GetPassCount(), 1); // the render-mode-0 pass is attached
    EXPECT_EQ(fx->GetPass(0)->GetDefinition(), fx.Get());

    cShaderPass* twin = fx->GetFadePass();
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->IsBlendedTwin());
    EXPECT_FALSE(fx->GetPass(0)->IsBlendedTwin());
    EXPECT_EQ(twin->GetRenderStates()->Find(27)->value, 1u);
    EXPECT_EQ(twin->GetRenderStates()->Find(20)->value, 6u);
    EXPECT_EQ(twin->GetPixelShader(), fx->GetPass(0)->GetPixelShader());

    const struct {
        int32_t mode;
        float visibility;
        cShaderPass* expected;
    } cases[] = {
        {0, 1.0f, fx->GetPass(0)}, {0, 0.5f, twin},    {6, 1.0f, fx->GetPass(6)}, {6, 0.5f, nullptr},
        {3, 1.0f, nullptr},        {2, 1.0f, nullptr}, {14, 1.0f, nullptr},       {-1, 1.0f, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fx->PickPass(c.mode, c.visibility), c.expected) << c.mode << " at " << c.visibility;

    // A constant only the pixel shader of pass 6 declares.
    cRefPtr<cMaterial> material;
    material.Attach(new cMaterial(fx.Get()));
    const float glow[4] = {1, 2, 3, 4};
    cMaterialConstantBinding* bound = material->SetConstantVec4("CGLOW", glow);
    ASSERT_NE(bound, nullptr);
    ASSERT_EQ(material->GetConstantBindingCount(), 1);
    for (int32_t k = 0; k < cShaderFX::kRenderModes; ++k) {
        EXPECT_EQ(bound->vertexRegisters[k], -1);
        EXPECT_EQ(bound->pixelRegisters[k], k == 6 ? 81 : -1);
    }
    EXPECT_EQ(bound->data, glow);
    // Declared by the vertex shaders of both passes, bound into the given record.
    EXPECT_EQ(fx->SetConstantHandler(material.Get(), bound, cString("cTint"), glow, 4, false), bound);
    EXPECT_EQ(material->GetConstantBindingCount(), 1);
    EXPECT_EQ(bound->vertexRegisters[0], 80);
    EXPECT_EQ(bound->vertexRegisters[6], 80);
    EXPECT_EQ(material->SetConstantVec4("cNone", glow), nullptr);
    EXPECT_EQ(material->GetConstantBindingCount(), 1);
}

TEST_F(ShaderFXTest, TheShadowPassTakesRenderModeTwo) {
    folder.Write("shaderfx/b.shfx", "Shader = { ShadowShader = 'shaderfx/caster.shfx',\n"
                                    "  Combiners = { { 0, 'shaderfx/c.shfx' }, { 2, 'shaderfx/c.shfx' } } }\n");
    Cache({{"b0F3", {}}, {"b2F3", {}}, {"bshaF3", {}}});
    cRefPtr<cShaderFX> fx = Load("shaderfx/b.shfx");
    cShaderPass* shadow = fx->GetShadowPass();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(fx->GetPass(2), shadow);
    EXPECT_EQ(fx->PickPass(2, 0.25f), shadow);
    EXPECT_EQ(fx->GetDescription()->shadowCompressedElemCount, 3);
    EXPECT_EQ(cShaderCache::Instance()->Cursor(), 6u);

    // A node lit by two suns: drawn twice in mode 0, once by the shadow pass in mode 2.
    cRefPtr<cMaterial> material = Adopt(new cMaterial(fx.Get()));
    cRefPtr<cMeshSubset> subset = Adopt(CreateDrawBatch());
    subset->SetPrimitiveCount(1);
    subset->SetMaterial(material.Get());
    cRefPtr<cVertexFormat> format = Adopt(s.renderer->GetVertexFormat(cString("pf43.mvfm")));
    cRefPtr<cD3DVertexBuffer> geometry = Adopt(s.renderer->CreateVertexBuffer(3, 1, format.Get()));
    subset->AddVertexStream(geometry.Get());
    cRefPtr<cLightSet> lights = Adopt(new cLightSet(cString("lights")));
    cRefPtr<cDirectionalLight> sun = Adopt(new cDirectionalLight(cString("sun")));
    cRefPtr<cDirectionalLight> moon = Adopt(new cDirectionalLight(cString("moon")));
    lights->AddNode(sun.Get());
    lights->AddNode(moon.Get());
    cRefPtr<c3dNode> node = Adopt(new c3dNode(cString("node")));
    node->SetLightSet(lights.Get(), false);
    cRefPtr<cCamera> camera = Adopt(new cCamera(cString("cam")));
    cRenderItem item;
    item.Set(0.0f, subset.Get(), nullptr, node.Get(), camera.Get(), 1.0f, 1.0f, cRenderItem::kInsideClipCode);
    s.renderer->BeginFrame();
    for (const auto& [mode, draws] : {std::pair{0, 2u}, std::pair{2, 1u}}) {
        camera->SetPassIndex(mode);
        s.script->Clear();
        DrawRenderItem(item);
        EXPECT_EQ(s.Count("DrawPrimitive"), draws) << "mode " << mode;
    }
    node->SetLightSet(nullptr, false);
    lights->RemoveNode(sun.Get());
    lights->RemoveNode(moon.Get());
}

// With the bounds view on, an item drawn in render mode 0 queues its node's world sphere (its clip
// code as the colour code) before it is drawn, even where its mode has no pass; other modes and
// the view off queue nothing.
TEST_F(ShaderFXTest, TheBoundsViewQueuesTheNodesSphereInModeZero) {
    folder.Write("shaderfx/b.shfx", "Shader = { Combiners = { { 1, 'shaderfx/c.shfx' } } }\n");
    Cache({{"b1F3", {}}});
    cRefPtr<cShaderFX> fx = Load("shaderfx/b.shfx");
    cRefPtr<c3dNode> node = Adopt(new c3dNode(cString("node")));
    cMatrix4 placed;
    placed.m[3][0] = 10.0f;
    node->SetLocalMatrix(placed);
    node->SetBoundingSphere({1.0f, 2.0f, 3.0f, 4.0f});
    cRefPtr<cCamera> camera = Adopt(new cCamera(cString("cam")));
    cRenderItem item;
    item.node = node.Get();
    item.camera = camera.Get();
    item.clipCode = 0x455;
    cDebugDraw* queues = GetDebugDraw();
    s.renderer->BeginFrame();
    const size_t before = queues->SphereCount();
    for (const auto& [mode, on, queued] : {std::tuple{0, false, 0u}, std::tuple{1, true, 0u}, std::tuple{0, true, 1u}}) {
        SCOPED_TRACE(mode);
        fx->SetDebugBounds(on);
        camera->SetPassIndex(mode);
        fx->Draw(item);
        EXPECT_EQ(queues->SphereCount() - before, queued);
    }
    const cDebugDraw::sSphere sphere = queues->Spheres().back();
    EXPECT_EQ(sphere.centre, (cVector3{11.0f, 2.0f, 3.0f}));
    EXPECT_EQ(sphere.radius, 4.0f);
    EXPECT_EQ(sphere.colourCode, 0x455u);
    EXPECT_EQ(sphere.camera, camera.Get());
    s.renderer->EndFrame();
}

TEST_F(ShaderFXTest, AFailedPassEndsTheLoadAndKeepsThePassesBefore) {
    folder.Write("shaderfx/w.shfx", "Shader = { Combiners = { { 0, 'shaderfx/c.shfx' }, { 1, 'shaderfx/wide.shfx' },"
                                    " { 4, 'shaderfx/c.shfx' } } }\n");
    Cache({{"w0F3", {}}, {"w4F3", {}}});
    cRefPtr<cShaderFX> fx = Load("shaderfx/w.shfx", false);
    EXPECT_NE(fx->GetPass(0), nullptr);
    EXPECT_EQ(fx->GetPass(1), nullptr);
    EXPECT_EQ(fx->GetPass(4), nullptr);
}

TEST_F(ShaderFXTest, ARefusedDefinitionBuildsNothing) {
    // The main definition stopped by the instruction limit: nothing of it is used.
    folder.Write("shaderfx/hang.shfx", "Shader = { PipeID = 2, Combiners = { { 0, 'shaderfx/c.shfx' } } }\n"
                                       "while true do end\n");
    Cache({{"hang0F3", {}}});
    cRefPtr<cShaderFX> fx = Load("shaderfx/hang.shfx", false);
    EXPECT_EQ(fx->GetPass(0), nullptr);
    ASSERT_NE(fx->GetDescription(), nullptr);
    EXPECT_EQ(fx->GetDescription()->pipeId, 0);
    // A refused combiner ends the load like a pass that failed.
    folder.Write("shaderfx/loop.shfx", "local s = 'x' for i = 1, 28 do s = s .. s end\n");
    folder.Write("shaderfx/m.shfx", "Shader = { Combiners = { { 0, 'shaderfx/loop.shfx' } } }\n");
    cRefPtr<cShaderFX> withCombiner = Load("shaderfx/m.shfx", false);
    EXPECT_EQ(withCombiner->GetPass(0), nullptr);
}

TEST_F(ShaderFXTest, TextureSourcesTakeTheTechniqueTheLibraryNamesForThemOrTheDefault) {
    cTechniqueProbeFactory factory(cString("CausticsTextureSource"));
    cShaderDataSourceLibrary* library = GetShaderTextureLibrary();
    library->SetTechniqueName(cString("causticstexturesource"), cString("CausticsNight"));
    EXPECT_STREQ(library->GetTechniqueName(cString("CAUSTICSTEXTURESOURCE")).CStr(), "CausticsNight");
    EXPECT_EQ(library->GetTechniqueName(cString("ShoreWaveTextureSource0")).Length(), 0);
    folder.Write("shaderfx/s.shfx", "Shader = { Combiners = { { 0, 'shaderfx/c.shfx' } },\n"
                                    "  Samplers = { { Name = 'Caustics', Type = 2, TextureSource = 1,\n"
                                    "    TextureSourceName = 'CausticsTextureSource' } } }\n");
    Cache({{"s0F3", {}}});
    {
        cRefPtr<cShaderFX> fx = Load("shaderfx/s.shfx");
        cRefPtr<cShaderDataSource> source;
        source.Attach(library->GetDefault(cString("CausticsTextureSource")));
        auto* probe = dynamic_cast<cTechniqueProbe*>(source.Get());
        ASSERT_NE(probe, nullptr);
        // Built after the world set-up named the animation: the source shows it at once.
        EXPECT_EQ(probe->techniques, (std::vector<std::string>{"CausticsNight"}));
        // An empty name removes the entry: the source falls back to its default.
        library->SetTechniqueName(cString("CausticsTextureSource"), cString());
        fx->UpdateTextureSources();
        EXPECT_EQ(probe->techniques, (std::vector<std::string>{"CausticsNight", "Default"}));
    }
    delete library;
}
