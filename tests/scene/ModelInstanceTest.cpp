// Instantiating model files: the node classes the descriptions and resources choose, parents,
// bounds, the pairs the resources leave and the meshes the instances share.
#include "scene/ModelResource.h"

#include "scene/Camera.h"
#include "scene/Dummy.h"
#include "scene/Group.h"
#include "scene/Skined3dObject.h"
#include "scene/resources/CameraResource.h"
#include "scene/resources/MeshResource.h"
#include "support/ModelFiles.h"

#include <gtest/gtest.h>

namespace {

class ModelInstanceTest : public ::testing::Test {
protected:
    cModelResource* Load(const std::vector<sModelItem>& items) {
        files.Write("models/i.mmod", [&](cModelWriter& w) {
            w.Begin("Resource");
            w.Mesh("Mesh", FanMesh(3));       // 0
            w.Camera(1, 1, "");               // 1
            w.Mesh("SkinedMesh", FanMesh(3)); // 2
            w.Begin("Lantern");               // 3
            w.End();
            w.End();
            w.Hierarchy(items);
        });
        model.Attach(GetResourceManager()->LoadResource("models/i.mmod"));
        return model.Get();
    }
    // Instantiates and keeps the tree for release at the end.
    cModelInstance* Make(uint32_t flags = 0) {
        cModelInstance* instance = model->Instantiate(flags);
        instances.emplace_back().Attach(instance);
        return instance;
    }
    ~ModelInstanceTest() override {
        for (auto& instance : instances)
            if (instance->GetRoot()) instance->GetRoot()->ReleaseTree();
    }

    cModelFolder files;
    cRefPtr<cModelResource> model;
    std::vector<cRefPtr<cModelInstance>> instances;
};

} // namespace

TEST_F(ModelInstanceTest, DescriptionsChooseClassesNamesAndParents) {
    cMatrix4 moved;
    moved.SetTranslation({1, 2, 3});
    ASSERT_NE(Load({{-1, "root", {}, {}, 0, {}},
                    {0, "", moved, {0}, 1, {}},
                    {-1, "cam", {}, {0, 1}, 0, {}},
                    {1, "", {}, {3}, 0, {}},
                    {0, "skin", {}, {2}, 0, {{{0, 0, 0, 2}}}}}),
              nullptr);
    cModelInstance* instance = Make();
    ASSERT_EQ(instance->GetNodeCount(), 5);
    c3dNode* root = instance->GetRoot();
    EXPECT_EQ(root, instance->GetNode(0));
    EXPECT_TRUE(root->IsKindOf(cDummy::StaticClassId()));

    // Flag bit 0 makes a group whatever the mesh offers; the mesh goes to a child "Object".
    c3dNode* group = instance->GetNode(1);
    EXPECT_TRUE(group->IsKindOf(cGroup::StaticClassId()));
    EXPECT_STREQ(group->GetName().CStr(), "<node 1>");
    EXPECT_EQ(group->GetLocalMatrix().Translation().z, 3.0f);
    ASSERT_NE(group->GetFirstChild(), nullptr);
    EXPECT_STREQ(group->GetFirstChild()->GetName().CStr(), "Object");
    EXPECT_NE(static_cast<c3dObject*>(group->GetFirstChild())->GetMesh(), nullptr);

    // The later of two resources offering a factory wins; a parent of -1 is the root.
    c3dNode* camera = instance->GetNode(2);
    EXPECT_TRUE(camera->IsKindOf(cCamera::StaticClassId()));
    EXPECT_EQ(camera->GetParent(), root);
    ASSERT_NE(camera->GetFirstChild(), nullptr);
    EXPECT_TRUE(camera->GetFirstChild()->IsKindOf(c3dObject::StaticClassId()));

    // A stand-in resource: the default class, no pair.
    EXPECT_STREQ(instance->GetNode(3)->GetName().CStr(), "<node 3>");
    EXPECT_TRUE(instance->GetNode(3)->IsKindOf(cDummy::StaticClassId()));

    c3dNode* skin = instance->GetNode(4);
    EXPECT_TRUE(skin->IsKindOf(cSkined3dObject::StaticClassId()));
    EXPECT_NE(static_cast<c3dObject*>(skin)->GetMesh(), nullptr);
    EXPECT_EQ(skin->GetFirstChild(), nullptr);
    EXPECT_EQ(skin->GetLocalBoundingSphere().w, 2.0f);

    // Pairs: the mesh of node 1, mesh and camera of node 2, the skinned mesh of node 4.
    ASSERT_EQ(instance->GetPairCount(), 4);
    EXPECT_EQ(instance->PairsOfClass(cCameraResource::StaticClassId()).size(), 1u);
    EXPECT_EQ(instance->PairsOfClass(cCameraResource::StaticClassId())[0].node, camera);
    EXPECT_EQ(instance->PairsOfClass(cRenderMeshResource::StaticClassId()).size(), 2u);
}

