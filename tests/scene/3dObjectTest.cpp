// Drawable objects per camera: dissolve down the tree, the shadow distance, frustum culling that
// still visits children, the level of detail from the projected size, meshes and copies; and the
// dummy node.
#include "scene/3dObject.h"

#include "render/RenderContext.h"
#include "render/batches/RenderItem.h"
#include "scene/Camera.h"
#include "scene/Dummy.h"
#include "scene/Group.h"
#include "scene/Skined3dObject.h"

#include "support/BatchItems.h"

#include <gtest/gtest.h>

#include <memory>

#include <map>
#include <string>

namespace {

cRefPtr<cMesh> OneSubsetMesh() {
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    subset->SetPrimitiveCount(1);
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->AddSubset(subset.Get());
    return mesh;
}

class ObjectRenderTest : public ::testing::Test {
protected:
    ObjectRenderTest() {
        camera.Attach(new cCamera(cString("cam")));
        camera->SetAspect(1.0f);
        batch = std::make_unique<cRenderBatch>(nullptr, camera.Get(), nullptr);
        context.Attach(new cRenderContext);
        context->camera.Assign(camera.Get());
        context->batch = batch.get();
    }
    ~ObjectRenderTest() override {
        for (c3dNode* root : roots)
            root->Detach();
        cRenderItemArray::Get().Reset();
    }

    // A drawable with a mesh at the local position, under parent (a new root without one).
    c3dObject* Object(const char* name, c3dNode* parent, const cVector3& position = {}) {
        auto* object = new c3dObject(cString(name));
        object->SetMesh(0, OneSubsetMesh().Get());
        if (parent)
            object->SetParent(parent);
        else
            roots.push_back(object);
        object->SetPosition(position);
        return object;
    }
    void Draw(c3dNode* root, int32_t code = 0) {
        batch = std::make_unique<cRenderBatch>(nullptr, camera.Get(), nullptr);
        context->batch = batch.get();
        root->Render(context.Get(), 0.5f, 1.0f, code);
    }
    // Name of each queued node with its item.
    std::map<std::string, cRenderItem> Items() const {
        std::map<std::string, cRenderItem> items;
        for (cRenderItem* item : BatchItems(*batch))
            items[item->node->GetName().CStr()] = *item;
        return items;
    }

    cRefPtr<cCamera> camera;
    std::unique_ptr<cRenderBatch> batch;
    cRefPtr<cRenderContext> context;
    std::vector<c3dNode*> roots;
};

} // namespace

TEST_F(ObjectRenderTest, DissolveMultipliesDownTheTree) {
    c3dObject* parent = Object("parent", nullptr, {0, 100, 50});
    c3dObject* child = Object("child", parent);
    c3dObject* grandchild = Object("grandchild", child);
    parent->SetDissolve(0.5f, false);
    child->SetDissolve(0.5f, false);
    Draw(parent);
    auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items["parent"].dissolve, 0.5f);
    EXPECT_EQ(items["child"].dissolve, 0.25f);
    EXPECT_EQ(items["grandchild"].dissolve, 0.25f);
    (void)grandchild;

    // Dissolve 0 hides the node and its subtree.
    child->SetDissolve(0.0f, false);
    Draw(parent);
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(ObjectRenderTest, TheShadowCameraSkipsObjectsBeyondTheirShadowDistance) {
    // The camera stands at (0, 100, 0); the object 150 away.
    c3dObject* object = Object("far", nullptr, {0, 100, 150});
    Object("child", object);
    object->SetShadowDistance(100.0f);
    camera->SetPassIndex(2);
    Draw(object);
    EXPECT_TRUE(Items().empty());
    object->SetShadowDistance(200.0f);
    Draw(object);
    EXPECT_EQ(Items().size(), 2u);
    object->SetShadowDistance(100.0f);
    camera->SetPassIndex(0);
    Draw(object);
    EXPECT_EQ(Items().size(), 2u);
}

