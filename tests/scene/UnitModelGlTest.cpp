// The demo's unit models of data/ drawn on llvmpipe from fixed views, through the resource manager,
// their materials, shaders and paint textures, compared with the stored reference images
// (VARDECK_REWRITE_IMAGES=1 rewrites them): a model that breaks, loses a part or its paint shows.
#include "support/TestPaths.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/MeshSubset.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"

namespace {

constexpr int32_t kUnitWidth = 256;
constexpr int32_t kUnitHeight = 192;
constexpr uint32_t kSeaBlue = 0xFF3A5F80;

class UnitModelGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void StartUnits() {
        Start(kUnitWidth, kUnitHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        MountDemoData({"shaderfx\\", "shaderfx\\common\\"});
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
        const float grey[4] = {0.42f, 0.43f, 0.46f, 1.0f};
        BuildSunlitScene({-0.45f, 0.75f, -0.5f}, &grey);
        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(800.0f);
        camera->SetAspect(static_cast<float>(kUnitWidth) / kUnitHeight);
    }
    // Loads the model into the scene in place of the one before.
    c3dNode* Show(const char* path) {
        instances.emplace_back();
        models.emplace_back();
        models.back().Attach(GetResourceManager()->LoadResource(path));
        EXPECT_TRUE(models.back()) << path << ": " << GetModelRefusal().CStr();
        if (!models.back()) return nullptr;
        instances.back().Attach(models.back()->Instantiate(0));
        c3dNode* root = instances.back() ? instances.back()->GetRoot() : nullptr;
        if (root) root->SetScene(scene.Get());
        return root;
    }
    // A turret at a mount of the ship, as the ship's gun entity carries it.
    void Mount(c3dNode* ship, const cVector3& at, bool astern) {
        c3dNode* gun = Show("units/destroyer/destroyer_gun.mmod");
        if (!gun || !ship) return;
        cMatrix4 m;
        if (astern) {
            m.m[0][0] = -1.0f;
            m.m[2][2] = -1.0f;
        }
        m.SetTranslation(at);
        gun->SetLocalMatrix(m);
    }
    std::vector<uint32_t> Draw(const cVector3& eye, const cVector3& target) {
        camera->LookAt(eye, target);
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSeaBlue, 1.0f, 0);
        batches->ResetDrawStatistics();
        batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        batches->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    }
    void TearDown() override {
        for (auto& instance : instances)
            if (instance && instance->GetRoot()) instance->GetRoot()->SetScene(nullptr);
        instances.clear();
        models.clear();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }
    // The share of pixels that differ from the clear colour: how much of the view the model fills.
    static double Covered(const std::vector<uint32_t>& pixels) {
        size_t covered = 0;
        for (uint32_t p : pixels)
            covered += (p & 0xFFFFFF) != (kSeaBlue & 0xFFFFFF) ? 1 : 0;
        return static_cast<double>(covered) / static_cast<double>(pixels.size());
    }

    cRefPtr<cCamera> camera;
    std::vector<cRefPtr<cModelResource>> models;
    std::vector<cRefPtr<cModelInstance>> instances;
};

} // namespace

// The destroyer with its two turrets from behind, from the side and from above.
TEST_F(UnitModelGlTest, DestroyerFromBehindTheSideAndAbove) {
    StartUnits();
    if (IsSkipped()) return;
    c3dNode* ship = Show("units/destroyer/destroyer.mmod");
    ASSERT_NE(ship, nullptr);
    Mount(ship, {0, 5, 38}, false);
    Mount(ship, {0, 5, -40}, true);
    const struct {
        const char* name;
        cVector3 eye, target;
        double least;
    } views[] = {{"unit_destroyer_behind", {-16, 18, -78}, {0, 4, 0}, 0.1},
                 {"unit_destroyer_side", {-110, 14, 8}, {0, 4, 0}, 0.12},
                 {"unit_destroyer_above", {-40, 95, -12}, {0, 0, 0}, 0.1}};
    for (const auto& view : views) {
        const std::vector<uint32_t> pixels = Draw(view.eye, view.target);
        EXPECT_GT(Covered(pixels), view.least) << view.name;
        reference_image::Expect(view.name, pixels, kUnitWidth, kUnitHeight);
    }
}

