#include "render/shadow/ShadowBufferPass.h"

#include "support/TestPaths.h"
#include "core/thread/JobBatch.h"
#include "files/FileSystemX86.h"
#include "render/RenderBatchManager.h"
#include "render/RenderTargetSet.h"
#include "render/Texture.h"
#include "render/batches/RenderBatch.h"
#include "render/batches/RenderItem.h"
#include "render/resources/D3DTexture2D.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "render/shadow/ShadowViewPreparer.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "support/BatchItems.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace {

// A node that hands the batch one item per traversal and records the threads that walked it.
class cCountingNode : public c3dNode {
public:
    explicit cCountingNode(const cString& name) : c3dNode(name) {}
    void Render(cRenderContext* context, float lod, float dissolve, int32_t clipCode) override {
        if (context && context->batch) {
            cRenderItem* item = cRenderItemArray::Get().Claim();
            item->Set(0.0f, nullptr, nullptr, this, context->camera.Get(), 1.0f, 1.0f, 0, 0.0f);
            context->AddItem(item);
            ++visits;
        }
        c3dNode::Render(context, lod, dissolve, clipCode);
    }
    std::atomic<int> visits{0};
};

struct ShadowPassFixture : ::testing::Test {
    cScriptedRenderer s;
    cShadowDepthTarget* target = nullptr; // owned by the registry
    cRefPtr<cScene> scene;
    cRefPtr<cLightSet> lights;
    cRefPtr<cDirectionalLight> sun;
    cRefPtr<cShadowBufferPass> pass;
    cRefPtr<cCamera> view;

    ShadowPassFixture() {
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
        target = new cShadowDepthTarget(2048, 2048);
        scene.Attach(new cScene(cString("world")));
        lights.Attach(new cLightSet(cString("lights")));
        sun.Attach(new cDirectionalLight(cString("sun")));
        sun->SetDirection({0.0f, 1.0f, 0.0f});
        lights->AddNode(sun.Get());
        scene->SetLightSet(lights.Get());
        sun->AddRef(); // the scene's tree takes a reference of its own
        sun->SetScene(scene.Get());
        view.Attach(new cCamera(cString("view")));
        view->LookAt({0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 100.0f});
    }
    ~ShadowPassFixture() override {
        GetRenderBatchManager()->DeleteAll();
        if (pass) sun->SetShadowPass(nullptr);
    }
    void MakePass(bool shadowsOn) {
        target->CreateTextures(shadowsOn);
        pass.Attach(cShadowBufferPass::Create(sun.Get()));
        sun->SetShadowPass(pass.Get());
    }
    // A node in the scene's tree, drawn by the shadow cameras.
    cCountingNode* AddNode(const cVector3& at) {
        auto* node = new cCountingNode(cString("caster"));
        node->SetPosition(at);
        node->SetScene(scene.Get());
        return node;
    }
    std::vector<cRenderBatch*> Batches() const {
        std::vector<cRenderBatch*> found;
        cRenderBatchManager* manager = GetRenderBatchManager();
        for (int32_t i = 0; i < manager->GetBatchCount(); ++i)
            found.push_back(manager->GetBatch(i));
        return found;
    }
};

// Records the views the shadow pass asks to be prepared; registered while it exists.
class cRecordingPreparer : public cShadowViewPreparer {
public:
    cRecordingPreparer() { SetCurrent(this); }
    ~cRecordingPreparer() override { SetCurrent(nullptr); }
    void PrepareShadowView(cCamera* view) override { views.push_back(view); }
    std::vector<cCamera*> views;
};

bool IsIdentity(const cMatrix4& m) {
    return m == cMatrix4::Identity();
}

} // namespace