TEST_F(ObjectRenderTest, ACulledObjectQueuesNothingButVisitsItsChildren) {
    // Behind the camera, with a sphere in use.
    c3dObject* behind = Object("behind", nullptr, {0, 100, -500});
    behind->SetBoundingSphere({0, 0, 0, 1});
    c3dObject* child = Object("child", behind, {0, 0, 600});
    c3dObject* unbounded = Object("unbounded", nullptr, {0, 100, -500});
    Draw(behind);
    auto items = Items();
    EXPECT_EQ(items.count("behind"), 0u);
    ASSERT_EQ(items.count("child"), 1u);
    EXPECT_EQ(items["child"].clipCode, 0); // the code handed to the parent
    // Without a sphere in use an object is never culled by itself.
    Draw(unbounded);
    EXPECT_EQ(Items().count("unbounded"), 1u);
    // Children outside the camera's pass are not visited.
    child->SetPassMask(0);
    Draw(behind);
    EXPECT_TRUE(Items().empty());
}

TEST_F(ObjectRenderTest, TheLevelOfDetailComesFromTheProjectedSize) {
    // View and projection the identity: the projected sphere is the world sphere.
    cMatrix4 identity;
    camera->SetWorldMatrix(identity);
    camera->SetProjectionMatrix(identity);
    const struct {
        float radius;
        float lodScale;
        float expected;
    } cases[] = {{8.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.75f}, {2.0f, 2.0f, 0.5f}, {100.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        c3dObject* object = Object("o", nullptr, {0, 0, 8});
        object->SetBoundingSphere({0, 0, 0, c.radius});
        camera->SetLodScale(c.lodScale);
        Draw(object, 0x555);
        auto items = Items();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_FLOAT_EQ(items["o"].lodValue, c.expected) << c.radius << " at scale " << c.lodScale;
    }
}

// The level of detail is measured with the context's detail camera, not the drawing one: its
// projection scales y by 3 and depth by 2, so a sphere of 2 at 8 ahead projects to radius 6 (the
// longest axis) at depth 16, and 1 - 6 / 16 = 0.625 (the drawing camera's identity would give
// 0.75). A grouped object keeps the value handed down to it.
TEST_F(ObjectRenderTest, TheDetailCameraMeasuresTheLevelAndAGroupedObjectKeepsTheOneHandedDown) {
    cMatrix4 identity;
    camera->SetWorldMatrix(identity);
    camera->SetProjectionMatrix(identity);
    cRefPtr<cCamera> detail;
    detail.Attach(new cCamera(cString("detail")));
    detail->SetWorldMatrix(identity);
    cMatrix4 stretched;
    stretched.m[1][1] = 3.0f;
    stretched.m[2][2] = 2.0f;
    detail->SetProjectionMatrix(stretched);
    context->referenceCamera.Assign(detail.Get());

    c3dObject* object = Object("o", nullptr, {0, 0, 8});
    object->SetBoundingSphere({0, 0, 0, 2.0f});
    Draw(object, 0x555);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_FLOAT_EQ(Items()["o"].lodValue, 0.625f);

    cGroup* group = new cGroup(cString("g"));
    roots.push_back(group);
    object->SetParent(group);
    Draw(object, 0x555);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_FLOAT_EQ(Items()["o"].lodValue, 0.5f);

    // A skinned object measures its own size even inside a group.
    auto* skin = new cSkined3dObject(cString("skin"));
    skin->SetMesh(0, OneSubsetMesh().Get());
    skin->SetParent(group);
    skin->SetPosition({0, 0, 8});
    skin->SetBoundingSphere({0, 0, 0, 2.0f});
    Draw(skin, 0x555);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_FLOAT_EQ(Items()["skin"].lodValue, 0.625f);
}

// A group measures one factor for its subtree from its own sphere: at 8 ahead with radius 2 it is
// 1 - 2 / 8 = 0.75, handed to the members in place of their own (an object of radius 0.5 would take
// 0.9375). The group is drawn only while its threshold is above the factor, never once its sphere
// lies outside the view, and its dissolve multiplies down.
TEST_F(ObjectRenderTest, AGroupHandsItsOwnFactorDownWhileBelowItsThreshold) {
    // The drawing camera culls (it stands at (0, 100, 0) looking along +z); the detail camera, view
    // and projection the identity, measures.
    cMatrix4 identity;
    cRefPtr<cCamera> detail;
    detail.Attach(new cCamera(cString("detail")));
    detail->SetWorldMatrix(identity);
    detail->SetProjectionMatrix(identity);
    context->referenceCamera.Assign(detail.Get());
    const struct {
        cVector4 sphere;
        float threshold;
        bool drawn;
    } cases[] = {
        {{0, 100, 8, 2}, 1.0f, true},  {{0, 100, 8, 2}, 0.76f, true}, {{0, 100, 8, 2}, 0.75f, false},
        {{0, 100, 8, 2}, 0.5f, false}, {{0, 100, 8, 0}, 1.0f, false}, {{0, 100, -50, 1}, 1.0f, false},
    };
    for (const auto& c : cases) {
        cGroup* group = new cGroup(cString("g"));
        roots.push_back(group);
        group->SetGroupBoundingSphere(c.sphere);
        group->SetThreshold(c.threshold);
        c3dObject* object = Object("o", group, {0, 100, 8});
        object->SetBoundingSphere({0, 0, 0, 0.5f});
        Draw(group, 0);
        auto items = Items();
        ASSERT_EQ(items.size(), c.drawn ? 1u : 0u) << c.sphere.z << " " << c.sphere.w << " " << c.threshold;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(items["o"].lodValue, 0.75f);
        }
    }
    cGroup* group = new cGroup(cString("faded"));
    roots.push_back(group);
    group->SetGroupBoundingSphere({0, 100, 8, 2});
    group->SetDissolve(0.5f, false);
    Object("o", group, {0, 100, 8});
    Draw(group, 0);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_FLOAT_EQ(Items()["o"].dissolve, 0.5f);
}

