// Loading model files through the resource manager: the cache by name, the factories, the
// hierarchy items and the dump.
#include "scene/ResourceManager.h"

#include "scene/ModelResource.h"
#include "scene/resources/MeshResource.h"
#include "support/ModelFiles.h"

#include <gtest/gtest.h>

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    cModelFolder files;
    cResourceManager* manager = GetResourceManager();

    void WriteSimple(const std::string& name) {
        files.Write(name, [](cModelWriter& w) {
            w.Begin("Resource");
            w.Mesh("Mesh", FanMesh(4));
            w.Begin("Lantern");
            w.U32(7);
            w.End();
            w.Camera(1, 1, "");
            w.End();
            w.Begin("Hierarchy");
            w.Begin("item");
            w.Begin("Name");
            w.Str("root");
            w.End();
            w.End();
            w.Begin("Items");
            w.End();
            w.End();
        });
    }
};

} // namespace

TEST_F(ResourceManagerTest, OneObjectPerNameWithoutCaseUntilReleased) {
    WriteSimple("models/a.mmod");
    cModelResource* first = manager->LoadResource("models/a.mmod");
    ASSERT_NE(first, nullptr);
    cModelResource* second = manager->LoadResource("MODELS/A.MMOD");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    // Another separator is another key: the same file is read into another object.
    cModelResource* other = manager->LoadResource("models\\a.mmod");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    other->Release();
    second->Release();
    first->Release();
    EXPECT_EQ(manager->Find("models/a.mmod"), nullptr);
    cModelResource* again = manager->LoadResource("models/a.mmod");
    ASSERT_NE(again, nullptr);
    again->Release();
}

TEST_F(ResourceManagerTest, ResourcesKeepTheirIndicesAndItemsAreReadByExactKey) {
    WriteSimple("models/a.mmod");
    cRefPtr<cModelResource> model;
    model.Attach(manager->LoadResource("models/a.mmod"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->Resources().size(), 3u);
    EXPECT_TRUE(model->Resources()[0]->IsKindOf(cRenderMeshResource::StaticClassId()));
    EXPECT_STREQ(model->Resources()[1]->GetClassName(), "cNullSceneResource");
    EXPECT_STREQ(model->Resources()[2]->GetClassName(), "cCameraResource");
    ASSERT_EQ(model->NodeDescs().size(), 1u) << "\"item\" is read, \"Items\" skipped";
    EXPECT_STREQ(model->NodeDescs()[0].name.CStr(), "root");
    EXPECT_EQ(model->boundingBox.max.x, 0.0f) << "no \"BoundingBox\": all zero";
}

// An item's keys come in any order: a sphere sets the box to its enclosing one, a later box
// replaces that, and a later sphere replaces an earlier box again.
TEST_F(ResourceManagerTest, ItemKeysAreReadInAnyOrderAndTheLaterBoundsWin) {
    const auto floats = [](cModelWriter& w, const char* key, std::initializer_list<float> values) {
        w.Begin(key);
        for (float v : values)
            w.F32(v);
        w.End();
    };
    files.Write("models/items.mmod", [&](cModelWriter& w) {
        w.Begin("Resource");
        w.Camera(1, 1, "");
        w.Camera(1, 1, "");
        w.End();
        w.Begin("Hierarchy");
        w.Begin("Item");
        floats(w, "BoundingBox", {0, 0, 0, 1, 1, 1});
        floats(w, "BoundingSphere", {1, 2, 3, 0.5f});
        w.Begin("Flags");
        w.I32(6);
        w.End();
        for (int32_t index : {1, 0}) {
            w.Begin("Resource");
            w.I32(index);
            w.End();
        }
        w.Begin("Parent");
        w.I32(-1);
        w.End();
        w.End();
        w.Begin("Item");
        floats(w, "BoundingSphere", {1, 2, 3, 0.5f});
        floats(w, "BoundingBox", {-1, -2, -3, 4, 5, 6});
        floats(w, "Matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1});
        w.Begin("Parent");
        w.I32(0);
        w.End();
        w.End();
        w.End();
    });
    cRefPtr<cModelResource> model;
    model.Attach(manager->LoadResource("models/items.mmod"));
    ASSERT_TRUE(model) << GetModelRefusal().CStr();
    ASSERT_EQ(model->NodeDescs().size(), 2u);
    const cModelNodeDesc& first = model->NodeDescs()[0];
    EXPECT_EQ(first.box.min, (cVector3{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(first.box.max, (cVector3{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(first.sphere, (cVector4{1, 2, 3, 0.5f}));
    EXPECT_EQ(first.flags, 6);
    EXPECT_EQ(first.resources, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(first.parent, -1);
    const cModelNodeDesc& second = model->NodeDescs()[1];
    EXPECT_EQ(second.box.min, (cVector3{-1, -2, -3}));
    EXPECT_EQ(second.box.max, (cVector3{4, 5, 6}));
    EXPECT_EQ(second.parent, 0);
    EXPECT_EQ(second.matrix.m[0][0], 2.0f);
    EXPECT_EQ(second.matrix.Translation(), (cVector3{7, 8, 9}));
}

TEST_F(ResourceManagerTest, FactoriesAreUniqueByNameWithoutCase) {
    class cLowerMesh : public cResourceFactory {
    public:
        const char* GetTypeName() const override { return "mesh"; }
        cSceneResource* Create(cChunkNode&) override { return nullptr; }
    } lower;
    EXPECT_FALSE(manager->RegisterFactory(&lower));
    EXPECT_EQ(manager->FindFactory("MESH"), GetRenderMeshResourceFactory());
    std::vector<std::string> names;
    for (cResourceFactory* factory : manager->Factories())
        names.push_back(factory->GetTypeName());
    EXPECT_EQ(names, (std::vector<std::string>{"Mesh", "SkinedMesh", "SkinedMeshAnimation", "MatrixIndexedMesh",
                                               "Camera", "GroupParams", "AnimationChannels", "Bone"}));
}

TEST_F(ResourceManagerTest, MissingFilesAndEmptyRootsAndTheDump) {
    EXPECT_EQ(manager->LoadResource("models/none.mmod"), nullptr);
    EXPECT_EQ(manager->Find("models/none.mmod"), nullptr);
    cTextTable empty = manager->Dump("PostScnTermModels");
    ASSERT_EQ(empty.RowCount(), 1);
    EXPECT_STREQ(cTextTable::CellOrEmpty(empty.RowOrEmpty(0), 3).CStr(), "Size / RefCounter");
    EXPECT_STREQ(cResourceManager::DumpFileName("PostScnTermModels").CStr(), "ResourceDump_PostScnTermModels.csv");

    files.Write("models/empty.mmod", [](cModelWriter&) {});
    WriteSimple("models/big.mmod");
    cRefPtr<cModelResource> small, big, bigAgain;
    small.Attach(manager->LoadResource("models/empty.mmod"));
    big.Attach(manager->LoadResource("models/big.mmod"));
    bigAgain.Attach(manager->LoadResource("models/big.mmod"));
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->Resources().empty());
    cTextTable table = manager->Dump("x");
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_STREQ(cTextTable::CellOrEmpty(table.RowOrEmpty(1), 0).CStr(), "models/big.mmod");
    EXPECT_STREQ(cTextTable::CellOrEmpty(table.RowOrEmpty(1), 2).CStr(), "2");
    EXPECT_EQ(atoi(cTextTable::CellOrEmpty(table.RowOrEmpty(1), 3).CStr()), big->size / 2);
    manager->Clear();
    EXPECT_EQ(manager->Find("models/big.mmod"), nullptr);
}
