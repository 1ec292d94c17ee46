#include "render/RenderBatchManager.h"

#include "files/FileSystemX86.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderRefreshThread.h"
#include "render/Texture.h"
#include "render/batches/ItemSubset.h"
#include "render/batches/RenderBatch.h"
#include "render/pipes/InstanceGroup.h"
#include "render/resources/D3DTexture2D.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/RenderPipe.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// A batch that counts its draws.
class cCountingBatch : public cRenderBatch {
public:
    cCountingBatch(cScene* scene, cCamera* camera, int32_t* deleted, int32_t* renders)
        : cRenderBatch(scene, camera, nullptr), deleted(deleted), renders(renders) {}
    ~cCountingBatch() override { ++*deleted; }
    void Render() override { ++*renders; }
    int32_t* deleted;
    int32_t* renders;
};

struct BatchFixture : ::testing::Test {
    cScriptedRenderer s;
    cRefPtr<cScene> scene;
    cRefPtr<cCamera> camera;
    cRenderBatchManager* manager = GetRenderBatchManager();

    BatchFixture() {
        scene.Attach(new cScene("s"));
        camera.Attach(new cCamera("c"));
        camera->SetPassIndex(0);
    }
    ~BatchFixture() override { manager->DeleteAll(); }

    cRenderItem* Item(float dissolve, float depth) {
        cRenderItem* item = cRenderItemArray::Get().Claim();
        item->Set(0.0f, nullptr, nullptr, nullptr, camera.Get(), dissolve, depth, 0);
        return item;
    }
};

// Boxes on instancing shaders in the scene, and a batch its maker keeps from frame to frame.
struct InstancedBatchFixture : BatchFixture {
    cTempFolder folder;
    std::unique_ptr<cRenderBatch> batch;

    InstancedBatchFixture() {
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        folder.Write("shaderfx/many.shfx", "Shader = { InstanceGenerator = \"generic\" }\n");
        folder.Write("shaderfx/other.shfx", "Shader = { InstanceGenerator = \"generic\" }\n");
        batch = std::make_unique<cRenderBatch>(scene.Get(), camera.Get(), nullptr);
        batch->SetReused(true);
    }
    ~InstancedBatchFixture() override { manager->DeleteAll(); }
    static c3dObject* Box(const char* shader) {
        return CreateMeshObject(cString("box"), cString("pf43.mvfm"), cString(shader), 4, 8, 12, 36);
    }
    c3dObject* AddBox() {
        c3dObject* box = Box("shaderfx/many.mshd");
        box->SetScene(scene.Get()); // the scene holds it
        return box;
    }
    // The frame's collection into the kept batch.
    void Collect() {
        batch->Reset(scene.Get(), camera.Get(), camera.Get(), nullptr);
        manager->AppendBatch(batch.get(), true);
    }
    // The group the box's subset was collected into this frame.
    const cInstanceGroup* GroupOf(c3dObject* box) const {
        const cPipeData* data = box->GetMesh()->GetSubset(0)->GetPipeData();
        for (const cInstanceGroup* group : batch->GetActiveGroups())
            if (group->pipeData.Get() == data) return group;
        return nullptr;
    }
    c3dObject* InstancedOf(c3dObject* box) const {
        const cInstanceGroup* group = GroupOf(box);
        return group ? group->instancedObjects[0] : nullptr;
    }
};

} // namespace