TEST_F(ModelInstanceTest, InstancesShareMeshesUnlessCopiedAndOutliveTheModel) {
    ASSERT_NE(Load({{-1, "root", {}, {0}, 0, {}}}), nullptr);
    cMesh* shared = static_cast<cRenderMeshResource*>(model->Resources()[0])->GetMesh();
    const int32_t before = shared->RefCount();
    cModelInstance* a = Make();
    cModelInstance* b = Make();
    EXPECT_EQ(static_cast<c3dObject*>(a->GetRoot())->GetMesh(), shared);
    EXPECT_EQ(static_cast<c3dObject*>(b->GetRoot())->GetMesh(), shared);
    EXPECT_EQ(shared->RefCount(), before + 2);
    cModelInstance* copied = Make(cMesh::kCopyNew);
    cMesh* own = static_cast<c3dObject*>(copied->GetRoot())->GetMesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetSubsetCount(), 1);
    // The instances hold the model: dropping the caller's reference keeps everything valid.
    model.Reset();
    EXPECT_EQ(static_cast<c3dObject*>(a->GetRoot())->GetMesh()->GetSubsetCount(), 1);
}

// A matrix-indexed mesh binds its weight maps to the first node of each name (without case), a name
// without a node staying unbound, and grows every bone's box over the vertices whose first blend
// index names it: bone 1 over (1, 2, 3) and (-1, 0, 5), bone 2 over (4, 4, 4); an index past the
// bones moves nothing.
TEST_F(ModelInstanceTest, MatrixIndexedBonesCarryTheBoxOfTheVerticesTheyMove) {
    sModelStream stream;
    stream.format = "pf43if41.mvfm";
    const float vertices[4][4] = {{1, 2, 3, 1}, {-1, 0, 5, 1}, {4, 4, 4, 2}, {50, 50, 50, 7}};
    const auto* bytes = reinterpret_cast<const uint8_t*>(vertices);
    stream.bytes.assign(bytes, bytes + sizeof vertices);
    stream.count = 4;
    sModelMesh mesh;
    mesh.streams.push_back(stream);
    mesh.indices = {0, 1, 2, 1, 2, 3};
    sModelSubset subset;
    subset.vertexCount = 4;
    subset.primitiveCount = 2;
    mesh.subsets.push_back(subset);
    mesh.weightNames = {"ghost", "BoneA", "boneB"};
    files.Write("models/indexed.mmod", [&](cModelWriter& w) {
        w.Begin("Resource");
        w.Mesh("MatrixIndexedMesh", mesh);
        w.End();
        w.Hierarchy({{-1, "root", {}, {}, 0, {}},
                     {0, "indexed", {}, {0}, 0, {}},
                     {0, "bonea", {}, {}, 0, {}},
                     {0, "BONEA", {}, {}, 0, {}},
                     {0, "boneb", {}, {}, 0, {}}});
    });
    model.Attach(GetResourceManager()->LoadResource("models/indexed.mmod"));
    ASSERT_TRUE(model) << GetModelRefusal().CStr();
    cModelInstance* instance = Make();
    const cBoundingBox before = instance->GetNode(3)->GetLocalBoundingBox();
    const cBoundingBox first = instance->GetNode(2)->GetLocalBoundingBox();
    EXPECT_EQ(first.min, (cVector3{-1, 0, 3}));
    EXPECT_EQ(first.max, (cVector3{1, 2, 5}));
    const cBoundingBox second = instance->GetNode(4)->GetLocalBoundingBox();
    EXPECT_EQ(second.min, (cVector3{4, 4, 4}));
    EXPECT_EQ(second.max, (cVector3{4, 4, 4}));
    // The later node of the same name is no bone: its box is as the node made it.
    EXPECT_EQ(before.min, cBoundingBox().min);
    EXPECT_EQ(before.max, cBoundingBox().max);
}