TEST_F(ShadowPassFixture, ShadowsOffLeaveIdentityMatricesAndTheWhiteTexture) {
    MakePass(false);
    EXPECT_EQ(pass->GetScene(), scene.Get());
    EXPECT_EQ(pass->GetClipDistance(), 30000.0f);
    for (int32_t split = 0; split < cShadowBufferPass::kSplits; ++split) {
        const std::string name = "ShadowBufferCamera" + std::to_string(split);
        EXPECT_STREQ(pass->GetSplitCamera(split)->GetName().CStr(), name.c_str());
        EXPECT_EQ(pass->GetSplitCamera(split)->GetPassIndex(), 2);
        EXPECT_EQ(pass->GetSplitCamera(split)->GetClearFlags(), 2u);
    }
    // A fit from an earlier frame is reset by the next Render, shadows on or not.
    pass->SetViewCamera(view.Get());
    pass->SetLightDir({0.0f, 0.8f, 0.6f});
    ASSERT_TRUE(pass->FitSplitCamera(5.0f, 35.0f, 0));
    pass->SetViewCamera(nullptr);
    EXPECT_FALSE(IsIdentity(pass->GetTexMatrix(0)));
    AddNode({0.0f, 0.0f, 20.0f});
    pass->Render(view.Get());
    for (int32_t split = 0; split < cShadowBufferPass::kSplits; ++split) {
        EXPECT_TRUE(IsIdentity(pass->GetViewProj(split)));
        EXPECT_TRUE(IsIdentity(pass->GetTexMatrix(split)));
    }
    EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);
    ASSERT_NE(pass->GetShadowTexture(), nullptr);
    EXPECT_STREQ(pass->GetShadowTexture()->GetName().CStr(), "white.tga");
    EXPECT_EQ(pass->GetShadowColorTexture(), pass->GetShadowTexture());
    // Switched on later: the depth target's textures.
    target->SetEnabled(true);
    EXPECT_EQ(pass->GetShadowTexture(), static_cast<cTexture*>(target->GetDepthTexture()));
}