TEST_F(ObjectRenderTest, TheCamerasDetailFactorScalesTheDistanceAtWhichMeshesSwitchTheirLevel) {
    // Subset 0 is the fine model, drawn while the object is large on screen; subset 1 the coarse one.
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    cMeshSubset* levels[2];
    for (cMeshSubset*& level : levels) {
        level = CreateDrawBatch();
        level->SetPrimitiveCount(1);
        mesh->AddSubset(level);
        level->Release();
    }
    mesh->AddLodRange({0.0f, 0.9f, 0, 0});
    mesh->AddLodRange({0.9f, 1.0f, 1, 1});
    c3dObject* object = Object("o", nullptr);
    object->SetMesh(0, mesh.Get());
    object->SetBoundingSphere({0, 0, 0, 5.0f});
    camera->LookAt({0, 100, 0}, {0, 100, 1});
    camera->SetFarPlane(1e9f);
    // The level queued with the object that far ahead of the camera.
    const auto levelAt = [&](float distance) {
        object->SetPosition({0, 100, distance});
        Draw(object);
        const std::vector<cRenderItem*> items = BatchItems(*batch);
        EXPECT_EQ(items.size(), 1u) << distance;
        return items.empty() ? -1 : (items[0]->subset == levels[0] ? 0 : 1);
    };
    // Where the full factor switches to the coarse level.
    camera->SetLodScale(1.0f);
    float fine = 10.0f, coarse = 1e5f;
    ASSERT_EQ(levelAt(fine), 0);
    ASSERT_EQ(levelAt(coarse), 1);
    while (coarse - fine > 0.01f) {
        const float middle = 0.5f * (fine + coarse);
        (levelAt(middle) == 0 ? fine : coarse) = middle;
    }
    const float full = coarse;
    EXPECT_GT(full, 100.0f);
    const struct {
        float factor;
        float distance;
        int32_t level;
    } cases[] = {{0.5f, 0.45f * full, 0}, {0.5f, 0.55f * full, 1}, {0.7f, 0.65f * full, 0}, {0.7f, 0.75f * full, 1},
                 {1.0f, 0.95f * full, 0}, {1.0f, 1.05f * full, 1}, {1000.0f, 500.0f * full, 0}};
    for (const auto& c : cases) {
        camera->SetLodScale(c.factor);
        EXPECT_EQ(levelAt(c.distance), c.level) << c.factor << " at " << c.distance / full;
    }
}