// A reused batch keeps the instancing groups every frame uses, with their instanced objects, but
// counts, lists and draws start anew each frame; the objects follow their source's material and
// shader; a group a frame did not use is dropped.
TEST_F(InstancedBatchFixture, KeptGroupsStartEachFrameEmptyAndFollowTheirSource) {
    c3dObject* a = AddBox();
    c3dObject* twin = static_cast<c3dObject*>(a->Clone(0, nullptr)); // the same subset: a's group
    twin->SetScene(scene.Get());
    c3dObject* b = AddBox();
    Collect();
    ASSERT_EQ(batch->GetActiveGroups().size(), 2u);
    ASSERT_NE(InstancedOf(a), nullptr);
    // Held, so that no later object can take their addresses.
    cRefPtr<c3dObject> firstA(InstancedOf(a)), firstB(InstancedOf(b));
    EXPECT_EQ(FirstSubset(firstA.Get())->GetInstanceCount(), 2);
    EXPECT_EQ(batch->GetPipe(0)->GetItemCount(), 2);
    manager->RenderAll();
    EXPECT_TRUE(batch->GetActiveGroups().empty());
    EXPECT_EQ(batch->GetPipe(0)->GetItemCount(), 0);

    // b out of view; a's material gets a texture.
    b->SetPassMask(0x2);
    cRefPtr<cD3DTexture2D> texture;
    texture.Attach(s.renderer->CreateTexture(4, 4, 1, D3DFMT_A8R8G8B8, 0));
    a->GetMesh()->GetSubset(0)->GetMaterial()->SetTexture(0, texture.Get());
    Collect();
    ASSERT_EQ(batch->GetActiveGroups().size(), 1u);
    EXPECT_EQ(InstancedOf(a), firstA.Get());
    EXPECT_EQ(FirstSubset(firstA.Get())->GetInstanceCount(), 2);
    EXPECT_EQ(GroupOf(a)->counts[0], 2);
    EXPECT_EQ(GroupOf(a)->itemLists[0].size(), 2u);
    EXPECT_EQ(FirstSubset(firstA.Get())->GetMaterial()->GetTexture(0), static_cast<cTexture*>(texture.Get()));
    EXPECT_EQ(batch->GetPipe(0)->GetItemCount(), 1);
    manager->RenderAll();

    // b back: its group was dropped, so its object is new. a's shader swapped: rebuilt on it.
    b->SetPassMask(0xFFFFFFFFu);
    cRefPtr<c3dObject> other;
    other.Attach(Box("shaderfx/other.mshd"));
    cShaderDefinition* otherShader = other->GetMesh()->GetSubset(0)->GetMaterial()->GetShaderDefinition();
    a->GetMesh()->GetSubset(0)->GetMaterial()->SetShaderDefinition(otherShader);
    Collect();
    ASSERT_EQ(batch->GetActiveGroups().size(), 2u);
    ASSERT_NE(InstancedOf(b), nullptr);
    EXPECT_NE(InstancedOf(b), firstB.Get());
    ASSERT_NE(InstancedOf(a), nullptr);
    EXPECT_NE(InstancedOf(a), firstA.Get());
    EXPECT_EQ(FirstSubset(InstancedOf(a))->GetMaterial()->GetShaderDefinition(), otherShader);
    EXPECT_EQ(FirstSubset(InstancedOf(a))->GetInstanceCount(), 2);
    manager->RenderAll();
}

TEST_F(BatchFixture, ParallelSortOnlyWhenBothPipesHoldMoreThanFiftyAndNotThreaded) {
    struct {
        int32_t opaque, blended;
        bool threaded;
        bool parallel;
    } const cases[] = {{51, 50, false, false}, {50, 51, false, false}, {51, 51, false, true}, {60, 60, true, false}};
    for (const auto& c : cases) {
        s.renderer->BeginFrame();
        manager->AddBatch(scene.Get(), camera.Get(), nullptr, cString("X"));
        cRenderBatch* batch = manager->GetBatch(0);
        for (int32_t i = 0; i < c.opaque; ++i)
            manager->AddItemToLast(Item(1.0f, static_cast<float>(i + 1)));
        for (int32_t i = 0; i < c.blended; ++i)
            manager->AddItemToLast(Item(0.5f, static_cast<float>(i + 1)));
        ASSERT_EQ(batch->GetPipe(0)->GetItemCount(), c.opaque);
        ASSERT_EQ(batch->GetPipe(1)->GetItemCount(), c.blended);
        s.renderer->SetThreadedMode(c.threaded);
        batch->Render();
        s.renderer->SetThreadedMode(false);
        EXPECT_EQ(batch->SortedInParallel(), c.parallel) << c.opaque << " " << c.blended << " " << c.threaded;
        // Both pipes end sorted either way: opaque near to far, blended far to near.
        for (int32_t i = 1; i < c.opaque; ++i)
            EXPECT_LT(batch->GetPipe(0)->GetItem(i - 1)->depth, batch->GetPipe(0)->GetItem(i)->depth);
        for (int32_t i = 1; i < c.blended; ++i)
            EXPECT_GT(batch->GetPipe(1)->GetItem(i - 1)->depth, batch->GetPipe(1)->GetItem(i)->depth);
        manager->RenderAll();
        s.renderer->EndFrame();
        EXPECT_EQ(manager->GetBatchCount(), 0);
    }
}