TEST_F(ShadowPassFixture, TheSunIsKeptAtLeast25DegreesOffTheHorizon) {
    struct {
        cVector3 direction;
        cVector3 beforeNormalising;
    } const cases[] = {
        {{1.0f, 0.1f, 0.0f}, {0.99503719f, 0.46630766f, 0.0f}},   // raised
        {{1.0f, -0.1f, 0.0f}, {0.99503719f, -0.46630766f, 0.0f}}, // lowered
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},                 // overhead: unchanged
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.46630766f, 0.0f}},          // no direction: straight up
    };
    for (const auto& c : cases) {
        sun->SetDirection(c.direction);
        cVector3 expected;
        Vec3NormalizeTo(expected, c.beforeNormalising);
        const cVector3 got = cShadowBufferPass::SteepenedLightDirection(sun.Get());
        EXPECT_NEAR(got.x, expected.x, 1e-6f);
        EXPECT_NEAR(got.y, expected.y, 1e-6f);
        EXPECT_NEAR(got.z, expected.z, 1e-6f);
    }
    // Any other light shines straight down.
    cRefPtr<cLight> other;
    other.Attach(new cLight(cString("lamp")));
    EXPECT_EQ(cShadowBufferPass::SteepenedLightDirection(other.Get()), (cVector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(cShadowBufferPass::SteepenedLightDirection(nullptr), (cVector3{0.0f, 1.0f, 0.0f}));

    MakePass(true);
    sun->SetDirection({1.0f, 0.1f, 0.0f});
    pass->Render(view.Get());
    EXPECT_EQ(pass->GetLightDir(), cShadowBufferPass::SteepenedLightDirection(sun.Get()));
}

TEST_F(ShadowPassFixture, SplitViewportBias) {
    MakePass(true);
    const float texel = 0.5f / 2048.0f;
    const float expected[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int32_t split = 0; split < cShadowBufferPass::kSplits; ++split) {
        const cMatrix4& bias = pass->GetViewportBias(split);
        EXPECT_FLOAT_EQ(bias.m[0][0], 0.25f);
        EXPECT_FLOAT_EQ(bias.m[1][1], -0.25f);
        EXPECT_FLOAT_EQ(bias.m[2][2], 1.0f);
        EXPECT_FLOAT_EQ(bias.m[3][0], expected[split][0] + texel);
        EXPECT_FLOAT_EQ(bias.m[3][1], expected[split][1] + texel);
        EXPECT_FLOAT_EQ(bias.m[3][3], 1.0f);
    }
}

TEST_F(ShadowPassFixture, FourShadowBatchesCollectedOnThePoolOrTheCaller) {
    MakePass(true);
    std::vector<cCountingNode*> nodes;
    for (int i = 0; i < 40; ++i)
        nodes.push_back(AddNode({static_cast<float>(i % 8) * 4.0f - 16.0f, 0.0f, 10.0f + (i / 8) * 60.0f}));
    std::vector<size_t> itemCounts[2];
    for (bool pooled : {true, false}) {
        cShadowBufferPass::multiThreaded = pooled;
        pass->Render(view.Get());
        const std::vector<cRenderBatch*> batches = Batches();
        ASSERT_EQ(batches.size(), 4u);
        for (int32_t split = 0; split < 4; ++split) {
            const cRenderBatch* batch = batches[static_cast<size_t>(split)];
            EXPECT_STREQ(batch->GetTag().CStr(), "SHBU");
            EXPECT_EQ(batch->GetClearParams()[0], 0);
            EXPECT_EQ(batch->GetClearParams()[1], 98);
            EXPECT_EQ(batch->GetClearParams()[2], 30);
            EXPECT_EQ(batch->GetContext()->camera.Get(), pass->GetSplitCamera(split));
            EXPECT_EQ(batch->GetContext()->referenceCamera.Get(), view.Get());
            EXPECT_EQ(batch->GetContext()->targets.Get(), pass->GetSplitTargetSet(split));
            const float splitFars[4] = {35.0f, 100.0f, 300.0f, 1000.0f};
            EXPECT_EQ(pass->GetSplitFar(split), splitFars[split]);
            EXPECT_FALSE(IsIdentity(pass->GetTexMatrix(split)));
            itemCounts[pooled ? 0 : 1].push_back(BatchItems(*batch).size());
        }
        GetRenderBatchManager()->DeleteAll();
    }
    cShadowBufferPass::multiThreaded = true;
    // Forty casters are too few to be worth waking the workers.
    EXPECT_FALSE(pass->RanOnPool());
    EXPECT_EQ(itemCounts[0], itemCounts[1]);
    // Every node was visited by the splits whose cameras see it, at least one each.
    size_t total = 0;
    for (size_t count : itemCounts[0])
        total += count;
    EXPECT_GE(total, nodes.size());
}

TEST_F(ShadowPassFixture, PooledPartsGiveEachBatchTheSingleThreadOrder) {
    MakePass(true);
    // Roots of different sizes (0 to 5 children), so that the parts are cut by node counts and
    // some hold far more roots than others; spread over the four splits' ranges.
    for (int i = 0; i < 300; ++i) {
        cCountingNode* root = AddNode({static_cast<float>(i % 10) * 6.0f - 30.0f, 0.0f, 8.0f + i * 3.0f});
        for (int c = 0; c < i % 6; ++c) {
            auto* child = new cCountingNode(cString("part"));
            child->SetPosition({0.0f, 1.0f + c, 0.0f});
            child->SetParent(root);
        }
    }
    struct sSeen {
        const c3dNode* node;
        float depth;
        bool operator==(const sSeen&) const = default;
    };
    std::vector<std::vector<sSeen>> seen[2];
    // Parts of 64 nodes: each split's walk is cut as far as the threads allow.
    const uint32_t nodesPerPart = cShadowBufferPass::nodesPerPart;
    cShadowBufferPass::nodesPerPart = 64;
    const int32_t threads = GetJobBatch()->WorkerCount() + 1;
    for (bool pooled : {false, true}) {
        cShadowBufferPass::multiThreaded = pooled;
        pass->Render(view.Get());
        EXPECT_EQ(pass->RanOnPool(), pooled && threads > 1);
        if (pooled && threads >= 2 * cShadowBufferPass::kSplits) {
            EXPECT_GT(pass->GetPartCount(), 1);
        }
        EXPECT_LE(pass->GetPartCount() * cShadowBufferPass::kSplits, std::max(threads, cShadowBufferPass::kSplits));
        if (!pooled) {
            EXPECT_EQ(pass->GetPartCount(), 1);
        }
        for (const cRenderBatch* batch : Batches()) {
            std::vector<sSeen>& items = seen[pooled].emplace_back();
            for (const cRenderItem* item : BatchItems(*batch))
                items.push_back({item->node, item->depth});
        }
        GetRenderBatchManager()->DeleteAll();
    }
    cShadowBufferPass::multiThreaded = true;
    cShadowBufferPass::nodesPerPart = nodesPerPart;
    ASSERT_EQ(seen[0].size(), 4u);
    EXPECT_GT(seen[0][3].size(), 100u);
    for (size_t split = 0; split < 4; ++split)
        EXPECT_TRUE(seen[0][split] == seen[1][split]) << split;
}

// The four "SHBU" batches are the pass's own, taken up again each frame and recycled by the
// manager after drawing; while the manager keeps last frame's for its refresh thread, a frame gets
// new ones, and a pass that goes while its batches are listed leaves them to the manager.
TEST_F(ShadowPassFixture, TheSplitBatchesAreMadeOnceAndRecycled) {
    MakePass(true);
    AddNode({0.0f, 0.0f, 20.0f});
    cRenderBatchManager* manager = GetRenderBatchManager();
    pass->Render(view.Get());
    const std::vector<cRenderBatch*> first = Batches();
    ASSERT_EQ(first.size(), 4u);
    manager->RenderAll();
    EXPECT_EQ(manager->GetBatchCount(), 0);
    for (const cRenderBatch* batch : first) {
        EXPECT_EQ(batch->GetScene(), nullptr);
        EXPECT_TRUE(BatchItems(*batch).empty());
    }
    pass->Render(view.Get());
    const std::vector<cRenderBatch*> second = Batches();
    EXPECT_EQ(second, first);
    for (int32_t split = 0; split < 4; ++split) {
        const cRenderBatch* batch = second[static_cast<size_t>(split)];
        EXPECT_STREQ(batch->GetTag().CStr(), "SHBU");
        EXPECT_EQ(batch->GetClearParams()[1], 98);
        EXPECT_EQ(batch->GetScene(), scene.Get());
        EXPECT_EQ(batch->GetContext()->camera.Get(), pass->GetSplitCamera(split));
        EXPECT_EQ(batch->GetContext()->referenceCamera.Get(), view.Get());
        EXPECT_EQ(batch->GetContext()->targets.Get(), pass->GetSplitTargetSet(split));
        EXPECT_EQ(batch->GetContext()->batch, batch);
    }
    EXPECT_EQ(BatchItems(*second[0]).size(), 1u);

    manager->SetMode(1);
    pass->Render(view.Get());
    const std::vector<cRenderBatch*> kept = Batches();
    ASSERT_EQ(kept.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(kept[i], first[i]);
        EXPECT_NE(kept[i + 4], first[i]);
        EXPECT_STREQ(kept[i + 4]->GetTag().CStr(), "SHBU");
        EXPECT_EQ(kept[i + 4]->GetClearParams()[2], 30);
    }
    sun->SetShadowPass(nullptr);
    pass.Reset();
    EXPECT_EQ(manager->GetBatchCount(), 8);
    manager->DeleteAll();
    manager->SetMode(0);
}

TEST_F(ShadowPassFixture, UnderwaterViewsClipTheSplitsAtTwoMetres) {
    MakePass(true);
    struct {
        float height;
        bool clipped;
    } const cases[] = {{-6.0f, true}, {-5.0f, false}, {10.0f, false}};
    for (const auto& c : cases) {
        view->LookAt({0.0f, c.height, 0.0f}, {0.0f, c.height, 100.0f});
        pass->Render(view.Get());
        for (int32_t split = 0; split < 4; ++split) {
            cCamera* camera = pass->GetSplitCamera(split);
            EXPECT_EQ((camera->CameraFlags() & cCamera::kClipPlaneSet) != 0, c.clipped) << c.height;
            if (!c.clipped) continue;
            EXPECT_EQ(camera->GetClipPlane().normal, (cVector3{0.0f, -1.0f, 0.0f}));
            EXPECT_EQ(camera->GetClipPlane().SignedDistance({0.0f, 2.0f, 0.0f}), 0.0f);
        }
        GetRenderBatchManager()->DeleteAll();
    }
}

TEST_F(ShadowPassFixture, BoxShadowsUseTheWholeTarget) {
    MakePass(true);
    cCountingNode* node = AddNode({0.0f, 0.0f, 0.0f});
    pass->QueueBoxShadow(view.Get(), {-50.0f, -10.0f, -50.0f}, {50.0f, 30.0f, 50.0f});
    for (int32_t split = 0; split < 4; ++split)
        EXPECT_EQ(pass->GetSplitFar(split), 100.0f * static_cast<float>(split + 1));
    std::vector<cRenderBatch*> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_STREQ(batches[0]->GetTag().CStr(), "SHBU");
    EXPECT_EQ(batches[0]->GetClearParams()[1], 98);
    EXPECT_EQ(batches[0]->GetContext()->targets.Get(), pass->GetWholeTargetSet());
    EXPECT_EQ(pass->GetSplitCamera(0)->GetViewport(), pass->GetWholeViewport());
    EXPECT_EQ(node->visits, 1);
    // The texture matrix maps onto the whole target: the box's centre lands near the middle.
    cVector4 centre;
    cVector4{0.0f, 10.0f, 0.0f, 1.0f}.Transform(pass->GetTexMatrix(0), centre);
    EXPECT_NEAR(centre.x / centre.w, 0.5f, 0.01f);
    EXPECT_NEAR(centre.y / centre.w, 0.5f, 0.01f);
    GetRenderBatchManager()->DeleteAll();

    // The cockpit's node alone, drawn into a batch of its own at once.
    cCountingNode* cockpit = AddNode({0.0f, 0.0f, 0.0f});
    pass->RenderObjectShadow(cockpit, view.Get(), {-2.0f, 8.0f, -2.0f}, {2.0f, 12.0f, 2.0f});
    batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(cockpit->visits, 1);
    EXPECT_EQ(node->visits, 1);
    EXPECT_EQ(batches[0]->GetClearParams()[2], 30);
    GetRenderBatchManager()->DeleteAll();

    // A cockpit of radius 0 cannot be fitted: nothing is drawn, the matrices stay at identity.
    pass->RenderObjectShadow(cockpit, view.Get(), {0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);
    EXPECT_TRUE(IsIdentity(pass->GetTexMatrix(0)));
    EXPECT_TRUE(IsIdentity(pass->GetViewProj(0)));
}

TEST_F(ShadowPassFixture, TheRegisteredPreparerGetsEveryViewThePassDraws) {
    cRecordingPreparer preparer;
    MakePass(false);
    pass->Render(view.Get()); // shadows off: nothing is drawn, nothing prepared
    EXPECT_TRUE(preparer.views.empty());

    target->SetEnabled(true);
    pass->Render(view.Get());
    cCountingNode* cockpit = AddNode({0.0f, 0.0f, 0.0f});
    pass->RenderObjectShadow(cockpit, view.Get(), {-2.0f, 8.0f, -2.0f}, {2.0f, 12.0f, 2.0f});
    pass->QueueBoxShadow(view.Get(), {-50.0f, -10.0f, -50.0f}, {50.0f, 30.0f, 50.0f});
    // A box that cannot be fitted draws nothing and prepares nothing.
    pass->QueueBoxShadow(view.Get(), {0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    EXPECT_EQ(preparer.views, (std::vector<cCamera*>{view.Get(), view.Get(), view.Get()}));
}
