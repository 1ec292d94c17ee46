#include "files/FileSystemX86.h"
#include "render/FocusNode.h"
#include "scene/3dNode.h"
#include "scene/ResourceManager.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/Note.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "scene/resources/SceneResourceTypes.h"
#include "support/ModelChunks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ModelLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneResourceTypes();
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    }

    // A model file with an aux set, an unknown chunk, a note and a box around them; "Resource" is
    // followed by a chunk the loader skips.
    static std::string ShipModel() {
        cModelChunkFile file(12);
        file.Begin("BoundingBox");
        file.Floats({-1, -2, -3, 4, 5, 6});
        file.End();
        file.Begin("Resource");
        file.Begin("Aux");
        file.Begin("Identifier");
        file.String("fire");
        file.Int(0);
        file.End();
        file.Begin("Points");
        file.Floats({1, 2, 3});
        file.End();
        file.End();
        file.Begin("Lantern");
        file.Int(7);
        file.End();
        file.Begin("note");
        file.String("barrel");
        file.End();
        file.End();
        file.Begin("Skipped");
        file.Int(3);
        file.End();
        return file.Bytes();
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
};

TEST_F(ModelLoadingTest, AModelIsReadOnceAndSharedUnderAnyCase) {
    folder.Write("models/ship.mmod", ShipModel());
    cRefPtr<cSceneGeometryResource> model;
    model.Attach(ToResource("models/ship.mmod"));
    ASSERT_TRUE(model);
    EXPECT_STREQ(model->Name().CStr(), "models/ship.mmod");
    ASSERT_EQ(model->Objects().size(), 3u);
    EXPECT_STREQ(model->Objects()[1]->GetClassName(), "cNullSceneResource");
    ASSERT_EQ(model->AuxObjects().size(), 1u);
    EXPECT_EQ(model->FindAux("fire", 0), model->Objects()[0]);
    EXPECT_NE(ClassCast<MNote>(model->Objects()[2]), nullptr);
    EXPECT_EQ(model->boundingBox.min, (cVector3{-1, -2, -3}));
    EXPECT_EQ(model->boundingBox.max, (cVector3{4, 5, 6}));

    const int64_t read = fileSystem->BytesOpenedForRead();
    cRefPtr<cSceneGeometryResource> again;
    again.Attach(ToResource("MODELS/Ship.MMOD"));
    EXPECT_EQ(again.Get(), model.Get());
    EXPECT_EQ(model->RefCount(), 2);
    EXPECT_EQ(fileSystem->BytesOpenedForRead(), read);

    // Once the last holder lets go, the name is read again.
    again.Reset();
    model.Reset();
    EXPECT_EQ(GetResourceManager()->Find("models/ship.mmod"), nullptr);
    model.Attach(ToResource("models/ship.mmod"));
    ASSERT_TRUE(model);
    EXPECT_GT(fileSystem->BytesOpenedForRead(), read);
}

TEST_F(ModelLoadingTest, AMissingOrEmptyFileGivesNothingAndIsNotCached) {
    EXPECT_EQ(ToResource("models/none.mmod"), nullptr);
    EXPECT_EQ(GetResourceManager()->Find("models/none.mmod"), nullptr);
    folder.Write("models/empty.mmod", "");
    EXPECT_EQ(ToResource("models/empty.mmod"), nullptr);
    EXPECT_EQ(GetResourceManager()->Find("models/empty.mmod"), nullptr);
}

TEST(ModelInstance, DestroyingTheInstanceThatHoldsTheFocusClearsIt) {
    cRefPtr<c3dNode> root(new c3dNode("root"));
    root->Release();
    cRefPtr<c3dNode> other(new c3dNode("other"));
    other->Release();

    auto* focused = new cSceneGeometryInstance();
    focused->SetRootNode(root.Get());
    SetFocusNode(root.Get());
    auto* unrelated = new cSceneGeometryInstance();
    unrelated->SetRootNode(other.Get());
    unrelated->Release();
    EXPECT_EQ(GetFocusNode(), root.Get());
    focused->Release();
    EXPECT_EQ(GetFocusNode(), nullptr);
}

} // namespace