TEST_F(BatchFixture, LoadingModeKeepsBatchesUntilModeZero) {
    int32_t deleted = 0, firstRenders = 0, secondRenders = 0;
    auto* first = new cCountingBatch(scene.Get(), camera.Get(), &deleted, &firstRenders);
    auto* second = new cCountingBatch(scene.Get(), camera.Get(), &deleted, &secondRenders);
    manager->SetMode(1);
    manager->AppendBatch(first, false);
    manager->AppendBatch(second, false);
    manager->RenderAll();
    manager->RenderAll();
    EXPECT_EQ(firstRenders, 2);
    EXPECT_EQ(secondRenders, 2);
    EXPECT_EQ(manager->GetBatchCount(), 2);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(manager->GetCurrentContext(), nullptr);
    manager->SetMode(0);
    manager->RenderAll();
    EXPECT_EQ(firstRenders + secondRenders, 6);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(manager->GetBatchCount(), 0);
}

TEST_F(BatchFixture, LeavingModeTwoStopsTheRefreshThreadAndModeOneDoesNot) {
    struct {
        int32_t from;
        bool stops;
    } const cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        s.renderer->StartRefreshThread([](uint32_t) {}, 0, 30);
        ASSERT_NE(s.renderer->GetRefreshThread(), nullptr);
        manager->SetMode(c.from);
        manager->SetMode(0);
        ASSERT_NE(s.renderer->GetRefreshThread(), nullptr);
        EXPECT_EQ(s.renderer->GetRefreshThread()->IsEnabled(), !c.stops) << c.from;
        s.renderer->StopRefreshThread();
    }
}

TEST_F(BatchFixture, NodeBatchOfANodeOutsideTheCameraPassesIsEmpty) {
    cRefPtr<c3dNode> node;
    node.Attach(new c3dNode("n"));
    node->SetPassMask(0x2); // the camera draws pass 0 only
    cRenderBatch* batch = manager->AddNodeBatch(scene.Get(), camera.Get(), nullptr, node.Get());
    EXPECT_EQ(manager->GetBatchCount(), 1);
    EXPECT_STREQ(batch->GetTag().CStr(), "X");
    EXPECT_EQ(batch->GetPipe(0)->GetItemCount() + batch->GetPipe(1)->GetItemCount(), 0);
}

TEST_F(BatchFixture, RenderLastDrawsAndRemovesOnlyTheLastBatch) {
    int32_t deleted = 0, firstRenders = 0, lastRenders = 0;
    auto* first = new cCountingBatch(scene.Get(), camera.Get(), &deleted, &firstRenders);
    auto* last = new cCountingBatch(scene.Get(), camera.Get(), &deleted, &lastRenders);
    manager->AppendBatch(first, false);
    manager->AppendBatch(last, false);
    manager->SetLastClearParams(1, 2, 3);
    EXPECT_EQ(last->GetClearParams()[2], 3);
    manager->RenderLast();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(lastRenders, 1);
    EXPECT_EQ(firstRenders, 0);
    EXPECT_EQ(manager->GetBatchCount(), 1);
    EXPECT_EQ(manager->GetBatch(0), first);
    // The first batch counts into this test's locals: it goes before they do, not in the fixture.
    manager->DeleteAll();
    EXPECT_EQ(deleted, 2);
}

TEST_F(BatchFixture, PipesGoBackToThePoolAndComeOutEmpty) {
    cRenderPipePool& pool = cRenderPipePool::Get();
    manager->AddBatch(scene.Get(), camera.Get(), nullptr, cString("X"));
    manager->AddItemToLast(Item(1.0f, 1.0f));
    const int32_t freeBefore = pool.FreeCount();
    manager->DeleteAll();
    EXPECT_EQ(pool.FreeCount(), freeBefore + 2);
    cRenderBatch* again = manager->AddBatch(scene.Get(), camera.Get(), nullptr, cString("X"));
    EXPECT_EQ(pool.FreeCount(), freeBefore);
    EXPECT_EQ(again->GetPipe(0)->GetItemCount(), 0);
    EXPECT_EQ(again->GetPipe(0)->RefCount(), 1);
}

