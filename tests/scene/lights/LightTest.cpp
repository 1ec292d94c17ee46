#include "scene/3dObject.h"
#include "scene/Scene.h"
#include "scene/SceneClasses.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"

#include "render/shadow/ShadowBufferPass.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class cTestDrawable : public c3dNode {
    DECLARE_CLASS_INFO()

public:
    using c3dNode::c3dNode;
};

void ExpectColour(const float (&actual)[4], float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(actual[0], r);
    EXPECT_FLOAT_EQ(actual[1], g);
    EXPECT_FLOAT_EQ(actual[2], b);
    EXPECT_FLOAT_EQ(actual[3], a);
}

} // namespace

DEFINE_CLASS_INFO(cTestDrawable, c3dObject, "cTestDrawable")

TEST(LightTest, ColoursFollowTheirIntensities) {
    cDirectionalLight* light = new cDirectionalLight("sun");
    ExpectColour(light->GetDiffuseColor(), 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(light->GetSpecularPower(), 64.0f);
    light->SetColor({1.0f, 0.8f, 0.6f, 1.0f});
    light->SetDiffuseIntensity(0.5f);
    ExpectColour(light->GetDiffuseColor(), 0.5f, 0.4f, 0.3f, 0.5f);
    ExpectColour(light->GetDiffuseBaseColor(), 1.0f, 0.8f, 0.6f, 1.0f);
    light->SetSpecularBaseColor({1.0f, 1.0f, 1.0f, 1.0f});
    ExpectColour(light->GetSpecularColor(), 0.0f, 0.0f, 0.0f, 0.0f);
    light->SetSpecularIntensity(2.0f);
    ExpectColour(light->GetSpecularColor(), 2.0f, 2.0f, 2.0f, 2.0f);
    cShadowBufferPass* pass = cShadowBufferPass::Create(light);
    light->SetShadowPass(pass);
    light->SetShadowPass(pass);
    EXPECT_EQ(pass->RefCount(), 2);
    light->Release();
    EXPECT_EQ(pass->RefCount(), 1);
    pass->Release();
}

TEST(LightTest, SetsKeepLightsOnlyInJoiningOrder) {
    cLightSet* set = new cLightSet("AllLights");
    cLightSet* other = new cLightSet("MapLights");
    cDirectionalLight* light = new cDirectionalLight("sun");
    auto* drawable = new cTestDrawable("object");
    c3dNode* child = new c3dNode("child");
    child->SetParent(light);

    // Other nodes are not stored; the light joins once, and its children take the set each time.
    set->AddNode(drawable);
    EXPECT_TRUE(set->Lights().empty());
    light->AddToLightSet(set, false);
    light->AddToLightSet(set, false);
    EXPECT_EQ(set->Lights().size(), 1u);
    EXPECT_EQ(set->RefCount(), 2);
    EXPECT_EQ(child->GetLightSet(), nullptr);
    light->AddToLightSet(set, true);
    EXPECT_EQ(child->GetLightSet(), set);
    EXPECT_EQ(set->RefCount(), 3);

    // A light in two sets: its death leaves neither pointing at it, and both references go.
    light->AddToLightSet(other, false);
    EXPECT_EQ(light->LightSets().size(), 2u);
    light->RemoveFromLightSet(other, false);
    EXPECT_FALSE(other->Contains(light));
    light->AddToLightSet(other, false);
    light->Detach();
    EXPECT_TRUE(set->Lights().empty());
    EXPECT_TRUE(other->Lights().empty());
    EXPECT_EQ(set->RefCount(), 1);
    EXPECT_EQ(other->RefCount(), 1);

    // Reinstalling the ambient light keeps one entry for the set.
    cAmbientLight* ambient = set->GetAmbientLight();
    set->SetAmbientLight(ambient);
    EXPECT_EQ(ambient->LightSets().size(), 1u);
    EXPECT_EQ(ambient->RefCount(), 1);
    drawable->Release();
    set->Release();
    other->Release();
}

TEST(LightTest, DirectionalLightStaysFirstWhilePointLightsComeAndGo) {
    cScene* scene = new cScene("world");
    cLightSet* set = new cLightSet("AllLights");
    scene->SetLightSet(set);
    set->Release();
    cDirectionalLight* sun = new cDirectionalLight("TestDirectionalLight");
    sun->AddToLightSet(set, true);
    std::vector<cPointLight*> lights;
    for (int32_t i = 0; i < 100; ++i) {
        lights.push_back(new cPointLight("p"));
        lights.back()->SetScene(scene);
    }
    EXPECT_EQ(set->Lights().size(), 101u);
    EXPECT_EQ(set->FirstLight(), sun);
    for (int32_t i = 0; i < 100; i += 2)
        lights[i]->Detach();
    EXPECT_EQ(set->FirstLight(), sun);
    for (int32_t i = 0; i < 20; ++i)
        (new cPointLight("q"))->SetScene(scene);
    EXPECT_EQ(set->FirstLight(), sun);
    EXPECT_EQ(set->Lights().size(), 71u);
    scene->Release();
    sun->Release();
}

TEST(LightTest, AmbientLightValues) {
    cAmbientLight* ambient = new cAmbientLight();
    ExpectColour(ambient->GetAmbientColor(), 0.0f, 0.0f, 0.0f, 1.0f);
    ExpectColour(ambient->GetAmbientCubeColor(5), 0.0f, 0.0f, 0.0f, 1.0f);
    ambient->SetAmbientCubeColor(2, {0.1f, 0.2f, 0.3f, 1.0f});
    ambient->SetAmbientCubeColor(6, {9.0f, 9.0f, 9.0f, 9.0f});
    ExpectColour(ambient->GetAmbientCubeColor(2), 0.1f, 0.2f, 0.3f, 1.0f);
    ExpectColour(ambient->GetAmbientCubeColor(3), 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(ambient->Clone(), nullptr);
    EXPECT_STREQ(ambient->GetClassName(), "cAmbientLight");
    ambient->Release();
}