TEST_F(ObjectRenderTest, MeshesAndDistancesFollowSetMesh) {
    c3dObject* object = Object("o", nullptr, {0, 100, 50});
    Object("child", object);
    object->SetMesh(0, object->GetMesh(), 10.0f, 20.0f);
    EXPECT_EQ(object->GetLodNearDistance(), 10.0f);
    object->SetMesh(7, object->GetMesh(), -1.0f, -1.0f);
    EXPECT_EQ(object->GetLodNearDistance(), 10.0f);
    EXPECT_EQ(object->GetLodFarDistance(), 20.0f);
    // Without a mesh nothing of the object is drawn, but its children are.
    object->SetMesh(0, nullptr);
    EXPECT_FALSE(object->HasMesh());
    Draw(object);
    auto items = Items();
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(items.count("child"), 1u);
}

TEST(C3dObject, ClonesShareOrCopyTheMeshByTheFlags) {
    auto* object = new c3dObject(cString("o"));
    EXPECT_EQ(object->GetLocalBoundingSphere(), (cVector4{0, 0, 0, 0}));
    cRefPtr<cMesh> mesh = OneSubsetMesh();
    object->SetMesh(0, mesh.Get(), 5.0f, 50.0f);
    object->SetBoundingSphere({1, 2, 3, 4});
    cRefPtr<cRefCounted> attached;
    attached.Attach(new cRefCounted);
    object->SetAttachedObject(attached.Get());

    auto* shared = static_cast<c3dObject*>(object->Clone(0, nullptr));
    EXPECT_EQ(shared->GetMesh(), mesh.Get());
    EXPECT_EQ(mesh->RefCount(), 3);
    EXPECT_EQ(shared->GetLodNearDistance(), 5.0f);
    EXPECT_EQ(shared->GetLodFarDistance(), 50.0f);
    EXPECT_EQ(shared->GetAttachedObject(), attached.Get());
    EXPECT_EQ(shared->GetLocalBoundingSphere(), (cVector4{1, 2, 3, 4}));
    EXPECT_STREQ(shared->GetName().CStr(), "o");

    auto* copied = static_cast<c3dObject*>(object->Clone(cMesh::kCopyNew, nullptr));
    ASSERT_NE(copied->GetMesh(), nullptr);
    EXPECT_NE(copied->GetMesh(), mesh.Get());
    EXPECT_EQ(copied->GetMesh()->RefCount(), 1);
    EXPECT_EQ(attached->RefCount(), 4);
    shared->Detach();
    copied->Detach();
    object->Detach();
    EXPECT_EQ(mesh->RefCount(), 1);
    EXPECT_EQ(attached->RefCount(), 1);
}

TEST(Dummy, HasAZeroSphereAndItsOwnClass) {
    auto* dummy = new cDummy(cString("attach"));
    dummy->SetBoundingSphere({1, 2, 3, 4});
    EXPECT_EQ(dummy->GetLocalBoundingSphere(), (cVector4{0, 0, 0, 0}));
    EXPECT_TRUE(dummy->IsKindOf(c3dNode::StaticClassId()));
    EXPECT_FALSE(dummy->IsKindOf(c3dObject::StaticClassId()));
    EXPECT_STREQ(dummy->GetClassInfo().Name(), "cDummy");
    dummy->Detach();
}