TEST_F(BatchFixture, SortSettingOffLeavesThePipeInItsOrder) {
    manager->SetPipeSortSettings(1, 0, 7);
    EXPECT_EQ(manager->GetPipeSortSettings(1).value, 7);
    cRenderBatch* batch = manager->AddBatch(scene.Get(), camera.Get(), nullptr, cString("X"));
    manager->AddItemToLast(Item(0.5f, 1.0f));
    manager->AddItemToLast(Item(0.5f, 9.0f));
    batch->GetPipe(1)->Sort(1);
    EXPECT_EQ(batch->GetPipe(1)->GetItem(0)->depth, 1.0f);
    manager->SetPipeSortSettings(1, 1, 0);
    batch->GetPipe(1)->Sort(1);
    EXPECT_EQ(batch->GetPipe(1)->GetItem(0)->depth, 9.0f);
}

TEST_F(BatchFixture, DebugLabelsInViewArePlacedOnTheGridAndTheQueueEmpties) {
    // The camera stands at (0, 100, 0) looking along +z.
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    manager->AddDebugLabel({0.0f, 100.0f, 50.0f}, cString("centre"));
    manager->AddDebugLabel({0.0f, 100.0f, -50.0f}, cString("behind"));
    manager->AddDebugLabel({0.0f, 100.0f, 0.0f}, cString("at the eye")); // w = 0
    manager->AddDebugLabel({5000.0f, 100.0f, 50.0f}, cString("aside"));
    manager->AddDebugLabel({0.0f, 100.0f, 50.0f}, cString());
    // With a 90 degree view of aspect 1, a point 50 ahead, 25 right and 12.5 up stands at
    // (0.5, 0.25) of the view: (0.5 x 0.5 + 0.5) x 1024 = 768 across, (0.25 x -0.5 + 0.5) x 768 = 288
    // down. Just inside the far plane it still shows; just inside the near plane too.
    camera->SetFov(1.5707964f);
    camera->SetAspect(1.0f);
    manager->AddDebugLabel({25.0f, 112.5f, 50.0f}, cString("up right"));
    manager->AddDebugLabel({0.0f, 100.0f, 999.0f}, cString("far"));
    manager->AddDebugLabel({0.0f, 100.0f, 1001.0f}, cString("past far"));
    manager->AddDebugLabel({0.0f, 100.0f, 0.9f}, cString("before near"));
    manager->FlushDebugLabels(camera.Get());
    const auto& printed = manager->GetPrintedLabels();
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_STREQ(printed[0].text.CStr(), "centre");
    EXPECT_EQ(printed[0].x, 512);
    EXPECT_EQ(printed[0].y, 384);
    EXPECT_EQ(printed[1].text.Length(), 0);
    EXPECT_STREQ(printed[2].text.CStr(), "up right");
    EXPECT_EQ(printed[2].x, 768);
    EXPECT_EQ(printed[2].y, 288);
    EXPECT_STREQ(printed[3].text.CStr(), "far");
    EXPECT_EQ(manager->GetDebugLabelCount(), 0);
}

TEST(RenderPipeOrder, OpaqueKeysGroupByStateThenFrontToBack) {
    // Priority outranks any depth; a negative depth sorts after the non-negative ones of its state.
    EXPECT_LT(OpaqueSortKey(0, 0, 0, 1e6f), OpaqueSortKey(1, 0, 0, 0.0f));
    EXPECT_LT(OpaqueSortKey(0, 5, 3, 10.0f), OpaqueSortKey(0, 5, 3, 11.9f) + 0);
    EXPECT_EQ(OpaqueSortKey(0, 5, 3, 10.0f), OpaqueSortKey(0, 5, 3, 10.9f));
    EXPECT_LT(OpaqueSortKey(0, 5, 3, 1e6f), OpaqueSortKey(0, 5, 3, -1.0f));
    EXPECT_LT(OpaqueSortKey(0, 5, 3, -1.0f), OpaqueSortKey(0, 5, 4, 0.0f));
    EXPECT_LT(OpaqueSortKey(0, 4, 255, 0.0f), OpaqueSortKey(0, 5, 0, 0.0f));
    // Fields are masked to their widths.
    EXPECT_EQ(OpaqueSortKey(64, 4096, 256, 0.0f), OpaqueSortKey(0, 0, 0, 0.0f));
    EXPECT_EQ(OpaqueSortKey(1, 0, 0, 0.0f), uint64_t{1} << (37 + 20));
}

TEST(RenderPipeOrder, BlendedByPriorityThenFarToNear) {
    EXPECT_TRUE(BlendedBefore(0, 1.0f, 1, 100.0f));
    EXPECT_TRUE(BlendedBefore(1, 100.0f, 1, 1.0f));
    EXPECT_FALSE(BlendedBefore(1, 1.0f, 1, 1.0f));
}

