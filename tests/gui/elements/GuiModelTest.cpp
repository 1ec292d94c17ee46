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
    // The override goes to the root's mesh, or to the first child's under a plain root.
    c3dNode* textured = ClassCast<c3dObject>(plain->GetModelRoot()) ? plain->GetModelRoot()
                                                                    : plain->GetModelRoot()->GetFirstChild();
    auto* object = ClassCast<c3dObject>(textured);
    if (object && object->HasMesh()) {
        const cMaterial* material = object->GetMesh()->GetSubset(0)->GetMaterial();
        ASSERT_NE(material, nullptr);
        ASSERT_NE(material->GetTexture(0), nullptr);
        EXPECT_TRUE(material->GetTexture(0)->GetName().EqualsNoCase("pics/skin.tga"))
            << material->GetTexture(0)->GetName().CStr();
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
