#include "scene/Scene.h"

#include "render/RenderContext.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/lights/LightSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the roots the scene draws.
class cDrawnNode : public c3dNode {
public:
    cDrawnNode(const cString& name, std::vector<std::string>& drawn) : c3dNode(name), drawn(drawn) {}
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override {
        drawn.push_back(GetName().CStr());
        EXPECT_EQ(lodValue, 1.0f);
        EXPECT_EQ(dissolveValue, 1.0f);
        EXPECT_EQ(clipCode, 0);
    }

private:
    std::vector<std::string>& drawn;
};

} // namespace

TEST(SceneTest, RenderDrawsRootsOfTheCameraPassNewestFirst) {
    std::vector<std::string> drawn;
    cScene* scene = new cScene("world");
    auto* narrow = new cDrawnNode("narrow", drawn);
    narrow->SetPassMask(0x3);
    auto* wide = new cDrawnNode("wide", drawn);
    auto* late = new cDrawnNode("late", drawn);
    narrow->SetScene(scene);
    wide->SetScene(scene);
    late->SetScene(scene);
    cRenderContext* context = new cRenderContext();
    cCamera* camera = new cCamera("shadow");
    camera->SetPassIndex(2);
    context->camera.Attach(camera);
    scene->Render(context);
    EXPECT_EQ(drawn, (std::vector<std::string>{"late", "wide"}));
    context->Release();
    scene->Release();
}

TEST(SceneTest, FindingAndDestroying) {
    cScene* scene = new cScene("world");
    c3dNode* car = new c3dNode("CAR");
    c3dNode* wheel = new c3dNode("wheel");
    c3dNode* boat = new c3dNode("boat");
    c3dNode* deep = new c3dNode("x");
    c3dNode* mid = new c3dNode("mid");
    wheel->SetParent(car);
    deep->SetParent(mid);
    mid->SetParent(boat);
    car->SetScene(scene);
    boat->SetScene(scene);

    struct sCase {
        const char* name;
        bool recurse;
        c3dNode* expected;
    };
    for (const sCase& c : {sCase{"X", false, nullptr}, sCase{"X", true, deep}, sCase{"car", false, car},
                           sCase{"Boat", true, boat}, sCase{"wheel", true, wheel}})
        EXPECT_EQ(scene->FindNode(c.name, c.recurse), c.expected) << c.name;
    EXPECT_EQ(scene->FindNodeUnder("wheel", "car"), nullptr);
    EXPECT_EQ(scene->FindNodeUnder("x", "car"), deep);
    EXPECT_EQ(scene->FindNodeUnder("car", "car"), car);

    // Roots held elsewhere outlive the scene, without scene and without children.
    boat->AddRef();
    mid->AddRef();
    cLightSet* set = new cLightSet("AllLights");
    scene->SetLightSet(set);
    scene->SetLightSet(set);
    EXPECT_EQ(set->RefCount(), 2);
    scene->Release();
    EXPECT_EQ(set->RefCount(), 1);
    EXPECT_EQ(boat->GetScene(), nullptr);
    EXPECT_EQ(boat->GetChildCount(), 0);
    EXPECT_EQ(mid->GetParent(), nullptr);
    EXPECT_EQ(mid->GetChildCount(), 0);
    boat->Release();
    mid->Release();
    set->Release();
}

TEST(SceneTest, WeakHandlesSeeTheSceneGo) {
    cScene* scene = new cScene("gui");
    SEntityHandleRecord* record = scene->HandleRecord();
    ASSERT_NE(record, nullptr);
    record->AddRef();
    EXPECT_EQ(record->Target(), scene);
    scene->Release();
    EXPECT_EQ(record->Target(), nullptr);
    record->Release();
}