// The shadow splits claim items on several threads at once, each from runs of its own: no record
// is handed out twice within a frame, and after Reset the records are claimed afresh.
TEST(RenderItemClaims, ThreadsNeverShareARecordAndResetStartsOver) {
    cRenderItemArray& array = cRenderItemArray::Get();
    array.Reset();
    constexpr int kThreads = 4;
    constexpr int kClaims = 3000; // past several blocks and runs, ending inside a run
    std::vector<std::vector<cRenderItem*>> claimed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&claimed, &array, t] {
            for (int k = 0; k < kClaims; ++k) {
                cRenderItem* item = array.Claim();
                item->depth = static_cast<float>(t); // a write each, seen by the sanitizer if shared
                claimed[static_cast<size_t>(t)].push_back(item);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<cRenderItem*> distinct;
    for (const auto& list : claimed)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kClaims));
    EXPECT_GE(array.Count(), kThreads * kClaims);

    // This thread's run from before the reset is not used again: the first claim after it takes
    // the array's first record.
    const int32_t before = array.Count();
    cRenderItem* first = array.Claim();
    EXPECT_EQ(array.Count(), before + cRenderItemArray::kRunItems);
    array.Reset();
    cRenderItem* again = array.Claim();
    EXPECT_EQ(array.Count(), cRenderItemArray::kRunItems);
    EXPECT_EQ(again->depth, 0.0f); // cleared
    EXPECT_NE(again, first);
    array.Reset();
}

namespace {

// A box on a shader that fades its items out (range 0.1 of the last LOD range), in a scene seen by
// a camera at the origin whose fade distance is the default 30,000.
struct FadeBatchFixture : InstancedBatchFixture {
    cRefPtr<c3dObject> box;
    FadeBatchFixture() {
        folder.Write("shaderfx/fade.shfx", "Shader = { FinalLODFadeOut = true, FinalLODFadeOutRange = 0.1 }\n");
        box.Attach(Box("shaderfx/fade.mshd"));
        camera->SetWorldMatrix(cMatrix4::Identity());
    }
    // The item of the box at x with its LOD value and dissolve, taken by a fresh batch of the camera
    // of the pass index: the pipe it went to (-1 dropped) and its dissolve then.
    std::pair<int32_t, float> Route(int32_t passIndex, float x, float lod, float dissolve) {
        camera->SetPassIndex(passIndex);
        cMatrix4 at;
        at.SetTranslation({x, 0.0f, 0.0f});
        box->SetLocalMatrix(at);
        cRenderBatch routing(scene.Get(), camera.Get(), nullptr);
        cRenderItem* item = cRenderItemArray::Get().Claim();
        item->Set(lod, box->GetMesh()->GetSubset(0), box->GetMesh(), box.Get(), camera.Get(), dissolve, 10.0f, 0);
        routing.AddItem(item);
        for (int32_t pipe = 0; pipe < 2; ++pipe)
            if (routing.GetPipe(pipe)->GetItemCount() == 1) return {pipe, item->dissolve};
        return {-1, item->dissolve};
    }
};

} // namespace

// Fading: cameras of pass index 0, 1, 2 and 4 fade over the last 200 units before their fade
// distance, every camera by the LOD factor; what falls below 0.03 is dropped, what is below 1 is
// blended, the rest goes to the definition's pipe (0).
TEST_F(FadeBatchFixture, ItemsFadeByDistanceAndLodAndRouteByTheirDissolve) {
    // The mesh has no LOD ranges: its last range ends at 0.995, so the fade runs from 0.8955 to
    // 0.995 and LOD 0.94525 stands half way.
    const struct {
        int32_t pass;
        float x, lod, dissolve;
        int32_t pipe;
        float faded;
    } cases[] = {
        {0, 29900.0f, 0.2f, 1.0f, 1, 0.5f},      // f = (30000 - 29900) / 200
        {0, 30000.0f, 0.2f, 1.0f, -1, 0.0f},     // f = 0: dropped
        {4, 29950.0f, 0.2f, 0.8f, 1, 0.2f},      // f = 0.25 on 0.8
        {1, 29000.0f, 0.2f, 1.0f, 0, 1.0f},      // f clamped to 1: opaque
        {2, 29900.0f, 0.94525f, 1.0f, 1, 0.25f}, // f 0.5 x LOD 0.5
        {3, 29900.0f, 0.2f, 1.0f, 0, 1.0f},      // pass 3: no distance fade
        {3, 40000.0f, 0.94525f, 1.0f, 1, 0.5f},  // LOD alone
        {7, 50000.0f, 0.995f, 1.0f, -1, 0.0f},   // past the last range
        {3, 0.0f, 0.2f, 0.029f, -1, 0.029f},
        {3, 0.0f, 0.2f, 0.031f, 1, 0.031f},
        {3, 0.0f, 0.2f, 0.99f, 1, 0.99f},        // below 1: blended although the pipe is 0
    };
    for (const auto& c : cases) {
        const auto [pipe, faded] = Route(c.pass, c.x, c.lod, c.dissolve);
        EXPECT_EQ(pipe, c.pipe) << c.pass << " " << c.x << " " << c.lod << " " << c.dissolve;
        EXPECT_NEAR(faded, c.faded, 1e-3f) << c.pass << " " << c.x << " " << c.lod << " " << c.dissolve;
    }
}

