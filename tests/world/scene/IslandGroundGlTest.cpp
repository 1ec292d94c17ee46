// The demo island's ground drawn on llvmpipe as the game draws it: the island model of data/ on its
// ground shader, given the landscape's terrain constants (the demo scene's shore height of 4), lit
// by the sun and seen from the sea without the water. Sand lies round the shore and on the flanks
// under the sea, grass on the middle slopes, rock on the summit and on the walls of a block standing
// in the grass band. Compared with the stored reference image (VARDECK_REWRITE_IMAGES=1 rewrites it).
// Seen from above the waves, the ground under the water fades with its depth.
#include "support/TestPaths.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector4.h"
#include "files/FileSystemX86.h"
#include "render/EnvironmentSettings.h"
#include "render/RenderBatchManager.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ModelFiles.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"
#include "support/TempFolder.h"
#include "tools/island/IslandShape.h"
#include "tools/model/DemoModels.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;
constexpr uint32_t kGroundClear = 0xFF607890;

// The block stands on the sea floor south-east of the island and reaches 20 units up, into the
// grass band: its flat top takes grass, its upright walls rock.
const cVector3 kBlockCentre{170.0f, 0.0f, -330.0f};
const cVector3 kBlockHalf{30.0f, 20.0f, 30.0f};

struct sRgb {
    int32_t r, g, b;
};

bool IsSand(sRgb c) {
    return c.r > 110 && c.r >= c.g && c.g > c.b && c.r - c.b > 45;
}
bool IsGrass(sRgb c) {
    return c.g > c.r + 15 && c.g > c.b + 40;
}
bool IsRock(sRgb c) {
    return c.r > 45 && std::abs(c.r - c.g) < 20 && c.g <= c.r + 8 && c.r - c.b < 35;
}

class IslandGroundGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        camera.Reset();
        block.Reset();
        island.Reset();
        GetTerrainShaderConstants().SetDefaults();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    void Load() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\terrain\\"});
        // The block, a model of its own on the island's ground material.
        folder.Write("models/ground_block.mmod", cModelFolder::Build([](cModelWriter& w) {
            sShapeBuilder shapes;
            shapes.Box(kBlockCentre, kBlockHalf);
            sModelMesh mesh;
            mesh.indices = shapes.indices;
            mesh.streams.push_back(shapes.Stream());
            sModelSubset range;
            range.vertexCount = shapes.VertexCount();
            range.primitiveCount = static_cast<uint32_t>(shapes.indices.size() / 3);
            mesh.subsets.push_back(GroundSubset(range));
            w.Begin("Resource");
            w.Mesh("Mesh", mesh);
            w.End();
            w.Hierarchy({{-1, "block", {}, {}, 0, {}}, {0, "walls", {}, {0}, 0, {{{170, 0, -330, 60}}}}});
            w.BoundingBox({140, -20, -360}, {200, 20, -300});
        }));
        files->Mount(cString(folder.Path().c_str()), cString("."), 1, true, -1);

        const float grey[4] = {0.4f, 0.42f, 0.45f, 1.0f};
        // The sun high in the south-west, behind the camera's left shoulder.
        BuildSunlitScene({-0.4f, 0.7f, -0.6f}, &grey);
        // As the demo scene's "g_Terrain" sets it.
        *GetTerrainShaderConstants().Single("d_Shore_Height") = 4.0f;
        for (const auto& [name, instance] : {std::pair{"models/terrain/demo_island.mmod", &island},
                                              std::pair{"models/ground_block.mmod", &block}}) {
            cRefPtr<cModelResource> model;
            model.Attach(GetResourceManager()->LoadResource(name));
            ASSERT_TRUE(model) << name << ": " << GetModelRefusal().CStr();
            instance->Attach(model->Instantiate(0));
            ASSERT_TRUE(*instance && (*instance)->GetRoot());
            (*instance)->GetRoot()->SetScene(scene.Get());
            // What the landscape does with every material of its terrain.
            MLandscape::ApplyTerrainShaderConstants((*instance)->GetRoot());
        }

        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(5000.0f);
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        camera->LookAt({60.0f, 150.0f, -720.0f}, {20.0f, 0.0f, -120.0f});
    }

    std::vector<uint32_t> Draw() {
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGroundClear, 1.0f, 0);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    }

    // The average colour of the 5 x 5 pixels round the world point's place on the picture.
    sRgb ColourAt(const std::vector<uint32_t>& pixels, const cVector3& point) {
        const cMatrix4& viewProjection = camera->GetViewProjMatrix();
        cVector4 clip;
        cVector4{point.x, point.y, point.z, 1.0f}.Transform(viewProjection, clip);
        const int32_t x = static_cast<int32_t>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int32_t y = static_cast<int32_t>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
        EXPECT_TRUE(x >= 2 && y >= 2 && x < kWidth - 2 && y < kHeight - 2) << x << ", " << y;
        int32_t sum[3] = {}, count = 0;
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const int32_t px = std::clamp(x + dx, 0, kWidth - 1), py = std::clamp(y + dy, 0, kHeight - 1);
                const uint32_t p = pixels[static_cast<size_t>(py) * kWidth + px];
                sum[0] += static_cast<int32_t>((p >> 16) & 0xFF);
                sum[1] += static_cast<int32_t>((p >> 8) & 0xFF);
                sum[2] += static_cast<int32_t>(p & 0xFF);
                ++count;
            }
        return {sum[0] / count, sum[1] / count, sum[2] / count};
    }

    cTempFolder folder;
    cRefPtr<cCamera> camera;
    cRefPtr<cModelInstance> island, block;
};

