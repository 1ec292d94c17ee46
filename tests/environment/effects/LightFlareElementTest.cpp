// The "Light" element's shrinking flash in the effect scene, the "Flare" element's sprite
// description with a part that is done at once, and the "Splash" element's ring on the sea.
#include "environment/effects/FlareElement.h"
#include "environment/effects/LightElement.h"
#include "environment/effects/SplashElement.h"

#include "environment/EffectWorld.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"

#include "core/SingletonRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "scene/3dObject.h"
#include "scene/Scene.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

namespace {

class EffectElementTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    void TearDown() override {
        GetEffectRegistry()->Clear();
        context.Close();
        DestroySingletons();
    }
    cRefPtr<cEffectDef> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        def->Load(context.Globals().Field("E"));
        def->SetName(cString("Flash"));
        return def;
    }
    cScriptContext context;
};

// A world of nothing but a sea.
class cSeaHost : public cEffectWorld {
public:
    explicit cSeaHost(cOceanSurface* ocean) : ocean(ocean) { SetCurrent(this); }
    ~cSeaHost() override { SetCurrent(nullptr); }
    cOceanSurface* Ocean() const override { return ocean; }
    bool CameraPosition(cVector3&) const override { return false; }
    void AddCameraShake(float) override {}

private:
    cOceanSurface* ocean;
};

} // namespace

TEST_F(EffectElementTest, ALightShrinksOverItsDurationInTheEffectScene) {
    cRefPtr<cScene> scene = Adopt(new cScene(cString("world")));
    GetEffectManager()->AddEffectScene(scene.Get());
    // A hull of radius 2 whose centre stands 11 from the flash (within 10 + 2), another 97 away.
    auto place = [&](const char* name, const cVector3& at) {
        cRefPtr<c3dObject> object = Adopt(new c3dObject(cString(name)));
        cMatrix4 world;
        world.SetTranslation(at);
        object->SetLocalMatrix(world);
        object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 2.0f});
        object->AddRef(); // the scene's tree holds a reference of its own
        object->SetScene(scene.Get());
        return object;
    };
    cRefPtr<c3dObject> near = place("near", {14, 4, 5}), far = place("far", {100, 4, 5});
    auto def = Load(R"(E = { L = { Type = "Light", Autostart = true, Duration = 2, Radius = 10,
        DiffuseColor = { 1, 0.5, 0.25, 1 } } })");
    cEffect* effect = CreateEffectAt(def.Get(), {3, 4, 5});
    ASSERT_NE(effect, nullptr);
    auto* part = dynamic_cast<cLightPart*>(effect->Part(0));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->kind, 0);
    cRefPtr<cPointLight> held;
    held.Assign(part->Light());
    cPointLight* light = held.Get();
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->GetName().CStr(), "dynamic_light_Flash");
    EXPECT_FLOAT_EQ(light->GetDiffuseBaseColor()[1], 0.5f);
    // The default specular colour.
    EXPECT_FLOAT_EQ(light->GetSpecularBaseColor()[2], 1.0f);
    EXPECT_EQ(light->GetScene(), nullptr);

    cEffectRegistry* registry = GetEffectRegistry();
    registry->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(light->GetRange(), 10.0f);
    EXPECT_EQ(light->GetScene(), scene.Get());
    EXPECT_FLOAT_EQ(light->GetLightPosition().y, 4.0f);
    // The flash lights what it reaches as it is placed: the near hull only.
    ASSERT_EQ(near->GetAffectingLights().size(), 1u);
    EXPECT_EQ(near->GetAffectingLights()[0], light);
    EXPECT_TRUE(far->GetAffectingLights().empty());
    registry->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(light->GetRange(), 5.0f);
    EXPECT_FALSE(part->IsFinished());
    registry->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(light->GetRange(), 2.5f);
    // Two seconds of frame time: the part finishes and its light leaves the scene.
    EXPECT_EQ(effect->Part(0), nullptr);
    EXPECT_EQ(light->GetScene(), nullptr);
    EXPECT_TRUE(near->GetAffectingLights().empty());
    EXPECT_TRUE(light->LightSets().empty());
    EXPECT_EQ(scene->GetLightSet() ? scene->GetLightSet()->Lights().size() : 0u, 0u);
    effect->Release();

    // No radius: the smallest range.
    def = Load(R"(E = { L = { Type = "Light", Autostart = true, Radius = 0 } })");
    effect = CreateEffectAt(def.Get(), {});
    part = dynamic_cast<cLightPart*>(effect->Part(0));
    ASSERT_NE(part, nullptr);
    // Made with the smallest range, and kept there by the update.
    EXPECT_FLOAT_EQ(part->Light()->GetRange(), 0.01f);
    registry->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(part->Light()->GetRange(), 0.01f);
    EXPECT_FLOAT_EQ(part->Light()->GetDiffuseBaseColor()[1], 1.0f);
    effect->Release();
    near->Detach();
    far->Detach();
    GetEffectManager()->RemoveEffectScene(scene.Get());
}

