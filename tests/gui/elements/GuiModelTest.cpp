#include "gui/elements/GuiModel.h"

#include "render/Material.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelRefusal.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "tools/model/DemoModels.h"
#include "tools/texture/TextureWriter.h"

#include "GuiKindFixture.h"

#include <cmath>

namespace {

class GuiModelTest : public cGuiKindTest {
protected:
    GuiModelTest() {
        // As the application's start-up does.
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
        folder.Write("demo.shfx", "-- shader\n");
        folder.Write("soldier.shfx", "-- shader\n");
        const std::vector<uint8_t> model = BuildDemoModel();
        folder.Write("models/demo.mmod", std::string(model.begin(), model.end()));
        const std::vector<uint8_t> tga = texturewriter::TgaBytes(texturewriter::MakePattern("white", 8, 8));
        folder.Write("pics/skin.tga", std::string(tga.begin(), tga.end()));
        layer = Load("model");
    }
    cGuiModel* Model(const char* name) { return Find<cGuiModel>(layer, name); }
    cGuiLayer* layer = nullptr;
};

float Length(const cMatrix4& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

} // namespace

TEST_F(GuiModelTest, TheModelHangsBelowTheElementTurnedAndScaled) {
    cGuiModel* turned = Model("Turned_Model");
    ASSERT_NE(turned, nullptr);
    EXPECT_STREQ(turned->GetClassName(), "cGuiModel");
    c3dNode* root = turned->GetModelRoot();
    ASSERT_NE(root, nullptr) << GetModelRefusal().CStr();
    EXPECT_EQ(root->GetParent(), turned->GetNode());
    // A quarter turn about y: x goes to the z axis and y stays; every axis twice as long.
    const cMatrix4& m = root->GetLocalMatrix();
    EXPECT_NEAR(std::fabs(m.m[0][2]), 2.0f, 1e-4f);
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-4f);
    EXPECT_NEAR(m.m[1][1], 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(m.m[2][0]), 2.0f, 1e-4f);
    EXPECT_LT(m.m[0][2] * m.m[2][0], 0.0f) << "a rotation, not a mirror";

    cGuiModel* plain = Model("Plain_Model");
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(Length(plain->GetModelRoot()->GetLocalMatrix(), row), 1.0f, 1e-6f) << row;
}

TEST_F(GuiModelTest, TheTextureOverrideGoesToTheRootsMeshOrToItsFirstChildsAndEveryMaterialTakesTheElement) {
    const std::vector<uint8_t> mine = BuildWaterMine(); // a plain root over the mesh "body"
    const std::vector<uint8_t> tree = BuildDemoTree();  // a root that is the mesh itself
    folder.Write("models/mine.mmod", std::string(mine.begin(), mine.end()));
    folder.Write("models/tree.mmod", std::string(tree.begin(), tree.end()));
    cGuiModel* plain = Model("Plain_Model");
    // The demo model's plain root has a camera for its first child: nothing there to texture, and
    // its many meshes below take the element all the same.
    for (const char* name : {"models/mine.mmod", "models/tree.mmod", "models/demo.mmod"}) {
        plain->SetModel(cString(name), cString("pics/skin.tga"));
        c3dNode* root = plain->GetModelRoot();
        ASSERT_NE(root, nullptr) << name;
        const bool plainRoot = ClassCast<c3dObject>(root) == nullptr;
        EXPECT_EQ(plainRoot, std::string(name) != "models/tree.mmod") << name;
        auto* textured = ClassCast<c3dObject>(plainRoot ? root->GetFirstChild() : root);
        if (std::string(name) != "models/demo.mmod") {
            ASSERT_TRUE(textured && textured->HasMesh()) << name;
            const cMaterial* material = textured->GetMesh()->GetSubset(0)->GetMaterial();
            ASSERT_NE(material, nullptr) << name;
            ASSERT_NE(material->GetTexture(0), nullptr) << name;
            EXPECT_TRUE(material->GetTexture(0)->GetName().EqualsNoCase("pics/skin.tga"))
                << name << ": " << material->GetTexture(0)->GetName().CStr();
        }
        // Every material of the model takes the element's colour and clip constants.
        int32_t materials = 0;
        const auto walk = [&](const auto& self, const c3dNode* at) -> void {
            if (const auto* object = ClassCast<c3dObject>(at); object && object->HasMesh())
                for (int32_t i = 0; i < object->GetMesh()->GetSubsetCount(); ++i)
                    if (const cMaterial* each = object->GetMesh()->GetSubset(i)->GetMaterial()) {
                        ++materials;
                        EXPECT_EQ(each->GetOwner(), plain) << name << " " << at->GetName().CStr();
                    }
            for (const c3dNode* child = at->GetFirstChild(); child; child = child->GetNextSibling())
                self(self, child);
        };
        walk(walk, root);
        EXPECT_GT(materials, 0) << name;
    }
}

TEST_F(GuiModelTest, MissingModelsLeaveNoRootAndASecondModelReleasesTheFirst) {
    cGuiModel* missing = Model("Missing_Model");
    EXPECT_EQ(missing->GetModelRoot(), nullptr);
    EXPECT_FLOAT_EQ(missing->GetScaleVector().x, 3.0f) << "the transform is kept for a later model";
    EXPECT_EQ(Model("Empty_Model")->GetModelRoot(), nullptr);
    EXPECT_FALSE(Model("Empty_Model")->LoadModel(cString("")));

    cGuiModel* plain = Model("Plain_Model");
    cRefPtr<cModelInstance> first(plain->GetInstance());
    plain->SetModel(cString("models/demo.mmod"), cString(""));
    EXPECT_NE(plain->GetInstance(), first.Get());
    EXPECT_EQ(plain->GetModelRoot()->GetParent(), plain->GetNode());
    first.Reset();
    // A copy loads an instance of its own.
    auto* copy = static_cast<cGuiModel*>(plain->Clone(layer));
    ASSERT_NE(copy->GetModelRoot(), nullptr);
    EXPECT_NE(copy->GetInstance(), plain->GetInstance());
    EXPECT_EQ(copy->GetModelRoot()->GetParent(), copy->GetNode());
    plain->ReleaseNodes();
    EXPECT_EQ(plain->GetModelRoot(), nullptr);
}