// A point on the island's surface.
cVector3 Ground(float x, float z) {
    return {x, island::Height(x, z), z};
}

} // namespace

TEST_F(IslandGroundGlTest, SandGrassAndRockLieByHeightAndSlope) {
    Load();
    if (IsSkipped() || HasFatalFailure()) return;
    // Drawn as from under the waves (no caustics given), where the ground keeps its own colours.
    camera->SetAboveWater(false);
    const std::vector<uint32_t> pixels = Draw();

    enum eGround { kSand, kGrass, kRock };
    const struct {
        const char* where;
        cVector3 point;
        eGround ground;
    } spots[] = {
        // The flanks under the sea: 5 to 12 units down.
        {"south flank under the sea", Ground(0.0f, -300.0f), kSand},
        {"south-west flank under the sea", Ground(-150.0f, -270.0f), kSand},
        {"south-east flank under the sea", Ground(100.0f, -320.0f), kSand},
        // The shallows, 1.5 units down.
        {"south shallows", Ground(0.0f, -280.0f), kSand},
        // The middle slopes, 12 to 25 units up, far from both borders.
        {"south slope", Ground(0.0f, -190.0f), kGrass},
        {"south-west slope", Ground(-120.0f, -170.0f), kGrass},
        {"east slope", Ground(220.0f, -120.0f), kGrass},
        // Round the summit, above 45 units.
        {"summit", Ground(0.0f, -30.0f), kRock},
        {"summit's west shoulder", Ground(-50.0f, -35.0f), kRock},
        // The block: grass on its flat top at 20 units, rock on the upright wall facing the camera.
        {"block top", {170.0f, 20.0f, -330.0f}, kGrass},
        {"block wall", {170.0f, 5.0f, -360.0f}, kRock},
    };
    for (const auto& spot : spots) {
        const sRgb c = ColourAt(pixels, spot.point);
        SCOPED_TRACE(testing::Message() << spot.where << ": " << c.r << ", " << c.g << ", " << c.b);
        EXPECT_EQ(IsSand(c), spot.ground == kSand);
        EXPECT_EQ(IsGrass(c), spot.ground == kGrass);
        EXPECT_EQ(IsRock(c), spot.ground == kRock);
    }
    reference_image::Expect("island_ground", pixels, kWidth, kHeight);

    // From above the waves the ground under the water fades with its depth d into the fog's colour:
    // each channel keeps exp(-0.12 d) of itself and takes the rest of the fog; the dry ground
    // keeps all. The patch of 5 x 5 pixels spans a few tenths of a unit of depth: 6 levels of slack.
    // Without fog (as drawn so far) there is nothing to fade into, and the picture is the same.
    camera->SetAboveWater(true);
    const std::vector<uint32_t> unfogged = Draw();
    EXPECT_EQ(unfogged, pixels) << "no fog, no fade";
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    const float fogColour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    fog->SetFogColor(fogColour);
    camera->SetFogSettings(fog.Get());
    const std::vector<uint32_t> above = Draw();
    camera->SetFogSettings(nullptr);
    for (const auto& spot : spots) {
        const sRgb own = ColourAt(pixels, spot.point), seen = ColourAt(above, spot.point);
        const float keep = spot.point.y < 0.0f ? std::exp(0.12f * spot.point.y) : 1.0f;
        SCOPED_TRACE(testing::Message() << spot.where << " from above, " << -spot.point.y << " under the sea");
        EXPECT_NEAR(seen.r, own.r * keep + 51.0f * (1.0f - keep), 6.0f);
        EXPECT_NEAR(seen.g, own.g * keep + 102.0f * (1.0f - keep), 6.0f);
        EXPECT_NEAR(seen.b, own.b * keep + 153.0f * (1.0f - keep), 6.0f);
    }
}