// Without the fade, the distance and the LOD value change nothing.
TEST_F(InstancedBatchFixture, WithoutTheFadeAnItemKeepsItsDissolve) {
    folder.Write("shaderfx/plain.shfx", "Shader = { }\n");
    cRefPtr<c3dObject> plain;
    plain.Attach(Box("shaderfx/plain.mshd"));
    cMatrix4 at;
    at.SetTranslation({90000.0f, 0.0f, 0.0f});
    plain->SetLocalMatrix(at);
    cRenderBatch routing(scene.Get(), camera.Get(), nullptr);
    cRenderItem* item = cRenderItemArray::Get().Claim();
    item->Set(0.999f, plain->GetMesh()->GetSubset(0), plain->GetMesh(), plain.Get(), camera.Get(), 1.0f, 10.0f, 0);
    routing.AddItem(item);
    EXPECT_EQ(routing.GetPipe(0)->GetItemCount(), 1);
    EXPECT_EQ(item->dissolve, 1.0f);
}

// Two items of one instanced subset, one whole and one at 0.6: one group counting one of each,
// drawn as an opaque instanced draw (dissolve 1) in the definition's pipe and a blended one
// (dissolve 0.5) in pipe 1. The group colours repeat every five ids.
TEST_F(InstancedBatchFixture, AWholeAndAFadedItemMakeOneGroupWithAnOpaqueAndABlendedDraw) {
    cRefPtr<c3dObject> box;
    box.Attach(Box("shaderfx/many.mshd"));
    cRenderBatch routing(scene.Get(), camera.Get(), nullptr);
    for (float dissolve : {1.0f, 0.6f}) {
        cRenderItem* item = cRenderItemArray::Get().Claim();
        item->Set(0.0f, box->GetMesh()->GetSubset(0), box->GetMesh(), box.Get(), camera.Get(), dissolve, 10.0f, 0);
        routing.AddItem(item);
    }
    ASSERT_EQ(routing.GetActiveGroups().size(), 1u);
    const cInstanceGroup* group = routing.GetActiveGroups()[0];
    EXPECT_EQ(group->counts[0], 1);
    EXPECT_EQ(group->counts[1], 1);
    EXPECT_EQ(routing.GetPipe(0)->GetItemCount() + routing.GetPipe(1)->GetItemCount(), 0);
    routing.BuildInstancedDraws();
    ASSERT_EQ(routing.GetPipe(0)->GetItemCount(), 1);
    ASSERT_EQ(routing.GetPipe(1)->GetItemCount(), 1);
    EXPECT_EQ(routing.GetPipe(0)->GetItem(0)->dissolve, 1.0f);
    EXPECT_EQ(routing.GetPipe(1)->GetItem(0)->dissolve, 0.5f);
    EXPECT_EQ(routing.GetPipe(0)->GetItem(0)->node, group->instancedObjects[0]);

    const struct {
        int32_t id;
        float colour[4];
    } colours[] = {{0, {1, 0, 0, 1}}, {5, {1, 0, 0, 1}}, {4, {1, 0, 1, 1}}, {6, {0, 1, 0, 1}}, {13, {1, 1, 0, 1}}};
    for (const auto& c : colours)
        EXPECT_EQ(std::vector<float>(InstanceGroupDebugColour(c.id), InstanceGroupDebugColour(c.id) + 4),
                  std::vector<float>(c.colour, c.colour + 4))
            << c.id;
}