// The raider is the destroyer under the class's camouflage: the enemy's paints in place of the
// own side's, as the ship's camouflage swaps them on its model.
TEST_F(UnitModelGlTest, RaiderWearsTheEnemysPaint) {
    StartUnits();
    if (IsSkipped()) return;
    c3dNode* ship = Show("units/destroyer/destroyer.mmod");
    ASSERT_NE(ship, nullptr);
    const std::vector<uint32_t> own = Draw({-95, 20, 50}, {0, 4, 0});
    const std::pair<const char*, const char*> remaps[] = {
        {"models/textures/hull_own.dds", "models/textures/hull_enemy.dds"},
        {"models/textures/steel_own.dds", "models/textures/steel_enemy.dds"},
        {"models/textures/deck.dds", "models/textures/steeldeck.dds"}};
    for (const auto& [from, to] : remaps) {
        cRefPtr<cTexture> oldTexture, newTexture;
        oldTexture.Attach(renderer->GetTexture(cString(from)));
        newTexture.Attach(renderer->GetTexture(cString(to)));
        ASSERT_TRUE(oldTexture && newTexture) << to;
        ReplaceTexture(ship, oldTexture.Get(), newTexture.Get());
    }
    const std::vector<uint32_t> raider = Draw({-95, 20, 50}, {0, 4, 0});
    int32_t changed = 0;
    for (size_t i = 0; i < own.size(); ++i)
        changed += (own[i] & 0xFFFFFF) != (raider[i] & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(changed, kUnitWidth * kUnitHeight / 20) << "the paint changed";
    reference_image::Expect("unit_raider", raider, kUnitWidth, kUnitHeight);
}

// A fighter seen from above and ahead, its markings on the wings; the coastal fort from the sea, its
// towers, walls and casemate.
TEST_F(UnitModelGlTest, FighterAndFort) {
    StartUnits();
    if (IsSkipped()) return;
    c3dNode* fighter = Show("units/fighter/fighter.mmod");
    ASSERT_NE(fighter, nullptr);
    // The engine stopped: the still blades show, the turning disc not.
    c3dNode* disc = fighter->FindChild(cString("rotor"), true);
    ASSERT_NE(disc, nullptr);
    disc->SetDissolve(0.0f, true);
    const std::vector<uint32_t> plane = Draw({-9, 8, 11}, {0, 0, 0});
    EXPECT_GT(Covered(plane), 0.1);
    reference_image::Expect("unit_fighter", plane, kUnitWidth, kUnitHeight);
    fighter->SetScene(nullptr);
    c3dNode* fort = Show("units/fort/coastfort.mmod");
    ASSERT_NE(fort, nullptr);
    const std::vector<uint32_t> pixels = Draw({-48, 24, 62}, {0, 4, -7});
    EXPECT_GT(Covered(pixels), 0.15);
    reference_image::Expect("unit_fort", pixels, kUnitWidth, kUnitHeight);
}

// The carrier from astern and above, its deck park of folded fighters on the flight deck, and the
// island's headquarters standing: its ruin ("damage2") is hidden as the land fort hides it.
TEST_F(UnitModelGlTest, CarrierWithItsDeckParkAndTheHeadquarters) {
    StartUnits();
    if (IsSkipped()) return;
    c3dNode* carrier = Show("units/carrier/carrier.mmod");
    ASSERT_NE(carrier, nullptr);
    const std::vector<uint32_t> ship = Draw({-50, 48, -100}, {0, 12, -28});
    EXPECT_GT(Covered(ship), 0.2);
    reference_image::Expect("unit_carrier", ship, kUnitWidth, kUnitHeight);
    carrier->SetScene(nullptr);
    c3dNode* building = Show("units/commandbuilding/headquarters.mmod");
    ASSERT_NE(building, nullptr);
    c3dNode* ruin = building->FindChild(cString("damage2"), true);
    ASSERT_NE(ruin, nullptr);
    ruin->SetDissolve(0.0f, true);
    const std::vector<uint32_t> pixels = Draw({-30, 24, -40}, {0, 5, 0});
    EXPECT_GT(Covered(pixels), 0.15);
    reference_image::Expect("unit_headquarters", pixels, kUnitWidth, kUnitHeight);
}