// The headquarters on its headland off the south-west shore and the airfield's paved runway on
// its graded ground, with the hangars on the apron south of it, placed as the demo scene places
// them (their ground's heights are the island's tests'): the runway is paving (grey), not the
// ground's sand or grass, which lies beside it.
TEST_F(IslandGroundGlTest, TheHeadquartersStandsOnItsHeadlandAndTheRunwayIsPaved) {
    Load();
    if (IsSkipped() || HasFatalFailure()) return;
    block->GetRoot()->SetScene(nullptr);
    std::vector<cRefPtr<cModelInstance>> buildings;
    cMatrix4 turned;
    turned.m[0][0] = -1.0f;
    turned.m[2][2] = -1.0f;
    const struct {
        const char* path;
        cVector3 at;
        bool turned;
    } placed[] = {{"units/commandbuilding/headquarters.mmod", {-270.0f, 4.0f, -260.0f}, true},
                  {"units/hangar/hangar.mmod", {-272.0f, 12.0f, 95.0f}, false},
                  {"units/hangar/hangar.mmod", {-236.0f, 12.0f, 95.0f}, false}};
    for (const auto& p : placed) {
        cRefPtr<cModelResource> model;
        model.Attach(GetResourceManager()->LoadResource(p.path));
        ASSERT_TRUE(model) << p.path << ": " << GetModelRefusal().CStr();
        buildings.emplace_back();
        buildings.back().Attach(model->Instantiate(0));
        c3dNode* root = buildings.back()->GetRoot();
        cMatrix4 m = p.turned ? turned : cMatrix4{};
        m.SetTranslation(p.at);
        root->SetLocalMatrix(m);
        root->SetScene(scene.Get());
    }
    camera->SetAboveWater(false);
    const auto isPaving = [](sRgb c) { return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 18 && !IsSand(c) && !IsGrass(c); };

    // The headland from the sea in the south-west, its building on the crest.
    camera->LookAt({-360.0f, 45.0f, -350.0f}, {-262.0f, 4.0f, -252.0f});
    const std::vector<uint32_t> headland = Draw();
    reference_image::Expect("island_headland", headland, kWidth, kHeight);

    // The airfield from the west, above the embankment's end.
    camera->LookAt({-600.0f, 70.0f, 150.0f}, {-300.0f, 12.0f, 140.0f});
    const std::vector<uint32_t> field = Draw();
    for (const float x : {-470.0f, -380.0f, -250.0f}) {
        const sRgb c = ColourAt(field, {x, island::kRunwayHeight, 145.0f});
        EXPECT_TRUE(isPaving(c)) << x << ": " << c.r << ", " << c.g << ", " << c.b;
    }
    // Beside the strip the graded ground is grass.
    const sRgb beside = ColourAt(field, Ground(-380.0f, 125.0f));
    EXPECT_TRUE(IsGrass(beside)) << beside.r << ", " << beside.g << ", " << beside.b;
    reference_image::Expect("island_airfield", field, kWidth, kHeight);
    for (auto& b : buildings)
        b->GetRoot()->SetScene(nullptr);
}