TEST_F(EffectElementTest, AFlareKeepsItsSpritesAndIsDoneAtOnce) {
    auto def = Load(R"(E = { F = { Type = "Flare", Autostart = true, FarPlaneClip = false, Lifetime = 3,
        ElementTable = {
            { State = "screenspace", Distance = 0.4, Scale = { X = 2, Y = 3 }, Color = { 255, 10, 20, 30 },
              TextureName = "flare.dds", TextureName2 = "glow.dds", ScaleSpeed = { X = 1, Y = 2 }, ScaleMul = 5 },
            { Distance = 9, Color = { 1, 2, 3, 4 }, Color2 = { 5, 6, 7, 8 },
              TextureName1 = "a.dds", TextureName = "b.dds", State = "ForegroundSprite" },
        } } })");
    auto* flare = dynamic_cast<cFlareElement*>(def->Element(0));
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->GetKind(), 5);
    EXPECT_FALSE(flare->farPlaneClip);
    EXPECT_FLOAT_EQ(flare->lifetime, 3.0f);
    ASSERT_EQ(flare->sprites.size(), 2u);
    const sFlareSprite& screen = flare->sprites[0];
    EXPECT_EQ(screen.state, sFlareSprite::kScreenSpace);
    EXPECT_FLOAT_EQ(screen.distance, 0.4f);
    EXPECT_FLOAT_EQ(screen.scale[1], 3.0f);
    EXPECT_EQ(screen.color, 0x1EFF0A14u); // red, green, blue, alpha
    EXPECT_EQ(screen.color2, screen.color);
    EXPECT_STREQ(screen.textures[0].CStr(), "flare.dds");
    EXPECT_STREQ(screen.textures[1].CStr(), "glow.dds");
    EXPECT_FLOAT_EQ(screen.scaleSpeed[1], 2.0f);
    EXPECT_FLOAT_EQ(screen.scaleMul[0], 0.0f);
    const sFlareSprite& fore = flare->sprites[1];
    EXPECT_EQ(fore.state, sFlareSprite::kForegroundSprite);
    EXPECT_FLOAT_EQ(fore.distance, 0.0f);
    EXPECT_EQ(fore.color2, 0x08050607u);
    EXPECT_STREQ(fore.textures[0].CStr(), "a.dds");

    cEffect* effect = CreateEffectAt(def.Get(), {});
    ASSERT_NE(effect, nullptr);
    GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_EQ(effect->Part(0), nullptr);
    effect->Release();
}

TEST_F(EffectElementTest, ASplashRingsTheSeaForItsTime) {
    auto water = Adopt(new cWaterEnvironment());
    cOceanSurface* ocean = water->GetOcean();
    ASSERT_NE(ocean, nullptr);
    cSeaHost host(ocean);
    cEffectRegistry* registry = GetEffectRegistry();

    // Radius 20 at speed 2: (20 - 2 pi) / 2 = 6.86 s.
    auto def = Load(R"(E = { S = { Type = "Splash", Autostart = true, Radius = 20, Amplitude = 0.5, Speed = 2 } })");
    cEffect* effect = CreateEffectAt(def.Get(), {7, 0, 9});
    ASSERT_NE(effect, nullptr);
    auto* part = dynamic_cast<cSplashPart*>(effect->Part(0));
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->Splash(), nullptr);
    EXPECT_EQ(ocean->SplashCount(), 1);
    EXPECT_FLOAT_EQ(part->Splash()->position.z, 9.0f);
    EXPECT_FLOAT_EQ(part->Splash()->param1, 0.5f);
    EXPECT_NEAR(part->Splash()->phase, 6.8584073f, 1e-5f);
    for (int32_t i = 0; i < 68; ++i)
        registry->Update(0.1f, nullptr);
    ASSERT_EQ(effect->Part(0), part);
    EXPECT_NEAR(part->Splash()->phase, 0.0584073f, 1e-4f);
    registry->Update(0.1f, nullptr);
    EXPECT_EQ(effect->Part(0), nullptr);
    EXPECT_EQ(ocean->SplashCount(), 0);
    effect->Release();

    // The defaults start with the time already run out: done at the first check. A speed of 0
    // gives no time at all.
    for (const char* lua : {R"(E = { S = { Type = "Splash", Autostart = true } })",
                            R"(E = { S = { Type = "Splash", Autostart = true, Radius = 9, Speed = 0 } })"}) {
        def = Load(lua);
        effect = CreateEffectAt(def.Get(), {});
        ASSERT_NE(effect->Part(0), nullptr) << lua;
        EXPECT_EQ(ocean->SplashCount(), 1) << lua;
        registry->Update(0.1f, nullptr);
        EXPECT_EQ(effect->Part(0), nullptr) << lua;
        EXPECT_EQ(ocean->SplashCount(), 0) << lua;
        effect->Release();
    }

    // A part whose effect is let go removes its ring.
    def = Load(R"(E = { S = { Type = "Splash", Autostart = true, Radius = 100 } })");
    effect = CreateEffectAt(def.Get(), {});
    EXPECT_EQ(ocean->SplashCount(), 1);
    effect->Kill();
    effect->Release();
    registry->Update(0.1f, nullptr);
    EXPECT_EQ(ocean->SplashCount(), 0);
}
